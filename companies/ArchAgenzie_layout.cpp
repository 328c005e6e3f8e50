// Designer part of the agency register: the card in a frame, row by row as
// the clerk walks it; the command column at the right; the agency list with
// its heading under everything. Each field's label has the field's own
// index in Label1.
#include "companies/ArchAgenzie.h"
#include "core/valori_digitati.h"
#include "customers/scheda_archivio.h"
#include "platform/forms/layout.h"

namespace companies {

void ArchAgenzie::Disegna() {
    const int frameWidth = 10920;
    forms::RowLayout r = DisegnaScheda("Archivio Anagrafico Intermediari", 13200, 9960, "Scheda Agenzia", frameWidth, 4320);

    using customers::scheda::Riga;
    const int L = 1500;
    Riga(r, Label1, Text1, {{1, "Nome .............:", L, 6300}, {0, "Codice ............:", 1500, 1200}});
    Riga(r, Label1, Text1, {{2, "Indirizzo ..........:", L, 6300}});
    Riga(r, Label1, Text1,
         {{3, "Località ...........:", L, 4200}, {4, "C.A.P. :", 700, 1000}, {5, "Provincia ........:", 1500, 450}});
    Riga(r, Label1, Text1,
         {{6, "Nazione :", L, 600},
          {7, "Lingua :", 700, 600},
          {8, "Partita IVA ......:", 1500, 1800},
          {9, "Cod. Fiscale", 1050, 1900}});
    Riga(r, Label1, Text1,
         {{10, "Telefono 1 ......:", L, 2200}, {11, "Telefono 2 .:", 1050, 2200}, {13, "N. Fax .......:", 1150, 2200}});
    Riga(r, Label1, Text1,
         {{12, "Telefono 3 ......:", L, 2200}, {14, "Data Contratto :", 1300, 1150}, {15, "Commiss. ...:", 1050, 700}});
    Riga(r, Label1, Text1, {{16, "Tipo Agenzia ...:", L, 4200}, {17, "Interlocutore :", 1200, 3300}});
    Riga(r, Label1, Text1,
         {{18, "Data Ult. Arrivo :", L, 1150}, {19, "Data Ins. ...:", 1050, 1150}, {23, "Tariff.:", 700, 900}});
    Riga(r, Label1, Text1,
         {{20, "Tipo Fatturaz. ..:", L, 450}, {21, "Tipo Pag. :", 900, 900}, {22, "Tipo Saldo :", 950, 900}});
    Riga(r, Label1, Text1, {{24, "E-mail ..............:", L, 6300}});

    const int maxLen[25] = {0,  100, 100, 100, 10, 2,  5,  3,  20, 16, 20, 20, 20,
                            20, 10,  5,   100, 30, 10, 10, 1,  6,  6,  6,  50};
    for (int i = 1; i <= 24; ++i) Text1(i).SetMaxLength(maxLen[i]);
    core::DichiaraColonna(Text1(15), "Commissione", FileAgenzie, "AgenzieAbituali", "Commissione");
    Text1(0).SetEnabled(false);

    // The command column.
    const int colonna = 120 + frameWidth + 120;
    const customers::scheda::Comandi comandi = {{0, "&Registra"}, {7, "&Inserisci"}, {8, "&Trova"},
                                                {1, "&Cancella"}, {3, "&Note"},      {9, "Colori"},
                                                {2, "&Stampa"},   {4, "&Fatturato"}, {5, "S&oggiorni"},
                                                {6, "&Esci"}};
    customers::scheda::ColonnaComandi(*this, Tasto, colonna, 375, 45, 1800, comandi);

    // The list under the card.
    customers::scheda::ListaSottoScheda(*this, Label2, List1, 4560, 12840, 4560);

    // Tab order: the card as Enter walks it, then the buttons, then the list.
    int tab = customers::scheda::OrdineTab(
        Text1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 20, 21, 22, 24}, Tasto, comandi);
    List1->SetTabIndex(tab++);
    Text1(0).SetTabIndex(tab++);
}

}  // namespace companies
