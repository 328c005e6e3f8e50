// Tables the booking core only reads at start and at the access check: the
// hotel register, the room preparations, the payment modes and the access
// codes. Their rows are kept outside this program.
#include "platform/db/schema.h"

namespace {

using namespace db;

// One row per hotel; hotel 1's row holds the installation's option letters.
const TableDecl AnagraficaHotels{Table{
    "AnagraficaHotels.mdb", "AnagraficaHotels",
    {{"Numero", Integer}, {"RagioneSociale", Text(255)}, {"CodiceAssistenza", Text(255)}},
    PrimaryKey{},
    {Index{"Numero", {"Numero"}}}}};

const TableDecl PrepaCam{Table{
    "PrepaCam.mdb", "PrepaCam",
    {{"NumeroHotel", Integer}, {"Sigla", Text(255)}, {"Descrizione", Text(255)}},
    PrimaryKey{},
    {Index{"Hotel", {"NumeroHotel", "Descrizione"}}}}};

const TableDecl ModoPagamento{Table{
    "ModoPagamento.mdb", "ModoPagamento",
    {{"NumeroHotel", Integer}, {"Sigla", Text(255)}, {"Descrizione", Text(255)}},
    PrimaryKey{},
    {Index{"Hotel", {"NumeroHotel", "Sigla"}}}}};

// Several rows may lock one button; their stored order decides which one
// says whether a code is asked at all.
const TableDecl CodIns{Table{
    "CodIns.mdb", "CodIns",
    {{"NomeFrm", Text(255)}, {"TitoloFrm", Text(255)}, {"Codice", Text(255)}},
    PrimaryKey{},
    {Index{"Tasto", {"NomeFrm", "TitoloFrm"}}}}};
// Kept by the suite's access settings: without the file no button asks a code.
const OptionalFile FileCodIns{"CodIns.mdb"};

}  // namespace
