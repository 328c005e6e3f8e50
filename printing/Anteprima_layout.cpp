// Designer part of the text preview.
#include "printing/Anteprima.h"

#include <algorithm>

namespace printing {

Anteprima::Anteprima() : Form("Anteprima") {
    SetCaption("Anteprima di Stampa");
    Move(0, 0, 12000, 8400);
    Add(Text1, 0).Move(0, 0, 11760, 7320);
    Text1->SetMultiLine(true);
    Text1->SetFont(forms::Font{"Courier New", 10});
    const char* didascalie[] = {"&Esci", "&Riduci", "E&spandi", "&Avanti", "&Inizio", "E-&mail", "Sa&lva", "E&xcel"};
    for (int i = 0; i < 8; ++i) Add(Tasto, i).SetCaption(didascalie[i]);
    Tasto(0).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    // Gives the buttons their first positions; it works from the form's size, so it has to follow
    // the Move above.
    Disponi();
}

// A form of 12000 by 8400 leaves 11760 by 7860: the buttons sit at 7380 and the box is 7320 high.
// Buttons 1 to 7 advance x by 1160 each, from 60 to 8180.
void Anteprima::Disponi() {
    // The outer size less the frame and the title bar.
    const int larghezza = std::max(Width() - 240, 2400), altezza = std::max(Height() - 540, 1200);
    constexpr int altezzaTasto = 420, larghezzaTasto = 1100, margine = 60;
    const int top = altezza - altezzaTasto - margine;
    Text1->Move(0, 0, larghezza, top - margine);
    int x = margine;
    for (int i = 1; i <= 7; ++i, x += larghezzaTasto + margine) Tasto(i).Move(x, top, larghezzaTasto, altezzaTasto);
    // The exit button comes last and takes the remaining width, here 3520, but never less than the
    // others.
    Tasto(0).Move(x, top, std::max(larghezza - margine - x, larghezzaTasto), altezzaTasto);
}

}  // namespace printing
