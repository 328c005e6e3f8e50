// The planning-board colours: one row per hotel, category ("CONFE",
// "OPZIO", "ATCAP", "ALLOT", ...) and owner (" " and 0 the category's base
// colour, "D"/"A" and a company or agency code, a customer type and 6).
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl Colori{Table{
    "Colori.mdb", "Colori",
    {{"NumeroHotel", Integer}, {"Tipo", Text(5)}, {"Utente", Text(255)}, {"Codice", Long},
     {"Rosso", Integer}, {"Verde", Integer}, {"Blu", Integer}},
    PrimaryKey{"NumeroHotel", "Tipo", "Utente", "Codice"},
    {}}};

}  // namespace
