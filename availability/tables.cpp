// Tables of the availability chart.
#include "platform/db/schema.h"

namespace {

using namespace db;

// The room types of each hotel, kept outside this program. `Quantita` is
// the number of rooms of the type, from which every free count starts.
const TableDecl TipiCamere{Table{
    "TipiCamere.mdb", "TipiCamere",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}, {"Tipologia", Text(1)},
     {"Quantita", Integer}},
    PrimaryKey{"NumeroHotel", "Sigla"},
    {}}};

}  // namespace
