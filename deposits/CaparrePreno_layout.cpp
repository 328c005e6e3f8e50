#include "deposits/CaparrePreno.h"
#include "platform/forms/layout.h"

namespace deposits {

namespace {
const forms::Font kListFont{"Courier New", 8.25};
}

void CaparrePreno::CreaControlli() {
    SetCaption("Inserimento / Modifica Scadenziario Caparre");
    SetBorderStyle(3);
    Move(0, 0, 8700, 5760);
    Add(Frame1, 0).Move(120, 60, 8460, 1500);
    Frame1->SetCaption("Caparre ");
    forms::RowLayout card(Frame1(0), 120, 240, 300, 60);
    card.next().label(Label1, 0, "Importo ...............:", 1500).field(Text1, 0, 1200)
        .label(Label1, 1, "Data Scadenza :", 1450).field(Text1, 1, 1100).field(Text1, 4, 2700);
    card.next().label(Label1, 2, "Ricevuto il ..........:", 1500).field(Text1, 2, 1200)
        .label(Label1, 3, "Per € ....................:", 1450).field(Text1, 3, 1100);
    card.next().label(Label1, 5, "Tipo Pagam. ..:", 1500).field(Combo1, 0, 1200)
        .label(Label1, 6, "N.Camera  .....:", 1450).field(Combo2, 0, 1100);
    forms::RowLayout rows(*this, 120, 1680, 300, 60);
    rows.next().label(Label1, 4, "", 8460);
    Label1(4).SetFont(kListFont);
    rows.next(2700).place(List1, 0, 8460);
    List1->SetFont(kListFont);
    rows.next(360).button(Tasto, 0, "&Registra", 1200).button(Tasto, 1, "&Cancella", 1200)
        .button(Tasto, 2, "&Esci", 1200);
    for (int i : {0, 1, 2, 3}) Text1(i).SetMaxLength(10);
    Text1(4).SetMaxLength(100);
}

}  // namespace deposits
