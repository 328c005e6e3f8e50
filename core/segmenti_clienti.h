#pragma once
// The files of the market segments assigned to bookings and to customers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Every file FileTipiAssegnati names, without a season's prefix: the
// bookings' own and the register's customers' segments, and those of the
// customers moved to the historical archive. What reads every customer's
// segments reads each of them, in every season.
inline constexpr std::array<const char*, 2> NomiFileTipiAssegnati{"TipiAssegnati.mdb", "TipiAssegnatiStorico.mdb"};

// The file of the segments of customer `cliente` (0: a booking's own) in the
// season whose file prefix is given (PrefissoStagione for the season open):
// the customers moved to the historical archive (codes above 1000000) keep
// theirs in a file of their own. Every road that writes, moves, clears or
// reads segments opens the file named here.
inline constexpr const char* FileTipiAssegnatiStorico = NomiFileTipiAssegnati[1];
inline std::string FileTipiAssegnati(std::string_view prefissoStagione, int32_t cliente) {
    return std::string(prefissoStagione) + NomiFileTipiAssegnati[cliente > 1000000 ? 1 : 0];
}

}  // namespace core
