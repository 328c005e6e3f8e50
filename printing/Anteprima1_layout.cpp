// Designer part of the list preview.
#include "printing/Anteprima1.h"

namespace printing {

namespace {
// Used both for the first placing and by FissaAltezza, so the two cannot drift apart.
constexpr int AltezzaLista = 6360;
}

Anteprima1::Anteprima1() : Form("Anteprima1") {
    SetCaption("Anteprima di Stampa");
    Move(0, 0, 12000, 8400);
    Add(List1, 0).Move(0, 0, 11760, AltezzaLista);
    List1->SetFont(forms::Font{"Courier New", 9});
    Add(Text1, 0).Move(0, 6420, 11760, 345);
    Text1->SetFont(forms::Font{"Courier New", 9});
    Add(Label1, 0).Move(60, 6900, 1500, 300);
    Label1->SetCaption("Stampante ......:");
    Add(Combo1, 0).Move(1560, 6840, 3000, 315);
    Combo1->SetStyle(2);
    Add(Chk, 0).Move(4680, 6870, 1080, 300);
    Chk->SetCaption("Compr.");
    Add(Chk1, 0).Move(5820, 6870, 1080, 300);
    Chk1->SetCaption("e-mail");
    Add(Chk2, 0).Move(6960, 6870, 1080, 300);
    Chk2->SetCaption("orizz.");
    struct Posto { int indice, left; const char* didascalia; };
    // Listed from left to right as shown; the first number is the index Tasto_Click switches on,
    // so moving a button must not renumber it. Lefts go up by 1800: a width of 1740 and a gap of
    // 60.
    const Posto posti[] = {{3, 60, "&Aggiungi Riga"}, {1, 1860, "&Riduci"}, {2, 3660, "E&spandi"},
                           {5, 5460, "&Stampa"},       {0, 7260, "&Esci"}};
    for (const Posto& p : posti) Add(Tasto, p.indice).Move(p.left, 7320, 1740, 420).SetCaption(p.didascalia);
    Tasto(0).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    List1.Click = [this](int) { List1_Click(); };
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
}

// Restores only the height and keeps the current position and width. Text1 starts at 6420, just 60
// below the list's end at 6360, so a taller list would cover it.
void Anteprima1::FissaAltezza() { List1->Move(List1->Left(), List1->Top(), List1->Width(), AltezzaLista); }

}  // namespace printing
