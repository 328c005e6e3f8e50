/*
 * Finds a holder's allotment block by searching the booking headers of the season set in the
 * globals: the holder type picks the code column, and the first match in the unsorted table gives
 * its number.
 */
#include "occupancy/allotment_titolare.h"

#include "core/globals.h"
#include "platform/db/db.h"

namespace occupancy {

int32_t PrimoBloccoAllotment(int16_t hotel, int32_t titolare, std::string_view tipoTitolare) {
    db::Recordset rs = db::OpenDatabase(core::G().PrefissoStagione + "Scheda_Prenotazione.mdb")
                           .OpenRecordset("Scheda_Prenotazione");
    const char* criterio = tipoTitolare == "A"
                               ? "NumeroHotel = ? and TipoPrenotazione = 'R' and CodiceAgenzia = ?"
                               : "NumeroHotel = ? and TipoPrenotazione = 'R' and CodiceDitta = ?";
    if (!rs.FindFirst(criterio, {hotel, titolare})) return 0;
    return static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong());
}

}  // namespace occupancy
