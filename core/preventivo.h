#pragma once
// What a stored quote gives a new booking: its name, the values of its first
// line, its customer and the stay its lines cover.
#include <cstdint>
#include <map>
#include <string>

namespace core {

// Booking-screen field index -> text, only for what the quote has: a header,
// a line, a customer record that is missing leaves its fields out. The first
// line is the line of the earliest day (the first stored among equals); the
// stay runs from the earliest day to the day after the latest, with the
// nights between (fields 15, 16, 31), and is left out for a quote without
// lines. Null values give "".
std::map<int, std::string> LeggiPreventivo(int16_t hotel, int32_t preventivo);

}  // namespace core
