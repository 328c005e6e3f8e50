#pragma once
// The operations log ("Storico.mdb") and the booking history ("Storico1.mdb"):
// two append-only tables, both named Storico. Date and time are taken at the
// call, from one reading of the clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Recordset;
}

namespace core {

// One operations-log row for the current hotel: kind "PR", "AB", "ST" or "UT",
// the operator normalised as text (upper case, "'" as "´", " " when empty),
// and the description (its first 100 characters). A failure is a db::Error
// for the caller.
void ScriviStorico(std::string_view tipoOp, std::string_view operatore, std::string_view operazione);

// The master-data change log of a card: "<scheda> : modificato '<field>' da
// <old> a <new>" for every field of the stored row `prima` whose value the
// edited row `dopo` changes (a field empty on either side is left out), in
// the table's column order.
std::vector<std::string> RigheModifiche(std::string_view scheda, db::Recordset& prima, db::Recordset& dopo);

// One booking-history row: "I" new booking saved, "M" booking changed, "C"
// booking cancelled (the note holds the reason). The operator is stored
// normalised as text (upper case, "'" as "´", " " when empty).
void RegStoPreno(int numeroHotel, int32_t numeroPrenotazione, std::string_view operazione,
                 std::string_view operatore, std::string_view nota);

}  // namespace core
