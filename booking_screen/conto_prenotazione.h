#pragma once
// The stored account of a booking, counted again after its charge lines
// changed outside its save.
#include <cstdint>

namespace booking_screen {

// Booking n of the hotel as stored: each room row's stay total counted again
// from its lines as the save counts it, and, with arrangements priced per
// booking (option "M"), the price as the sum of the rooms with the
// outstanding deposits laid out again on it, as the save lays them. Runs
// inside the change that wrote the lines (charges::ImpostaContoPrenotazione).
void RicontaContoMemorizzato(int16_t hotel, int32_t n);

}  // namespace booking_screen
