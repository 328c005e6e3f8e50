#pragma once
// A booking's meal plan follows its stay: the booking save moves the plan's
// days when the stay moves, drops the days a shorter stay no longer has, and
// names what it dropped and the days of the new stay the plan has nothing
// for.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/righe_camere.h"

namespace guests {

// From the first arrival to the last departure of a booking's room rows,
// "YYYYMMDD". The plan counts both ends: dinner on arrival, breakfast on departure.
struct SoggiornoPiano {
    std::string arrivo, partenza;
    friend bool operator==(const SoggiornoPiano&, const SoggiornoPiano&) = default;
};

// The stay of the booking's stored room rows; nullopt when it has none.
std::optional<SoggiornoPiano> SoggiornoPrenotazione(int16_t hotel, int32_t prenotazione);
// The same from the lines a save has already read.
std::optional<SoggiornoPiano> SoggiornoDelleRighe(const std::vector<core::RigaCamere>& righe);

// What the save did to the plan and what it found, for the clerk to hear.
struct EsitoPiano {
    // A day of the plan, "YYYYMMDD", with what its lines counted
    // (breakfasts, lunches, dinners, packed lunches, adults, teenagers,
    // children, free), summed over the day's lines.
    struct GiornoTolto {
        std::string giorno;
        std::array<double, 8> contatori{};
    };
    std::vector<GiornoTolto> tolti;     // days the plan no longer has; only days that counted something
    std::vector<GiornoTolto> fuori;     // days on no night of any stay, left as they are; only days that count
    std::vector<std::string> mancanti;  // days of a stay the plan has nothing for
    bool Vuoto() const { return tolti.empty() && fuori.empty() && mancanti.empty(); }
    // Days dropped earlier (a plan window stored on a changed stay) join
    // those of the save, one entry a day.
    void AggiungiTolti(const std::vector<GiornoTolto>& altri);
};

// A line of a plan: its day as stored ("YYYYMMDD", or whatever text a line
// that is no date holds) and its counts.
struct GiornoPiano {
    std::string giorno;
    std::array<double, 8> contatori{};
};

// The one rule by which a plan follows its stay, from `prima` to `dopo`: a
// stay of the same length moved, or one that shares no day with the old,
// takes the plan's days by its arrival; otherwise each day stays where it
// is, and the days of the old stay the new one no longer has are dropped.
// A line of a day in `fermi` (days the clerk set on `dopo`) stays as set; a
// line the rule would bring onto a day that stays is left where it is when
// that is a day of `dopo`, and dropped otherwise. A line whose day is no
// date, or lies outside the old stay, stays as it is. Returns each line's
// new day (nullopt: dropped); `tolti` gets the dropped days that counted
// something.
std::vector<std::optional<std::string>> SeguiGiorni(const std::vector<GiornoPiano>& righe, const SoggiornoPiano& prima,
                                                    const SoggiornoPiano& dopo, const std::set<std::string>& fermi,
                                                    std::vector<EsitoPiano::GiornoTolto>& tolti);

// Brings the booking's plan ("P") from the stay it stands on, `prima`, to
// the stay of its room rows as stored (SeguiGiorni), then compares it with
// those stays, each on its own: the days of the plan on no night of any
// stay and the days of a stay the plan lacks are named. Without `prima` (a
// plan stored while the card had no stay) nothing moves, and the comparison
// names what does not match. Nothing is said when there is no plan.
// `righe`: the booking's room lines as stored now, when the caller read them.
EsitoPiano SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const std::optional<SoggiornoPiano>& prima,
                          const std::vector<core::RigaCamere>* righe = nullptr);

// The booking's plan as stored, for putting back a plan stored from a card
// the clerk leaves unsaved.
std::vector<GiornoPiano> LeggiPianoPasti(int16_t hotel, int32_t prenotazione);
// Puts `prima` back as the booking's plan when it differs, as the plan
// window writes it (checked against the booking as stored now, under the
// booking lock); a booking deleted or moved since is left as it is.
void RimettiPianoPasti(int16_t hotel, int32_t prenotazione, const std::vector<GiornoPiano>& prima);

// What the save says of it.
std::string AvvisoPianoPasti(const EsitoPiano& esito);

}  // namespace guests
