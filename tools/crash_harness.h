#pragma once
// The crash harness: workstations save, change, cancel and move bookings
// through the booking screen while a script kills them (SIGKILL) at random
// moments; after every kill a check compares the data folder with what each
// workstation was told.
//
// What a workstation was told lives in its journal, one line per event,
// appended and synced before the program's answer is acknowledged:
//   AVVIO <pid> <pc> <copia>               the screen is up, in that slot of the workstation
//   INIZIO <seq> <op> <id> <state>         about to press the last button of an operation
//   FATTO <seq> <id> <state>               the program reported it done ("Numero assegnato", the
//                                          screen reset, a move kept in the target hotel)
// Every box the program shows while an operation is under way is journalled
// for what it says, with its text; `causa` is "server" for a box that said,
// where it belonged, that the data server went away or would not answer:
//   RESTA <seq> <id> <causa> <text>        nothing was changed: the booking is as it was
//   FALLITA <seq> <id> <causa> <text>      a failure: old or new state ("eccezione" and
//                                          "senza-esito" when no box said it)
//   AVVISO <seq> <id> <causa> <text>       a box that says nothing of the outcome
// The last of them for an operation is what the program said of it.
//   ESITO <seq> <id> <state>|?             written by the check for a dead workstation's open operation
//   INATTESO <text>                        a box or dialog no rule expected
//   SERVER <text>                          a server box outside an operation (a start, a search)
//   ANOMALIA <text>                        the screen did something else than asked
// A booking's identity is its customer name, "OSPITE " + id; a state is
// "-" (no booking) or [season:]hotel/number/status/rooms, the season's prefix
// only for an archived season, rooms "0" or room@arrival@departure joined by
// "+", dates YYYYMMDD.
#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "occupancy/cambi.h"

namespace crash {

// ---- Days ----------------------------------------------------------------------
using Giorno = std::chrono::sys_days;
Giorno DaArchivio(std::string_view aaaammgg);  // "20260801"
std::string Archivio(Giorno g);                // "20260801"
std::string Digitato(Giorno g);                // "01082026", as a user types it
Giorno Oggi();                                 // the program's today

// ---- The folder's set-up ---------------------------------------------------------
// Written by `setup` into "crash_harness.txt": the first arrival day and the
// number of days arrivals are spread over.
struct Impostazioni {
    Giorno primoArrivo;
    int giorni = 60;
    std::vector<std::string> camere;  // every hotel has these rooms
    int hotel = 2;
    std::vector<std::string> archiviate;  // the archived seasons' prefixes, worked beside today's
};
Impostazioni LeggiImpostazioni();  // from the current folder
inline const char* const FileImpostazioni = "crash_harness.txt";
inline const char* const FileFerma = "crash_harness.ferma";    // workers stop when it appears
inline const char* const FileRilievi = "crash_harness_rilievi.txt";
// The archived season's bookings as set up: "<id> <state>" a line.
inline const char* const FileArchivio = "crash_harness_archivio.txt";
std::string PersoneCamera(const std::string& camera);  // "2" for a double, "1" for a single

// ---- Booking states ----------------------------------------------------------------
struct Camera {
    std::string numero, dal, al;
    friend auto operator<=>(const Camera&, const Camera&) = default;
};

struct Stato {
    bool presente = false;
    std::string stagione;     // the archived season's prefix; empty for today's
    int hotel = 0;
    long numero = 0;          // 0: not known yet (a new booking's target)
    std::string tipo;         // status letter; "!" appended when the room rows disagree
    std::vector<Camera> camere;  // sorted
    // A target the program may have cut short: rooms refused because another
    // booking holds them, the number not known.
    bool obiettivo = false;
};
std::string Scrivi(const Stato& s);
std::optional<Stato> LeggiStato(std::string_view testo);

// ---- Journals ----------------------------------------------------------------------
class Diario {
public:
    explicit Diario(std::string percorso);
    ~Diario();
    Diario(const Diario&) = delete;
    Diario& operator=(const Diario&) = delete;
    // Appends one line and syncs it to disk before returning.
    void Scrivi(const std::string& riga);
    const std::string& Percorso() const { return percorso_; }

private:
    std::string percorso_;
    int fd_ = -1;
};
// The complete lines of a journal (a last line without its end is dropped).
std::vector<std::string> LeggiDiario(const std::string& percorso);
std::vector<std::string> Parole(std::string_view riga, int quante = 0);  // the last takes the rest

// What a journal says of each booking.
struct Prenotazione {
    std::vector<Stato> ammessi;  // the states the data may show now
    long aperta = 0;             // the operation left open (its seq), to resolve
    bool incerta = false;        // a failure reported: old or new until resolved
    bool ignota = false;         // resolved to something no state describes
};

class Registro {
public:
    void Applica(const std::string& riga);
    // End of the journal: operations still open accept their old and new state.
    void Chiudi();
    // A booking this workstation may work on: one known state, stored, confirmed.
    bool Utilizzabile(const std::string& id) const;

    std::map<std::string, Prenotazione> prenotazioni;
    long ultimaSeq = 0;
    int inattesi = 0, anomalie = 0, fatte = 0;
    int restate = 0, fallite = 0;  // operations the program said changed nothing, or failed
    int avvisiServer = 0;  // boxes that said the data server went away or would not answer

private:
    struct Aperta {
        std::string id;
        std::vector<Stato> prima;
        Stato dopo;
        char detto = 0;  // 'R' or 'F': the last box said it stays, or failed
    };
    void Detta(long seq, char come);
    std::map<long, Aperta> aperte_;
    std::vector<Stato> Attuali(const std::string& id) const;
};

// ---- Boxes --------------------------------------------------------------------------
// What a box of the program says of the operation under way.
enum class Detto {
    Nulla,    // a question or a warning answered by rule: the operation goes on
    Fatta,    // "Numero assegnato": stored, under the number it gives
    Altrove,  // moved, and kept in the target hotel under the number it gives
    Resta,    // nothing was changed: the booking is as it was
    Incerta,  // failed part-way: as it was, or as asked
    Ignota,   // no rule knows it
};
// The answer a user gives it: OK on a box that only informs; Yes or No
// where it asks; the workstation's choice of the moment where the choice is
// the run's; the most cautious answer offered to a box no rule knows.
enum class Risposta { Ok, Si, No, Periodo, Definitiva, Prudente };
struct Riquadro {
    Detto detto;
    Risposta risposta;
};
// The one table of the boxes the harness knows, read for what each says.
Riquadro CosaDice(std::string_view testo, std::string_view titolo);
// "... come n. 12 dell'hotel n. 2": the hotel and number a box says a moved
// booking is stored under.
std::optional<std::pair<int, long>> DoveDetta(std::string_view testo);

// ---- Rooms given twice ----------------------------------------------------------------
// The nights a party holds a room: a booking's line, or one of its stored
// room changes. Two parties of one booking in one room count as two, as the
// free-room check asks them.
struct Tenuta {
    std::string chi;      // as the report names it
    std::string camera;   // as stored, trimmed
    std::string dal, al;  // YYYYMMDD, `al` excluded
};
// What booking `n` (named `chi`) holds by its lines `righe` (each with its
// room) and its stored changes `cambi`, read as the free-room check reads
// another booking: a line of a status that holds its rooms, lodging
// somebody, up to its first change out of the room; a change from its date
// to the stay's departure or the next change out of the room it takes.
std::vector<Tenuta> TenuteDellaPrenotazione(const std::string& chi, int32_t n,
                                            const std::vector<occupancy::SoggiornoCambio>& righe,
                                            const std::vector<occupancy::CambioRegistrato>& cambi);
// A room held by two parties on a night: the first such night, the two by name.
struct CameraDoppia {
    std::string camera;  // from the folder: "[season:]hotel/room"
    std::string notte, primo, secondo;
};
// Every pair of `tenute` (one hotel of one season) holding one room on a night.
std::vector<CameraDoppia> CamereDoppie(const std::vector<Tenuta>& tenute);
// The same over the folder: every hotel of today's season ("") and of each
// archived one in `stagioni`.
std::vector<CameraDoppia> CamereDateDueVolte(const std::vector<std::string>& stagioni);

// ---- The data server restarting -------------------------------------------------------
// A failure that says the data server went away or does not answer now:
// the thing is done again once it is back.
bool ServerAssente(const std::exception& e);
// A box of the program that says so, among the boxes where it belongs: a
// start refused, a list or a save that could not be done, the screen's own.
bool AvvisoServer(std::string_view testo);
// Waits between two tries while the server restarts.
void AttendiServer();

// ---- Modes ---------------------------------------------------------------------------
int Prepara(const std::string& cartella);
// Drops the folder's schemas on the server (nothing to do on SQLite files).
int Pulisci(const std::string& cartella);
// `posto`: the workstation's or copy's number in the run, which names its
// bookings (0: PCLocal).
int Lavora(const std::string& cartella, unsigned seme, const std::string& diario, int posto);
int Controlla(const std::string& cartella, const std::vector<std::string>& fermi,
              const std::vector<std::string>& attivi);

}  // namespace crash
