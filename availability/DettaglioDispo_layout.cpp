// Designer part of the day detail. The activation places the buttons, the
// frame and the list from the window's size; the heading and the list are
// wide enough for the 200 characters of a line.
#include "availability/DettaglioDispo.h"

namespace availability {

DettaglioDispo::DettaglioDispo() : Form("DettaglioDispo") {
    SetCaption("Situazione dettagliata delle camere");
    Move(0, 0, 20400, 9000);
    const forms::Font fisso{"Courier New", 8.25};
    Add(SSFrame1, 0).Move(75, 75, 20155, 7625).SetCaption("Elenco Informazioni ");
    Add(Label1, 0, &SSFrame1(0)).Move(125, 300, 19905, 255);
    Label1->SetFont(fisso);
    Label1->SetCaption(
        "Cliente                        Ditta                     Agenzia                   Qnt Tipo  Camera "
        "Arrivo     Partenza   Tipo Numero Stato          Data scad. Importo    Arran.   RO  BB  HB  FB  AI");
    Add(List1, 0, &SSFrame1(0)).Move(125, 555, 19905, 6870);
    List1->SetFont(fisso);
    List1->SetBackColor(0x00C0FFFF);
    struct Posto {
        int indice, left, width;
        const char* didascalia;
    };
    const Posto posti[] = {{1, 75, 1500, "&Stampa"}, {2, 1625, 500, "+"}, {3, 2175, 500, "-"}, {0, 2725, 17325, "&Esci"}};
    for (const Posto& p : posti) Add(Tasto, p.indice).Move(p.left, 8100, p.width, 400).SetCaption(p.didascalia);
    Tasto(0).SetCancel(true);
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    List1.Click = [this](int) { List1_Click(); };
}

}  // namespace availability
