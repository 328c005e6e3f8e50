#pragma once
// The account of a booked room: its charge lines against its stay. A room's
// lines sum to the room's stay total (CalcolaTotaleSoggiorno) only while
// every line lies inside the stay and is counted as the stay total counts
// it; whatever changes the stay (dates, package days) or a line (quantity,
// price, offer, a build) recounts the room here, in the same change as its
// own write.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/db.h"

#include "platform/text/currency.h"

namespace charges {

// A room's stay: arrival and departure (YYYYMMDD) and the package days its
// stay total steps by (below 1 it prices every night). A blank departure,
// or `soloImporti`, bounds nothing: the lines keep their dates and are only
// counted again (a departure given then still counts a night's offer over
// the whole stay). Each line brings its own offer (TotaleRiga).
struct SoggiornoCamera {
    std::string arrivo, partenza;
    long giorniTariffa = 1;
    bool soloImporti = false;
};

// Brings the lines of room `camera` ("*" + the room key) of booking
// `prenotazione` in hotel G().NumeroHotel that have a night in the stay
// `prima` onto the stay `dopo` (dates YYYYMMDD): when "Parametri.txt" line
// 12 is "N", a line that ran over all of the old stay takes the new one and
// any other keeps its own nights, cut to the new stay; otherwise only a date
// equal to the old one moves and a seasonal one-night line stays on its
// night. A percentage line on the old arrival (a share of the whole stay)
// moves to the new arrival's night. A line left with no night is deleted. A line with
// a night in one of the stays `altri` (the other room lines of a shared key)
// is theirs as well and stays where it is.
void SpostaRigheCamera(const std::string& camera, int32_t prenotazione, const SoggiornoCamera& prima,
                       const SoggiornoCamera& dopo, const std::vector<SoggiornoCamera>& altri = {});

// A room line of a shared key (the room again on other dates, lines by
// type) leaving the booking: the lines of `camera` ("*" + the room key) of
// booking `prenotazione` in hotel G().NumeroHotel lose the nights of its
// stay `tolto` that none of the stays `restano` (the key's room lines that
// stay) covers. A line left with no night is deleted; one whose nights left
// lie apart is parted into a line for each run of them. The amounts are
// left to the recount of the stays that keep the lines.
void TogliPeriodoRighe(const std::string& camera, int32_t prenotazione, const SoggiornoCamera& tolto,
                       const std::vector<SoggiornoCamera>& restano);

// The lines of room `camera` ("*" + the room key) of booking `prenotazione`
// in hotel G().NumeroHotel that run over nights of more than one of the
// stays `soggiorni` (the room lines of a shared key as they are saved) are
// cut at those stays' ends inside them into a line for each piece, every
// field but the dates kept; the amounts are left to the recount of the stay
// each piece lies in. A percentage line, a share of its stay's board charged
// once on its first night, keeps the piece of that night's stay only.
void TagliaRigheAiSoggiorni(const std::string& camera, int32_t prenotazione,
                            const std::vector<SoggiornoCamera>& soggiorni);

// Recounts the lines of room `camera` ("*" + the room key) of the booking
// G().NumeroPrenotazione in hotel G().NumeroHotel for the stay `soggiorno`:
// - with `prima` of other dates, the lines first move with the stay
//   (SpostaRigheCamera);
// - with a departure given, a line with no night left inside the stay is
//   deleted and every other line is cut to the stay;
// - with the seasonal sheet in use and `prima` (the stay the room had
//   before this change), each run of a build's one-night lines (no
//   `TipoArran`; a night typed by hand keeps to its night) that reached an
//   end of the old stay gets a one-night line for every night the stay gained
//   beyond that end, written as the seasonal build writes it: under the
//   calendar's price list of the night, at that list's price;
// - every line with a night is given its amount as the stay total counts
//   it (TotaleRiga): its nights by the room's package days, each at the
//   night's list price less the night's offer, times its quantity.
// With `altri` (the stays of the other room lines of the booking that carry
// the same key: the room again on other dates, or lines by type) the room's
// lines are only the key's lines with a night inside its stay (`prima` when
// given, as they lie before this change moves them), and each night of the
// key carries one room's lines: a line keeps the nights another room line
// covers (neither moved, cut nor deleted there), and a line that lies inside
// another room line's stay but not inside this one's is counted by that one.
// Before that, the key's lines are cut at the ends of this stay and of
// `altri` (TagliaRigheAiSoggiorni): a stay parted into several in one save
// leaves no line running over more than one of them.
//
// With `solo`, only the lines it accepts are given their amount: every other
// line keeps the amount it is stored with (a line the clerk did not touch
// keeps what the guest was told), and that amount is what a percentage line
// is a share of.
//
// With `tolte`, the nights the move of the stay takes from lines typed by
// hand on part of the old stay are added to it (item, description, night
// YYYYMMDD): a line typed for the whole stay follows it and loses nothing.
struct NotteTolta {
    long long voce = 0;
    std::string descrizione, notte;
};
using SoloRighe = std::function<bool(db::Recordset&)>;
void RicontaRigheCamera(const std::string& camera, const SoggiornoCamera& soggiorno,
                        const SoggiornoCamera* prima = nullptr, const std::vector<SoggiornoCamera>& altri = {},
                        const SoloRighe& solo = {}, std::vector<NotteTolta>* tolte = nullptr);

// The stay total of a room line of booking `prenotazione` as the booking
// stores it: the stay (DD/MM/YYYY) priced by CalcolaTotaleSoggiorno under
// the line's key (with the mark `righe` of a line by type), times the line's
// quantity when the line is of a type (no room number). `giorniTariffa` and `prezzoVoce` as CalcolaTotaleSoggiorno
// takes and leaves them.
text::Currency TotaleCameraPreno(const std::string& calendario, const std::string& listino,
                                 const std::string& arrangiamento, const std::string& offerta, int32_t prenotazione,
                                 const std::string& arrivo, const std::string& partenza, int16_t& giorniTariffa,
                                 const std::string& camera, const std::string& tipo, long quantita,
                                 text::Currency& prezzoVoce, const std::string& righe = "");

// The charge lines of each room row of a stored booking as they lie at one
// moment: by the row (StanzaDellaRiga), the sum of its key's lines inside
// its stay, how many there are and whether they cover every night of it.
// What a change of the lines outside the save is measured against: a room
// row keeps its stay total but for what its own lines gained or lost.
// `extra`: what of `somma` its lines charge besides its board (lines
// typed of other items, percentage lines: VociDellaCostruzione).
struct RigheDellaStanza {
    text::Currency somma{};
    text::Currency extra{};
    int quante = 0;
    bool tutteLeNotti = false;
    long giorniTariffa = 1;
    std::string offerta;
};
using RigheStanze = std::map<std::string, RigheDellaStanza>;
std::string StanzaDellaRiga(const std::string& camera, const std::string& tipo, const std::string& righe,
                            const std::string& arrivo, const std::string& partenza);
RigheStanze LeggiRigheStanze(int16_t hotel, int32_t n);

// A build (or a rebuild) on a stored room restates what the room stands
// for; it does not price it again. Before it, the room's lines inside its
// stay are taken down (each by all that prices it: codes, item, nights,
// account, quantity, package days, offer; with its amounts); after it,
// RiportaAlTotale gives every line found again the amounts it had, and
// shares among the lines the build added what the stay total `totale` of
// one room (as stored) leaves them, in proportion to what each costs now,
// the cents left over on the dearest: a room stored without lines has its
// stored total written down line by line, a room rebuilt on its own lines
// keeps them as they were. Lines the build added that cost nothing now, or
// a stored total below what the kept lines hold, leave the added lines at
// what they cost now; so does `condividi` false (the build wrote over a
// line the clerk had set otherwise: what it wrote is priced).
using FotoRighe = std::map<std::string, std::vector<std::pair<text::Currency, text::Currency>>>;
FotoRighe FotografaRighe(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                         const std::string& partenza);
void RiportaAlTotale(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                     const std::string& partenza, const FotoRighe& prima, text::Currency totale,
                     bool condividi = true);

// What a change of a stored booking's charge lines made outside its save (a
// sheet's write or build) carries along in the same change: the stay totals
// of the room rows whose lines it changed, the price and the outstanding
// deposits, from the rows as they were before it (`prima`). A room row whose
// lines it left alone keeps its stay total. The booking screen registers it
// (this layer cannot reach the deposits); without it such a change writes
// the lines only.
using ContoPrenotazione = void (*)(int16_t hotel, int32_t n, const RigheStanze& prima);
void ImpostaContoPrenotazione(ContoPrenotazione c);
void RicontaContoPrenotazione(int16_t hotel, int32_t n, const RigheStanze& prima);

}  // namespace charges
