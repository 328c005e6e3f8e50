#pragma once
// The stored room changes read as records that put guests in a room (the
// free-room check of occupancy.h reads them through these).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/righe_camere.h"

namespace occupancy {

// A stored room change ("Cambio_Prenotazione", one file for every season)
// puts the booking's guests in the room it moves to from its date to the
// departure of the stay it falls in, or to the same booking's next change
// out of that room; the room it leaves is free from that date on, or from
// the booking's first change out of it, for the rest of the stay. The
// free-room check reads both, so that every road that asks who holds a room
// on a night (the room entry, the confirmation, the save, the hotel move and
// its undoing, the automatic assignment, the room-change window) has one
// answer.
struct CambioRegistrato {
    int32_t prenotazione = 0;
    std::string data, lasciata, presa;  // YYYYMMDD; rooms trimmed
};
// A stored room line's stay, YYYYMMDD (departure excluded), with its status.
struct SoggiornoCambio {
    std::string arrivo, partenza, stato;
    bool persone = false;  // the line lodges somebody
    std::string camera{};  // the line's room, where the reader needs it
};
// Whether the changes' file is there: a file never written holds no change.
bool CiSonoCambi();
// The stays a change of booking `n` from room `lasciata` can fall in, read
// from `file` (a season's room lines): the booking's lines of that room;
// with none (a room taken by an earlier change, a line by type) every line
// of the booking. Empty for a booking with no line (one not yet saved).
std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata,
                                                const std::string& file);
// The first of `soggiorni` that holds the night `data` (YYYYMMDD); nullptr none.
const SoggiornoCambio* SoggiornoDellaNotte(const std::vector<SoggiornoCambio>& soggiorni, const std::string& data);
// The nights a change puts its guests in the room it takes, from `soggiorni`
// (the stays it can fall in, as SoggiorniDelCambio reads them) and `cambi`
// (its booking's changes, at least those out of the room it takes after its
// date); nullopt when its date is on no night of them.
struct NottiCambio {
    std::string dal, al;  // YYYYMMDD, `al` excluded
    std::string stato;    // the status of the stay it falls in
    bool persone = false;
};
std::optional<NottiCambio> NottiDelCambio(const CambioRegistrato& c, const std::vector<SoggiornoCambio>& soggiorni,
                                          const std::vector<CambioRegistrato>& cambi);
// The night from which booking `prenotazione`'s line of `camera` over
// `arrivo`-`partenza` (YYYYMMDD) is left by the booking's first change out of
// it among `cambi`; "" when no change leaves it in that stay.
std::string LasciataDal(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                        int32_t prenotazione, const std::vector<CambioRegistrato>& cambi);
// Booking n's changes, by date: those of the season open now, or of the
// season `prefisso`'s booking of the number.
std::vector<CambioRegistrato> CambiDellaPrenotazione(int16_t hotel, int32_t n);
std::vector<CambioRegistrato> CambiDellaPrenotazione(int16_t hotel, int32_t n, const std::string& prefisso);
// The same read for a caller that sends it with reads of its own
// (db::OpenTogether): none when the folder keeps no changes; and the
// changes taken from what it opened.
std::optional<db::DaAprire> LetturaCambi(int16_t hotel, int32_t n, const std::string& prefisso);
std::vector<CambioRegistrato> CambiDa(int32_t n, db::Recordset& rs);
// Booking n's room lines in `file` (a season's room lines), each with its
// room: the stays its changes can fall in.
std::vector<SoggiornoCambio> RigheDellaPrenotazione(int16_t hotel, int32_t n, const std::string& file);
// The same from the lines a caller has already read (core::LeggiRigheCamere).
std::vector<SoggiornoCambio> SoggiorniDelleRighe(const std::vector<core::RigaCamere>& righe);
// Among a booking's lines (`righe`, each with its room) the stays a change
// out of room `lasciata` can fall in, by the rule of SoggiorniDelCambio.
std::vector<SoggiornoCambio> SoggiorniDellaCamera(const std::vector<SoggiornoCambio>& righe, const std::string& lasciata);
// A change that moves nobody, and why, as the clerk reads it.
struct CambioCheNonSposta {
    CambioRegistrato cambio;
    std::string perche;
};
// The changes among `cambi` (one booking's) that move nobody by its lines
// `righe`: one that takes its guests to the room they leave (their line was
// given that room); one whose date is on no night of the stays it can fall
// in (its line moved or shortened before it, or the room's stay that held
// it dropped); and one out of a room the guests are not in on its date (the
// link of a chain whose earlier link moves nobody). Read by date, each after
// those before it; a line without a room number holds its guests in no
// room. By date.
std::vector<CambioCheNonSposta> CambiCheNonSpostano(const std::vector<SoggiornoCambio>& righe,
                                                    const std::vector<CambioRegistrato>& cambi);
// "il cambio del DD/MM/YYYY verso la camera R (why)".
std::string DescriviCambioTolto(const CambioCheNonSposta& c);
// Deletes booking n's changes that move nobody any more by its lines as
// `file` stores them (CambiCheNonSpostano), naming each as the clerk reads
// it. Such a change would come back unasked if the stay grew over its date
// again, or an earlier link came back.
std::vector<std::string> TogliCambiCheNonSpostano(int16_t hotel, int32_t n, const std::string& file);
// The same on the lines and changes the caller read (`righe`, `cambi`: all of
// booking n's); the changes deleted are put in `tolti`.
std::vector<std::string> TogliCambiCheNonSpostano(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& righe,
                                                  const std::vector<CambioRegistrato>& cambi,
                                                  std::vector<CambioRegistrato>& tolti);
// The booking's changes among `cambi` that put its guests in room `camera`
// on a night of `dal`-`al` (YYYYMMDD, `al` excluded) by its lines `righe`
// (each with its room), in a stay that lodges somebody and holds its rooms,
// but those that move nobody (CambiCheNonSpostano) and those of `propri`: the changes of the party the room is asked for
// (the chain of the line its guests come from, a change being stored),
// which never hold a room against it. Each as the clerk reads it, "Trovata
// la stessa prenotazione (cambio del DD/MM/YYYY dalla camera R)". The one
// reading of a booking's changes against its own parties: the free-room
// check and the change window's own reading below both ask it.
std::vector<std::string> CambiPropriNellaCamera(const std::string& camera, const std::string& dal,
                                                const std::string& al, const std::vector<SoggiornoCambio>& righe,
                                                const std::vector<CambioRegistrato>& cambi,
                                                const std::vector<CambioRegistrato>& propri);
// The line of `righe` whose chain (CatenaDellaRiga over `cambi`) holds
// change `c`: the line whose guests it moves; nullptr none.
const SoggiornoCambio* RigaDellaCatena(const std::vector<SoggiornoCambio>& righe,
                                       const std::vector<CambioRegistrato>& cambi, const CambioRegistrato& c);
// Whether the booking itself holds room `camera` on a night of `dal`-`al`
// (YYYYMMDD, `al` excluded) by another of its lines (`righe`, each with its
// room), up to its first change out of the room, or by another of its
// changes (`cambi`) into the room (CambiPropriNellaCamera): every change of
// the booking but `escluso` (the one being stored or deleted, found by its
// date and room left). `daRiga`, for a change deleted, is the line its
// guests go back to: neither it nor the changes of its chain hold the room
// against them. Two parties of one booking in one room are asked as
// another booking's are. Every holder as the clerk reads it; empty none.
std::vector<std::string> TenutaDallaPrenotazione(const std::string& camera, const std::string& dal,
                                                 const std::string& al, const std::vector<SoggiornoCambio>& righe,
                                                 const std::vector<CambioRegistrato>& cambi,
                                                 const CambioRegistrato& escluso,
                                                 const SoggiornoCambio* daRiga = nullptr);
// The changes that hang off a line of `camera` over `arrivo`-`partenza`
// (YYYYMMDD): the booking's first change out of the room on a night of the
// stay and, from each change, the booking's next change out of the room it
// took, after its date and before the departure: the rooms the line's guests
// pass through. By date.
std::vector<CambioRegistrato> CatenaDellaRiga(const std::string& camera, const std::string& arrivo,
                                              const std::string& partenza, const std::vector<CambioRegistrato>& cambi);
// The chains of booking n's lines of `camere` as `file` stores them, read
// before a save rewrites the lines; keyed by the line's room.
struct CatenaRiga {
    std::string camera;
    std::vector<CambioRegistrato> cambi;
};
std::vector<CatenaRiga> CateneDelleCamere(int16_t hotel, int32_t n, const std::vector<std::string>& camere,
                                         const std::string& file);
// After the save: deletes, whole, the chain of every line of `catene` whose
// room no line of booking n in `file` has any more (a line dropped), but
// for the changes a line still stored reaches through its own chain.
void TogliCatene(int16_t hotel, int32_t n, const std::vector<CatenaRiga>& catene, const std::string& file);
// Deletes the changes of booking n (a card not saved yet drops its line at once).
void TogliCambi(int16_t hotel, int32_t n, const std::vector<CambioRegistrato>& cambi);
// A change the clerk stored on a card not yet saved although its room was
// taken on its nights ("Registro comunque il cambio?" answered Yes): the
// nights it was asked for (YYYYMMDD, `al` excluded) and who held the room
// then (OccupantiCamera).
struct CambioForzato {
    CambioRegistrato cambio;
    std::string dal, al;
    std::set<std::string> occupanti;
};
// Whether the first save of booking n lets change `c` over `notti` take its
// room though taken: the clerk forced that same change for those same nights
// and nobody but who held the room then holds it now. A change whose nights
// moved, or whose room another booking took since, is checked as any other.
bool GiaForzato(const std::vector<CambioForzato>& forzati, const CambioRegistrato& c, const NottiCambio& notti,
                int32_t n);
// Booking n's changes, each with the nights it holds by the booking's lines
// as `file` stores them (nullopt: on no night of them).
std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> NottiDeiCambi(int16_t hotel, int32_t n,
                                                                                  const std::string& file);
// The same from the changes and lines the caller read (all of one booking's).
std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> NottiDeiCambi(
    const std::vector<CambioRegistrato>& cambi, const std::vector<SoggiornoCambio>& righe);

}  // namespace occupancy
