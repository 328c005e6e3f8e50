// Designer part of the code archive: the card in a frame (six fields, each
// with its label, and the three pick lists under province, region and
// nation), the list with its heading below, the command row at the bottom.
#include "platform/forms/layout.h"
#include "settings/ArchCodici.h"

namespace settings {

void ArchCodici::Disegna() {
    SetCaption("Archivio Codici Convenzionali");
    SetBorderStyle(3);
    Move(0, 0, 9000, 7800);

    Add(SSFrame1, 0).Move(120, 60, 8640, 2700);
    forms::RowLayout card(SSFrame1(0), 120, 240, 300, 60);
    const forms::Color bianco = forms::vbWhite, arancio = 0xC0E0FF;
    card.next().label(Label2, 0, "Sigla ..........:", 1300).field(Text1, 0, 1000);
    card.next().label(Label2, 1, "Descrizione :", 1300).field(Text1, 1, 4800);
    card.next().label(Label2, 2, "C.A.P. .......:", 1300).field(Text1, 2, 1100);
    card.next().label(Label2, 3, "Provincia ...:", 1300).field(Text1, 3, 600).skip(300).field(Combo1, 0, 3600);
    card.next().label(Label2, 4, "Regione ....:", 1300).field(Text1, 4, 600).skip(300).field(Combo1, 1, 3600);
    card.next().label(Label2, 5, "Nazione ....:", 1300).field(Text1, 5, 800).skip(100).field(Combo1, 2, 3600);
    const int maxLen[] = {6, 40, 8, 3, 3, 5};
    for (int i = 0; i <= 5; ++i) Text1(i).SetMaxLength(maxLen[i]).SetBackColor(bianco);
    for (int i = 0; i <= 2; ++i) Combo1(i).SetStyle(2).SetBackColor(arancio);

    const forms::Font mono{"Courier New", 8.25};
    Add(Label1, 0).Move(120, 2820, 8640, 240);
    Label1->SetFont(mono);
    Label1->SetBackColor(0xFFFFC0);
    Add(List1, 0).Move(120, 3060, 8640, 3600);
    List1->SetFont(mono);
    List1->SetBackColor(0xC0FFFF);

    forms::RowLayout comandi(*this, 120, 6780, 420, 60, 120);
    comandi.next()
        .button(Tasto, 0, "&Registra", 1500)
        .button(Tasto, 1, "&Cancella", 1500)
        .button(Tasto, 2, "&Stampa", 1500)
        .button(Tasto, 3, "&Esci", 1500)
        .button(Tasto, 4, "Colori", 1500);

    // Tab order: the fields, the first four buttons, the pick lists, the list, "Colori".
    int tab = 0;
    for (int i = 0; i <= 5; ++i) Text1(i).SetTabIndex(tab++);
    for (int i = 0; i <= 3; ++i) Tasto(i).SetTabIndex(tab++);
    for (int i = 0; i <= 2; ++i) Combo1(i).SetTabIndex(tab++);
    List1->SetTabIndex(tab++);
    Tasto(4).SetTabIndex(tab++);
}

}  // namespace settings
