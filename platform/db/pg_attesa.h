#pragma once
// Waiting for the data server, bounded. A server that stops answering while
// its connection stays open (its process paused, a machine frozen) is no
// different, to the network and to the keepalives, from one working on a long
// statement: libpq alone would wait for it for ever, and the workstation with
// it. So every wait for an answer, and for room to send, ends at a bound;
// past it the connection is taken as lost: its socket is shut, libpq reports
// the connection broken as when the server goes away, the user is told in the
// same words, and the next use connects again.
#include <libpq-fe.h>

#include <chrono>
#include <string>

#include "platform/non_copiabile.h"

namespace db::pg {

// The bound. Above the longest wait the program asks of the server (a lock
// waited for is given up by the server after 10 s, lock_timeout; the
// booking lock is tried again for 30 s, each try answered at once) and above
// the longest statement of the copy tool on a hotel's archive, so that only
// a server that has stopped reaches it.
inline constexpr std::chrono::milliseconds kAttesaMassima{45000};

// The bound in force (kAttesaMassima unless a test changed it).
std::chrono::milliseconds AttesaMassima();
// For tests: a shorter bound; returns the one it replaces.
std::chrono::milliseconds ImpostaAttesaMassima(std::chrono::milliseconds bound);

// Waits until a result of `c` can be read without blocking. False when the
// bound passed first: the connection is then shut (every later call on it
// fails at once, as on a connection the server dropped).
bool AttendiRisposta(PGconn* c);
// Whether the last wait on `c` ended at the bound (what a message about the
// lost connection says).
bool AttesaScaduta(const PGconn* c);
// `c` was connected (again): a new session, whatever an earlier one on that
// structure, or on that address, met. With `connessione`, the setting it was
// made from: its server counts as reached by this process from now on.
void CollegamentoNuovo(const PGconn* c);
void CollegamentoNuovo(const PGconn* c, const std::string& connessione);
// Whether this process has been connected to the server of `connessione`:
// a connection to it that fails now, whatever the server says, is a lost
// connection (a restart, a shutdown), not a setting to mend.
bool Raggiunto(const std::string& connessione);

// One action of the user (what one click, one key sets going, to its end):
// once a wait for a server passes the bound within it, that server is lost
// for the rest of the action. Every later call to it, on any connection of
// the process (the data session, the locks', the presence's, a new one),
// fails at once as the lost connection, so that one click waits the bound
// once; the next action connects again. Actions nest (a modal dialog's
// inside the click that opened it): what runs on in the outer one once the
// dialog closes goes on as the last action in the dialog left things. Per
// thread: outside any action every wait is bounded on its own.
class Azione : NonCopiabile {
public:
    Azione();
    ~Azione();
};
// The innermost action under way on this thread, as a number no other
// action of the process has had; 0 outside any. What is read once per action
// (the folder's list of files) is kept under it.
long long AzioneCorrente();
// Whether the server of `connessione`, or of `c`, was lost within the
// action under way.
bool PersoNellAzione(const std::string& connessione);
bool PersoNellAzione(const PGconn* c);
// The server of `c` was lost within the action under way (and false when
// not): `c` is shut as at the bound, at once, and libpq told, so that
// whatever runs on it next fails as on a connection the server dropped.
bool ChiudiSePersa(PGconn* c);
// Whether a lost connection being said now is one already met within this
// action (said once there, whatever ended it): called once per error, as it
// is made. The user is told a lost connection once per action.
bool PerditaGiaDetta(const PGconn* c, const std::string& connessione);
// A change of the action under way committed on the server (a transaction's
// COMMIT answered, or asked after its connection was lost and found done):
// whatever the action meets after it comes after the change was stored, and
// is said so, never as a change to make again. A statement that changes
// rows run outside a transaction (a code, a price, a note, a log row) is
// committed as the server runs it: it counts as soon as its answer comes.
// Outside any action it is not recorded.
void ScritturaConfermata();
// Whether a write of the action under way, or of an action within it (a
// modal dialog it opened), has committed.
bool ConfermataNellAzione();
// While one lives, what commits is no change of the action's: a number drawn
// from a counter for a record the action has still to write. A failure met
// after it, before the record is written, is said as a change not stored,
// for nothing the user asked was stored.
class ScritturaAccessoria : NonCopiabile {
public:
    ScritturaAccessoria();
    ~ScritturaAccessoria();

private:
    bool prima_;
};
// The waits that reached the bound in this process (for tests).
long long AtteseScadute();

// What the server costs this thread: the statements sent to it and the
// round trips waited for (a batch sent, then its first answer awaited; the
// connection's own set-up is not counted). Counted on the calling thread
// only, so that the presence's watcher does not disturb a count. For tests
// and benchmarks.
struct Traffico {
    long long istruzioni = 0;
    long long viaggi = 0;
    friend Traffico operator-(Traffico a, const Traffico& b) {
        return {a.istruzioni - b.istruzioni, a.viaggi - b.viaggi};
    }
};
Traffico TrafficoServer();
// `n` statements queued for sending; a text of several (separated by ";")
// counts each.
void ContaIstruzioni(int n);
void ContaIstruzioni(const char* sql);
// For benchmarks: a pause added to every round trip, as a network between
// the workstation and the server would add it; returns the one it replaces.
std::chrono::microseconds ImpostaRitardoViaggio(std::chrono::microseconds ritardo);

// libpq's calls that wait, bounded: each as libpq's own, with the connection
// shut when the server does not answer within the bound.
PGresult* RisultatoEntro(PGconn* c);  // PQgetResult
PGresult* EseguiEntro(PGconn* c, const char* sql);  // PQexec
PGresult* EseguiParamsEntro(PGconn* c, const char* sql, int n, const Oid* tipi, const char* const* valori);  // PQexecParams, text
PGresult* PreparaEntro(PGconn* c, const char* nome, const char* sql, int n, const Oid* tipi);  // PQprepare
PGresult* DescriviEntro(PGconn* c, const char* nome);  // PQdescribePrepared
// What was queued for sending (libpq's output buffer) sent, within the bound;
// false when it could not be (the connection shut past the bound, or broken).
bool SvuotaEntro(PGconn* c);

// Sends as `invia` does (PQsend..., PQputCopyData ...), with `c` in
// nonblocking mode meanwhile, so that a full socket is waited for here within
// the bound rather than inside libpq. False when `invia` failed or what it
// queued could not be sent.
template <class F>
bool InviaEntro(PGconn* c, F&& invia) {
    const bool bloccante = !PQisnonblocking(c);
    if (bloccante && PQsetnonblocking(c, 1) != 0) return invia();
    const bool ok = invia() && SvuotaEntro(c);
    if (bloccante) PQsetnonblocking(c, 0);
    return ok;
}

}  // namespace db::pg
