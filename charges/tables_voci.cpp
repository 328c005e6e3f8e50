// The charge items (board, supplements, extras) that charge lines,
// arrangements and price lists name by code. They are kept by other programs
// of the suite and read here.
#include "platform/db/schema.h"

namespace {

using namespace db;

// Reparto "ARR" marks board: only board items take special offers and count
// in a room's board total.
const TableDecl VociFattura{Table{
    "VociFattura.mdb", "VociFattura",
    {{"NumeroHotel", Integer}, {"Codice", Long}, {"Descrizione", Text(255)}, {"Importo", Currency},
     {"Reparto", Text(6)}, {"TipoVoce", Text(1)}, {"NConto", Integer}, {"Pacchetto", Integer}},
    PrimaryKey{},
    {Index{"Codice", {"NumeroHotel", "Codice"}}}}};

}  // namespace
