// The personal composition of an arrangement for one booking or quote: its
// items and quantities, and the package days the quote chose.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl ArrangiamentoPersonale{Table{
    "ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
    {{"NumeroHotel", Integer}, {"Preventivo", Long}, {"NumeroPrenotazione", Long}, {"CodiceCliente", Long},
     {"Sigla", Text(6)}, {"CodiceVoce", Long}, {"Quantita", Double}, {"Pacchetto", Integer}},
    PrimaryKey{},
    {Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione"}},
     Index{"Preventivo", {"NumeroHotel", "Preventivo"}}}}};

}  // namespace
