// Advance-payment documents, written by the suite's accounting program and
// only read here. A document belongs to a booking through `Codice`: "1" and
// the booking number zero-filled to five digits.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl RegistroAcconti{Table{
    "Registro_Acconti.mdb", "Registro_Acconti",
    {{"NumeroHotel", Integer}, {"Codice", Text(255)}, {"TipoDocumento", Text(255)}, {"NDocumento", Long},
     {"DataEmissione", Text(8)}, {"Totale", Currency}},
    PrimaryKey{},
    {Index{"Codice", {"Codice"}}}}};
const ReadOnlyFile FileRegistroAcconti{"Registro_Acconti.mdb"};

}  // namespace
