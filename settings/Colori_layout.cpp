// Designer part of the colour dialog: the category list, three bars with
// their captions, the sample and the command row.
#include "platform/forms/layout.h"
#include "settings/Colori.h"

namespace settings {

void Colori::Disegna() {
    Dialogo("Gestione Colori", 6300, 3900);
    forms::RowLayout rows(*this, 120, 120, 300, 90);
    rows.next().field(Combo1, 0, 3800);
    Combo1->SetStyle(2);
    const char* nomi[] = {"Rosso", "Verde", "Blu"};
    for (int i = 0; i <= 2; ++i) rows.next().label(Label1, i, nomi[i], 1500).place(HScroll1, i, 2240, 300);
    rows.next(900).place(Shape1, 0, 1500, 900);
    rows.next(420)
        .button(Tasto, 0, "&Registra", 1500)
        .button(Tasto, 1, "&Esci", 1500)
        .button(Tasto, 2, "Scelta &Colori", 1800);
}

}  // namespace settings
