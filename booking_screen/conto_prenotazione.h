#pragma once
// The stored account of a booking, counted again after its charge lines
// changed outside its save.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charges/conto_camera.h"
#include "platform/db/value.h"
#include "platform/text/currency.h"

namespace booking_screen {

// Booking n of the hotel as stored, after a change of its charge lines
// outside its save, against its rooms' lines as they were before it
// (`prima`): a room row whose lines the change left alone keeps its stay
// total; one whose lines it changed gains or loses what they did; one whose
// lines were just built from its board takes their sum; one left without
// lines (deleted, or never built) keeps its board's stored total while its
// package days and offer are as stored, as the save keeps a room nothing
// prices anew (what the deleted lines charged besides the board comes off),
// and is otherwise priced by its board as the save prices it. With
// arrangements priced per booking (option "M"), the price is the sum of the
// rooms with the outstanding deposits laid out again on it, as the save
// lays them. Runs inside the change that wrote the lines
// (charges::ImpostaContoPrenotazione).
void RicontaContoMemorizzato(int16_t hotel, int32_t n, const charges::RigheStanze& prima);

}  // namespace booking_screen

namespace booking_screen {

// What a room's sheet writes at once on a stored booking, as stored at one
// moment: the booking's charge lines, its rooms' stay totals, its price and
// its own deposits (the instalments laid out on the price).
struct RigheIntere {
    std::vector<std::string> testi;  // each row whole as a text, sorted: what is compared
    std::vector<std::vector<std::pair<std::string, db::Value>>> righe;  // each row's columns, to write it back
    bool operator==(const RigheIntere& o) const { return testi == o.testi; }
};
struct ContoFogli {
    RigheIntere righe;                                 // the charge lines
    std::map<std::string, text::Currency> totali;      // the room rows' stay totals, by row
    std::optional<text::Currency> prezzo;              // none: the booking is not stored in the hotel
    RigheIntere caparre;                               // the instalments outstanding
    // The instalments with something received: no sheet writes them, and
    // the put-back keeps them whatever it finds.
    RigheIntere ricevute;
    bool operator==(const ContoFogli&) const = default;
};
ContoFogli LeggiContoFogli(int16_t hotel, int32_t n);
// What a put-back did, for the clerk once its change is done (and the
// booking lock free): what stays where it could not put back (`restano`,
// "" otherwise), and the price it replaced where it put another back.
struct EsitoRimessa {
    std::string restano;
    std::optional<text::Currency> prezzoTolto, prezzoRimesso;
};
// A card left unsaved takes back what its sheets wrote on the booking, in
// one change of the booking under its lock: the charge lines, stay totals
// and price go back to `prima` (as stored before the card's first sheet)
// when the booking still holds them as the sheets left them (`scritto`,
// read again after each sheet). The instalments outstanding go back with
// them as they were when nothing was received or taken back since `prima`
// and the deposit window left them as the sheets did; when something was
// received since (before, between or after the sheets), what was received
// stays and the rest is laid out again on the price put back, as a save
// lays it. A booking saved or changed since by another road (its stamp
// past the one the screen holds, or its rows not as the sheets left them),
// deleted or moved keeps what it holds: `restano` says so, with what stays.
EsitoRimessa RimettiContoFogli(int16_t hotel, int32_t n, const ContoFogli& prima, const ContoFogli& scritto);
// What the put-back has to say, as the save and the sheet's close say it:
// what stays ("Arrangiamento"), or a price put back under what was
// received, with what is to be given back ("Caparre").
void DiciRimessa(int16_t hotel, int32_t n, const EsitoRimessa& esito);

}  // namespace booking_screen
