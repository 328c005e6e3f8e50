// Market segments: the code lists per hotel and kind, and the assignments of
// the customers moved to the historical archive (codes above 1000000).
#include "booking_records/tipi_assegnati.h"
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl CodiciSegmento{Table{
    "TipiClienti.mdb", "TipiClienti",
    {{"NumeroHotel", Integer}, {"NSegmento", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(50)}},
    PrimaryKey{},
    {Index{"Segmento", {"NumeroHotel", "NSegmento"}}}}};
// Another program's list of customer types, only offered on the segments: a
// booking holds its own segments' codes (TipiAssegnati).
const LackableFile FileTipiClienti{"TipiClienti.mdb"};

const TableDecl TipiAssegnatiStorico{booking_records::TabellaTipiAssegnati("TipiAssegnatiStorico.mdb")};

}  // namespace
