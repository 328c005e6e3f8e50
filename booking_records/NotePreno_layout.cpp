// Designer part of the booking note.
#include "booking_records/NotePreno.h"
#include "platform/forms/layout.h"

namespace booking_records {

NotePreno::NotePreno() : Form("NotePreno") {
    Dialogo(Name(), 7200, 4800);  // the caption names the booking on activation
    Add(SSFrame1, 0).Move(120, 60, 6900, 3600).SetCaption("Note ");
    Add(Text1, 0, &SSFrame1(0)).Move(120, 240, 6660, 3240);
    Text1->SetMultiLine(true);
    forms::RowLayout rows(*this, 1200, 3780, 420, 60, 300);
    rows.next().button(Tasto, 0, "&Registra", 1400).button(Tasto, 1, "&Cancella", 1400).button(Tasto, 2, "&Esci", 1400);
    Tasto(2).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace booking_records
