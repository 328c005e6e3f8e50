// Designer part of the agency register: the card in a frame, row by row as
// the clerk walks it; the command column at the right; the agency list with
// its heading under everything. Each field's label has the field's own
// index in Label1.
#include "companies/ArchAgenzie.h"
#include "platform/forms/layout.h"

namespace companies {

void ArchAgenzie::Disegna() {
    SetCaption("Archivio Anagrafico Intermediari");
    SetBorderStyle(3);
    Move(0, 0, 13200, 9960);

    const forms::Font mono{"Courier New", 8.25};
    const int frameWidth = 10920;
    Add(SSFrame1, 0).Move(120, 60, frameWidth, 4320);
    SSFrame1->SetCaption("Scheda Agenzia");

    forms::RowLayout r(SSFrame1(0), 120, 270, 315, 30);
    auto campo = [&](int i, const char* etichetta, int le, int lc) -> forms::RowLayout& {
        return r.label(Label1, i, etichetta, le).field(Text1, i, lc);
    };
    const int L = 1500;
    r.next();
    campo(1, "Nome .............:", L, 6300);
    campo(0, "Codice ............:", 1500, 1200);
    r.next();
    campo(2, "Indirizzo ..........:", L, 6300);
    r.next();
    campo(3, "Località ...........:", L, 4200);
    campo(4, "C.A.P. :", 700, 1000);
    campo(5, "Provincia ........:", 1500, 450);
    r.next();
    campo(6, "Nazione :", L, 600);
    campo(7, "Lingua :", 700, 600);
    campo(8, "Partita IVA ......:", 1500, 1800);
    campo(9, "Cod. Fiscale", 1050, 1900);
    r.next();
    campo(10, "Telefono 1 ......:", L, 2200);
    campo(11, "Telefono 2 .:", 1050, 2200);
    campo(13, "N. Fax .......:", 1150, 2200);
    r.next();
    campo(12, "Telefono 3 ......:", L, 2200);
    campo(14, "Data Contratto :", 1300, 1150);
    campo(15, "Commiss. ...:", 1050, 700);
    r.next();
    campo(16, "Tipo Agenzia ...:", L, 4200);
    campo(17, "Interlocutore :", 1200, 3300);
    r.next();
    campo(18, "Data Ult. Arrivo :", L, 1150);
    campo(19, "Data Ins. ...:", 1050, 1150);
    campo(23, "Tariff.:", 700, 900);
    r.next();
    campo(20, "Tipo Fatturaz. ..:", L, 450);
    campo(21, "Tipo Pag. :", 900, 900);
    campo(22, "Tipo Saldo :", 950, 900);
    r.next();
    campo(24, "E-mail ..............:", L, 6300);

    const int maxLen[25] = {0,  100, 100, 100, 10, 2,  5,  3,  20, 16, 20, 20, 20,
                            20, 10,  5,   100, 30, 10, 10, 1,  6,  6,  6,  50};
    for (int i = 1; i <= 24; ++i) Text1(i).SetMaxLength(maxLen[i]);
    Text1(0).SetEnabled(false);

    // The command column.
    const int colonna = 120 + frameWidth + 120;
    forms::RowLayout c(*this, colonna, 120, 375, 45);
    const std::pair<int, const char*> comandi[] = {{0, "&Registra"}, {7, "&Inserisci"}, {8, "&Trova"},
                                                   {1, "&Cancella"}, {3, "&Note"},      {9, "Colori"},
                                                   {2, "&Stampa"},   {4, "&Fatturato"}, {5, "S&oggiorni"},
                                                   {6, "&Esci"}};
    for (const auto& [i, titolo] : comandi) c.next().button(Tasto, i, titolo, 1800);

    // The list under the card.
    Add(Label2, 0).Move(120, 4560, 12840, 240);
    Label2->SetFont(mono);
    Label2->SetBackColor(0xFFFFC0);
    Add(List1, 0).Move(120, 4800, 12840, 4560);
    List1->SetFont(mono);
    List1->SetBackColor(0xC0FFFF);

    // Tab order: the card as Enter walks it, then the buttons, then the list.
    const int ordine[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 20, 21, 22, 24};
    int tab = 0;
    for (int i : ordine) Text1(i).SetTabIndex(tab++);
    for (const auto& [i, titolo] : comandi) Tasto(i).SetTabIndex(tab++);
    List1->SetTabIndex(tab++);
    Text1(0).SetTabIndex(tab++);
}

}  // namespace companies
