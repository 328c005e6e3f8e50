#pragma once
// The occupancy engine: the planning board `Monitor` (one record per hotel,
// room and month, 31 day slots per field) and the per-type counters
// `DisponibilitàTipi` of "Disponibilita.mdb", the allotment usage counters of
// `Riserva`, and the free-room check. Every saved, cancelled or moved booking
// goes through AggiornaDisponibilita; the room entry, the automatic
// assignment and the availability chart ask CtrlCameraOccupata.
//
// Each writer changes the tables inside one write transaction: a posting is
// stored whole or not at all, and two workstations posting into the same
// month record wait for one another instead of losing each other's days.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dates.h"
#include "occupancy/cambi.h"
#include "platform/db/db.h"

namespace occupancy {

// ---- Day slots ----------------------------------------------------------------
// A month kept as 31 slots of `larghezza` characters; slot d covers
// characters (d-1)*w+1 .. d*w. A text shorter than 31*w (an old record, a
// Null field) reads as if filled out with blanks.
std::string LeggiGiorno(std::string_view testo, int larghezza, int giorno);
// The text with slot d replaced, 31*w characters long. A shorter value is
// filled out with blanks on the right, a longer one cut.
std::string ScriviGiorno(std::string_view testo, int larghezza, int giorno, std::string_view valore);

// A counter slot: the integer right-aligned in five characters ("   12",
// "   -1", "    0"). Values outside -9999..99999 do not fit and throw
// FuoriScala rather than being stored cut.
struct FuoriScala : std::runtime_error {
    using std::runtime_error::runtime_error;
};
std::string FormatoContatore(long valore);
// The value of a counter slot, leading blanks ignored ("     " is 0).
long LeggiContatore(std::string_view slot);

// ---- Month records ------------------------------------------------------------
// The key of a month record: year, two-digit month and the trimmed room
// number or room type, unpadded ("2024" "05" "7").
std::string ChiaveMese(int anno, int mese, std::string_view codice);
// Days of the month; February has 29 days in the years divisible by 4.
int GiorniDelMese(int anno, int mese);

// A `Monitor` record held for editing: the six texts as read (31 slots each),
// changed in memory and stored back with Registra. Must be used inside a
// transaction on "Disponibilita.mdb" so that the record is held from its
// reading to its storing.
// The six texts of a board month and the five of a type's counters month:
// what every copy of a month record carries.
struct TestiMonitor {
    std::string Uso, Codice, Cliente, Red, Green, Blue;
};
struct TestiTipi {
    std::string Libere, Occupate, Confermate, Opzionate, Allotment;
};

struct MeseMonitor : TestiMonitor {
    db::Recordset rs;
    bool modificato = false;
    void Registra();
};
// Finds the board record of hotel and AMC; when it is missing, creates it
// with blanks in every slot, or, with crea false, gives nullopt.
std::optional<MeseMonitor> ApriMeseMonitor(db::Database& disponibilita, int16_t hotel, int anno, int mese,
                                           std::string_view camera, bool crea = true);

// A month of the board for every room of a hotel, read in one query: what
// the planning board and the availability chart show. A room gives the texts
// ApriMeseMonitor would read for it, all blanks when it has no record.
class MeseTabellone {
public:
    const TestiMonitor& Camera(std::string_view camera) const;
    bool HaRecord(std::string_view camera) const { return camere_.contains(Chiave(camera)); }
    size_t Records() const { return camere_.size(); }

private:
    friend MeseTabellone LeggiMeseMonitor(db::Database&, int16_t, int, int);
    std::string Chiave(std::string_view camera) const;
    int anno_ = 0, mese_ = 0;
    std::unordered_map<std::string, TestiMonitor> camere_;  // by key, letter case folded
    TestiMonitor vuoto_;
};
MeseTabellone LeggiMeseMonitor(db::Database& disponibilita, int16_t hotel, int anno, int mese);

// One day of a room's month: views of the slots of texts 31 slots long, as
// MeseTabellone and ApriMeseMonitor give them (the texts must outlive it).
struct CellaMonitor {
    std::string_view Uso, Codice, Cliente, Red, Green, Blue;
};
CellaMonitor LeggiCella(const TestiMonitor& mese, int giorno);

// A `DisponibilitàTipi` record held for editing.
struct MeseTipi : TestiTipi {
    db::Recordset rs;
    bool modificato = false;
    void Registra();
};
// Finds or creates the counters record of hotel and AMT; a new record has
// the type's room count (`TipiCamere.Quantita`, 0 without a row) in every
// `Libere` slot and zeros in the other counters.
MeseTipi ApriMeseTipi(db::Database& disponibilita, int16_t hotel, int anno, int mese, std::string_view tipo);

// ---- Walking a stay -----------------------------------------------------------
struct Giorno {
    int anno = 0, mese = 0, giorno = 0;
};
// "YYYYMMDD" read by position; no check.
Giorno DaTestoArchivio(std::string_view aaaammgg);
// "YYYYMMDD" -> "DD/MM/YYYY" and back: the core's conversions.
using core::DataArchivio;
using core::DataVideo;
// Calls fn(anno, mese, primo, ultimo) for every month touched by the days
// from `dal` to `al`, both included, in order. Nothing when `dal` is after
// `al`, or when a month is outside 1..12.
void PercorriMesi(Giorno dal, Giorno al, const std::function<void(int anno, int mese, int primo, int ultimo)>& fn);
// The day before (the last day of the previous month on the 1st).
Giorno GiornoPrima(Giorno g);

// ---- Name and colour of a board cell ------------------------------------------
// The name shown on the board, three characters a night, carried across the
// month records of one stay row.
class NomeTabellone {
public:
    explicit NomeTabellone(std::string testo) : testo_(std::move(testo)) {}
    // The three characters at the position, filled out with blanks.
    std::string Pezzo() const;
    // Moves on by three; true when the text is used up and must be built again.
    bool Avanza();
    void Ricomincia(std::string testo);

private:
    std::string testo_;
    size_t p_ = 0;  // 0-based
};

// The text between the first asterisk and the next one, trimmed; "" when
// there are not two asterisks.
std::string EstraiTraAsterischi(std::string_view testo);

struct Colore {
    std::string Rosso = "000", Verde = "000", Blu = "000";
};
// The colour of the category for the owner (kind, code) in the hotel, else
// the category's base colour (" ", 0), else "000" "000" "000".
Colore ColoreCella(std::string_view categoria, std::string_view utente, long codice, int16_t hotel);

// ---- Posting a booking --------------------------------------------------------
// Adds (segno 1) or takes out (segno 0) booking n of the current hotel on
// the board and in the counters, from the booking rows as they are stored
// now. Only kind "P" does anything. Taking out blanks only the nights that
// still hold this booking. A room line with a bad date shows "Errore
// riscontrato nella Prenotazione n. " + n and nothing at all is posted.
// With an archived season open nothing is posted or taken out: the board
// and the counters are the current season's (core::StagioneCorrente).
void AggiornaDisponibilita(const std::string& tipo, int32_t prenotazione, int16_t segno);

// The board and the counters of a booking change under way in this
// process. While it is open, the writers above (taking out, posting, a
// room's nights, a block's reservations) read each month record once for
// the whole change and edit it in memory; Scrivi stores every record they
// changed, together, before the change is confirmed. Dropped without Scrivi
// (the change failed and is undone) it stores nothing.
class TabelloneDellaModifica {
public:
    TabelloneDellaModifica();
    ~TabelloneDellaModifica();
    TabelloneDellaModifica(const TabelloneDellaModifica&) = delete;
    TabelloneDellaModifica& operator=(const TabelloneDellaModifica&) = delete;
    void Scrivi();
    struct Impl;

private:
    std::unique_ptr<Impl> p_;
    Impl* prima_;
};

// The board alone, for one room of one booking (all its stay rows with
// persons), writing (segno not 0) or erasing (segno 0) its nights.
void RegistraMonitor(const std::string& tipo, int32_t prenotazione, int16_t segno, const std::string& camera);

// An allotment reservation on the board: the days from `primo` to `ultimo`
// ("YYYYMMDD", both included) get "Y", "99999", the name and the holder's
// ALLOT colour; erasing blanks only the days that show a reservation.
void RegistraMonitorAllot(const std::string& camera, const std::string& primo, const std::string& ultimo,
                          const std::string& nome, int16_t segno, int16_t hotel, int32_t titolare);

// ---- Allotment usage ----------------------------------------------------------
// Adds `camere` (negative gives back) to the used rooms of the holder's
// contract days from `inizio` up to the day before `fine`, and takes it off
// the unused rooms of the days not expired. Nothing when "Allotments.mdb" is
// absent. One transaction: concurrent updates add up.
void AggiornaUsoAllotment(int32_t codiceTitolare, const std::string& tipoTitolare, const std::string& inizio,
                          const std::string& fine, const std::string& tipoCamera, const std::string& camera,
                          long camere);

// ---- Booking statuses ---------------------------------------------------------
// What a booking's status means to its rooms, in one table that every road
// reads: the free-room check, the automatic assignment, the room entry, the
// save's re-test and refusal, the posting into the board and the counters,
// and the day detail. A status that holds its rooms takes them from every
// other booking and shows on the board and in the counters; one that holds
// none (waiting list, enquiry, cancelled, cancelled with a penalty) leaves
// them to whoever books them and posts nothing.
enum class ContatoreStato {
    Nessuno,      // only the free rooms go down
    Confermate,   // confirmed
    Opzionate,    // optioned, awaiting the deposit
    Allotment,    // an allotment block: its contract days
    DaAllotment,  // drawn from a block: confirmed, the block's rooms when its day is live
};
struct StatoPrenotazione {
    char lettera;
    bool tieneCamere;
    const char* uso;        // board letter ("" no board)
    const char* categoria;  // colour category of the board cells
    ContatoreStato contatore;
};
// The status of the letter (the first character of `TipoPrenotazione`,
// blanks trimmed, letter case ignored as the tables compare it); nullptr for
// a letter the program does not know, which holds no room.
const StatoPrenotazione* StatoDi(std::string_view lettera);
// Whether a booking of that status holds its rooms.
bool TieneCamere(std::string_view lettera);

// ---- Free-room check ----------------------------------------------------------
// True when the room is free from `arrivo` to `partenza` ("DD/MM/YYYY"):
// not out of service, no guest in house, no other booking holding it. On a
// finding the reason is left in core::G().TestoAppoggio and the allotment
// block found in core::G().PrenotazioneTrovata. `n` says whose rows are no
// conflict: n > 0 booking n's own; this copy's working number the
// allotment block core::G().CodiceAllotment; 0 (the save of a booking not
// drawn from an allotment, whose rows are already taken out) none.
// `ospitiDi` > 0 names a booking whose guests in house are no conflict
// either: the save passes the booking it stores, whose own guests must never
// take its room from it, whatever `n` says of the booking rows.
// A stored booking asking for one of its own rooms (n > 0, not the
// allotment block drawn from) finds its own stored room changes as another
// booking's: a change that puts another party of it in the room on those
// nights takes it ("Trovata la stessa prenotazione (cambio del ... dalla
// camera ...)"). The party asking is a line of the room on the nights
// asked, whose chain (CatenaDellaRiga) is its own, and whoever `propri`
// adds: the chain of the stored line being typed again, a change being
// stored or deleted. The save, whose lines are being written again, asks
// with n 0 and checks the changes once every line is stored.
// `suoi`: the stored changes of the booking asking (`n` above 0, else
// `ospitiDi`), when the caller has them read: a save asks for every line.
bool CtrlCameraOccupata(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                        const std::string& tipo, int32_t n, int32_t ospitiDi = 0,
                        const std::vector<CambioRegistrato>& propri = {},
                        const std::vector<CambioRegistrato>* suoi = nullptr);

// Who takes the room on the nights, as CtrlCameraOccupata finds them: each
// finding as the clerk reads it ("Trovata Prenotazione n. 8", "Trovato Cambio
// Camera della Prenotazione n. 8", "Trovato Cliente n. 5"...); empty when the
// room is free. What a change the clerk stored on a taken
// room was found against, so that a holder come after it is told apart.
// `altrePrenotazioni` false: as CtrlCameraSenzaPrenotazioni finds them.
std::set<std::string> OccupantiCamera(const std::string& camera, const std::string& arrivo,
                                      const std::string& partenza, const std::string& tipo, int32_t n,
                                      bool altrePrenotazioni = true, const std::vector<CambioRegistrato>& propri = {});

// The same check with other bookings' rows left out: only a period out of
// service or a guest in house takes the room. For a room line of a booking
// that holds no room (waiting list, enquiry, cancelled), which may stay on
// nights another booking has taken but never on a room nobody can sleep in.
bool CtrlCameraSenzaPrenotazioni(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                                 const std::string& tipo, int32_t n);

// The check of a room a booking of status `stato` (its letter) takes, by a
// line or a change: a status that holds its rooms asks CtrlCameraOccupata,
// one that holds none CtrlCameraSenzaPrenotazioni. The typed room, the
// confirmation and the room-change window ask here, so that a room one of
// them gives is not refused by another; the save and the hotel move, which
// write a status that holds no room without a check, ask CtrlCameraOccupata
// for the others.
bool CtrlCameraDelloStato(std::string_view stato, const std::string& camera, const std::string& arrivo,
                          const std::string& partenza, const std::string& tipo, int32_t n,
                          const std::vector<CambioRegistrato>& propri = {});

// The free-room check of many rooms for one stay: the out-of-service
// periods, guests in house and bookings of the current hotel over the stay
// are read once, when it is made. Libera answers as CtrlCameraOccupata would
// for the room at that moment, and leaves its reason too, except when the
// check would name one of several rows by the order they were stored in:
// Ragione then reads that room again, so that TestoAppoggio and
// PrenotazioneTrovata are what the room-by-room checks of every room asked
// so far would have left.
class CamereOccupate {
public:
    CamereOccupate(const std::string& arrivo, const std::string& partenza, const std::string& tipo, int32_t n);
    bool Libera(const std::string& camera);
    void Ragione();

    struct Righe {
        bool inagibile = false;
        std::vector<std::pair<long long, long long>> ospiti;          // NumeroProgressivo, NumeroPrenotazione
        std::vector<std::pair<long long, std::string>> prenotazioni;  // NumeroPrenotazione, trimmed state
        std::vector<std::string> proprie;  // the asking booking's own changes into the room, as read
    };

private:
    std::string arrivo_, partenza_, tipo_;
    int32_t n_;
    bool prenotazioni_;  // whether other bookings are looked at, by n
    std::unordered_map<std::string, Righe> camere_;  // by room, as the data layer compares it
    std::optional<std::string> dubbia_;  // the last room taken, when its reason is left in doubt
    bool liberaDopo_ = false;            // the room asked last was free
};

// This copy's working number (core::NumeroDiLavoro): the number a card's
// rows are kept under until its first save.
int32_t NumeroProvvisorio();

}  // namespace occupancy
