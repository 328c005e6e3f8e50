// The two registers that feed a booked room's charge lines besides the
// arrangements themselves: the supplements and reductions of a company or a
// room, and the personal compositions of arrangements drawn up for quotes.
#include "platform/db/schema.h"

namespace {

using namespace db;

// NumeroCamera holds a room number or, for a company, its code as plain
// digits ("123"): the two share one text space, so company 123 and room 123
// select the same rows. Storing a pair again updates its row.
const TableDecl SupplCamere{Table{
    "SupplCamere.mdb", "SupplCamere",
    {{"NumeroHotel", Integer}, {"NumeroCamera", Text(255)}, {"Codice", Long}, {"Descrizione", Text(255)}},
    PrimaryKey{"NumeroHotel", "NumeroCamera", "Codice"},
    {Index{"Camera", {"NumeroHotel", "NumeroCamera"}}}}};

// One row per quote and charge item. Preventivo 0 with NumeroPrenotazione and
// CodiceCliente 0 is the provisional composition of a quote not yet saved.
// Pacchetto is the charging interval in days (0: the same day of the month).
// Sigla is kept for the quotes, which may note the arrangement the
// composition came from; the composition dialog leaves it empty.
// The key is a unique index rather than a primary key: the booking side
// takes rows over by NumeroPrenotazione, and rows it writes need not name a
// quote or an item.
const TableDecl ArrangiamentoPersonale{Table{
    "ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
    {{"NumeroHotel", Integer}, {"Preventivo", Long}, {"NumeroPrenotazione", Long}, {"CodiceCliente", Long},
     {"Sigla", Text(6)}, {"CodiceVoce", Long}, {"Descrizione", Text(255)}, {"Quantita", Double},
     {"Pacchetto", Long}},
    PrimaryKey{},
    {Index{"Chiave", {"NumeroHotel", "Preventivo", "CodiceVoce"}, true},
     Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione"}}}}};

}  // namespace
