#pragma once
// Seasonal pricing of a booked room's charge lines: which price list a
// calendar gives a day, what an item costs that day, and the add-or-update of
// one charge line that the seasonal arrangement sheet's builds go through.
// Hotel and booking come from core::G().
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/db.h"
#include "platform/text/currency.h"

namespace seasonal_pricing {

// The price list the calendar gives DataRif (DD/MM/YYYY); Tariffario when the
// calendar has no row for that date (a date in another form finds none).
std::string SiglaTariff(const std::string& Calendario, const std::string& DataRif, const std::string& Tariffario);

// The price of item Voce on DataRif (YYYYMMDD): under the calendar's price
// list of the day when Calendario is not blank, else under Tariffario. The
// stored price whatever its sign; Valore when the list does not price it.
text::Currency CalcolaPrezzoStag(const std::string& DataRif, const std::string& Calendario,
                                 const std::string& Tariffario, int16_t Voce, text::Currency Valore);

// Which line a build updates: the room's line of the item under the sheet's
// calendar, price list and arrangement, with a night in the line's stay or
// starting on its day. Both compare the room, so that the build of one room never takes over the
// line of another room of the same booking.
enum class ChiaveRiga { Voce, Giorno };

struct RigaArrangiamento {
    std::string calendario, tariffario, arrangiamento;  // the sheet's codes (normalised here)
    // The price list written into the line and looked up: the calendar's
    // list of the day for a day line; empty means the sheet's tariffario.
    std::optional<std::string> tariffarioGiorno;
    long long voce = 0;
    std::string dataInizio, dataFine;  // YYYYMMDD
    std::string camera;                // "*" + the room key
    std::string offerta;               // stored offer code
};

// How a new line starts and how a line is completed.
struct ScelteRiga {
    ChiaveRiga chiave = ChiaveRiga::Voce;
    bool ordineDataVoce = false;  // first match by DataInizio, VoceAddebito; else stored order
    double quantita = 1;
    text::Currency unitario{}, totale{};
    long long conto = 1;
    std::optional<long long> pacchetto = 1;  // none: left empty
    bool prezzoDaVoce = false;               // the item's price fills a non-positive price
    bool pacchettoDaVoce = false;            // the item's package days replace the line's
    std::optional<text::Currency> riserva;   // fills a non-positive price last
    // A line of one night: at the price list's price of the night (the
    // line's own price when the list has none). Its amount, like every
    // line's, is counted by the room's recount (charges/conto_camera.h)
    // once the build has written its lines.
    bool prezzoNotte = false;
};

// What a line takes from its charge item in `VociFattura`.
struct VoceFattura {
    bool trovata = false;
    db::Value descrizione, pacchetto;
    text::Currency importo{};
    std::string tipo;  // TipoVoce: "D" lowers the total
};
VoceFattura LeggiVoce(db::Database& voci, long long voce);

// The lines of a build are the room's lines with no kind (`TipoArran` left
// unset); the sheet's save writes " " on the lines typed by hand. While a
// build runs, the lines of the build before carry this kind until the build
// writes them again; those still carrying it when it ends are gone.
inline constexpr const char* kRigaDaRicostruire = "~";

// Adds the line, or updates the one the key finds (it keeps its quantity,
// prices, account, dates, offer and, unless taken from the item, its package
// days; a line of the build before takes the line's dates); completes it
// from the charge items and repairs non-positive quantity and account. `arrangiamento` and `voci` are "Arrangiamento.mdb"
// and "VociFattura.mdb". An item code outside 16 bits is db::Error 6.
void ScriviRigaArrangiamento(db::Database& arrangiamento, db::Database& voci, const RigaArrangiamento& riga,
                             const ScelteRiga& scelte);
// The same with the item already read (a build writes one item night after night).
void ScriviRigaArrangiamento(db::Database& arrangiamento, const VoceFattura& voce, const RigaArrangiamento& riga,
                             const ScelteRiga& scelte);

}  // namespace seasonal_pricing
