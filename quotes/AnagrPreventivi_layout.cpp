// Designer part of the quote customer: the boxes two to a row where they are
// short, the note several lines high, the three commands below.
#include "core/campi.h"
#include "platform/forms/layout.h"
#include "quotes/AnagrPreventivi.h"

namespace quotes {

// Builds the controls of the quote's customer dialog: twelve captioned boxes, then the command
// buttons. A caption and its box share one index, 0 for the name up to 11 for the note, and the
// rest of the form addresses the boxes by it. Limits and tab order are set by a loop over those
// indexes once every box has its place.
void AnagrPreventivi::Disegna() {
    Dialogo("Anagrafica Clienti per Preventivi", 8700, 6300);

    forms::RowLayout r(*this, 120, 120, 300, 60);
    constexpr int etichetta = 1500, seconda = 5000;
    r.next().label(Label1, 0, "Nome .............:", etichetta).field(Text1, 0, 6700);
    r.next().label(Label1, 1, "Indirizzo .........:", etichetta).field(Text1, 1, 6700);
    r.next().label(Label1, 2, "CAP ................:", etichetta).field(Text1, 2, 1100)
        .skip(200).label(Label1, 3, "Città :", 700).field(Text1, 3, 4640);
    r.next().label(Label1, 4, "Provincia ......:", etichetta).field(Text1, 4, 500)
        .at(seconda).label(Label1, 5, "Nazione ..:", 1300).field(Text1, 5, 1000);
    r.next().label(Label1, 6, "Telefono .......:", etichetta).field(Text1, 6, 2900)
        .at(seconda).label(Label1, 7, "Fax ..................:", 1300).field(Text1, 7, 2060);
    r.next().label(Label1, 8, "e-mail .............:", etichetta).field(Text1, 8, 6700);
    r.next().label(Label1, 9, "Partita IVA .....:", etichetta).field(Text1, 9, 2900)
        .at(seconda).label(Label1, 10, "Cod. Fiscale .:", 1300).field(Text1, 10, 2060);
    r.next().label(Label1, 11, "Note", etichetta);
    r.next(1800).place(Text1, 11, 8220, 1800);
    Text1(11).SetMultiLine(true);

    // One limit per box, in index order: 2 for the province at index 4, 16 for the Cod. Fiscale at
    // 10. Adding a box means extending this list and the loop's 12 together.
    const int lunghezze[] = {40, 40, 8, 30, 2, 6, 20, 20, 50, 20, 16, 0};
    for (int i = 0; i < 12; ++i) {
        Text1(i).SetMaxLength(lunghezze[i]);
        Text1(i).SetTabIndex(i);
    }

    forms::RowLayout comandi(*this, 120, 5280, 420, 60, 120);
    core::Pulsanti(comandi.next(), Tasto, 1500, {"&Registra", "&Cancella", "&Esci"});
    // Tab positions 12 to 14 continue the boxes' 0 to 11.
    for (int i = 0; i <= 2; ++i) Tasto(i).SetTabIndex(12 + i);
}

}  // namespace quotes
