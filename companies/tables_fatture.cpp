// Tables of the suite's invoicing and accounting programs that the company
// archive reads or patches. Their rows are written by those programs; the
// columns declared here are the ones this program uses, plus the document
// number that identifies a row to a person reading the log.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl DatiFattura{Table{
    "Fatture.mdb", "DatiFattura",
    {{"NumeroHotel", Integer}, {"TipoDocumento", Text(2)}, {"NumeroDocumento", Long},
     {"DataEmissione", Text(8)}, {"CodiceDitta", Long}, {"NomeDitta", Text(255)}, {"Indirizzo", Text(255)},
     {"CAP", Text(255)}, {"Località", Text(255)}, {"Provincia", Text(255)}, {"Stato", Text(255)},
     {"PIva", Text(255)}, {"CFiscale", Text(255)}, {"Totale", Currency}},
    PrimaryKey{},
    {Index{"Ditta", {"NumeroHotel", "CodiceDitta", "DataEmissione"}}}}};

// A hotel without those programs has neither file: no document was issued.
const OptionalFile FileFatture{"Fatture.mdb"};
const OptionalFile FileSospesi{"Sospesi.mdb"};

const TableDecl Sospesi{Table{
    "Sospesi.mdb", "Sospesi",
    {{"NumeroHotel", Integer}, {"CodiceDitta", Long}, {"DataEmissione", Text(8)},
     {"NumeroDocumento", Long}, {"Importo", Currency}},
    PrimaryKey{},
    {Index{"Ditta", {"NumeroHotel", "CodiceDitta", "DataEmissione"}}}}};

const TableDecl FormePagamento{Table{
    "Scadenze.mdb", "FormePagamento",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}},
    PrimaryKey{},
    {Index{"Sigla", {"NumeroHotel", "Sigla"}}}}};
// Another program's list of due dates, only offered on the company card: a
// booking holds nothing of it.
const LackableFile FileScadenze{"Scadenze.mdb"};

}  // namespace
