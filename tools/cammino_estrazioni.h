#pragma once
// The walk's roads (tools/cammino.h): how each kind of action that makes a
// new card is drawn from what the folder holds, and what the drawing reads
// of the folder's rooms. The engine that picks among them is Estrai.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/cammino.h"

namespace cammino::estrazioni {

// A room line as stored.
struct Stanza {
    std::string numero, arrivo, partenza;  // YYYYMMDD
    std::string tipo, trattamento;
    int quante = 1;
};
// Booking `n`'s room lines, in the season of file prefix `stagione` (blank: today's).
std::vector<Stanza> Stanze(TestDataFolder& data, int32_t n, const std::string& stagione = "");

// Whether no booking holds room `numero` on the nights from `dal` to the
// day before `al` (YYYYMMDD): a waiting list, an enquiry, a cancelled
// booking and one cancelled with a penalty hold none. In the season of file
// prefix `stagione` (blank: today's).
bool Libera(TestDataFolder& data, const std::string& numero, const std::string& dal, const std::string& al,
            const std::string& stagione = "");

int DaOggi(const std::string& aaaammgg);

// The rooms that a waiting list, an enquiry or a cancelled booking of the
// folder names on coming nights that no other booking holds: a desk lets
// them to the next caller.
std::vector<Stanza> DaAffittare(TestDataFolder& data);

// A new booking of one room on a period after the demo's last departure
// where the room is free.
Azione Nuova(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza);
// A quote of doubles by type after the demo's last departure, with one of
// the offers a desk sells (or none), made into a booking.
Azione Preventivo(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza);
// A new booking of a room that a waiting list, an enquiry or a cancelled
// booking names, on its nights.
Azione Affitta(TestDataFolder& data, std::mt19937_64& rng, const Stanza& s);
// A new card on the room and nights of a stored booking of a status drawn
// from all of them; none when no booking of that status has a numbered
// room on coming nights.
std::optional<Azione> Occupata(TestDataFolder& data, std::mt19937_64& rng);
// Two lines of doubles by type on a new card after the demo's last
// departure, the second brought onto the first one's key by a road drawn
// from all of them.
Azione Chiave(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza);
// A new card on a room with a registered supplement, on nights after the
// demo's last departure where the room is free.
Azione Supplementi(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza);

// Booking `a.n` worked on in today's season or in the archived one (whose
// files, once copied, hold today's numbers): saved, cancelled (for good now
// and then in the archived season), a room change stored on one of its
// lines and saved, or an item typed on a line's sheet and the card saved or
// left. A booking the archived season does not hold is saved in today's.
void Stagione(TestDataFolder& data, std::mt19937_64& rng, Azione& a);

}  // namespace cammino::estrazioni
