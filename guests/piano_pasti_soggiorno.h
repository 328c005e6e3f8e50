#pragma once
// A booking's meal plan follows its stay: the booking save moves the plan's
// days when the stay moves, drops the days a shorter stay no longer has, and
// names what it dropped and the days of the new stay the plan has nothing
// for.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace guests {

// From the first arrival to the last departure of a booking's room rows,
// "YYYYMMDD". The plan counts both ends: dinner on arrival, breakfast on departure.
struct SoggiornoPiano {
    std::string arrivo, partenza;
    friend bool operator==(const SoggiornoPiano&, const SoggiornoPiano&) = default;
};

// The stay of the booking's stored room rows; nullopt when it has none.
std::optional<SoggiornoPiano> SoggiornoPrenotazione(int16_t hotel, int32_t prenotazione);

// What the save did to the plan and what it found, for the clerk to hear.
struct EsitoPiano {
    // A day the plan no longer has, "YYYYMMDD", with what its lines counted
    // (breakfasts, lunches, dinners, packed lunches, adults, teenagers,
    // children, free), summed over the day's lines.
    struct GiornoTolto {
        std::string giorno;
        std::array<double, 8> contatori{};
    };
    std::vector<GiornoTolto> tolti;     // only days that counted something
    std::vector<std::string> fuori;     // days of the plan outside the stay, left as they are
    std::vector<std::string> mancanti;  // days of the stay the plan has nothing for
    bool Vuoto() const { return tolti.empty() && fuori.empty() && mancanti.empty(); }
};

// Brings the booking's plan ("P") from the stay it stands on, `prima`, to
// the stay `dopo`: a stay of the same length moved takes every day of the
// plan with it; a stay of another length keeps the days it still has (moved
// by the arrival when the two stays share no day) and loses those it no
// longer has. Without `prima` (a plan stored while the card had no stay)
// nothing moves: the days of the plan outside `dopo` are named. Nothing is
// said when there is no plan, or when the stay stands where the plan does.
EsitoPiano SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const std::optional<SoggiornoPiano>& prima,
                          const SoggiornoPiano& dopo);

// What the save says of it.
std::string AvvisoPianoPasti(const EsitoPiano& esito);

}  // namespace guests
