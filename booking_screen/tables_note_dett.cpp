// Dated notes of a booking, each for one room (" " all rooms) and one day
// (" " the whole stay). The notes panel finds them by hotel, booking number,
// room and day; every season shares the one file.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl NotePrenotazioneDett{Table{
    "Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"NumeroCamera", Text(6)}, {"DataRif", Text(8)},
     {"Testo", Text(100)}},
    PrimaryKey{},
    {Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione", "DataRif", "NumeroCamera"}}}}};

}  // namespace
