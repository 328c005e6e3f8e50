// Designer part of the company register: the card in a frame, row by row as
// the clerk walks it, the command column at the right with the nation and
// place pick lists under it, and the company list with its heading under
// everything. Each field's label has the field's own index in Label1.
#include "companies/ArchDitte.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace companies {

void ArchDitte::Disegna() {
    const forms::Font mono{"Courier New", 8.25};
    const int frameWidth = 12000;
    forms::RowLayout r = DisegnaScheda("Archivio Anagrafica Ditte Intestatarie", 17040, 11280, "Scheda Ditta ", frameWidth, 5880);

    using customers::scheda::Riga;
    const int L = 1600;
    Riga(r, Label1, Text1, {{1, "Ragione Sociale :", L, 6600}, {0, "Codice :", 800, 1200}});
    Riga(r, Label1, Text1, {{2, "Indirizzo ............:", L, 6600}});
    r.place(Chk4, 0, 1700);
    Chk4->SetCaption("Persona fisica");
    Riga(r, Label1, Text1,
         {{3, "Località .............:", L, 3800},
          {4, "C.A.P. :", 700, 1000},
          {5, "Provincia :", 850, 450},
          {6, "Nazione :", 800, 800}});
    Riga(r, Label1, Text1,
         {{7, "Partita IVA .........:", L, 2400}, {21, "Cod. Fisc. ..:", 1100, 2400}, {32, "Cod. Dest. :", 1000, 1100}});
    Riga(r, Label1, Text1, {{34, "Cognome titolare :", L, 3600}, {35, "Nome titolare ......:", 1600, 3600}});
    Riga(r, Label1, Text1,
         {{8, "Telefono 1 ........:", L, 2200}, {9, "Telefono 2 :", 1000, 2200}, {11, "N. Fax .......:", 1100, 2200}});
    Riga(r, Label1, Text1,
         {{10, "Telefono 3 ........:", L, 2200}, {12, "Etichetta :", 1000, 2200}, {16, "Lingua ....:", 1100, 600}});
    Riga(r, Label1, Text1,
         {{13, "Tariffario ...........:", L, 900},
          {14, "Arrangiamento :", 1300, 900},
          {15, "Sconto :", 700, 500},
          {30, "Calendario", 900, 900}});
    // The two pick lists of codes with a description get a row each, wide enough
    // for a description of forty letters.
    r.next().label(Label1, 40, "Offerta Sp. ........:", L).field(Combo1, 0, 6000);
    Riga(r, Label1, Text1, {{17, "Tipo Ditta ..........:", L, 4000}, {18, "Interlocutore ......:", 1600, 4000}});
    Riga(r, Label1, Text1,
         {{19, "Data Ult. Arrivo .:", L, 1150},
          {20, "Data Inserimento :", 1450, 1150},
          {22, "Commento .........:", 1500, 4300}});
    Riga(r, Label1, Text1,
         {{23, "Tipo Fatt.:", L, 400},
          {24, "Tipo Pag. :", 900, 700},
          {25, "Saldo :", 600, 700},
          {26, "%Comm.F", 850, 600},
          {33, "%Comm.R", 850, 600},
          {27, "I/L :", 450, 500},
          {28, "%IVA:", 500, 600}});
    Riga(r, Label1, Text1, {{29, "CO.GE. ..:", L, 2000}});
    r.label(Label1, 42, "Split Pay", 800).field(Combo3, 0, 700);
    r.place(Chk2, 0, 1200);
    Chk2->SetCaption("Selezione");
    r.next().label(Label1, 41, "S.Cap. ...............:", L).field(Combo2, 0, 6000);
    Riga(r, Label1, Text1, {{31, "E-Mail ................:", L, 3900}, {36, "E-Mail (PEC).......:", 1600, 3900}});

    const int maxLen[37] = {10, 100, 100, 100, 10, 2,   6, 20, 20, 20, 20, 20, 20, 6,  6,  2,   3,   100, 100,
                            10, 10,  16,  40,  1,  6,   6, 6,  6,  6,  20, 6,  100, 7, 6,  100, 100, 100};
    for (int i = 0; i <= 36; ++i) Text1(i).SetMaxLength(maxLen[i]);
    core::DichiaraColonna(Text1(15), "Sconto", FileDitte, "DitteAbituali", "Sconto");
    core::DichiaraColonna(Text1(26), "%Comm.F", FileDitte, "DitteAbituali", "Commissione");
    core::DichiaraColonna(Text1(28), "%IVA", FileDitte, "DitteAbituali", "PercIva");
    core::DichiaraColonna(Text1(33), "%Comm.R", FileDitte, "DitteAbituali", "CommissioneR");
    Text1(0).SetEnabled(false);
    Combo1->SetStyle(2);
    Combo2->SetStyle(2);
    Combo3->SetStyle(2);

    // The command column, the documents box under it, then the pick lists.
    const int colonna = 120 + frameWidth + 120;
    const customers::scheda::Comandi comandi = {
        {0, "&Registra"},  {7, "&Inserisci"}, {8, "&Trova"},           {1, "&Cancella"},
        {3, "&Note"},      {2, "&Stampa"},    {4, "&Fatturato"},       {5, "S&oggiorni"},
        {9, "Colori Personali"}, {10, "Supplementi"}, {11, "Agg.Documenti"},
        {12, "Acquisisci da altra anagrafica"}, {13, "QR code "}, {6, "&Esci"}};
    forms::RowLayout c = customers::scheda::ColonnaComandi(*this, Tasto, colonna, 345, 30, 4560, comandi);
    c.next().place(Chk3, 0, 1200);
    Chk3->SetCaption("Doc.");
    const int sotto = 120 + 15 * 375 + 60;
    Add(List2, 0).Move(colonna, sotto, 4560, 1500);
    List2->SetFont(mono);
    List2->SetVisible(false);
    Add(List3, 0).Move(colonna, sotto, 4560, 1500);
    List3->SetFont(mono);
    List3->SetVisible(false);

    // The list under the card.
    customers::scheda::ListaSottoScheda(*this, Label2, List1, 6060, 12000, 4440, ColoreLista);

    Add(Timer1, 0);
    Timer1->SetInterval(1000);

    // Tab order: the card as Enter walks it, then the buttons, then the lists.
    int tab = customers::scheda::OrdineTab(Text1,
                                           {1,  2,  3,  4,  5,  6,  7,  21, 32, 34, 35, 8,  9,  11, 10, 12, 16, 13,
                                            14, 15, 30, 17, 18, 19, 20, 22, 23, 24, 25, 26, 33, 27, 28, 29, 31, 36},
                                           Tasto, comandi);
    Text1(0).SetTabIndex(tab++);
}

}  // namespace companies
