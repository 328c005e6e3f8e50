// The group workbook picker: lists the workbooks of the group folder at each
// activation and hands the chosen name back through FileExcelGruppo.
#include "guests/SelGrpExcel.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace guests {

using core::G;

SelGrpExcel::SelGrpExcel() : Form("SelGrpExcel") {
    Disegna();
    T.Click = [this](int) { T_Click(); };
}

std::string CartellaGruppi() {
    const auto righe = files::ReadLines("Excel" + std::to_string(files::PCLocal()) + ".txt");
    const std::string cartella = righe && !righe->empty() ? text::Trim((*righe)[0]) : std::string();
    return cartella.empty() ? std::string(".\\Excel") : cartella;
}

void SelGrpExcel::Form_Load() { CentreOnScreen(); }

void SelGrpExcel::Form_Activate() {
    confermato_ = false;
    const std::string cartella = CartellaGruppi();
    Combo1->Clear();
    // Old and new workbooks alike: both are read by the group import.
    std::vector<std::string> nomi = files::List(cartella + "\\*.xls");
    for (const std::string& n : files::List(cartella + "\\*.xlsx")) nomi.push_back(n);
    std::sort(nomi.begin(), nomi.end(), [](const std::string& a, const std::string& b) {
        const int c = text::CompareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& n : nomi) Combo1->AddItem(n);
}

void SelGrpExcel::T_Click() {
    G().FileExcelGruppo = Combo1->Text();
    confermato_ = true;
    Unload();
}

// Closing the window is a refusal: the group import replaces the booking's
// whole guest list, which no cancelled choice may start.
void SelGrpExcel::Form_Unload(int&) {
    if (!confermato_) G().FileExcelGruppo.clear();
}

void ApriSelGrpExcel() { forms::App().Get<SelGrpExcel>().Show(forms::vbModal); }

}  // namespace guests
