// Quotes: the header and the day lines in "Preventivi.mdb", the quote's
// customer in "AnagraficaPreventivi.mdb". Quotes belong to no season: the
// files are always opened by their bare names.
#include "platform/db/schema.h"

namespace {

using namespace db;

// NumeroPrenotazione: the booking the quote became, 0 or below none.
const TableDecl NomiPreventivi{Table{
    "Preventivi.mdb", "NomiPreventivi",
    {{"NumeroHotel", Integer}, {"Progressivo", Long}, {"Descrizione", Text(30)}, {"NumeroPrenotazione", Long}},
    PrimaryKey{"NumeroHotel", "Progressivo"},
    {Index{"Prenotazione", {"NumeroPrenotazione"}}}}};

// One row per priced line of a quote day; several lines may share a day.
// OffertaS: the special offer the stay was priced with, so that a booking
// made from the quote is priced with it too.
const TableDecl Preventivi{Table{
    "Preventivi.mdb", "Preventivi",
    {{"NumeroHotel", Integer}, {"Progressivo", Long}, {"DataRiferimento", Text(8)}, {"TipoCamera", Text(6)},
     {"NumeroCamera", Text(6)}, {"NumeroPersone", Text(3)}, {"Calendario", Text(255)}, {"Tariffario", Text(255)},
     {"Arrangiamento", Text(6)}, {"Descrizione", Text(19)}, {"Quantità", Text(2)}, {"Importo", Text(255)},
     {"OffertaS", Text(6)}},
    PrimaryKey{},
    {Index{"Preventivo", {"NumeroHotel", "Progressivo"}}}}};

const TableDecl AnagraficaPreventivi{Table{
    "AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
    {{"NumeroHotel", Integer}, {"Preventivo", Long}, {"NomeCliente", Text(255)}, {"Indirizzo", Text(255)},
     {"CAP", Text(255)}, {"Città", Text(255)}, {"Provincia", Text(255)}, {"Nazione", Text(255)},
     {"Telefono", Text(255)}, {"Fax", Text(255)}, {"E-Mail", Text(255)}, {"PartitaIVA", Text(255)},
     {"CodiceFiscale", Text(255)}, {"Note", Memo}},
    PrimaryKey{"NumeroHotel", "Preventivo"},
    {}}};

// Selling prices per night, maintained outside the program and only read by
// the quote pricing; several rows per hotel and night, each a candidate line.
const TableDecl PrezziVendita{Table{
    "Prezzi_Vendita.mdb", "Prezzi_Vendita",
    {{"NumeroHotel", Integer}, {"DataRiferimento", Text(8)}, {"TipoCamera", Text(6)}, {"NumeroCamera", Text(6)},
     {"Arrangiamento", Text(6)}, {"NumeroPersone", Long}, {"NumeroNotti", Long}, {"Occupazione", Double},
     {"DopoOre", Integer}, {"PrezzoBase", Currency}, {"PrezzoMinimo", Currency}},
    PrimaryKey{},
    {Index{"Giorno", {"NumeroHotel", "DataRiferimento"}}}}};

// A quote's number, drawn from its hotel's counter, is its header's, its
// day lines' and its customer's.
const NumberedBy NumeriPreventivi{{"Contatori", "Preventivi", "Preventivi.mdb", "NomiPreventivi", "Progressivo"}};
const NumberedBy NumeriGiorniPreventivi{{"Contatori", "Preventivi", "Preventivi.mdb", "Preventivi", "Progressivo"}};
const NumberedBy NumeriClientiPreventivi{
    {"Contatori", "Preventivi", "AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo"}};

// The day's occupancy figure, in the unit of the selling-price thresholds;
// maintained outside the program.
const TableDecl Occupazione{Table{
    "Occupazione.mdb", "Occupazione",
    {{"NumeroHotel", Integer}, {"DataRiferimento", Text(8)}, {"Occupazione", Double}},
    PrimaryKey{},
    {Index{"Giorno", {"NumeroHotel", "DataRiferimento"}}}}};

}  // namespace
