// Side records of a booking: note, room changes, linked files, sub-accounts
// and the market segments assigned.
#include "booking_records/tipi_assegnati.h"
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl NotePrenotazione{Table{
    "Note_Prenotazione.mdb", "Note_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"Notes", Memo}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
    {Index{"Numero", {"NumeroPrenotazione"}}}}};

const TableDecl CambioPrenotazione{Table{
    "Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
    {{"NumeroHotel", Integer}, {"CodiceCliente", Long}, {"NumeroPrenotazione", Long},
     {"DataCambio", Text(8)}, {"NumeroCameraP", Text(6)}, {"NumeroCameraD", Text(6)}, {"Registrazione", Text(12)}},
    // Two seasons' bookings of one number each keep their own change of a
    // room on a day: told apart by their registration (core/righe_stagione.h).
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "NumeroCameraP", "DataCambio", "Registrazione"},
    {Index{"Numero", {"NumeroPrenotazione"}}}}};

// Folder paths can pass Jet's 255 characters.
const TableDecl FilesPrenotazione{Table{
    "Files_Prenotazione.mdb", "Files_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"Drive", Text(255)},
     {"Directory", Memo}, {"Files", Memo}},
    PrimaryKey{},
    {Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione"}},
     Index{"Numero", {"NumeroPrenotazione"}}}}};

const TableDecl SottocontoPrenotazione{Table{
    "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
    {{"Stato", Text(1)}, {"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"NomeCliente", Text(50)},
     {"DataArrivo", Text(8)}, {"DataPartenza", Text(8)}, {"Arrangiamento", Text(6)}, {"OraArrivo", Text(2)},
     {"NumeroPersone", Text(2)}, {"NumeroCamera", Text(6)}, {"Note", Text(100)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "NumeroCamera", "DataArrivo"},
    {Index{"Numero", {"NumeroPrenotazione"}}}}};

// A booking's own segments (CodiceCliente 0) and a customer's defaults
// (booking number 999999, the customer's code).
const TableDecl TipiClienti{booking_records::TabellaTipiAssegnati("TipiAssegnati.mdb")};
// A new customer card's defaults are assigned before the card has its code.
const WorkingCodeRows SegmentiSchedaNuova{
    {"Clienti", "TipiAssegnati.mdb", "TipiClienti", "CodiceCliente", "NumeroPrenotazione = 999999"}};

}  // namespace
