// The charge lines of booked rooms and the arrangement tables. No key is
// enforced on the charge lines: each writer keeps its own line identity.
#include "platform/db/schema.h"

namespace {

using namespace db;

// A booked room's line: CodiceCliente is the booking (the negative working
// number until the first save), NumeroCamera "*" + the room key.
const TableDecl Arrangiamento{Table{
    "Arrangiamento.mdb", "Arrangiamento",
    {{"NumeroHotel", Integer}, {"CodiceCliente", Long}, {"NumeroCamera", Text(255)}, {"Calendario", Text(255)},
     {"Tariffario", Text(255)}, {"Arrangiamento", Text(255)}, {"VoceAddebito", Long}, {"Descrizione", Text(255)},
     {"Quantità", Double}, {"ImportoUnitario", Currency}, {"ImportoTotale", Currency}, {"NumeroConto", Integer},
     {"Pacchetto", Integer}, {"DataInizio", Text(8)}, {"DataFine", Text(8)}, {"OffertaS", Text(6)},
     {"TipoArran", Text(255)}},
    PrimaryKey{},
    {Index{"Camera", {"NumeroHotel", "CodiceCliente", "NumeroCamera"}}}}};

// Arrangement codes, their items and the default code of a room type; read
// only, kept outside this program.
const TableDecl NomiArrangiamenti{Table{
    "Arrangiamenti.mdb", "NomiArrangiamenti",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}, {"Tipo", Text(1)}},
    PrimaryKey{},
    {Index{"Sigla", {"NumeroHotel", "Sigla"}}}}};

const TableDecl Arrangiamenti{Table{
    "Arrangiamenti.mdb", "Arrangiamenti",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"CodiceVoce", Long}, {"Descrizione", Text(255)},
     {"Quantita", Double}, {"Importo", Currency}},
    PrimaryKey{},
    {Index{"Sigla", {"NumeroHotel", "Sigla"}}}}};

const TableDecl ArrPerTipoCamera{Table{
    "Arrangiamenti.mdb", "ArrPerTipoCamera",
    {{"NumeroHotel", Integer}, {"TipoCamera", Text(6)}, {"SiglaArr", Text(6)}},
    PrimaryKey{},
    {Index{"Tipo", {"NumeroHotel", "TipoCamera"}}}}};

}  // namespace
