#pragma once
// Small routines on list and combo boxes.
#include <string>
#include <string_view>

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace core {

// The position (from 0) of the description of code `sigla` of type `tipo`,
// current hotel, among the items of `combo`: the last item equal to it. 0 when
// the code is not in the table or its description is "*"; -1 (no item
// selected) when no item equals it. The recordset is left on the row found.
int PosizionaCombo(db::Recordset& codici, std::string_view sigla, int tipo, const forms::Control& combo);

// Adds `testo` as the last item unless an item equals it exactly; when it is
// added the variable becomes "Ok" and the result is true.
bool AggiungiSeNuovo(forms::Control& lista, std::string& testo);

}  // namespace core
