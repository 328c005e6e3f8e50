#pragma once
// A change of bookings that is all or nothing across database files.
//
// SQLite gives one atomic commit per file only (WAL), and a booking change
// writes a dozen files. So every change runs under the data folder's booking
// lock with a recovery record: before the first table is touched, one
// transaction in "Ripristino.mdb" stores what the change is, which rows it may
// touch (each "scope": a table of a file and a criterion) and a copy of those
// rows as they are. When the change ends well the record goes, in one more
// transaction: that is the moment the change counts as done. When it fails,
// or the process dies before that moment, the rows of every scope are put
// back from the copy, a booking number drawn for the change is given back
// when nobody drew after it, and the planning board, the per-type counters
// and the allotment usage are recounted for the hotels and days the change
// touched. The failing process does that itself; a process that died leaves
// it to whoever next takes the booking lock (any workstation, or the same
// one after a restart), before that one does anything else.
//
//   core::BloccoPrenotazioni blocco;          // takes the lock, recovers leftovers
//   if (!blocco.Prendi(30000)) ...            // another workstation holds it
//   core::ModificaPrenotazione m("Registra");
//   m.Prenotazione(hotel, n);                 // every per-booking table of n
//   m.Periodo(hotel, "20260801", "20260810"); // days to recount on undo
//   m.Inizia();                               // record + copy, one transaction
//   ... write the tables ...
//   m.Conferma();                             // done; else the destructor undoes
//
// Outside files (exports, channel files, print parameters) cannot be taken
// back: write them after Conferma.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"
#include "platform/files/lock.h"

namespace core {

struct LetturaPrenotazione;

// The data folder's booking lock ("RIViziv.lck"): one booking change at a
// time across workstations. Taking it first completes or undoes any change a
// dead process left unfinished (RecuperaModifiche); a failure of that
// recovery is a db::Error and the lock is released again.
class BloccoPrenotazioni {
public:
    BloccoPrenotazioni() = default;
    ~BloccoPrenotazioni() { Rilascia(); }
    BloccoPrenotazioni(const BloccoPrenotazioni&) = delete;
    BloccoPrenotazioni& operator=(const BloccoPrenotazioni&) = delete;
    // Waits up to timeoutMs; false when another workstation keeps it.
    bool Prendi(int timeoutMs);
    // Waits up to 30 s for a write that has not begun: when another
    // workstation keeps the lock, Error 3260 says nothing was stored.
    void PrendiPerScrivere();
    // Releases it, then shows the boxes that waited for it.
    void Rilascia();
    bool Preso() const { return lock_.Locked(); }
    // Preso(), confirmed by whoever holds the lock (on a server, one round
    // trip): what comes after must not happen if it was lost.
    bool Confermato() const { return lock_.Verify(); }

private:
    files::DataFolderLock lock_;
    bool preso_ = false;  // counted among the holders, even if the lock was lost since
};

// Whether this process holds the booking lock now (a change may start only then).
bool BloccoPrenotazioniPreso();

// A message box that code running inside a change has to show: while this
// process holds the booking lock it waits, and is shown as the lock is
// released (no workstation waits on a box left open); otherwise it is shown
// now.
void AvvisoDopoBlocco(const std::string& testo, int pulsanti, const std::string& titolo);

// The files a change of a booking copies its rows from before it writes, as
// named in the season open now: the recovery record's own and every file of
// a per-booking table. One that cannot be read fails every save.
std::vector<std::string> FileDellaModifica();

// Puts back every change left unfinished in the data folder. The caller holds
// the booking lock. Returns how many changes it undid.
int RecuperaModifiche();

// Before reading bookings (start-up, a booking load): when a change is left
// unfinished, takes the booking lock (waiting up to timeoutMs) so that it is
// put back first. Costs one look when there is none, and none on a server,
// where no change is left unfinished. False when the lock could not be had;
// recovery failures are db::Error.
bool RecuperaSeServe(int timeoutMs);

// The recount of the planning board, the per-type counters and the allotment
// usage of one hotel for days dal..al (YYYYMMDD), which recovery runs after
// putting rows back. The occupancy engine registers it (this layer cannot
// call it directly); without it recovery puts rows back only.
using Riconteggio = void (*)(int16_t hotel, std::string_view dal, std::string_view al);
void ImpostaRiconteggio(Riconteggio r);

class ModificaPrenotazione {
public:
    // `operazione` names the change in the record (for whoever reads it).
    explicit ModificaPrenotazione(std::string_view operazione);
    ~ModificaPrenotazione();  // not confirmed: Annulla, failures swallowed (the record stays for recovery)
    ModificaPrenotazione(const ModificaPrenotazione&) = delete;
    ModificaPrenotazione& operator=(const ModificaPrenotazione&) = delete;

    // ---- before Inizia: what the change may touch ----
    // Every per-booking table of booking n of the hotel (header, rooms, side
    // rows, charge lines, deposits, history...), in the files of the season
    // open now, and the days its room rows cover now.
    void Prenotazione(int16_t hotel, int32_t n);
    // One table's rows meeting `criterio` (Jet criterion, `?` for values).
    void Ambito(std::string_view file, std::string_view tabella, std::string_view criterio, const db::Params& valori);
    // A change of booking n that does not name all its tables: its change
    // stamp (core/versione.h) is renewed all the same. Prenotazione and
    // NumeroNuovo renew it by themselves.
    void Rinnova(int16_t hotel, int32_t n);
    // Days (YYYYMMDD, departure day excluded) whose board and counters of the
    // hotel are recounted on undo.
    void Periodo(int16_t hotel, std::string_view dal, std::string_view al);

    // A booking number drawn for the change: given back on undo when the
    // hotel's counter still stands at it. Also adds the new booking's tables
    // (empty now) to what is taken away on undo.
    void NumeroNuovo(int16_t hotel, int32_t n);

    // Writes the record and the copy of every scope, in one transaction. On
    // undo the days recounted are those of Periodo and those of the room rows
    // (Camere_Prenotazione) of every scope, as copied and as they are then.
    void Inizia();

    // ---- after Inizia ----
    // A window's reading of a booking the change renews: once the change is
    // confirmed, it holds the stamp the change wrote, known without a read
    // after the commit (a reading of a booking not stored, or of another
    // booking, stays as it is).
    void Segui(LetturaPrenotazione& letta);

    // The change is done: the stamps of the bookings it named are renewed,
    // and the record goes.
    void Conferma();
    // Puts everything back now (also run by the destructor).
    void Annulla();

    bool Iniziata() const;
    bool Confermata() const;

    // Whether the copy the change read under the booking lock, before it
    // wrote anything, found no row of booking n of the hotel in `tabella` of
    // `file` (by `campo`, as the change copies that table): a statement on
    // those rows alone then has nothing to do, as long as the change itself
    // wrote none there since. False whenever it cannot tell: before Inizia,
    // on a server (where the change holds every file and copies nothing), or
    // for a table or a booking the change does not copy.
    bool SenzaRighe(std::string_view file, std::string_view tabella, std::string_view campo, int16_t hotel,
                    int32_t n) const;

private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

// For tests of the failure handling: a step of a change named here throws
// db::Error(3035) when it is reached ("" switches it off). Steps are named by
// the code that calls FallisciSe.
void FallisciAlPasso(std::string_view passo);
void FallisciSe(std::string_view passo);
// Instead of the failure, `azione` runs when the step is reached (a test
// cuts the server's line there).
void AzioneAlPasso(std::string_view passo, std::function<void()> azione);

}  // namespace core
