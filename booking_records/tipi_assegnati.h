#pragma once
// The segments assigned to bookings and customers: the live file and the
// historical archive's keep one layout, declared once for both.
#include "platform/db/schema.h"

namespace booking_records {

inline db::Table TabellaTipiAssegnati(const char* file) {
    using namespace db;
    return Table{file, "TipiClienti",
                 {{"CodiceCliente", Long}, {"NumeroHotel", Integer}, {"NumeroPrenotazione", Long},
                  {"NSegmento", Integer}, {"Sigla", Text(6)}},
                 PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "CodiceCliente", "NSegmento"},
                 {Index{"Numero", {"NumeroPrenotazione"}}}};
}

}  // namespace booking_records
