#pragma once
// The stored account of a booking, counted again after its charge lines
// changed outside its save.
#include <cstdint>

#include "charges/conto_camera.h"

namespace booking_screen {

// Booking n of the hotel as stored, after a change of its charge lines
// outside its save, against its rooms' lines as they were before it
// (`prima`): a room row whose lines the change left alone keeps its stay
// total; one whose lines it changed gains or loses what they did; one whose
// lines were just built from its board takes their sum, and one left
// without lines is priced by its board as the save prices it. With
// arrangements priced per booking (option "M"), the price is the sum of the
// rooms with the outstanding deposits laid out again on it, as the save
// lays them. Runs inside the change that wrote the lines
// (charges::ImpostaContoPrenotazione).
void RicontaContoMemorizzato(int16_t hotel, int32_t n, const charges::RigheStanze& prima);

}  // namespace booking_screen
