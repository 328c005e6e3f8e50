#pragma once
// The files of the market segments assigned to bookings and to customers.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The file of the segments of customer `cliente` (0: a booking's own) in the
// season whose file prefix is given (PrefissoStagione for the season open):
// the customers moved to the historical archive (codes above 1000000) keep
// theirs in a file of their own. Every road that writes, moves, clears or
// reads segments opens the file named here.
inline constexpr const char* FileTipiAssegnatiStorico = "TipiAssegnatiStorico.mdb";
inline std::string FileTipiAssegnati(std::string_view prefissoStagione, int32_t cliente) {
    return std::string(prefissoStagione) + (cliente > 1000000 ? FileTipiAssegnatiStorico : "TipiAssegnati.mdb");
}

}  // namespace core
