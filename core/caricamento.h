#pragma once
// The table work of loading a stored booking onto the booking screen: what
// the screen shows besides the header and room rows it reads itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// "YYYYMMDD" as "DD/MM/YYYY" by characters 7-8, 5-6 and 1-4.
std::string DataDaArchivio(std::string_view aaaammgg);
// The same from the last two characters, 5-6 and the first four: the form
// of the option expiry and of the room dates (a blank gives " // ").
std::string DataDaArchivioCoda(std::string_view aaaammgg);

// The room types of the allotment blocks (status "R") of the holder: its
// company (tipoTitolare "D") or agency code, in the room rows' order,
// repeats included, blank types left out.
std::vector<std::string> TipiCameraAllotment(int16_t hotel, std::string_view tipoTitolare, int32_t titolare);

// Deletes the persons-by-age rows of the hotel left under booking number 0.
void CancellaPersoneSenzaPrenotazione(int16_t hotel);

// "1" and the booking number zero-filled to five digits (more digits kept).
std::string CodiceAcconti(int32_t prenotazione);
// The advance-payment documents of the booking in the hotel, one item each:
// "F 12 del 05/01/2024 € 1.234,50".
std::vector<std::string> DocumentiAcconto(int16_t hotel, int32_t prenotazione);

// The dated notes of the booking in the hotel, whole-stay notes first, then by
// day and room as text: date (ten blanks for the whole stay), blank, room in
// six, blank, text.
std::vector<std::string> RigheNoteDettaglio(int16_t hotel, int32_t prenotazione);

}  // namespace core
