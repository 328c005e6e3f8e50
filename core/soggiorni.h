#pragma once
// How far the stays stored in a file of room rows reach: a read of the rows
// that meet some nights is bounded on both ends by the longest stay stored
// for the hotel, so that it walks the rows near those nights and not the
// hotel's whole past or future.
//
// The longest stay is asked of the rows themselves, through an index the
// engine keeps on every write (declared with the room rows), so no road that
// writes a row (a save, a room change, a move, a copy, a kill mid-write, a
// folder stored by an earlier version) can leave it short.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A room row's nights counted as if every month had 31 days: never fewer
// than its true nights, and no more than about one a month more. A date
// YYYYMMDD read as the number y*10000 + m*100 + d becomes y*372 + m*31 + d.
// Written in Jet's dialect on the whole fields (a text function's result
// would carry the text collation and no longer order by the index); the
// index on it is declared with this very text.
inline constexpr const char* kNottiLarghe =
    "Val(DataPartenza) - (Val(DataPartenza) - Val(DataPartenza) Mod 10000) * 0.9628 - (Val(DataPartenza) Mod 10000 - Val(DataPartenza) Mod 100) * 0.69 - "
    "(Val(DataArrivo) - (Val(DataArrivo) - Val(DataArrivo) Mod 10000) * 0.9628 - (Val(DataArrivo) Mod 10000 - Val(DataArrivo) Mod 100) * 0.69)";

// The tables of stays whose rows the bound reads: every declared table that
// keeps the index on kNottiLarghe (its rows' NumeroHotel, DataArrivo and
// DataPartenza), named by its file as declared. A table of stays joins the
// bound by being declared with that index, and only so.
struct TabellaSoggiorni {
    std::string file, tabella;
};
std::vector<TabellaSoggiorni> TabelleSoggiorni();
// The table of stays of `file` (a season's prefix allowed); "" when it holds none.
std::string TabellaSoggiorniDi(const std::string& file);

// The arrival and departure (YYYYMMDD) that bound the rows of `file` for
// hotel `hotel` meeting the nights from `dal` to `al` (YYYYMMDD): every such
// row arrives on or after `arrivoDal` and leaves on or before `partenzaAl`.
// No departure bound ("") when `al` is no date (a month's "31" that the
// month lacks). Nothing when no bound holds (a row whose dates are not dates reaches
// indefinitely), and when `file` holds no table of stays: then the read keeps
// its own bounds alone.
struct LimitiSoggiorno {
    std::string arrivoDal, partenzaAl;
};
std::optional<LimitiSoggiorno> LimitiSoggiorni(int16_t hotel, const std::string& file, const std::string& dal,
                                               const std::string& al);

}  // namespace core
