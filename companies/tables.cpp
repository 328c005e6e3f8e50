// Tables of the company and agency archive: the registers of the companies
// invoiced and of the agencies, shared by all hotels under NumeroHotel 1.
// Texts whose width is left open take Jet's largest text.
#include "platform/db/schema.h"

namespace {

using namespace db;

// Hotel and code together form the key, so Codice alone does not identify a company. The
// commission has both a text column and a Double one, CommissioneR; the dates are text as well.
// Tariffario and CodScaCap take at most 6 characters, unlike the other text columns.
const TableDecl DitteAbituali{Table{
    "DitteAbituali.mdb", "DitteAbituali",
    {{"NumeroHotel", Integer}, {"Codice", Long}, {"RagioneSociale", Text(255)}, {"Indirizzo", Text(255)},
     {"Localita", Text(255)}, {"CAP", Text(255)}, {"Provincia", Text(255)}, {"Nazione", Text(255)},
     {"Stato", Text(255)}, {"PartitaIva", Text(255)}, {"CodiceFiscale", Text(255)}, {"Telefono1", Text(255)},
     {"Telefono2", Text(255)}, {"Telefono3", Text(255)}, {"Fax", Text(255)}, {"Etichetta", Text(255)},
     {"Tariffario", Text(6)}, {"Arrangiamento", Text(255)}, {"Sconto", Text(255)}, {"Lingua", Text(255)},
     {"TipoDitta", Text(255)}, {"Interlocutore", Text(255)}, {"DataUltimoArrivo", Text(255)},
     {"DataInserimento", Text(255)}, {"Commento", Text(255)}, {"TipoFatturazione", Text(255)},
     {"TipoPagamento", Text(255)}, {"TipoSaldo", Text(255)}, {"Commissione", Text(255)},
     {"CommissioneR", Double}, {"Imp_Lordo", Text(255)}, {"PercIva", Text(255)}, {"CodiceCOGE", Text(255)},
     {"Calendario", Text(255)}, {"CodicePA", Text(255)}, {"Email", Text(255)}, {"EmailPEC", Text(255)},
     {"SPPA", Text(255)}, {"CodScaCap", Text(6)}, {"Selezionato", Text(255)}, {"PFisica", Text(255)},
     {"Cognome", Text(255)}, {"Nome", Text(255)}},
    PrimaryKey{"NumeroHotel", "Codice"},
    {Index{"Nome", {"NumeroHotel", "RagioneSociale"}}}}};

// Same key and name index as DitteAbituali, but the columns are not interchangeable: Commissione
// is a Double here and text there, and Tariffario takes 255 characters here and 6 there. Code that
// copies a card between the registers must allow for both.
const TableDecl AgenzieAbituali{Table{
    "AgenzieAbituali.mdb", "AgenzieAbituali",
    {{"NumeroHotel", Integer}, {"Codice", Long}, {"RagioneSociale", Text(255)}, {"Indirizzo", Text(255)},
     {"Localita", Text(255)}, {"CAP", Text(255)}, {"Provincia", Text(255)}, {"Nazione", Text(255)},
     {"Lingua", Text(255)}, {"PartitaIva", Text(255)}, {"CodiceFiscale", Text(255)},
     {"Telefono1", Text(255)}, {"Telefono2", Text(255)}, {"Telefono3", Text(255)}, {"Fax", Text(255)},
     {"DataContratto", Text(255)}, {"Commissione", Double}, {"TipoAgenzia", Text(255)},
     {"Interlocutore", Text(255)}, {"TipoFatturazione", Text(255)}, {"TipoPagamento", Text(255)},
     {"TipoSaldo", Text(255)}, {"Tariffario", Text(255)}, {"DataUltimoArrivo", Text(255)},
     {"DataInserimento", Text(255)}, {"Email", Text(255)}},
    PrimaryKey{"NumeroHotel", "Codice"},
    {Index{"Nome", {"NumeroHotel", "RagioneSociale"}}}}};

// Their codes, drawn from the counters of hotel 1.
const NumberedBy CodiciDitte{{"Contatori", "Ditte", "DitteAbituali.mdb", "DitteAbituali", "Codice"}};
// Agencies draw on a counter of their own, so an agency and a company can bear the same Codice; a
// code means something only together with its register.
const NumberedBy CodiciAgenzie{{"Contatori", "Agenzie", "AgenzieAbituali.mdb", "AgenzieAbituali", "Codice"}};

// The change stamp of each card saved from its register, as for the
// customers (customers/scheda_archivio.h).
Table Versioni(const char* file) {
    // Keyed like the register, so a card has at most one stamp row. The empty last list declares
    // no index besides the key.
    return Table{file, "Versioni_Schede", {{"NumeroHotel", Integer}, {"Codice", Long}, {"Versione", Text(32)}},
                 PrimaryKey{"NumeroHotel", "Codice"}, {}};
}

// The two stamp tables share one name and are told apart by their file, which is the register's
// own.
const TableDecl VersioniDitte{Versioni("DitteAbituali.mdb")};
const TableDecl VersioniAgenzie{Versioni("AgenzieAbituali.mdb")};

}  // namespace
