// Designer part of the group workbook picker: the list of workbooks and "Ok".
#include "guests/SelGrpExcel.h"
#include "platform/forms/layout.h"

namespace guests {

void SelGrpExcel::Disegna() {
    Dialogo("Selezione file Excel per importazione gruppi", 6300, 1500);
    forms::RowLayout righe(*this, 120, 240, 330, 0, 120);
    righe.next().field(Combo1, 0, 4500).button(T, 0, "Ok", 1200);
    Combo1->SetStyle(2);
}

}  // namespace guests
