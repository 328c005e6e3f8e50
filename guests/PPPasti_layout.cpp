// The designer part of the meal plan.
#include "guests/PPPasti.h"

#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace guests {

// Builds the window's controls, declares the counter boxes and routes events to the handlers. The
// index ties them together: title, PPasti column and list position of counter k all belong to
// Text1(3 + k), so their orders must agree.
PPPasti::PPPasti() : Form("PPPasti") {
    Dialogo("Gestione Piano Pasti", 7260, 6300);
    const forms::Font fisso{"Courier New", 8.25};
    forms::RowLayout lista(*this, 120, 120, 240, 0);
    // In the fixed font "Data Rif." and two blanks fill 11 characters, so "Col" starts at the
    // 12th, over a line's first counter.
    lista.next().labelFont(fisso).label(Label1, 0, "Data Rif.  Col Pra Cen P.L Ad. Rg. Ba. Gr.", 7020);
    lista.next(2800).place(List1, 0, 7020);
    List1->SetFont(fisso);
    Add(Frame1, 0).Move(120, 3240, 7020, 1560).SetCaption("Piano Pasti ");
    forms::RowLayout rows(Frame1(0), 120, 240, 285, 60);
    rows.next().label(Label1, 1, "Dal", 360).field(Text1, 0, 1100).label(Label1, 2, "Al", 300).field(Text1, 1, 1100);
    rows.next().label(Label1, 3, "Data", 360).field(Text1, 2, 1100);
    const char* titoli[] = {"Col.", "Pra.", "Cena", "P.L", "Ad.", "Rg.", "Ba.", "Gr."};
    rows.next();
    for (int i = 0; i < 8; ++i) rows.label(Label1, 4 + i, titoli[i], 400).field(Text1, 3 + i, 330);
    Text1(0).SetMaxLength(10);
    Text1(1).SetMaxLength(10);
    Text1(2).SetMaxLength(10);
    for (int i = 3; i <= 10; ++i) Text1(i).SetMaxLength(3);
    // A counter holds decimals as the plan's lines write them ("1.5", ".25"),
    // or with the comma; what its three characters cannot show is the
    // window's own refusal at "C&onferma".
    const char* colonne[] = {"Colazione", "Pranzo", "Cena", "PacketLunch", "Adulti", "Ragazzi", "Bambini", "Gratis"};
    // The short title names the box in a refusal: box 4 is 'Pra.'.
    for (int i = 3; i <= 10; ++i) core::DichiaraQuantita(Text1(i), titoli[i - 3], "PPasti.mdb", "PPasti", colonne[i - 3]);
    forms::RowLayout tasti(*this, 120, 5000, 420, 0, 240);
    // T_Click goes by index, not place: 3 stands before 2 here.
    tasti.next().button(T, 0, "&Registra", 1300).button(T, 1, "&Cancella", 1300).button(T, 3, "C&onferma", 1300)
        .button(T, 2, "&Esci", 1300);
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    // Selecting a line from code must raise this too: RiempiGiorni and "C&onferma" load the next
    // line through it.
    List1.Click = [this](int) { List1_Click(); };
    T.Click = [this](int i) { T_Click(i); };
}

}  // namespace guests
