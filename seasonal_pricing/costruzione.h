#pragma once
// What a build of the seasonal arrangement sheet writes for one room: the
// room's lines from an arrangement code over its stay, one line per item
// (no price list) or one per night and item under the price list the
// calendar gives each night. The sheet builds from its boxes; the booking
// screen builds again a line given another board, from the codes its lines
// were built under.
#include <string>

#include "platform/db/db.h"

namespace seasonal_pricing {

struct DatiCostruzione {
    // The codes as the sheet's boxes hold them (normalised on writing): the
    // calendar, the price list and the arrangement.
    std::string calendario, tariffario, arrangiamento;
    std::string offerta;           // `OffertaS` of the lines written new
    std::string arrivo, partenza;  // the room's stay, YYYYMMDD
    std::string righeCamera;       // "*" + the room key
    std::string camera;            // the room number (its supplements); blank by type
};

// The company's and the room's supplements and the arrangement's items,
// each one line over the whole stay. `arr` and `voci` are "Arrangiamento.mdb"
// and "VociFattura.mdb".
void ScriviArrangiamento(db::Database& arr, db::Database& voci, const DatiCostruzione& d);
// The company's supplements over the stay under the price list; then, for a
// registered arrangement, the room's and the company's supplements and the
// board's items (the booking's own composition under option "M") one line a
// night, each under its night's list and at its price. A blank code deletes
// the room's lines.
void ScriviArrangiamentoNotti(db::Database& arr, db::Database& voci, const DatiCostruzione& d);

// A build standing for the build before it over the room's stay: the lines
// of that build (no `TipoArran`) that `scrivi` does not write again go,
// whatever arrangement or price list they were written under; the lines typed
// by hand stay. Within the caller's change.
template <class Scrivi>
void SostituisciCostruzione(db::Database& arr, const DatiCostruzione& d, Scrivi&& scrivi);

namespace detail {
void SegnaCostruzione(db::Database& arr, const DatiCostruzione& d);
void TogliSegnate(db::Database& arr, const DatiCostruzione& d);
}  // namespace detail

template <class Scrivi>
void SostituisciCostruzione(db::Database& arr, const DatiCostruzione& d, Scrivi&& scrivi) {
    detail::SegnaCostruzione(arr, d);
    scrivi();
    detail::TogliSegnate(arr, d);
}

}  // namespace seasonal_pricing
