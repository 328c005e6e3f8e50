#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
namespace occupancy {
// Rewrites, for one hotel and the days dal..al (YYYYMMDD, both included), the
// planning board (Monitor), the per-type counters (DisponibilitàTipi) and the
// allotment usage as posting every stored booking of the hotel from scratch
// gives them. Other days and other hotels are left alone. The caller holds the
// data folder's booking lock. Failures are db::Error.
void RicontaOccupazione(int16_t hotel, std::string_view dal, std::string_view al);
// What RicontaOccupazione would change, as readable lines ("Monitor 101 20260803: ..."),
// empty when the tables agree with the bookings. Writes nothing.
std::vector<std::string> DifferenzeOccupazione(int16_t hotel, std::string_view dal, std::string_view al);
// RicontaOccupazione of every hotel over the days of its stored rooms: what
// makes "Disponibilita.mdb" again from the bookings. The caller holds the
// booking lock.
void RicontaTutteLePrenotazioni();
}
