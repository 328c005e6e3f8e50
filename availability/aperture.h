#pragma once
// The windows of the availability chart, as other windows open them. Each is
// shown modally and works on the current hotel (core::G().NumeroHotel).
#include <string>

#include "platform/db/db.h"

namespace availability {

// The chart `Disponibilita`; the current hotel is put back when it closes.
void ApriDisponibilita();

// The room-by-room situation of one day `DettaglioDispo`, on the day handed
// over in G().CriteriRicerca (CercaData: room type, CercaCliente: line
// label, CercaDitta: the day "DD/MM/YYYY").
void ApriDettaglioDispo();

// The macro-category print with totals, over the categories and members
// recordsets (`TipiCamere_MacroN`, `TipiCamere_Macro`) and the counters.
void StampaTotaliDispo(const std::string& periodo, db::Recordset& categorie, db::Recordset& membri,
                       db::Recordset& contatori, const std::string& nomeHotel);

}  // namespace availability
