// The code table, one layout in two files: places (types 0 to 3) in
// "Comuni.mdb", every other type in "CodiciVari.mdb". Rows are found by
// hotel, type and code, municipalities (type 3) by hotel, type and name.
#include "platform/db/schema.h"

namespace {

using namespace db;

Table CodiciVari(const char* file) {
    return Table{file, "CodiciVari",
                 {{"NumeroHotel", Integer}, {"Tipo", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(40)},
                  {"CAP", Text(8)}, {"Provincia", Text(3)}, {"Regione", Text(3)}, {"Nazione", Text(5)}},
                 PrimaryKey{},
                 {Index{"Codice", {"NumeroHotel", "Tipo", "Sigla"}},
                  Index{"Nome", {"NumeroHotel", "Tipo", "Descrizione"}}}};
}

const TableDecl Comuni{CodiciVari("Comuni.mdb")};
const TableDecl Codici{CodiciVari("CodiciVari.mdb")};

}  // namespace
