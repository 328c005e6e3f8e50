/*
 * Copies fields of one record into form boxes as text.
 */
#include "booking_screen/caselle.h"

namespace booking_screen {

void CaselleDaCampi(forms::ControlArray& caselle, db::Recordset& rs, std::initializer_list<CasellaCampo> elenco) {
    // rs is never moved here, so the caller positions it first.
    for (const CasellaCampo& c : elenco) caselle(c.casella).SetText(rs[c.campo].AsString());
}

}  // namespace booking_screen
