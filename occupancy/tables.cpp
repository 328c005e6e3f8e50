// Tables of the occupancy posting: the planning board and the per-type
// counters, the allotment contract days and reservations, and the tables the
// free-room check and the room assignment read (kept by other programs of
// the suite). Dates are "YYYYMMDD" text; texts whose width is left open take
// Jet's largest text.
#include "platform/db/ricostruzione.h"
#include "platform/db/schema.h"

namespace {

using namespace db;

// One record per hotel, room and month (AMC = year, month, trimmed room);
// 31 day slots per text. The key keeps two workstations from creating the
// same month twice.
const TableDecl Monitor{Table{
    "Disponibilita.mdb", "Monitor",
    {{"NumeroHotel", Integer}, {"AMC", Text(20)}, {"Uso", Text(31)}, {"Codice", Text(155)},
     {"Cliente", Text(93)}, {"Red", Text(93)}, {"Green", Text(93)}, {"Blue", Text(93)}},
    PrimaryKey{"NumeroHotel", "AMC"},
    {}}};

// One record per hotel, room type and month (AMT = year, month, trimmed
// type); counters of five characters per day.
const TableDecl DisponibilitaTipi{Table{
    "Disponibilita.mdb", "DisponibilitàTipi",
    {{"NumeroHotel", Integer}, {"AMT", Text(20)}, {"Libere", Text(155)}, {"Occupate", Text(155)},
     {"Confermate", Text(155)}, {"Opzionate", Text(155)}, {"Allotment", Text(155)}},
    PrimaryKey{"NumeroHotel", "AMT"},
    {}}};
// Both made again whole by the recount of the stored bookings.
const RebuiltFile FileDisponibilita{
    "Disponibilita.mdb", "il planning e le disponibilità per tipo sono stati ricontati dalle prenotazioni registrate"};
// The rooms the front desk marks in use (Occupate of the type counters) are
// the front desk's, no booking's: no recount gives them back.
const NotRecounted PersiDisponibilita{
    "Disponibilita.mdb", "le camere in uso segnate dal ricevimento (Occupate in DisponibilitàTipi), ora mostrate libere"};

// Allotment contract days, one per hotel, block, type, day (and room when
// the contract names its rooms); created by another program of the suite.
const TableDecl Riserva{Table{
    "Allotments.mdb", "Riserva",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"TipoDitta", Text(1)}, {"CodiceDitta", Long},
     {"TipoCamere", Text(6)}, {"DataAllotments", Text(8)}, {"NumeroCamera", Text(6)}, {"TotaleCamere", Long},
     {"CamereUtilizzate", Long}, {"CamereNonUtilizzate", Long}, {"Scaduto", Text(1)}},
    PrimaryKey{},
    {Index{"Blocco", {"NumeroHotel", "NumeroPrenotazione", "DataAllotments"}},
     Index{"Titolare", {"NumeroHotel", "TipoDitta", "CodiceDitta", "TipoCamere", "DataAllotments"}}}}};
// A hotel that sells no allotments has no file: the use of one is not counted.
const OptionalFile FileAllotments{"Allotments.mdb"};

// Rooms reserved for an allotment block; no hotel number. The last day is included.
const TableDecl CamereRiserva{Table{
    "Generico1.mdb", "Camere_Riserva",
    {{"CodiceAllotments", Long}, {"NumeroCamera", Text(6)}, {"DataInizio", Text(8)}, {"DataFine", Text(8)}},
    PrimaryKey{},
    {Index{"Blocco", {"CodiceAllotments", "NumeroCamera"}}}}};
const OptionalFile FileGenerico1{"Generico1.mdb"};

// Out-of-service periods; the last day is included.
const TableDecl CamereInagibili{Table{
    "Generico.mdb", "Camere_Inagibili",
    {{"NumeroHotel", Integer}, {"NumeroCamera", Text(6)}, {"DataInizio", Text(8)}, {"DataFine", Text(8)},
     {"Note", Text(255)}},
    PrimaryKey{},
    {Index{"Camera", {"NumeroHotel", "NumeroCamera", "DataInizio"}}}}};
// Kept by the front desk, only read here.
const ReadOnlyFile Generico{"Generico.mdb"};

// Guest cards of the guests in house, kept by the front desk.
const TableDecl SchedaCliente{Table{
    "Scheda_Cliente.mdb", "Scheda_Cliente",
    {{"NumeroHotel", Integer}, {"NumeroProgressivo", Long}, {"NumeroComponente", Long},
     {"NumeroPrenotazione", Long}, {"NumeroCamera", Text(6)}, {"NomeCliente", Text(255)},
     {"DataArrivo", Text(8)}, {"DataPartenza", Text(8)}, {"Partito", Text(1)}, {"Preferenze", Text(255)},
     {"CodiceAgenzia", Long}},
    PrimaryKey{"NumeroHotel", "NumeroProgressivo"},
    // The room choice reads the guests of every room over a stay in the
    // order of their departures, from the stay's first day on: the cards
    // still to come, few beside the past ones.
    {Index{"Camera", {"NumeroHotel", "NumeroCamera", "DataArrivo"}},
     Index{"Partenza", {"NumeroHotel", "DataPartenza"}}}}};
const ReadOnlyFile FileSchedaCliente{"Scheda_Cliente.mdb"};

// The hotel's room register.
const TableDecl NumeriCamere{Table{
    "NumeriCamere.mdb", "NumeriCamere",
    {{"NumeroHotel", Integer}, {"NumeroCamera", Text(6)}, {"TipoCamera", Text(6)}, {"PostiLetto", Integer},
     {"Agibile", Text(1)}, {"Attributi", Text(255)}},
    PrimaryKey{"NumeroHotel", "NumeroCamera"},
    {}}};

// The free-room check looks a room's bookings up by room and period; the
// index holds every field the check reads, so no row is visited. The room
// choice reads the bookings of every room over a stay in the order of
// "Periodo", from the stay's first day on: the departures still to come, few
// beside the past ones, are walked in the index alone.
const TableDecl CamerePrenotazionePerCamera{Table{
    "Camere_Prenotazione.mdb", "Camere_Prenotazione", {}, PrimaryKey{},
    {Index{"Camera", {"NumeroHotel", "NumeroCamera", "DataArrivo", "DataPartenza", "NumeroPersone", "TipoPrenotazione",
                      "NumeroPrenotazione"}},
     Index{"Periodo", {"NumeroHotel", "DataPartenza", "DataArrivo", "NumeroPersone", "NumeroPrenotazione"}}}}};

}  // namespace
