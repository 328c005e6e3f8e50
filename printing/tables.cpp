// Tables of the printer settings, kept by another program of the suite and
// only read here. Texts whose width is left open take Jet's largest text.
#include "platform/db/schema.h"

namespace {

using namespace db;

// One row per printer a user can choose. `TipoStampa` may hold the type as a
// number or as digits in a text; readers take its leading whole number.
const TableDecl Stampanti{Table{
    "Stampanti.mdb", "Stampanti",
    {{"Numero", Long}, {"NumeroHotel", Integer}, {"Destinazione", Text(255)}, {"Linea", Text(255)},
     {"TipoStampa", Text(255)}},
    PrimaryKey{},
    {Index{"Destinazione", {"Destinazione"}}}}};

// One row per printer type; each list holds twelve numbers of three characters.
const TableDecl SetStampa{Table{
    "Stampanti.mdb", "SetStampa",
    {{"TipoStampa", Long}, {"Compresso", Text(255)}, {"Grassetto", Text(255)}, {"Corsivo", Text(255)},
     {"Sottolineato", Text(255)}},
    PrimaryKey{"TipoStampa"},
    {}}};

// Without the file nothing is printed on a printer of the list.
const OptionalFile FileStampanti{"Stampanti.mdb"};

}  // namespace
