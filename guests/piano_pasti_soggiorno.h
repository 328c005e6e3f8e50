#pragma once
// A booking's meal plan follows its stay: the booking save moves the plan's
// days when the stay moves, drops the days a shorter stay no longer has, and
// names the days of the new stay the plan has nothing for.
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

// Brings the booking's plan ("P") from the stay `prima` to `dopo`: a stay
// of the same length moved takes every day of the plan with it; a stay of
// another length keeps the days it still has (moved by the arrival when the
// two stays share no day) and loses those it no longer has. The days of the
// new stay that were not in the old one and that the plan has no line for
// are returned, "YYYYMMDD", for the save to name; none when there is no plan.
std::vector<std::string> SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const SoggiornoPiano& prima,
                                        const SoggiornoPiano& dopo);

// What the save says of those days.
std::string AvvisoPianoPasti(const std::vector<std::string>& giorni);

}  // namespace guests
