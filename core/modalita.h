#pragma once
// The booking mode (the text chosen in the booking-mode list), one per
// booking, in the season's "Note_Prenotazione.mdb" beside the booking's note.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Stores the mode normalised as text, replacing the booking's previous one.
void ScriviModalitaPreno(int numeroHotel, int32_t numeroPrenotazione, std::string_view modalita);
// The stored mode, "" when the booking has none.
std::string LeggiModalitaPreno(int numeroHotel, int32_t numeroPrenotazione);

}  // namespace core
