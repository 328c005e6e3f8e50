#pragma once
// Small helpers shared by the room line entry, the room confirmation and the
// room lists of the booking screen.
#include <chrono>
#include <optional>
#include <string>

#include "core/dates.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"

namespace booking_screen::camere {

inline const std::string CrLf = "\r\n";

// The heading of the code list of a card no list has been asked on.
inline constexpr const char* IntestazioneElencoPrenotazioni = "Elenco Prenotazioni";

// What a room line's package days ("Pacc") and nights take: no sign, and no
// more than their three characters hold. Package days of 0 are what a line
// saved without them carries: every night is priced, as with 1.
inline constexpr core::LimitiValore LimitiPacchetto{"Pacc", 0, 999, 0};
inline constexpr core::LimitiValore LimitiNotti{"Notti", 0, 999, 0};
// A room's price: no sign, and what its eight columns of the room line hold.
inline constexpr core::LimitiValore LimitiPrezzo{"Prezzo", 0, text::Currency::FromRaw(999'999'900), 2};

// Today as DD/MM/YYYY: the run's day, taken once at start-up.
inline std::string Oggi() {
    const std::string& g = core::G().DataOggi;
    return occupancy::DataVideo(g.empty() ? files::TodayYYYYMMDD() : g);
}

// The whole number a field holds once normalised as a number ("2", "0").
inline int Numero(const std::string& testo) {
    const double v = text::Val(text::Trim(testo));
    return v > 32767 ? 32767 : v < -32768 ? -32768 : static_cast<int>(v);
}

// The room price as it goes into its 8 columns of the room line: the amount
// as the screen shows it ("1.234,50"), without the thousands points when it
// does not fit ("12345,50"); nullopt when it cannot fit even so (100.000,00
// and more), since a longer value would shift every later column.
inline std::optional<std::string> PrezzoInColonna(const std::string& importo) {
    std::string p = text::Trim(importo);
    if (p.size() > 8) p = text::Replace(p, ".", "");
    if (p.size() > 8) return std::nullopt;
    return p;
}

// The nights from one DD/MM/YYYY date to another; "1" when either is not a date.
inline std::string Notti(const std::string& dal, const std::string& al) {
    if (!core::CtrlData(std::string_view(dal)) || !core::CtrlData(std::string_view(al))) return "1";
    auto giorno = [](const std::string& d) {
        using namespace std::chrono;
        return sys_days(year_month_day(year(std::stoi(d.substr(6, 4))), month(unsigned(std::stoi(d.substr(3, 2)))),
                                       day(unsigned(std::stoi(d.substr(0, 2))))));
    };
    return std::to_string((giorno(al) - giorno(dal)).count());
}

}  // namespace booking_screen::camere
