// The department discounts of regular customers, one row per hotel, customer
// and department, and the hotel's departments they are kept for (a table the
// customer archive only reads).
#include "platform/db/schema.h"

namespace {

using namespace db;

const TableDecl ScoRepAbi{Table{"ScoRep_Abituali.mdb", "ScoRepAbi",
                                {{"NumeroHotel", Integer}, {"CodiceCliente", Long}, {"Reparto", Text(6)}, {"Sconto", Double}},
                                PrimaryKey{"NumeroHotel", "CodiceCliente", "Reparto"},
                                {}}};
// Typed on a new customer card (F1 on its discount) before the card has its code.
const WorkingCodeRows ScontiSchedaNuova{{"Clienti", "ScoRep_Abituali.mdb", "ScoRepAbi", "CodiceCliente", ""}};

const TableDecl Reparti{Table{"Reparti.mdb", "Reparti",
                              {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(255)}},
                              PrimaryKey{"NumeroHotel", "Sigla"},
                              {}}};
// Another program's list of departments, only offered on the discounts: a
// booking holds nothing of it.
const LackableFile FileReparti{"Reparti.mdb"};

}  // namespace
