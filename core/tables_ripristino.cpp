// The recovery records of booking changes (see core/modifica.h). Our own
// file: no other program reads it.
#include "platform/db/schema.h"

namespace {

using namespace db;

// One row per change under way: what it is, and the copy it was taken with
// (every table it may touch, with its criterion, its values and its rows as
// they were; the days to recount), encoded in one text so that the record is
// written, and dropped, in one statement.
const TableDecl Modifiche{Table{
    "Ripristino.mdb", "Modifiche",
    {{"Id", Counter}, {"Operazione", Text(50)}, {"Postazione", Long}, {"Processo", Long}, {"Inizio", Text(14)},
     {"NumeroHotel", Integer}, {"NumeroNuovo", Long}, {"Copia", Memo}, {"Periodi", Memo}},
    PrimaryKey{"Id"},
    {}}};
// Made by the first change that needs it: without it no change is under way.
const OptionalFile FileRipristino{"Ripristino.mdb"};

}  // namespace
