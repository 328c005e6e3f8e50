#pragma once
// The picker of the workbook for a group import: the workbooks (".xls" and
// ".xlsx") of the workstation's group folder. The chosen name (name and
// extension) goes back in core::G().FileExcelGruppo; "" when the user chose
// nothing or closed the window.
#include <filesystem>
#include <string>

#include "platform/forms/forms.h"

namespace guests {

class SelGrpExcel : public forms::Form {
public:
    SelGrpExcel();

    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& T = Single("T", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void T_Click();

private:
    void Disegna();  // designer part
    bool confermato_ = false;
};

// The group folder as the workstation's "Excel<PC>.txt" names it in its first
// line (absolute, or relative to the data folder), else ".\Excel".
std::string CartellaGruppi();

// Shows the picker modally.
void ApriSelGrpExcel();

}  // namespace guests
