#pragma once
// A window of entry boxes with their labels in a frame, a list of what is
// stored, and a row of commands. The events such a window answers are wired
// here; each window keeps what it does with them in its own files.
#include <string>

#include "platform/forms/forms.h"

namespace core {

class FinestraElenco : public forms::Form {
public:
    explicit FinestraElenco(std::string nome);

    // Such a window opens in the middle of the screen.
    void Form_Load() override;

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    virtual void List1_Click() = 0;
    virtual void Tasto_Click(int Index) = 0;
    virtual void Text1_GotFocus(int Index) = 0;
    virtual void Text1_KeyPress(int Index, int& KeyAscii) = 0;
};

}  // namespace core
