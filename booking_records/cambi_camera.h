#pragma once
// The room changes as records that put guests in a room: the stay a change
// falls in, read as the free-room check reads it (occupancy/cambi.h).
#include <cstdint>
#include <string>
#include <vector>

#include "occupancy/cambi.h"

namespace booking_records {

using occupancy::SoggiornoCambio;
using occupancy::SoggiornoDellaNotte;

// Booking n's room lines, each with its room: as stored, or for a card not
// yet saved (no stored line) as the screen holds them (`schermo`).
std::vector<SoggiornoCambio> RigheDelCambio(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& schermo);
// The stays a change of booking `n` from room `lasciata` can fall in: the
// booking's stored lines of that room; with none (a room taken by an
// earlier change, a line by type) every stored line of the booking. A card
// not yet saved has no stored line: `schermo` then gives its lines as the
// screen holds them (each with its room), read by the same rule.
std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata,
                                                const std::vector<SoggiornoCambio>& schermo = {});

// The stays as the clerk reads them: "dal 09/01/2027 al 13/01/2027", each
// distinct stay once, joined by ", ".
std::string DescriviSoggiorni(const std::vector<SoggiornoCambio>& soggiorni);

}  // namespace booking_records
