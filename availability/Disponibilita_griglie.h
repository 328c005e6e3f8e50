#pragma once
// The fillers of the availability chart's grid: the reduced view (free rooms
// per bedroom type over 15 days), the detailed view (occupied, confirmed,
// optioned, allotment and free rooms per type) and the macro-category view
// (free rooms per group of types over 30 days, with a totals block). Each
// clears and lays out the whole grid itself; the recordsets handed in are
// positioned but left open.
//
// The counters are read through the recordset handed in as they stand, with
// what the stored room changes move between types (the free-room check's
// answer); each (month, type) record is read once per drawing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "occupancy/occupancy.h"
#include "occupancy/spostamenti.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace availability {

// The counters records of one hotel, read once per drawing, as the chart
// shows them: with the moves of the stored room changes.
class ContatoriTipi {
public:
    ContatoriTipi(db::Recordset& rs, int16_t hotel) : rs_(rs), hotel_(hotel), cambi_(hotel) {}
    // The record of the month of `data` ("DD/MM/YYYY") for the type (trimmed),
    // nullptr when there is none (or it cannot be read) and no change moves
    // a room of the type that month.
    const occupancy::TestiTipi* Mese(const std::string& data, std::string_view tipo);

private:
    db::Recordset& rs_;
    int16_t hotel_;
    occupancy::ContatoriConCambi cambi_;
    std::map<std::string, std::optional<occupancy::TestiTipi>> mesi_;
};

// The four counts of one type on one day, and the free rooms the option
// letters leave.
struct ConteggiGiorno {
    long occupate = 0, confermate = 0, opzionate = 0, allotment = 0;
    long Prese(const std::string& opzioni) const;
};
ConteggiGiorno LeggiConteggi(const occupancy::TestiTipi& mese, int giorno);

// The events key of a day: year, month and day right-aligned in two
// characters each, padded with blanks ("2024 3 5").
std::string ChiaveManifestazione(const std::string& data);

void CaricaDispoRidotta(const std::string& inizio, forms::Control& griglia, db::Recordset& tipi,
                        db::Recordset& contatori);
void CaricaDispoDettagliata(const std::string& inizio, forms::Control& griglia, db::Recordset& tipi,
                            db::Recordset& contatori);
void CaricaDispoMacro(const std::string& inizio, forms::Control& griglia, db::Recordset& categorie,
                      db::Recordset& membri, db::Recordset& contatori);

// The day before a date "DD/MM/YYYY", written the same way.
std::string GiornoPrecedente(const std::string& data);

}  // namespace availability
