/*
 * Small helpers for card windows, covering text boxes, command rows, tab order and stored rows;
 * they keep no state except the running number in OrdineTab.
 */
#include "core/campi.h"

namespace core {

void SelezionaTesto(forms::Control& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

bool PresoInvio(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return false;
    KeyAscii = 0;
    return true;
}

forms::RowLayout& Pulsanti(forms::RowLayout& riga, forms::ControlArray& tasti, int larghezza,
                           std::initializer_list<std::string_view> didascalie) {
    int i = 0;
    for (std::string_view d : didascalie) riga.button(tasti, i++, d, larghezza);
    return riga;
}

forms::RowLayout& Pulsanti(forms::RowLayout& riga, forms::ControlArray& tasti, int larghezza,
                           std::initializer_list<Pulsante> pulsanti) {
    for (const Pulsante& p : pulsanti) riga.button(tasti, p.indice, p.didascalia, larghezza);
    return riga;
}

OrdineTab& OrdineTab::operator()(forms::ControlArray& a, std::initializer_list<int> indici) {
    // The number runs on over calls and arrays, so the order of the chained calls is the tab
    // order.
    for (int i : indici) a(i).SetTabIndex(prossimo_++);
    return *this;
}

OrdineTab& OrdineTab::operator()(forms::ControlArray& a, int dal, int al) {
    for (int i = dal; i <= al; ++i) a(i).SetTabIndex(prossimo_++);
    return *this;
}

// A new row starts without the criterion's values: the caller must set the key fields too, and
// nothing is stored before its Update.
void ModificaOAggiungi(db::Recordset& rs, std::string_view criterio, const db::Params& valori) {
    if (rs.FindFirst(criterio, valori))
        rs.Edit();
    else
        rs.AddNew();
}

}  // namespace core
