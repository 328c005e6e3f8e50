// Tables of the customer archive: the regular customers' register (the same
// layout in three files) and the notes register of customers, companies,
// agencies and unwanted guests. Both are shared by all hotels and live under
// NumeroHotel 1. Texts whose width is left open take Jet's largest text.
#include "platform/db/schema.h"

namespace {

using namespace db;

Table Clienti(const char* file) {
    return Table{file, "ClientiAbituali",
                 {{"NumeroHotel", Integer}, {"Codice", Long}, {"CognomeNome", Text(255)},
                  {"Indirizzo", Text(255)}, {"Localita", Text(255)}, {"CAP", Text(255)},
                  {"Provincia", Text(255)}, {"Nazione", Text(255)}, {"LuogoNascita", Text(255)},
                  {"DataNascita", Text(255)}, {"Sesso", Text(255)}, {"TipoDocumento", Text(255)},
                  {"NumeroDocumento", Text(255)}, {"AutoritaRilascioDocumento", Text(255)},
                  {"DataRilascioDocumento", Text(255)}, {"Telefono1", Text(255)}, {"Telefono2", Text(255)},
                  {"Fax", Text(255)}, {"Tariffario", Text(255)}, {"Arrangiamento", Text(255)},
                  {"Prezzo", Double}, {"Sconto", Double}, {"Camera", Text(255)}, {"TipoCliente", Text(255)},
                  {"Etichetta", Text(255)}, {"Lingua", Text(255)}, {"CapoFamiglia", Text(255)},
                  {"Accompagnatore", Text(255)}, {"DittaAbituale", Long}, {"DataUltimoArrivo", Text(255)},
                  {"DataInserimento", Text(255)}, {"Commento", Text(255)}, {"TipoFatturazione", Text(255)},
                  {"TipoPagamento", Text(255)}, {"TipoSaldo", Text(255)}, {"Stato", Text(255)},
                  {"DataMailing", Text(255)}, {"AgenziaAbituale", Long}, {"Email", Text(255)},
                  {"ConsensoPrivacy", Text(255)}, {"ConsensoPrivacyMail", Text(255)},
                  {"ConsensoPrivacyStor", Text(255)}},
                 PrimaryKey{"NumeroHotel", "Codice"},
                 {Index{"Nome", {"NumeroHotel", "CognomeNome"}}}};
}

const TableDecl ClientiAbituali{Clienti("ClientiAbituali.mdb")};
const TableDecl ClientiIndesiderati{Clienti("ClientiIndesiderati.mdb")};
// Their codes, drawn from the counters of hotel 1.
const NumberedBy CodiciClienti{{"Contatori", "Clienti", "ClientiAbituali.mdb", "ClientiAbituali", "Codice"}};
const NumberedBy CodiciIndesiderati{
    {"Contatori", "ClientiIndesiderati", "ClientiIndesiderati.mdb", "ClientiAbituali", "Codice"}};
const TableDecl ClientiArchivio{Clienti("ClientiArchivio.mdb")};
// Only an installation that keeps a historical archive has the file; the
// booking screen searches it when it is there.
const OptionalFile FileClientiArchivio{"ClientiArchivio.mdb"};

// The change stamp of each card saved from its register (customers/
// scheda_archivio.h): beside the cards, in a table of its own, so that the
// cards' layout stays as every reader of the register knows it.
Table Versioni(const char* file) {
    return Table{file, "Versioni_Schede", {{"NumeroHotel", Integer}, {"Codice", Long}, {"Versione", Text(32)}},
                 PrimaryKey{"NumeroHotel", "Codice"}, {}};
}

const TableDecl VersioniClienti{Versioni("ClientiAbituali.mdb")};
const TableDecl VersioniArchivio{Versioni("ClientiArchivio.mdb")};

// Numbered notes of an owner (Tipo 1 customer, 2 company, 3 agency, 4 unwanted
// guest); note 9998 holds the preferences, 9999 the e-mail address.
const TableDecl NoteAbituali{Table{
    "Note_Abituali.mdb", "Note_Abituali",
    {{"NumeroHotel", Integer}, {"Tipo", Integer}, {"CodiceCliente", Long}, {"NumeroNota", Long},
     {"Urgente", Integer}, {"Nota", Text(255)}},
    PrimaryKey{"NumeroHotel", "Tipo", "CodiceCliente", "NumeroNota"},
    {Index{"Numero", {"NumeroHotel", "Tipo", "NumeroNota"}}}}};

}  // namespace
