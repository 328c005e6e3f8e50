// The planning board and the type counters made again whole from the
// stored bookings, when the start has made their file again empty beside
// them (core/avvio.h).
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "core/globals.h"
#include "core/modifica.h"
#include "occupancy/riconta.h"
#include "platform/db/db.h"

namespace occupancy {

void RicontaTutteLePrenotazioni() {
    // Each hotel over the days of its stored rooms, first arrival to last
    // departure; the scratch copy's hotel holds no booking.
    std::map<int16_t, std::pair<std::string, std::string>> periodi;
    db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                           .OpenRecordset("SELECT NumeroHotel, DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE "
                                          "NumeroPrenotazione > ? AND NumeroHotel <> ?",
                                          {0, core::NumeroHotelBackup});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string dal = rs["DataArrivo"].IsNull() ? "" : rs["DataArrivo"].AsString();
        const std::string al = rs["DataPartenza"].IsNull() ? "" : rs["DataPartenza"].AsString();
        if (dal.size() != 8 || al.size() != 8) continue;
        const auto hotel = static_cast<int16_t>(rs["NumeroHotel"].AsLong());
        auto [it, nuovo] = periodi.try_emplace(hotel, dal, al);
        if (nuovo) continue;
        it->second.first = std::min(it->second.first, dal);
        it->second.second = std::max(it->second.second, al);
    }
    for (const auto& [hotel, periodo] : periodi) {
        core::FallisciSe("riconteggio");
        RicontaOccupazione(hotel, periodo.first, periodo.second);
    }
}

}  // namespace occupancy
