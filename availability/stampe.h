#pragma once
// The availability prints of the chart: over the 20 days after the chart's
// period start, into the workstation print file "fd" + PCLocal (lines of 132
// single bytes ended by CR LF, boxes drawn with the IBM PC box bytes).
#include <string>

#include "platform/db/db.h"

namespace availability {

// Detailed print: per room type of the current hotel (`Tipologia` "C", in
// the order of `tipi`) the occupied, confirmed, optioned, allotment and free
// rooms of each day, then the free rooms of all types. `periodo` is
// "DD/MM/YYYY"; `contatori` is a recordset on `DisponibilitàTipi`.
// Throws std::runtime_error when the print file cannot be written.
void StampaDisponibilita(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                         const std::string& nomeHotel);

// Reduced print: asks "Stampa Camere Libere?" and writes one line per room
// type with the free rooms (Yes) or the rooms taken (No) of each day.
void StampaCamereLibere(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                        const std::string& nomeHotel);
// The report of StampaCamereLibere for a given answer, without the question.
void ScriviCamereLibere(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                        const std::string& nomeHotel, bool libere);

// The report of StampaTotaliDispo (declared with the openers) for a given
// answer, without the question: one line per macro category of the current
// hotel with its free rooms (`libere`) or its rooms taken on each day, then
// the day totals of those figures and of the four counts of all categories.
void ScriviTotaliDispo(const std::string& periodo, db::Recordset& categorie, db::Recordset& membri,
                       db::Recordset& contatori, const std::string& nomeHotel, bool libere);

}  // namespace availability
