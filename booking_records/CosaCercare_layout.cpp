// Designer part of the booking search dialog.
#include "booking_records/CosaCercare.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace booking_records {

CosaCercare::CosaCercare() : Form("CosaCercare") {
    Dialogo("Ricerca Prenotazioni", 6900, 4500);
    forms::RowLayout rows(*this, 180, 180, 315, 90);
    const struct {
        int box, label, width, max;
        const char* caption;
    } righe[] = {{5, 5, 2400, 20, "N. Voucher ..."},
                 {3, 3, 1000, 6, "N. Prenotazione ..."},
                 {0, 0, 1300, 10, "In Arrivo dalla data ..."},
                 {4, 4, 1300, 10, "In Partenza alla data ..."},
                 {1, 1, 3600, 30, "A nome di ..."},
                 {2, 2, 4300, 100, "Per conto della Ditta ..."}};
    for (const auto& r : righe) {
        rows.next().label(Label1, r.label, r.caption, 2100).field(Text1, r.box, r.width);
        Text1(r.box).SetMaxLength(r.max);
    }
    rows.next().label(Label1, 6, "Tipo Prenotazione ...", 2100).field(Combo1, 0, 3000);
    rows.next().label(Label1, 7, "Hotel di riferimento ...", 2100).field(Combo2, 0, 4300);
    Combo1->SetStyle(2);
    Combo2->SetStyle(2);
    rows.next(420).at(2280).button(Tasto, 0, "&Cerca", 1400).skip(300).button(Tasto, 1, "&Esci", 1400);
    Tasto(1).SetCancel(true);
    // The booking number is the first box a user meets.
    // A booking number is a Long (0, or a blank box, means any number).
    core::DichiaraIntero(Text1(3), "N. Prenotazione", 0, 2147483647);
    Text1(3).SetTabIndex(0);
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Combo1.KeyPress = [this](int, int& k) { Combo1_KeyPress(k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace booking_records
