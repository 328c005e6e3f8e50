// Deposit instalments of bookings (and, under pseudo booking numbers, of
// companies). Several rows may share a due date, an amount, even everything
// the list shows: the deposit windows pick and write a row by `IdCaparra`,
// which they give under the booking lock to every row of a schedule they
// list or write that has none yet (deposits/SchedaCaparre.h). Not a Counter:
// the booking's rows are copied and put back exactly as they are.
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl CaparrePrenotazione{Table{
    "Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
    {{"NumeroHotel", Integer}, {"NumeroPrenotazione", Long}, {"CodiceCliente", Integer},
     {"NumeroConto", Integer}, {"DataScadenza", Text(8)}, {"Importo", Currency},
     {"DataRicevimento", Text(8)}, {"ImportoRicevuto", Currency}, {"TipoPagamento", Text(255)},
     {"NoteCaparra", Text(100)}, {"NumeroCamera", Text(255)}, {"IdCaparra", Long}},
    PrimaryKey{},
    {Index{"Prenotazione", {"NumeroHotel", "NumeroPrenotazione"}},
     Index{"Numero", {"NumeroPrenotazione"}}, Index{"Id", {"IdCaparra"}}}}};

// Deposit terms, kept outside this program, shared by all hotels under hotel 1.
// Tipo and Valore are comma lists, one entry per instalment.
const TableDecl ScadCaparre{Table{
    "ScadCaparre.mdb", "ScadCaparre",
    {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}, {"Base", Text(255)},
     {"NScadenze", Integer}, {"Tipo", Text(255)}, {"Valore", Text(255)}},
    PrimaryKey{},
    {Index{"Sigla", {"NumeroHotel", "Sigla"}}}}};

}  // namespace
