#pragma once
// The access-code prompt: one masked field; Enter hands the typed code,
// normalised, to the check and closes the prompt. Opened by CtrlCodiceAccesso.
#include "platform/forms/forms.h"

namespace core {

class CodIns : public forms::Form {
public:
    CodIns();

    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);

    // True once Enter closed the prompt; closed any other way, the check refuses.
    bool Confermato = false;

    void Form_Load() override;
    void Text1_KeyPress(int& KeyAscii);
};

}  // namespace core
