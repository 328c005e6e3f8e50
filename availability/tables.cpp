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

// Macro categories of room types, one row per hotel and category; kept
// outside this program.
const TableDecl TipiCamereMacroN{Table{
    "TipiCamere_Macro.mdb", "TipiCamere_MacroN",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}},
    PrimaryKey{"NumeroHotel", "Sigla"},
    {}}};

// The member room types of each macro category. It carries no hotel number:
// the members are found by the category code alone.
const TableDecl TipiCamereMacro{Table{
    "TipiCamere_Macro.mdb", "TipiCamere_Macro",
    {{"Sigla", Text(6)}, {"TipoCamera", Text(6)}},
    PrimaryKey{},
    {Index{"Categoria", {"Sigla", "TipoCamera"}}}}};

// Events of a hotel's days, shown above the chart's day columns. `AMC` is
// the year, then month and day each right-aligned in two blank-padded
// characters. A day may hold several events: the first one found is shown.
const TableDecl Manifestazioni{Table{
    "Manifestazioni.mdb", "Manifestazioni",
    {{"NumeroHotel", Integer}, {"AMC", Text(8)}, {"DescrEstesa", Text(255)}},
    PrimaryKey{},
    {Index{"Giorno", {"NumeroHotel", "AMC"}}}}};
// Without it the chart's events row stays empty: no booking needs it.
const LackableFile FileManifestazioni{"Manifestazioni.mdb"};

// The company billed for a guest card (`CodiceCliente` is the card's
// number), written by the front desk.
const TableDecl DittaIntestataria{Table{
    "Ditta_Intestataria.mdb", "Ditta_Intestataria",
    {{"NumeroHotel", Integer}, {"CodiceCliente", Long}, {"RagioneSociale", Text(255)}},
    PrimaryKey{},
    {Index{"Scheda", {"NumeroHotel", "CodiceCliente"}}}}};
// The front desk's: a booking holds nothing of it.
const LackableFile FileDittaIntestataria{"Ditta_Intestataria.mdb"};

}  // namespace
