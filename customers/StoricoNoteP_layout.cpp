// Designer part of the booking-note history: the list in its frame, the
// exit button below.
#include "customers/StoricoNoteP.h"
#include "platform/forms/dialogo.h"

namespace customers {

void StoricoNoteP::Disegna() {
    Dialogo("Archivio note storico da prenotazione", 7200, 6600);
    forms::Cornice(*this, SSFrame1, "Note ", 6840, 5340);
    Add(List1, 0, &SSFrame1(0)).Move(120, 300, 6600, 4920);
    List1->SetFont(forms::Font{"Courier New", 8.25}).SetBackColor(0xC0FFFF);
    Add(T, 0).Move(5400, 5520, 1560, 420);
    T->SetCaption("&Esci");
}

}  // namespace customers
