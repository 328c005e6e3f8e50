#pragma once
// What each booked room's stay should cost, counted from the folder's own
// tables and nothing else: the booking's calendar and price lists, the
// items of the room's arrangement with their quantities (the persons'
// meals), the room's package days and quantity of rooms, the special offers
// and the offers linked to a night's price list, and the charge lines the
// clerk keeps on the room (their item, quantity, nights, interval and
// offer). It is written apart from the program's pricing on purpose: the
// account checker (tools/conto_prenotazioni.h) sees that the rows agree,
// this count sees whether the amount they agree on is the right one.
//
// How a stay is counted, night by night over the nights the room's package
// days price (the arrival, then every n nights; every night below 2):
// - a night that some charge line of the room's key covers is the sum of
//   those lines (the key of a line by type is its type's, with the line's
//   mark when it has one; a night of the key that a room line stored
//   before this one already holds is that line's, and its lines are not
//   counted again here): each item that falls due that night by the line's own
//   interval, at its quantity, priced under the night's price list (the
//   booking's calendar in the booking's hotel, else the booking's list), at
//   that list's price of the item, else the item's own price;
// - a night no line covers is priced as a room without lines: each item of
//   the room's arrangement at its quantity, priced the same way, and beside
//   that board the supplements and reductions registered for the room's
//   number and for the booking's company (SupplCamere, both keys alike,
//   "0" for a booking without company; a line by type has no room number),
//   each item once at a quantity of one, an item of the board counted as
//   the board's; a room with lines is what its lines charge;
// - board items (department "ARR") take the offer picked for them: a
//   line's own offer, or the room's offer on a night no line covers, its
//   window and minimum stay counted from the room's arrival over the whole
//   stay. An offer at the standard rate (none, the standard entry, an offer
//   flagged standard) gives way to the offer linked to the night's price
//   list, where there is one;
// - an item deducted (kind "D") lowers the night;
// - a percentage line (an item of kind "A", or "S" deducted, that keeps the
//   percentage it was typed with) is charged once, on its first night: that
//   percentage of the room's board on its main account (the board items'
//   nights of account 1 counted above), to the cent;
// - a line by type (no room number) of quantity N costs N rooms' nights.
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/currency.h"
#include "testsupport/test_data_folder.h"

namespace conto_tabelle {

// One room line of a stored booking: its stored stay total and the count.
struct Camera {
    int32_t prenotazione = 0;
    std::string numero, tipo, arrivo, partenza;  // dates YYYYMMDD
    text::Currency archiviato, contato;
};

// The charge lines that stand for their stored amount: a build on a stored
// room under price lists that changed and went back shares the room's
// stored total among the lines it writes, and a line the clerk does not
// touch afterwards keeps its share. Each line is named by every field it
// is priced by, its nights and the amount it was stored with, so a line
// written with anything changed, or priced again, is counted from the
// lists again; written again as its nights, they share it.
struct QuotaRiga {
    int32_t prenotazione = 0;
    std::string riga;     // what prices it, nights, amount and price list aside
    std::string calendario, listino;  // blank: the booking's
    std::string dal, al;  // YYYYMMDD
    text::Currency importo;
    bool operator<(const QuotaRiga& o) const {
        const auto a = std::tie(prenotazione, riga, calendario, listino, dal, al),
                   b = std::tie(o.prenotazione, o.riga, o.calendario, o.listino, o.dal, o.al);
        return a < b || (a == b && importo < o.importo);
    }
};
using Quote = std::set<QuotaRiga>;
// Every line of booking `prenotazione` under room key `chiave`
// (Arrangiamento.NumeroCamera: "*105", "*DBL"; with a line by type's
// mark, "*DBL#2" too), as it stands.
Quote QuoteDellaChiave(TestDataFolder& data, int hotel, int32_t prenotazione, const std::string& chiave);
// Whether every line of `prima` is among `dopo` as it was, its amount
// aside: a build that wrote them all again restates the room; one that
// wrote over any of them changed what it stands for.
bool Ritrovate(const Quote& prima, const Quote& dopo);
// The lines that still stand for their shares of `quote`, each as it now
// lies (a line written again as its nights, night by night).
Quote QuoteTenute(TestDataFolder& data, int hotel, const Quote& quote);

// Every room line of every stored booking of `hotel`, counted; an
// allotment block (status "R") is no guest's stay and is left out. A line
// among `quote` counts its stored amount, once, on the nights it covers.
std::vector<Camera> Conta(TestDataFolder& data, int hotel, const Quote& quote = {});

// What one room of a stay `arrivo`-`partenza` (YYYYMMDD) costs on the board
// `arrangiamento` alone, with no charge lines, as the count prices a night no
// line covers: under the booking's calendar and list, less its offer.
text::Currency Pensione(TestDataFolder& data, int hotel, const std::string& calendario, const std::string& listino,
                        const std::string& arrangiamento, const std::string& offerta, const std::string& arrivo,
                        const std::string& partenza);

// The room lines whose stored stay total is not their count.
std::vector<Camera> Sbagliate(TestDataFolder& data, int hotel, const Quote& quote = {});

// "room 214 (DBL) 20261220-20261223: stay total 300,00, counted from the tables 290,00"
std::string Descrivi(const Camera& c);

}  // namespace conto_tabelle
