// Designer part of the code archive: the card in a frame (six fields, each
// with its label, and the three pick lists under province, region and
// nation), the list with its heading below, the command row at the bottom.
#include "core/campi.h"
#include "platform/forms/layout.h"
#include "settings/ArchCodici.h"

namespace settings {

void ArchCodici::Disegna() {
    Dialogo("Archivio Codici Convenzionali", 9000, 7800);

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
    core::Pulsanti(comandi.next(), Tasto, 1500, {"&Registra", "&Cancella", "&Stampa", "&Esci", "Colori"});

    // Tab order: the fields, the first four buttons, the pick lists, the list, "Colori".
    core::OrdineTab()(Text1, 0, 5)(Tasto, 0, 3)(Combo1, 0, 2)(List1, {0})(Tasto, {4});
}

}  // namespace settings
