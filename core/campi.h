#pragma once
// What the card windows do the same way with their text boxes, command rows
// and stored rows: the box taking the focus shows its whole text selected,
// Enter is taken from the key stream before the window acts on it, the
// command buttons stand side by side in one row, and a card is written over
// its row or as a new one.
#include <initializer_list>
#include <string_view>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/forms/layout.h"

namespace core {

// The whole text selected, so that typing replaces it.
void SelezionaTesto(forms::Control& box);

// True for Enter, which is then cleared so that no beep or default button
// follows; any other key is left as it is.
bool PresoInvio(int& KeyAscii);

// Buttons of `tasti`, all `larghezza` wide, one after the other on the
// layout's current row, the row going on after them: indexes from 0 in the
// order of the captions, or the indexes given with them.
struct Pulsante {
    int indice;
    std::string_view didascalia;
};
forms::RowLayout& Pulsanti(forms::RowLayout& riga, forms::ControlArray& tasti, int larghezza,
                           std::initializer_list<std::string_view> didascalie);
forms::RowLayout& Pulsanti(forms::RowLayout& riga, forms::ControlArray& tasti, int larghezza,
                           std::initializer_list<Pulsante> pulsanti);

// Tab stops handed out in the order of the calls, from 0.
class OrdineTab {
public:
    OrdineTab& operator()(forms::ControlArray& a, std::initializer_list<int> indici);
    OrdineTab& operator()(forms::ControlArray& a, int dal, int al);

private:
    int prossimo_ = 0;
};

// The recordset on the first row meeting the criterion in Edit, or in AddNew
// when no row meets it: the fields set next and Update store the card
// either way.
void ModificaOAggiungi(db::Recordset& rs, std::string_view criterio, const db::Params& valori);

}  // namespace core
