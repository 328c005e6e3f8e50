/*
 * Checks a room line's arrangement code against the current hotel's components and, under option
 * "M", replaces its price with the engine's amount for the arrival day. The line is edited in
 * place, while hotel, booking and offer come from the shared globals.
 */
#include "occupancy/pacchetto.h"

#include <cmath>

#include "charges/tariffe.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

bool PrezzoPacchetto(RigaPacchetto& riga) {
    if (!(riga.arrangiamento > " ")) return false;
    const core::Globals& g = core::G();
    db::Database d = db::OpenDatabase("Arrangiamenti.mdb");
    db::Recordset rs = d.OpenRecordset("Arrangiamenti");
    // An arrangement is known by its components.
    if (!rs.FindFirst("NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, text::Trim(riga.arrangiamento)})) {
        riga.arrangiamento.clear();
    } else if (g.CodiceAssistenza.find('M') != std::string::npos) {
        // The whole type, not the five-character key of the charge lines.
        // A line by type with a mark has its lines apart from the type's.
        const std::string segno = text::Trim(riga.righe);
        // A room number wins over the type: no room, type "DOPPIA" and mark "2" give "DOPPIA#2".
        // With conRighe false the key stays empty.
        const std::string chiave =
            !riga.conRighe                   ? std::string()
            : !text::Trim(riga.camera).empty() ? text::Trim(riga.camera)
                                             : text::Trim(riga.tipoCamera) + (segno.empty() ? "" : "#" + segno);
        const auto giorni = text::ParseItalianAmount(core::FormattaCampo(riga.giorni, 1));
        // Package days that cannot be read count as 0.
        auto giorniTariffa = static_cast<int16_t>(giorni ? std::lround(giorni->ToDouble()) : 0);
        text::Currency prezzoVoce =
            text::ParseItalianAmount(core::FormattaCampo(riga.prezzo, 2)).value_or(text::Currency{});
        // The arrival is passed twice, as the day to price and as the start of the stay.
        const text::Currency importo = charges::CalcolaImportoGiorno(
            riga.calendario, riga.tariffario, riga.arrangiamento, g.OffertaCamera, g.NumeroPrenotazione,
            riga.arrivo, riga.arrivo, riga.partenza, giorniTariffa, chiave, prezzoVoce);
        riga.prezzo = core::FormattaCampo(importo, 0);
    }
    // Reached for an unknown code too, so a typed "12" still becomes "12,00".
    riga.prezzo = core::FormattaCampo(riga.prezzo, 2);
    return true;
}

}  // namespace occupancy
