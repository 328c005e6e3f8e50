#include "core/rimozione.h"

#include <vector>

#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"

namespace core {

void CancellaResiduoPreno(int32_t n) {
    // A second copy of the program on this workstation shares the working
    // number with the first, whose unsaved booking those rows are.
    if (n < 0 && !G().PrimaCopiaPostazione) return;

    // The booking lock, which first undoes what a dead process left
    // unfinished: rows put back by that could otherwise outlive this removal.
    BloccoPrenotazioni blocco;
    if (!blocco.Prendi(30000))
        throw db::Error(3260, "Archivio prenotazioni bloccato da un'altra postazione: riprovare più tardi.");

    const int16_t h = G().NumeroHotel;
    std::vector<db::Database> basi;
    basi.reserve(TabelleResiduo.size());
    for (const auto& t : TabelleResiduo) basi.push_back(db::OpenDatabase(G().PrefissoStagione + t.File));

    for (size_t i = 0; i < TabelleResiduo.size(); ++i) {
        const auto& t = TabelleResiduo[i];
        std::string sql = std::string("DELETE FROM ") + t.Tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
        // Rows of a customer code are not the booking's own: deposits paid by
        // a customer, and the customers' default segments, which live under
        // the number 999999.
        if (std::string_view(t.Tabella) == "Caparre_Prenotazione" || std::string_view(t.Tabella) == "TipiClienti")
            sql += " AND CodiceCliente = 0";
        basi[i].Execute(sql, {h, n});  // one statement: all or nothing for its file
    }
}

}  // namespace core
