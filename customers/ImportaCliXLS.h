#pragma once
// Import of regular customers from one worksheet of a workbook (".xls" or
// ".xlsx"): fields of the customer record paired with column letters, pairs
// kept in "ImportaCliXLS.txt", rows read from the top until the first empty
// name, customers already registered (same name and e-mail) left alone.
// Opened through customers::ApriImportaCliXLS().
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace customers {

class ImportaCliXLS : public forms::Form {
public:
    ImportaCliXLS();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);  // 0 the workbook's path
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // the worksheets
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);  // 0 the fields, 1 the pairs
    forms::ControlArray& Text2 = Single("Text2", forms::Kind::TextBox);  // column letters
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);

    void Form_Activate() override;
    void List1_Click(int Index);
    void Text2_GotFocus();
    void Text2_KeyPress(int& KeyAscii);
    void T_Click(int Index);

    static constexpr int MassimoAbbinamenti = 200;

private:
    void Disegna();  // designer part
    void Sfoglia();
    void Abbina();
    void CancellaAbbinamento();
    void SalvaImpostazioni();
    void Importa();
    // Lists the workbook's worksheets in Combo1; false (after saying so) when
    // the workbook cannot be read.
    bool CaricaFogli(const std::string& percorso);
    bool attivato_ = false;
};

}  // namespace customers
