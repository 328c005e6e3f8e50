// Designer part of the customer register: the card in a frame, row by row as
// the clerk walks it, with the three consents stacked at the right of its
// last rows; the command column and the document picture at the right; the
// customer list with its heading under everything. Each field's label has
// the field's own index in Label1.
#include <cstdint>

#include "core/valori_digitati.h"
#include "customers/ArchClienti.h"
#include "platform/forms/layout.h"

namespace customers {

void ArchClienti::Disegna() {
    const forms::Font mono{"Courier New", 8.25};
    const int frameWidth = 11040;
    forms::RowLayout r = DisegnaScheda("Archivio Anagrafico Clienti", 17040, 10560, "Scheda Cliente", frameWidth, 5040);

    const int L = 1350;
    scheda::Riga(r, Label1, Text1, {{1, "Nome ........:", L, 6300}, {0, "Progressivo :", 1100, 1200}});
    scheda::Riga(r, Label1, Text1, {{2, "Indirizzo .....:", L, 6300}, {34, "Stato ......:", 1100, 600}});
    scheda::Riga(r, Label1, Text1,
                 {{3, "Località .....:", L, 3400},
                  {4, "C.A.P. :", 700, 1000},
                  {5, "Provincia :", 850, 450},
                  {6, "Nazione :", 800, 600}});
    scheda::Riga(r, Label1, Text1,
                 {{7, "L. Nascita ..:", L, 4200}, {8, "Data Nascita ....:", 1400, 1150}, {9, "Sesso :", 650, 350}});
    scheda::Riga(r, Label1, Text1,
                 {{10, "Documento :", L, 800}, {11, "N. Docum. :", 950, 2500}, {12, "Luogo Rilascio :", 1250, 3300}});
    scheda::Riga(r, Label1, Text1, {{35, "Data Mailing", L, 1150}, {13, "Data Rilascio ..:", 1300, 1150}});
    scheda::Riga(r, Label1, Text1,
                 {{14, "Telefono 1 :", L, 2200}, {15, "Tel. 2 :", 650, 2200}, {16, "N. Fax :", 700, 2200}});
    scheda::Riga(r, Label1, Text1,
                 {{17, "Tariffario ...:", L, 900},
                  {18, "Arrangiam. .:", 1050, 900},
                  {19, "Tariffa ....:", 950, 1000},
                  {20, "Sconto :", 700, 450}});
    scheda::Riga(r, Label1, Text1,
                 {{21, "Camera Pref. :", L, 900},
                  {22, "Tipo Cliente :", 1100, 2200},
                  {23, "Etichetta :", 850, 2200},
                  {24, "Lingua :", 700, 600}});
    scheda::Riga(r, Label1, Text1, {{25, "CapoFam. .:", L, 350}, {26, "Accomp. ....:", 1050, 4000}});
    r.button(Tasto, 9, "F", 350);
    scheda::Campi(r, Label1, Text1, {{27, "Ditta :", 600, 1200}});
    r.next();
    const int righeConsensi = r.rowTop();
    scheda::Campi(r, Label1, Text1, {{30, "Commento .:", L, 4700}, {36, "Age.:", 500, 1200}});
    scheda::Riga(r, Label1, Text1,
                 {{28, "Ult. Arrivo ..:", L, 1150},
                  {29, "Registrato il :", 1150, 1150},
                  {31, "F/R :", 450, 350},
                  {32, "F. Pag. :", 700, 800},
                  {33, "Saldo :", 600, 800}});
    scheda::Riga(r, Label1, Text1, {{37, "E-Mail ........:", L, 5200}});
    r.button(Tasto, 10, "Documento", 1150);

    const char* consensi[] = {"Priv. Tel/Msg", "Priv. Mail", "Priv. Storico"};
    for (int i = 0; i <= 2; ++i) {
        Add(Chk2, i, &SSFrame1(0)).Move(frameWidth - 1560, righeConsensi + i * 345, 1440, 285);
        Chk2(i).SetCaption(consensi[i]);
    }

    const int maxLen[38] = {10,  100, 100, 100, 10, 2,  3,  100, 10, 1,  5,  30, 100, 10, 20, 20, 20, 6,  6,
                            7,   2,   6,   100, 20, 3,  1,  100, 10, 10, 10, 40, 1,  6,   6,  3,  10, 10, 50};
    for (int i = 0; i <= 37; ++i) Text1(i).SetMaxLength(maxLen[i]);
    core::DichiaraColonna(Text1(19), "Tariffa", FileClienti, "ClientiAbituali", "Prezzo");
    core::DichiaraColonna(Text1(20), "Sconto", FileClienti, "ClientiAbituali", "Sconto");
    // The whole code of a company's and an agency's card; blank or 0 names none.
    core::DichiaraIntero(Text1(27), "Ditta", 0, INT32_MAX, "Il Campo 'Ditta' non contiene un codice valido!");
    core::DichiaraIntero(Text1(36), "Agenzia", 0, INT32_MAX, "Il Campo 'Agenzia' non contiene un codice valido!");
    Text1(0).SetEnabled(false);

    // The command column, and the document picture beside it.
    const int colonna = 120 + frameWidth + 120;
    const scheda::Comandi comandi = {{0, "&Registra"},  {7, "&Inserisci"}, {8, "&Trova"},
                                     {1, "&Cancella"},  {3, "&Note"},      {2, "&Stampe"},
                                     {4, "&Fatturato"}, {5, "S&oggiorni"}, {11, "Importa da Excel"},
                                     {6, "&Esci"}};
    scheda::ColonnaComandi(*this, Tasto, colonna, 405, 60, 1620, comandi);
    const int immagine = colonna + 1620 + 120;
    Add(Image1, 0).Move(immagine, 120, 3720, 2700);
    Image1->SetBorderStyle(1);
    // The nations by name, beside the card while the nation or state field is in use.
    Add(List3, 0).Move(immagine, 2940, 3720, 2160);
    List3->SetFont(mono);
    List3->SetVisible(false);

    // The list under the card, and the company look-up over it when asked for.
    scheda::ListaSottoScheda(*this, Label2, List1, 5220, 16680, 4560);
    Add(Text2, 0).Move(240, 5520, 4000, 285);
    Add(List2, 0).Move(240, 5820, 7200, 3000);
    List2->SetFont(mono);
    Text2->SetVisible(false);
    List2->SetVisible(false);

    // Tab order: the card as Enter walks it, then the buttons, then the lists.
    int tab = scheda::OrdineTab(Text1,
                                {1,  2,  34, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 35, 14, 15, 16, 17,
                                 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 36, 28, 29, 31, 32, 33, 37},
                                Tasto, comandi);
    Tasto(9).SetTabIndex(tab++);
    Tasto(10).SetTabIndex(tab++);
    for (int i = 0; i <= 2; ++i) Chk2(i).SetTabIndex(tab++);
    List1->SetTabIndex(tab++);
    List3->SetTabIndex(tab++);
    Text2->SetTabIndex(tab++);
    List2->SetTabIndex(tab++);
    Text1(0).SetTabIndex(tab++);
}

}  // namespace customers
