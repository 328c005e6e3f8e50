// Guests of a booking and persons by age class per room line.
#include "platform/db/schema.h"

namespace {

using namespace db;

// Texts typed in the window are short, but the group import stores workbook
// cells uncut, so the texts take Jet's largest width.
const TableDecl ListaClientiPrenotazione{Table{
    "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"NumeroCliente", Integer},
     {"NomeCliente", Text(255)}, {"TipoCamera", Text(255)}, {"NumeroCamera", Text(255)},
     {"InsiemeA", Integer}, {"Provincia", Text(255)}, {"Stato", Text(255)}, {"Residenza", Text(255)},
     {"Nazione", Text(255)}, {"DataNascita", Text(255)}, {"LuogoNascita", Text(255)}, {"Sesso", Text(255)},
     {"TipoDocumento", Text(255)}, {"NumeroDocumento", Text(255)}, {"AutoritaRilascioDocumento", Text(255)},
     {"DataRilascioDocumento", Text(255)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "NumeroCliente"},
    {Index{"Numero", {"NumeroPrenotazione"}}}}};

// A row is found by hotel, booking, room type and room, but nothing keeps two
// such rows apart (rows moved from a working number may meet existing ones).
const TableDecl ARGBPrenotazione{Table{
    "ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"TipoCamera", Text(255)},
     {"NumeroCamera", Text(255)}, {"CodiceCliente", Long}, {"Adulti", Double}, {"Ragazzi", Double},
     {"Bambini", Double}, {"Gratis", Double}},
    PrimaryKey{},
    {Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione", "TipoCamera", "NumeroCamera"}},
     Index{"Numero", {"NumeroPrenotazione"}}}}};

// A booking's meal plan: one row per plan line, so two lines of one day are
// two rows; the plan is the set of its hotel, kind and booking.
const TableDecl PPasti{Table{
    "PPasti.mdb", "PPasti",
    {{"NumeroHotel", Integer}, {"Tipo", Text(1)}, {"NumeroPrenotazione", Long}, {"CodiceCliente", Long},
     {"DataRif", Text(8)}, {"Colazione", Double}, {"Pranzo", Double}, {"Cena", Double}, {"PacketLunch", Double},
     {"Adulti", Double}, {"Ragazzi", Double}, {"Bambini", Double}, {"Gratis", Double}},
    PrimaryKey{},
    {Index{"Piano", {"NumeroHotel", "Tipo", "NumeroPrenotazione"}}}}};

}  // namespace
