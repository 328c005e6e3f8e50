#pragma once
// The operations log ("Storico.mdb") and the booking history ("Storico1.mdb"):
// two append-only tables, both named Storico. Date and time are taken at the
// call, from one reading of the clock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {
class Recordset;
}

namespace core {

class ModificaPrenotazione;

// One operations-log row for the current hotel: kind "PR", "AB", "ST" or "UT",
// the operator normalised as text (upper case, "'" as "´", " " when empty),
// and the description (its first 100 characters). A failure is a db::Error
// for the caller.
void ScriviStorico(std::string_view tipoOp, std::string_view operatore, std::string_view operazione);

// The log rows ScriviStorico is about to write, kind `tipoOp` and these
// descriptions, named among the rows change `m` may touch (before its
// Inizia): undone, the change takes them away with the rest. Other rows of
// the day stay out of it.
void AmbitoStorico(ModificaPrenotazione& m, std::string_view tipoOp, const std::vector<std::string>& operazioni);

// Rows a command writes: a table of a file and a criterion with its values.
struct RigheScritte {
    std::string file, tabella, criterio;
    db::Params valori;
};

// A command that writes rows of several tables, or a row and its log rows:
// under the booking lock, `scrivi` writes the rows `righe` name and then the
// log rows `log` (kind `tipoOp`, under `operatore`) are written, all as one
// change (`operazione` names it in the recovery record): a write refused
// anywhere puts every row back (on a server, one transaction) and comes back
// as the db::Error. Another workstation keeping the lock is a db::Error too,
// nothing written.
void ScritturaConStorico(std::string_view operazione, const std::vector<RigheScritte>& righe, std::string_view tipoOp,
                         std::string_view operatore, const std::vector<std::string>& log,
                         const std::function<void()>& scrivi);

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
