// Designer part of the booking-note history: the list in its frame, the
// exit button below.
#include "customers/StoricoNoteP.h"

namespace customers {

void StoricoNoteP::Disegna() {
    Dialogo("Archivio note storico da prenotazione", 7200, 6600);
    Add(SSFrame1, 0).Move(120, 60, 6840, 5340);
    SSFrame1->SetCaption("Note ");
    Add(List1, 0, &SSFrame1(0)).Move(120, 300, 6600, 4920);
    List1->SetFont(forms::Font{"Courier New", 8.25}).SetBackColor(0xC0FFFF);
    Add(T, 0).Move(5400, 5520, 1560, 420);
    T->SetCaption("&Esci");
}

}  // namespace customers
