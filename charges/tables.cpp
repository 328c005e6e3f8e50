// Tables of the charge lines and daily rates.
#include "platform/db/schema.h"

namespace {

using namespace db;

// Special offers and their rate rules, kept outside this program; one row
// per hotel and offer code. Sale period DataInizioA..DataFineA, stay period
// DataInizio..DataFine, all YYYYMMDD and inclusive.
const TableDecl OfferteSpeciali{Table{
    "OfferteSpeciali.mdb", "OfferteSpeciali",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}, {"Standard", Integer},
     {"DataInizioA", Text(8)}, {"DataFineA", Text(8)}, {"DataInizio", Text(8)}, {"DataFine", Text(8)},
     {"AttivaGGSettimana", Integer}, {"GGSettimana", Text(7)}, {"SoggiornoMinimo", Integer},
     {"SoggiornoMinimo2", Integer}, {"ApplTarif", Text(255)}, {"DopoTotGiorni", Integer},
     {"PerNumeroGiorni", Integer}, {"ScontoApplicato", Double}, {"Ripetere", Integer}},
    PrimaryKey{"NumeroHotel", "Sigla"},
    {}}};

}  // namespace
