#pragma once
// The charge lines of a booked room (`RigaArrangiamentoPreno` rows of table
// `Arrangiamento`): the room key and the stored form of their codes.
#include <string>
#include <string_view>

namespace charges {

// The room key: the trimmed room number; for a line without a number the
// first five characters of the room type, then trimmed ("DBL SUP" -> "DBL S").
std::string ChiaveCamera(std::string_view camera, std::string_view tipoCamera);
// `NumeroCamera` of the room's charge lines: "*" + the room key.
std::string CameraRighe(std::string_view camera, std::string_view tipoCamera);
// A calendar, price-list or arrangement code as stored: the text normalised
// (upper-cased, "'" turned into "´"), a single blank when empty.
std::string CodiceRiga(std::string_view codice);
// `OffertaS` from the offer item chosen on the sheet: its first six
// characters, normalised ("<STANDARD>" -> "<STAND", none -> " ").
std::string OffertaRiga(std::string_view offerta);

// The room's line set, with the hotel, the booking (`CodiceCliente`) and
// CameraRighe(...) as parameters.
inline constexpr const char* CriterioRigheCamera = "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?";

}  // namespace charges
