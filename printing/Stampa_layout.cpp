// Designer part of the listing dialog: the eight criteria rows in their
// frame, then the order, printer and print-type frames side by side, the
// buttons at the bottom.
#include "platform/forms/layout.h"
#include "printing/Stampa.h"

namespace printing {

// The control arrays of the header are member initialisers, so they already exist when this body
// runs and Disegna can fill them.
Stampa::Stampa() : Form("Stampa") { Disegna(); }

void Stampa::Disegna() {
    Dialogo("Stampa", 9360, 6000);
    const forms::Color bianco = forms::vbWhite, arancio = 0xC0E0FF;

    Add(Frame1, 0).SetCaption("Selezione Dati ").Move(120, 60, 9000, 3540);
    forms::RowLayout righe(Frame1(0), 120, 300, 360, 40, 120);
    for (int i = 0; i < RigheCriterio; ++i) {
        righe.next().field(Combo1, i, 3000).field(Combo2, i, 1800).field(Text1, i, 3720);
        // Style 2 is the pick-only list: the user chooses an entry and can't type one. Text1 takes
        // tab positions 0 to 7, so the buttons must start after them.
        Combo1(i).SetStyle(2).SetBackColor(arancio);
        Combo2(i).SetStyle(2).SetBackColor(arancio);
        Text1(i).SetBackColor(bianco).SetTabIndex(i);
    }

    Add(Frame1, 1).SetCaption("In Ordine di ... ").Move(120, 3660, 3240, 780);
    // The order box is item 8 and the printer box item 9 of the same array as the criteria fields,
    // so a loop over the criteria must stop at RigheCriterio.
    forms::RowLayout(Frame1(1), 120, 300, 360, 40).next().field(Combo1, 8, 3000);
    Add(Frame1, 2).SetCaption("Stampante ").Move(3480, 3660, 3240, 780);
    forms::RowLayout(Frame1(2), 120, 300, 360, 40).next().field(Combo1, 9, 3000);
    for (int i : {8, 9}) Combo1(i).SetStyle(2).SetBackColor(arancio);
    Add(Frame1, 3).SetCaption("Tipo Stampa ").Move(6840, 3660, 2280, 1020);
    forms::RowLayout tipo(Frame1(3), 120, 260, 300, 20);
    tipo.next().place(Opt, 0, 2000);
    tipo.next().place(Opt, 1, 2000);
    // Compressed print is the starting choice; a saved filter holding "Compresso = N" moves it to
    // the other button.
    Opt(0).SetCaption("Compresso").SetValue(1);
    Opt(1).SetCaption("Non Compresso");

    forms::RowLayout comandi(*this, 120, 4860, 420, 60, 120);
    comandi.next()
        .button(Tasto, 0, "&Stampa", 2130)
        .button(Tasto, 2, "&Anteprima", 2130)
        .button(Tasto, 3, "Salva &Filtro", 2130)
        .button(Tasto, 1, "&Esci", 2130);
    const int ordine[] = {0, 2, 3, 1};
    // The tab order follows the buttons as seen, not their indexes: with eight rows, Tasto 0, 2,
    // 3, 1 get positions 8, 9, 10, 11.
    for (int k = 0; k < 4; ++k) Tasto(ordine[k]).SetTabIndex(RigheCriterio + k);
    Tasto(1).SetCancel(true);

    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    // The key goes on by reference, so the handler can change it before the box takes it.
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace printing
