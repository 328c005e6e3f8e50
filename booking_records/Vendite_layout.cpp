// Designer part of the allotment sales sheet.
#include "booking_records/Vendite.h"
#include "platform/forms/layout.h"

namespace booking_records {

Vendite::Vendite() : Form("Vendite") {
    Dialogo("Scheda Camere Vendute", 5100, 5400);
    const forms::Font fisso{"Courier New", 8.25};  // fixed pitch: columns stay aligned
    forms::RowLayout rows(*this, 120, 120, 285, 30);
    rows.labelFont(fisso).next().label(Label1, 0, "", 4740);
    rows.next(4000).place(List1, 0, 4740);
    List1->SetFont(fisso);
    rows.next(420).at(3360).button(Tasto, 0, "&Esci", 1500);
    Tasto(0).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace booking_records
