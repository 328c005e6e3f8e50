#pragma once
// The charge lines of a booked room (`RigaArrangiamentoPreno` rows of table
// `Arrangiamento`): the room key and the stored form of their codes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/currency.h"

namespace charges {

// The room key: the trimmed room number; for a line without a number the
// first five characters of the room type, then trimmed ("DBL SUP" -> "DBL S"),
// followed by "#" and the line's own mark `righe` when it has one.
//
// Lines by type of one type share the type's key, and each takes the key's
// rows inside its own stay. A line by type confirmed (new, reconfirmed after
// a change, given the period of every line, or brought by a quote) on nights
// another line by type of its type without a mark holds is given a mark of
// its own (stored in Camere_Prenotazione.RigheCamera, kept through every
// change of the line), so that its rows are never the other line's; a line
// that had rows under the type's key takes those of its own stay along. A
// line without a mark (every line stored before marks existed) keeps the
// type's key.
std::string ChiaveCamera(std::string_view camera, std::string_view tipoCamera, std::string_view righe = {});
// `NumeroCamera` of the room's charge lines: "*" + the room key.
std::string CameraRighe(std::string_view camera, std::string_view tipoCamera, std::string_view righe = {});
// A calendar, price-list or arrangement code as stored: the text normalised
// (upper-cased, "'" turned into "´"), a single blank when empty.
std::string CodiceRiga(std::string_view codice);
// `OffertaS` from the offer item chosen on the sheet: its first six
// characters, normalised ("<STANDARD>" -> "<STAND", none -> " ").
std::string OffertaRiga(std::string_view offerta);

// A percentage line (an item of kind "A" or "S") is a share of the room's
// board: it keeps the percentage it was typed with in `TipoArran`, as "%"
// followed by the number ("%10", "%12.5"), so that its amount can be counted
// again whenever the board changes. A line without it holds a fixed amount.
std::string TipoPercentuale(text::Currency percentuale);
// The percentage a line's `TipoArran` keeps; nullopt for any other line.
std::optional<text::Currency> PercentualeRiga(std::string_view tipoArran);
// `percentuale` percent of the board total `pensione`, to the cent (half a
// cent away from zero): what a percentage line of that board amounts to.
text::Currency QuotaPercentuale(text::Currency pensione, text::Currency percentuale);

// The room's line set, with the hotel, the booking (`CodiceCliente`) and
// CameraRighe(...) as parameters.
inline constexpr const char* CriterioRigheCamera = "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?";

}  // namespace charges
