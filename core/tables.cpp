// Tables of the booking core: the booking header, room rows, allotment
// references, voucher and counters, the operations log and the booking
// history. Dates are "YYYYMMDD" text, times "HHMM" text; texts whose width
// the tables leave open take Jet's largest text, so no stored value is cut.
#include "core/soggiorni.h"

#include "platform/db/ricostruzione.h"
#include "platform/db/schema.h"

namespace {

using namespace db;

// Every criterion names the hotel and the booking; the booking load and the
// exit check look a booking up by its number alone.
Index PerNumero() { return Index{"Numero", {"NumeroPrenotazione"}}; }

const TableDecl SchedaPrenotazione{Table{
    "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"IdUser", Text(255)},
     {"DataRegistrazione", Text(8)}, {"OraRegistrazione", Text(4)}, {"DataModifica", Text(8)},
     {"Operatore", Text(1)}, {"NomeCliente", Text(255)}, {"CodiceCliente", Long},
     {"Ditta", Text(255)}, {"CodiceDitta", Long}, {"Agenzia", Text(255)}, {"CodiceAgenzia", Long},
     {"Agente", Text(255)}, {"CodiceAgente", Long}, {"Indirizzo", Text(255)}, {"CAP", Text(255)},
     {"Località", Text(255)}, {"Provincia", Text(255)}, {"Telefono", Text(255)},
     {"Telefono2", Text(255)}, {"CartaCredito", Text(255)}, {"Referente", Text(255)},
     {"EMail", Text(255)}, {"ContoExtra", Long},
     {"TipoDoc1", Text(255)}, {"NumeDoc1", Text(255)}, {"DataDoc1", Text(8)}, {"ImpoDoc1", Currency},
     {"TipoDoc2", Text(255)}, {"NumeDoc2", Text(255)}, {"DataDoc2", Text(8)}, {"ImpoDoc2", Currency},
     {"TipoDoc3", Text(255)}, {"NumeDoc3", Text(255)}, {"DataDoc3", Text(8)}, {"ImpoDoc3", Currency},
     {"Calendario", Text(255)}, {"Listino", Text(255)}, {"Trattamento", Text(255)},
     {"NumeroPersone", Long}, {"OraArrivo", Long}, {"TimeLimit", Long}, {"CodiceAllotment", Long},
     {"TipoPrenotazione", Text(1)}, {"Commento", Memo}, {"NVoucher", Text(255)}, {"Preventivo", Long},
     {"Stato", Text(255)}, {"Nazione", Text(255)}, {"OffertaS", Text(255)}, {"TipoCliente", Text(255)},
     {"Pagamento", Text(255)}, {"CodScaCap", Text(255)}, {"DataScadenza", Text(8)}, {"Prezzo", Currency}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
    // The booking search by name takes a range of names, of one hotel or of all:
    // the name first, since a range of hotels would leave the names unused.
    // The waiting list shown after a cancellation takes a hotel's bookings of
    // one status.
    {PerNumero(), Index{"Cliente", {"NomeCliente", "NumeroHotel"}},
     Index{"Stato", {"NumeroHotel", "TipoPrenotazione"}}}}};

const TableDecl CamerePrenotazione{Table{
    "Camere_Prenotazione.mdb", "Camere_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"DataRegistrazione", Text(8)},
     {"OraRegistrazione", Text(4)}, {"DataModifica", Text(8)}, {"DataArrivo", Text(8)},
     {"DataPartenza", Text(8)}, {"TipoPrenotazione", Text(1)}, {"TipoCamera", Text(6)},
     {"TipoCameraOrig", Text(6)}, {"QuantitàCamere", Long}, {"NumeroCamera", Text(6)},
     {"Trattamento", Text(6)}, {"NumeroPersone", Long}, {"Prezzo", Currency}, {"Totale", Currency},
     {"GiorniTariffa", Long}, {"Note", Text(100)}, {"Preferenze", Text(100)}, {"CodiceAllotment", Long},
     {"OffertaS", Text(6)}, {"Food", Long}, {"Beverage", Long}, {"Allestimento", Text(6)},
     // The mark of a line by type whose charge lines are kept apart from
     // another line of its type (charges::ChiaveCamera); blank for the rest.
     {"RigheCamera", Text(3)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "TipoCamera", "QuantitàCamere", "NumeroCamera", "DataArrivo"},
    // The lists of a day's arrivals and departures, of a hotel and of every
    // hotel (a range of hotels would leave the day unused).
    {PerNumero(), Index{"Arrivo", {"NumeroHotel", "DataArrivo"}}, Index{"Partenza", {"NumeroHotel", "DataPartenza"}},
     Index{"GiornoArrivo", {"DataArrivo", "NumeroHotel"}}, Index{"GiornoPartenza", {"DataPartenza", "NumeroHotel"}},
     // The longest stay of a hotel (core/soggiorni.h), kept by the engine
     // on every write of a row.
     Index{"Durata", {"NumeroHotel"}, false, core::kNottiLarghe}}}};

const TableDecl RifAllotPrenotazione{Table{
    "RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"NumeroCamera", Text(6)},
     {"TipoCameraPre", Text(6)}, {"TipoCameraAll", Text(6)}},
    // The booked type is in the key: lines by type share the blank room
    // number, and each booked type keeps its own reference.
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "NumeroCamera", "TipoCameraPre"},
    {PerNumero()}}};

const TableDecl VoucherPrenotazione{Table{
    "Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"CodiceCliente", Long}, {"CodiceDitta", Long},
     {"TipoDitta", Text(1)}, {"NVoucher", Text(255)}, {"Totale", Currency}, {"Pagato", Currency},
     {"DaPagare", Currency}, {"TipoDocumento", Text(255)}, {"NDocumento", Long}, {"Contatore", Long},
     {"DataEmissione", Text(8)}, {"DataPagamento", Text(8)}, {"Registrazione", Text(12)}},
    // One row per booking: two seasons' bookings of one number are told
    // apart by their registration (core/righe_stagione.h).
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione", "Registrazione"},
    {PerNumero()}}};

const TableDecl Contatori{Table{
    "Contatori.mdb", "Contatori",
    {{"NumeroHotel", Integer}, {"Clienti", Long}, {"Ditte", Long}, {"Agenzie", Long},
     {"SchedeNotifica", Long}, {"IstatC60", Long}, {"RegistroArrivi", Long}, {"ClientiCasa", Long},
     {"PrenotazioniHotel", Long}, {"PrenotazioniSale", Long}, {"PrenotazioniRisto", Long},
     {"LungPagComp", Long}, {"LungPagNoComp", Long}, {"VarBook", Long}, {"ClientiExt", Long},
     {"ClientiIndesiderati", Long}, {"Preventivi", Long}},
    PrimaryKey{"NumeroHotel"},
    {}}};
// Every draw climbs over the highest number stored (db::NumberedBy) where
// its record goes; the booking counters, whose numbers every season holds,
// are made again at the highest of all the seasons (core/registrazione.cpp):
// a file made again hands out no stored number.
const RebuiltFile FileContatori{
    "Contatori.mdb", "i numeri delle nuove prenotazioni, dei preventivi e delle schede partiranno dai più alti registrati"};
// The page lengths and the suite's other counters number nothing this
// program stores: each is named, and a page length reads as the first run
// leaves it (no row: 0, a listing without page breaks).
const NotRecounted PersiContatori{
    "Contatori.mdb",
    "le lunghezze di pagina delle stampe (LungPagComp, LungPagNoComp), tornate a quelle del primo avvio (0, "
    "stampe senza salti pagina); i contatori degli altri programmi, ripartiti da 0: registro arrivi "
    "(RegistroArrivi), schede di notifica (SchedeNotifica), statistiche (IstatC60), clienti in casa (ClientiCasa), "
    "prenotazioni delle sale (PrenotazioniSale), prenotazioni del ristorante (PrenotazioniRisto), clienti esterni "
    "(ClientiExt); l'impostazione VarBook"};

// A booking's number, drawn from its hotel's counter, is its header's and its
// rooms' in the season it is written into (an archived season's files are
// read under its prefix, core::NuovoNumeroPrenotazione).
const NumberedBy NumeriPrenotazioni{
    {"Contatori", "PrenotazioniHotel", "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"}};
const NumberedBy NumeriCamerePrenotazioni{
    {"Contatori", "PrenotazioniHotel", "Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"}};

// The booking mode of a booking, one row per booking. It lives beside the
// booking's note (same file, so it follows the archived season), but in a
// table of its own: kept as a note row under the number times 1000, the mode
// of booking 1 and the note of booking 1000 would be one row.
const TableDecl ModalitaPrenotazione{Table{
    "Note_Prenotazione.mdb", "Modalita_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"Modalita", Text(255)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
    {}}};

// The change stamp of a booking (core/versione.h): beside the header, so
// that it follows the archived season with it; a table of its own, so that
// the header's layout stays as every reader of it knows it.
const TableDecl VersioniPrenotazione{Table{
    "Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"Versione", Text(32)}},
    PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
    // A load reads the stamps of a number in every hotel.
    {Index{"Numero", {"NumeroPrenotazione", "NumeroHotel"}}}}};

// Operations log: append only; the run's log recordset opens the day's rows.
const TableDecl StoricoOperazioni{Table{
    "Storico.mdb", "Storico",
    {{"NumeroHotel", Integer}, {"DataOp", Text(8)}, {"OraOp", Text(4)}, {"TipoOp", Text(2)},
     {"Operatore", Text(255)}, {"Operazione", Text(100)}},
    PrimaryKey{},
    {Index{"DataOp", {"DataOp"}}}}};

// Booking history: same table name, another file.
const TableDecl StoricoPrenotazioni{Table{
    "Storico1.mdb", "Storico",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"DataOp", Text(8)}, {"OraOp", Text(4)},
     {"Operazione", Text(1)}, {"Operatore", Text(255)}, {"Note", Memo}},
    PrimaryKey{},
    {Index{"DataOp", {"DataOp"}}, Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione"}}}}};

}  // namespace
