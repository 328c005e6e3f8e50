#pragma once
// The screen's boxes filled from a record: the booking as stored, or the card
// of a customer, company or agency taken into it.
#include <initializer_list>

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace booking_screen {

// A box of the array and the record field whose text it shows.
struct CasellaCampo {
    int casella;
    const char* campo;
};

// Each box takes its field's text, in the order given: a box's change may
// look at the boxes filled before it.
void CaselleDaCampi(forms::ControlArray& caselle, db::Recordset& rs, std::initializer_list<CasellaCampo> elenco);

}  // namespace booking_screen
