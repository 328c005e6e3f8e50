#pragma once
// The booking list: the bookings that match the search record, one
// fixed-column line per booking or per booked room, for the booking screen's
// code list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/globals.h"

namespace booking_records {

// The heading of the list, each title above its column.
inline constexpr std::string_view IntestazioneListaPrenotazioni =
    "Nome Cliente         Numero Arrivo     Partenza   T Prezzo";

// The lines of the list for the criteria. `esito` "Ok" makes a date an
// arrival date, anything else a departure date. A search by number or date
// gives one line per booking (its first room found), any other search one
// line per room row; a booking without room rows gets one line with its room
// columns blank (a date search, made on the rooms' dates, never meets it). Line:
// name 1-20, number 22-27 (right-aligned), arrival 29-38, departure 40-49,
// status 51, price 53-60. A read that fails throws its db::Error, which
// names the file: a short list would pass for the whole archive.
std::vector<std::string> RigheListaPrenotazioni(const core::Globals::Ricerca& criteri, std::string_view esito);

// The same lines, each with the hotel of its booking: the line shows the
// number only, and numbers are drawn per hotel.
struct VoceListaPrenotazioni {
    std::string riga;
    std::int16_t hotel = 0;
};
std::vector<VoceListaPrenotazioni> VociListaPrenotazioni(const core::Globals::Ricerca& criteri, std::string_view esito);

}  // namespace booking_records
