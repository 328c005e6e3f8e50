// The price lists and the links of special offers to companies and price
// lists, kept by the settings archives and read by the booking screen.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl NomiTariffari{Table{
    "Tariffari.mdb", "NomiTariffari",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}},
    PrimaryKey{"NumeroHotel", "Sigla"},
    {}}};

const TableDecl Tariffari{Table{
    "Tariffari.mdb", "Tariffari",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"CodiceVoce", Long}, {"Importo", Currency},
     {"Descrizione", Text(255)}, {"VocePrincipale", Long}, {"VariazionePercentuale", Integer},
     {"VariazioneImporto", Currency}},
    PrimaryKey{"NumeroHotel", "Sigla", "CodiceVoce"},
    {}}};

// Tipo 1: the offer of a company (CodiceDitta); Tipo 2: the offer of a price
// list (SiglaListino). The first row found gives the offer.
const TableDecl RifOfferteS{Table{
    "RifOfferteS.mdb", "RifOfferteS",
    {{"NumeroHotel", Integer}, {"Tipo", Integer}, {"CodiceDitta", Long}, {"SiglaListino", Text(6)},
     {"Sigla", Text(6)}, {"Descrizione", Text(255)}},
    PrimaryKey{},
    {Index{"Legame", {"NumeroHotel", "Tipo"}}}}};

}  // namespace
