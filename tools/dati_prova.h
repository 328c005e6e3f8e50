#pragma once
// A data folder of realistic size for measuring the front desk: one hotel of
// 100 rooms of four types and as many bookings as asked, each one typed on
// the booking screen and stored by its own "&Registra", so the folder holds
// exactly what a front desk leaves (header, room rows, board, counters, log).
// The same seed and size always give the same content.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dati_prova {

inline constexpr int Camere = 100;
inline constexpr int16_t Hotel = 1;
// The first night that can be booked, and the day every booking is taken
// (the program's clock is pinned to it, at 09:30).
inline constexpr int AnnoInizio = 2027, MeseInizio = 1, GiornoInizio = 4;
inline constexpr int AnnoOggi = 2026, MeseOggi = 12, GiornoOggi = 1;

struct Stanza {
    std::string numero, tipo;
    int posti = 0;
};
// The room register, in the order the rooms are declared.
const std::vector<Stanza>& Stanze();
// The surnames the customers are drawn from, the common ones first.
const std::vector<std::string>& Cognomi();

// Day `giorno` after the first bookable night, as "YYYYMMDD" or, with video
// true, as "DD/MM/YYYY".
std::string Giorno(int giorno, bool video = false);
// The inverse of Giorno for "YYYYMMDD".
int NumeroGiorno(const std::string& aaaammgg);

// One booking of the folder: booking k is the k-th stay (numbered from 1).
struct Soggiorno {
    int arrivo = 0, notti = 0, persone = 0;
    int stanza = 0;            // index in Stanze()
    std::string nome;          // as typed: "Rossi Mario"
    int arrangiamento = 0, preferenza = 0;
};
// The stays of a folder of that size and seed, in the order they are saved,
// each in a room free for its nights. CreaDatiProva saves exactly these.
std::vector<Soggiorno> Pianifica(int prenotazioni, uint32_t seme);

// What a built folder holds.
struct Riepilogo {
    int prenotazioni = 0;
    int giorni = 0;               // nights from the first bookable one to the last departure
    std::string primo, ultimo;    // first arrival and last departure, "YYYYMMDD"
    int rossi = 0;                // bookings whose name begins with "Rossi"
    std::vector<int32_t> omonimi; // the bookings named CognomeOmonimi, in number order (the direct maker's)
};

// The surname CreaDatiProvaDiretti gives a fixed number of bookings, whatever
// the folder's size: no surname of Cognomi() begins with it nor it with one
// of them, so a search by it finds those bookings alone.
inline constexpr const char* CognomeOmonimi = "Scaramelli";

// Fills the current data folder, which must be empty: the codes and the rooms,
// a card in the regular-customer register for every booking, then the
// bookings through the booking screen. `avanzamento` is called every few
// hundred bookings with the number saved so far. Throws std::runtime_error
// when a save does not go as a clerk's would.
Riepilogo CreaDatiProva(int prenotazioni, uint32_t seme,
                        const std::function<void(int fatte, int totale)>& avanzamento = {});

// The same stays written straight into the tables of the current data
// folder, which must be empty: the codes and rooms, each booking's header,
// room row and change stamp (booking k with status "W", waiting, where k is
// a multiple of `ogniAttesa`, 0 for none), the counters, then the board
// recounted from the rooms. `omonimi` bookings, spread evenly over the
// folder, take the surname CognomeOmonimi before their drawn first name
// (their regular-customer cards too). What the screen's save adds beside
// them (the logs, the customer cards) is left out. Seconds where the screen's saves
// take minutes: for the tests that need the folder's size, not its history.
Riepilogo CreaDatiProvaDiretti(int prenotazioni, uint32_t seme, int ogniAttesa = 0, int omonimi = 0);

// The folder's own description, written beside the databases by
// CreaDatiProva ("DatiProva.txt"): "prenotazioni=N", "seme=S", "giorni=G", ...
inline constexpr const char* FileRiepilogo = "DatiProva.txt";
Riepilogo LeggiRiepilogo();

}  // namespace dati_prova
