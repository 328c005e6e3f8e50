// The price-list calendars: one row per hotel, calendar and day, naming the
// price list in force that day. Kept by another program of the suite.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl Calendari{Table{
    "Calendari.mdb", "Calendari",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}, {"Data", Text(8)},
     {"SiglaTariffario", Text(6)}},
    PrimaryKey{},
    {Index{"Giorno", {"NumeroHotel", "Sigla", "Data"}}}}};

}  // namespace
