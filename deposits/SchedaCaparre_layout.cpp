/*
 * Lays out the card, heading, list and buttons that both deposit windows share, with the measures
 * that differ taken from the Disegno passed in.
 */
#include "deposits/SchedaCaparre.h"

#include <cstdint>

#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace deposits {

namespace {
// Fixed pitch, and used for both the heading Label1(4) and List1, so that the heading's columns
// can stand over the list's.
const forms::Font kListFont{"Courier New", 8.25};
}

void SchedaCaparre::DisponiControlli(const Disegno& d) {
    // Leaves 120 on each side of the frame, which starts at 120: a window 8700 wide gets 8460
    // inside.
    const int interna = d.larghezza - 240;
    forms::Form& f = finestra_;
    f.Dialogo(d.titolo, d.larghezza, 5760);
    f.Add(Frame1, 0).Move(120, 60, interna, 1500);
    Frame1->SetCaption("Caparre ");
    forms::RowLayout card(Frame1(0), 120, 240, 300, 60);
    card.next().label(Label1, 0, "Importo ...............:", 1500).field(Text1, 0, 1200)
        .label(Label1, 1, "Data Scadenza :", 1450).field(Text1, 1, 1100).field(Text1, 4, d.larghezzaNota);
    card.next().label(Label1, 2, "Ricevuto il ..........:", 1500).field(Text1, 2, 1200)
        .label(Label1, 3, "Per € ....................:", 1450).field(Text1, 3, 1100);
    card.next().label(Label1, 5, "Tipo Pagam. ..:", 1500).field(Combo1, 0, 1200)
        .label(Label1, 6, d.etichettaCombo2, 1450).field(Combo2, 0, d.larghezzaCombo2);
    // The frame ends at 60 + 1500 = 1560, so these rows start 120 below it.
    forms::RowLayout rows(f, 120, 1680, 300, 60);
    rows.next().label(Label1, 4, "", interna);
    Label1(4).SetFont(kListFont);
    rows.next(2700).place(List1, 0, interna);
    List1->SetFont(kListFont);
    rows.next(360).button(Tasto, 0, "&Registra", 1200).button(Tasto, 1, "&Cancella", 1200)
        .button(Tasto, 2, "&Esci", 1200);
    // Ten characters fit a full DD/MM/YYYY date.
    for (int i : {0, 1, 2, 3}) Text1(i).SetMaxLength(10);
    // No sign and whole cents; above, no bound but the field's own.
    for (int i : {0, 3})
        core::DichiaraValore(Text1(i), {i == 0 ? "Importo" : "Per €", text::Currency(0),
                                        text::Currency::FromRaw(INT64_MAX), 2});
    Text1(4).SetMaxLength(d.lunghezzaNota);
}

}  // namespace deposits
