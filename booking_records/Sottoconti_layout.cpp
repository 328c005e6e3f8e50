// Designer part of the sub-accounts.
#include "booking_records/Sottoconti.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace booking_records {

// Fixes the box numbers on which the checks, the recall and the save rely: 0 name, 1 arrival, 2
// departure, 3 arrangement, 4 hour, 5 persons, 6 room, 7 note.
Sottoconti::Sottoconti() : FinestraElenco("Sottoconti") {
    Dialogo(Name(), 11400, 6600);  // the caption names the booking on activation
    Add(SSFrame1, 0).Move(120, 60, 11100, 5400).SetCaption("Sottoconti ");
    const forms::Font fisso{"Courier New", 8.25};  // fixed pitch: columns stay aligned
    forms::RowLayout rows(SSFrame1(0), 120, 240, 300, 60);
    rows.next().label(Label1, 0, "Nome Cliente", 1300).field(Text1, 0, 4400);
    rows.next().label(Label1, 1, "Data Arrivo", 1300).field(Text1, 1, 1200)
        .label(Label1, 2, "Data Partenza", 1300).field(Text1, 2, 1200)
        .label(Label1, 3, "Arrangiamento", 1300).field(Text1, 3, 900);
    rows.next().label(Label1, 5, "Ora Arrivo", 1300).field(Text1, 4, 500)
        .label(Label1, 6, "N.Pax", 700).field(Text1, 5, 500)
        .label(Label1, 7, "N.Camera", 1000).field(Text1, 6, 900);
    rows.next().label(Label1, 8, "Note", 1300).field(Text1, 7, 9400);
    // Left empty because Ricarica hands this label over as the list heading; it has the font and
    // width of the list so that titles stand over their columns.
    rows.next().labelFont(fisso).label(Label1, 4, "", 10800);
    rows.next(3000).place(List1, 0, 10800);
    List1->SetFont(fisso);
    forms::RowLayout tasti(*this, 1800, 5580, 420, 60, 300);
    tasti.next().button(Tasto, 0, "&Registra", 1400).button(Tasto, 1, "&Cancella", 1400)
        .button(Tasto, 2, "&Esci", 1400).button(Tasto, 3, "&Stampa", 1400);
    // In box order: 10 holds DD/MM/YYYY, and the room's 6 matches the characters List1_Click
    // reads.
    const int limiti[] = {50, 10, 10, 6, 2, 2, 6, 100};
    for (int i = 0; i < 8; ++i) Text1(i).SetMaxLength(limiti[i]);
    core::DichiaraIntero(Text1(4), "Ora Arrivo", 0, 23);
    // Zero is allowed because a blank is stored as "0" and comes back that way on recall.
    core::DichiaraIntero(Text1(5), "N.Pax", 0, 9);
    Tasto(2).SetCancel(true);
}

}  // namespace booking_records
