#pragma once
// The list preview of the workstation print file: its lines as a list the
// user corrects and extends, then prints or mails. The print file itself is
// never rewritten.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace printing {

class Anteprima1 : public forms::Form {
public:
    Anteprima1();

    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // destinations of hotel 1
    forms::ControlArray& Chk = Single("Chk", forms::Kind::CheckBox);        // compressed
    forms::ControlArray& Chk1 = Single("Chk1", forms::Kind::CheckBox);      // mail instead of print
    forms::ControlArray& Chk2 = Single("Chk2", forms::Kind::CheckBox);      // landscape
    // 0 "&Esci", 1 "&Riduci", 2 "E&spandi", 3 "&Aggiungi Riga", 5 "&Stampa"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    std::string CodiceAssistenza;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void List1_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Tasto_Click(int Index);

    void InviaEMail(const forms::Control& Lista);

private:
    void Stampa();
    void FissaAltezza();  // the list keeps its height whatever its font

    // The print file as read at loading; nullopt when there was none.
    std::optional<std::vector<std::string>> file_;
    bool riempita_ = false;
};

// Shows the list preview of the workstation print file modally; it closes at
// once, without a word, when there is no print file or no destination.
void ApriAnteprima1();

}  // namespace printing
