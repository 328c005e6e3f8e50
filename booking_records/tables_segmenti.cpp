// Market segments: the code lists per hotel and kind, and the assignments of
// the customers moved to the historical archive (codes above 1000000).
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl CodiciSegmento{Table{
    "TipiClienti.mdb", "TipiClienti",
    {{"NumeroHotel", Integer}, {"NSegmento", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(50)}},
    PrimaryKey{},
    {Index{"Segmento", {"NumeroHotel", "NSegmento"}}}}};

const TableDecl TipiAssegnatiStorico{Table{
    "TipiAssegnatiStorico.mdb", "TipiClienti",
    {{"CodiceCliente", Long}, {"NumeroHotel", Integer}, {"NumeroPrenotazione", Long},
     {"NSegmento", Integer}, {"Sigla", Text(6)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "CodiceCliente", "NSegmento"},
    {Index{"Numero", {"NumeroPrenotazione"}}}}};

}  // namespace
