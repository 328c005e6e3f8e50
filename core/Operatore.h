#pragma once
// The operator prompt: one masked field for the personal code. Opened
// modally by IdentificaOperatore; closes itself at activation when the
// installation takes the workstation's default operator.
#include "platform/forms/forms.h"

namespace core {

class Operatore : public forms::Form {
public:
    Operatore();

    forms::ControlArray& Frame1 = Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_KeyPress(int& KeyAscii);
};

}  // namespace core
