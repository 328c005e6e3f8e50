// Designer part of the print-utility launcher.
#include "printing/UtilitaStampe1.h"

namespace printing {

UtilitaStampe1::UtilitaStampe1() : Form("UtilitaStampe1") {
    SetCaption("Elenco Stampe Disponibili");
    Move(0, 0, 6600, 6300);
    Add(Grid1, 0).Move(120, 120, 6240, 4200);
    Grid1->SetCols(1).SetFixedCols(0).SetColWidth(0, 5900);
    Add(Label1, 0).Move(120, 4440, 6240, 255).SetCaption("Testi in lingua");
    Add(Combo1, 0).Move(120, 4740, 2400, 315).SetStyle(2);
    Add(Combo2, 0).Move(2640, 4740, 3720, 315).SetStyle(2);
    Add(Tasto, 0).Move(120, 5280, 1500, 420).SetCaption("&Altro");
    Add(Tasto, 1).Move(4860, 5280, 1500, 420).SetCaption("&Esci");
    Tasto(1).SetCancel(true);
    // One click picks a row: the grid shows one entry per row and nothing to edit.
    Grid1.Click = [this](int) { Grid1_EseguiVoce(); };
    Combo1.Click = [this](int) { Combo1_Click(); };
    Combo2.Click = [this](int) { Combo2_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    Tasto.KeyDown = [this](int i, int& k, int s) { Tasto_KeyDown(i, k, s); };
}

}  // namespace printing
