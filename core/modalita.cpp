/*
 * Keeps one text per hotel and booking number in the season's Modalita_Prenotazione table. Writing
 * tries an update first and adds a row only when the update matched none; reading searches by the
 * same two-column key.
 */
#include "core/modalita.h"

#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"

namespace core {

namespace {
constexpr std::string_view Criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";

// The path is built from PrefissoStagione at each call, so a changed prefix takes effect at the
// next read.
db::Recordset Modalita() {
    return db::OpenDatabase(G().PrefissoStagione + "Note_Prenotazione.mdb").OpenRecordset("Modalita_Prenotazione");
}
}  // namespace

void ScriviModalitaPreno(int numeroHotel, int32_t numeroPrenotazione, std::string_view modalita) {
    // The booking's row, one by its key, written where it is in one
    // statement; made when there is none.
    const std::string testo = FormattaCampo(modalita, 0);
    db::Database d = db::OpenDatabase(G().PrefissoStagione + "Note_Prenotazione.mdb");
    if (d.Execute("UPDATE Modalita_Prenotazione SET Modalita = ? WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
                  {testo, numeroHotel, numeroPrenotazione}) > 0)
        return;
    db::Recordset rs = d.OpenRecordset("Modalita_Prenotazione");
    rs.AddNew();
    rs["NumeroHotel"] = numeroHotel;
    rs["NumeroPrenotazione"] = numeroPrenotazione;
    rs["Modalita"] = testo;
    rs.Update();
}

std::string LeggiModalitaPreno(int numeroHotel, int32_t numeroPrenotazione) {
    db::Recordset rs = Modalita();
    // A stored empty text reads the same as a missing row.
    return rs.FindFirst(Criterio, {numeroHotel, numeroPrenotazione}) ? rs["Modalita"].AsString() : "";
}

}  // namespace core
