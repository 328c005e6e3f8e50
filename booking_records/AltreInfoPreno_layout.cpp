// Designer part of the further-information hub.
#include "booking_records/AltreInfoPreno.h"
#include "platform/forms/layout.h"

namespace booking_records {

AltreInfoPreno::AltreInfoPreno() : Form("AltreInfoPreno") {
    Dialogo("Altre Informazioni", 3720, 5400);
    forms::RowLayout rows(*this, 600, 120, 420, 60);
    // Listed in the order shown on screen. The index, not the position, is what Tasto_Click
    // switches on, so rows may be reordered freely but an index must keep its meaning.
    const struct {
        int indice;
        const char* testo;
    } tasti[] = {{5, "&Preventivo"}, {4, "&Allegati"}, {7, "Al&tri dati"}, {0, "Rooming &List"}, {8, "&Sottoconti"},
                 {1, "&Note"},       {2, "&Caparre"},  {6, "C&onferma"},   {9, "&Arch.Mail"},    {3, "&Esci"}};
    for (const auto& t : tasti) rows.next().button(Tasto, t.indice, t.testo, 2400);
    // Cancelling arrives as index 3, which only closes the hub.
    Tasto(3).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace booking_records
