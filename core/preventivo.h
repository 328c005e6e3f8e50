#pragma once
// What a stored quote gives a new booking: its name, the values of its first
// line, its customer and the stay its lines cover.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/camera_preventivo.h"

#include "platform/text/currency.h"

namespace core {

// What a new booking takes from a stored quote to be priced as the quote
// was: the screen fields (as LeggiPreventivo) and the special offer of the
// first line ("" for none).
struct QuotaPreventivo {
    std::map<int, std::string> campi;
    std::string offerta;
};
QuotaPreventivo LeggiQuotaPreventivo(int16_t hotel, int32_t preventivo);

// The room lines of a stored quote: its day lines grouped by the codes they
// were priced with (room type, room, persons, arrangement, calendar, price
// list, offer), in the order their first days come; each runs from its
// earliest day to the day after its latest. A line by type counts as many
// rooms as it has equal lines (item, quantity, amount) on one day.
std::vector<CameraPreventivo> CamerePreventivo(int16_t hotel, int32_t preventivo);

// The special offers a stored quote's lines were priced with, each once; none
// for a quote number of 0 or below.
std::vector<std::string> OffertePreventivo(int16_t hotel, int32_t preventivo);

// The sum of the amounts of a quote's stored lines; nullopt without lines.
std::optional<text::Currency> TotalePreventivo(int16_t hotel, int32_t preventivo);

// Booking-screen field index -> text, only for what the quote has: a header,
// a line, a customer record that is missing leaves its fields out. The first
// line is the line of the earliest day (the first stored among equals); the
// stay runs from the earliest day to the day after the latest, with the
// nights between (fields 15, 16, 31), and is left out for a quote without
// lines; so is the room quantity (field 17), 1 since a quote prices one room.
// Null values give "".
std::map<int, std::string> LeggiPreventivo(int16_t hotel, int32_t preventivo);

}  // namespace core
