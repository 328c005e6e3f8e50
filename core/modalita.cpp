#include "core/modalita.h"

#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"

namespace core {

namespace {
constexpr std::string_view Criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";

db::Recordset Modalita() {
    return db::OpenDatabase(G().PrefissoStagione + "Note_Prenotazione.mdb").OpenRecordset("Modalita_Prenotazione");
}
}  // namespace

void ScriviModalitaPreno(int numeroHotel, int32_t numeroPrenotazione, std::string_view modalita) {
    db::Recordset rs = Modalita();
    if (rs.FindFirst(Criterio, {numeroHotel, numeroPrenotazione})) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs["NumeroHotel"] = numeroHotel;
        rs["NumeroPrenotazione"] = numeroPrenotazione;
    }
    rs["Modalita"] = FormattaCampo(modalita, 0);
    rs.Update();
}

std::string LeggiModalitaPreno(int numeroHotel, int32_t numeroPrenotazione) {
    db::Recordset rs = Modalita();
    return rs.FindFirst(Criterio, {numeroHotel, numeroPrenotazione}) ? rs["Modalita"].AsString() : "";
}

}  // namespace core
