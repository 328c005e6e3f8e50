#include "deposits/CaparreDitta.h"
#include "platform/forms/layout.h"

namespace deposits {

namespace {
const forms::Font kListFont{"Courier New", 8.25};
}

void CaparreDitta::CreaControlli() {
    SetCaption("Scadenziario Caparre");
    SetBorderStyle(3);
    Move(0, 0, 7440, 5760);
    Add(Frame1, 0).Move(120, 60, 7200, 1500);
    Frame1->SetCaption("Caparre ");
    forms::RowLayout card(Frame1(0), 120, 240, 300, 60);
    card.next().label(Label1, 0, "Importo ...............:", 1500).field(Text1, 0, 1200)
        .label(Label1, 1, "Data Scadenza :", 1450).field(Text1, 1, 1100).field(Text1, 4, 1400);
    card.next().label(Label1, 2, "Ricevuto il ..........:", 1500).field(Text1, 2, 1200)
        .label(Label1, 3, "Per € ....................:", 1450).field(Text1, 3, 1100);
    card.next().label(Label1, 5, "Tipo Pagam. ..:", 1500).field(Combo1, 0, 1200)
        .label(Label1, 6, "Hotel di riferimento", 1450).field(Combo2, 0, 2500);
    forms::RowLayout rows(*this, 120, 1680, 300, 60);
    rows.next().label(Label1, 4, "", 7200);
    Label1(4).SetFont(kListFont);
    rows.next(2700).place(List1, 0, 7200);
    List1->SetFont(kListFont);
    rows.next(360).button(Tasto, 0, "&Registra", 1200).button(Tasto, 1, "&Cancella", 1200)
        .button(Tasto, 2, "&Esci", 1200);
    for (int i = 0; i <= 4; ++i) Text1(i).SetMaxLength(10);
}

}  // namespace deposits
