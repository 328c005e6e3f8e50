// Designer part of the print menu.
#include "printing/MenuStampa.h"

namespace printing {

MenuStampa::MenuStampa() : Form("MenuStampa") {
    Dialogo("Stampe non modificabili", 6480, 4020);
    Add(Label1, 0).Move(240, 300, 1500, 300);
    Label1->SetCaption("Stampante ....:");
    Add(Combo1, 0).Move(1800, 240, 4200, 315);
    Combo1->SetStyle(2);
    Add(Combo2, 0).Move(1800, 720, 4200, 315);
    Combo2->SetStyle(2);
    Add(Chk, 0).Move(240, 1260, 2700, 300);
    Chk->SetCaption("Stampa Compressa");
    Add(Chk2, 0).Move(240, 1620, 2700, 300);
    Chk2->SetCaption("Stampa orizzontale");
    Add(Chk3, 0).Move(240, 1980, 2700, 300);
    Chk3->SetCaption("Stampa fronte / retro");
    struct Posto { int indice, left, top; const char* didascalia; };
    // The indices are the case numbers of Tasto_Click, while the entries follow the order on
    // screen: "&Esci" is drawn last but is index 2. Renumbering an entry here changes what its
    // button does.
    const Posto posti[] = {{0, 3300, 1260, "&Stampa"},
                           {1, 240, 2520, "&Anteprima (senza modifica)"},
                           {3, 3300, 2520, "&Anteprima (con modifica)"},
                           {4, 240, 3000, "&Anteprima (Word)"},
                           {2, 3300, 3000, "&Esci"}};
    for (const Posto& p : posti) Add(Tasto, p.indice).Move(p.left, p.top, 2700, 420).SetCaption(p.didascalia);
    // Set after the loop, which is what adds button 2.
    Tasto(2).SetCancel(true);
    // One handler serves the whole array and passes on the index of the button clicked.
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace printing
