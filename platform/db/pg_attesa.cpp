// Bounded waits on the data server (pg_attesa.h).
#include "platform/db/pg_attesa.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <utility>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace db::pg {

namespace {

std::atomic<long long> limite{kAttesaMassima.count()};

// The connections whose last wait ended at the bound, until a wait on them
// ends well or they are made again. The presence's thread waits too, hence
// the mutex.
std::mutex scaduteM;
std::vector<const PGconn*> scadute;

void Segna(const PGconn* c, bool scaduta) {
    std::lock_guard g(scaduteM);
    if (scadute.empty() && !scaduta) return;
    std::erase(scadute, c);
    if (scaduta) scadute.push_back(c);
}

// The setting each connection of the process was made from, and the
// settings whose server it has been connected to. The presence's thread
// connects too, hence the mutex.
std::mutex registroM;
std::unordered_map<const PGconn*, std::string> impostazioni;
std::set<std::string> raggiunti;

std::string ImpostazioneDi(const PGconn* c) {
    std::lock_guard g(registroM);
    auto it = impostazioni.find(c);
    return it == impostazioni.end() ? std::string() : it->second;
}

// A server met within an action: whether a wait for it passed the bound
// there, and whether its loss has been said.
struct Perso {
    std::string connessione;
    bool scaduta = false;
    bool detto = false;
};
// The actions under way on this thread, innermost last.
thread_local std::vector<std::vector<Perso>> azioni;
// Per action, parallel to `azioni`: whether a write of it committed.
thread_local std::vector<bool> confermate;
// Per action, parallel to `azioni`: its number.
thread_local std::vector<long long> numeriAzioni;
std::atomic<long long> ultimaAzione{0};

Perso* InAzione(const std::string& connessione, bool aggiungi = false) {
    if (azioni.empty() || connessione.empty()) return nullptr;
    for (Perso& p : azioni.back())
        if (p.connessione == connessione) return &p;
    if (!aggiungi) return nullptr;
    azioni.back().push_back({connessione});
    return &azioni.back().back();
}

std::atomic<long long> atteseScadute{0};

// This thread's counts, and whether it sent something since it last waited.
thread_local Traffico traffico;
thread_local bool inAttesa = false;
std::atomic<long long> ritardoUs{0};

// Past the bound: the connection is shut both ways, so that libpq, at its
// next read or write, finds it closed as when the server drops it, and the
// server ends the session once it reads again. Its server is lost for the
// rest of the action.
void Chiudi(PGconn* c) {
    Segna(c, true);
    ++atteseScadute;
    if (Perso* p = InAzione(ImpostazioneDi(c), true)) p->scaduta = true;
    if (const int fd = PQsocket(c); fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

using Orologio = std::chrono::steady_clock;

// What is left of the bound, for poll: 0 when it is over.
int Resto(Orologio::time_point fine) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fine - Orologio::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

// Before a command: what an earlier one left unread is dropped, as PQexec does.
bool Libera(PGconn* c) {
    while (PGresult* r = RisultatoEntro(c)) {
        const ExecStatusType st = PQresultStatus(r);
        PQclear(r);
        if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) return false;
        if (PQstatus(c) == CONNECTION_BAD) return false;
    }
    return true;
}

// After a command: its last result, as PQexec gives it.
PGresult* Ultimo(PGconn* c) {
    PGresult* ultimo = nullptr;
    while (PGresult* r = RisultatoEntro(c)) {
        PQclear(ultimo);
        ultimo = r;
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH || PQstatus(c) == CONNECTION_BAD) break;
    }
    return ultimo;
}

}  // namespace

std::chrono::milliseconds AttesaMassima() { return std::chrono::milliseconds(limite.load()); }

std::chrono::milliseconds ImpostaAttesaMassima(std::chrono::milliseconds bound) {
    return std::chrono::milliseconds(limite.exchange(bound.count()));
}

bool AttesaScaduta(const PGconn* c) {
    std::lock_guard g(scaduteM);
    return c && std::find(scadute.begin(), scadute.end(), c) != scadute.end();
}

void CollegamentoNuovo(const PGconn* c) { Segna(c, false); }

void CollegamentoNuovo(const PGconn* c, const std::string& connessione) {
    Segna(c, false);
    std::lock_guard g(registroM);
    impostazioni[c] = connessione;
    raggiunti.insert(connessione);
}

bool Raggiunto(const std::string& connessione) {
    std::lock_guard g(registroM);
    return raggiunti.count(connessione) > 0;
}

Azione::Azione() {
    azioni.emplace_back();
    confermate.push_back(false);
    numeriAzioni.push_back(++ultimaAzione);
}

long long AzioneCorrente() { return numeriAzioni.empty() ? 0 : numeriAzioni.back(); }

Azione::~Azione() {
    // What runs on in the action around it (the click that opened a modal
    // dialog, once the dialog closes) comes of the last action in the
    // dialog, the one that closed it: it goes on as that one left things.
    std::vector<Perso> persi = std::move(azioni.back());
    azioni.pop_back();
    if (!azioni.empty()) azioni.back() = std::move(persi);
    // A change stored in the dialog stays stored for the action around it.
    const bool confermata = confermate.back();
    confermate.pop_back();
    numeriAzioni.pop_back();
    if (confermata && !confermate.empty()) confermate.back() = true;
}

void ScritturaConfermata() {
    if (!confermate.empty()) confermate.back() = true;
}

bool ConfermataNellAzione() { return !confermate.empty() && confermate.back(); }

ScritturaAccessoria::ScritturaAccessoria() : prima_(ConfermataNellAzione()) {}

ScritturaAccessoria::~ScritturaAccessoria() {
    if (!confermate.empty()) confermate.back() = prima_;
}

bool PersoNellAzione(const std::string& connessione) {
    const Perso* p = InAzione(connessione);
    return p && p->scaduta;
}

bool PersoNellAzione(const PGconn* c) { return c && !azioni.empty() && PersoNellAzione(ImpostazioneDi(c)); }

bool ChiudiSePersa(PGconn* c) {
    if (!PersoNellAzione(c)) return false;
    if (PQstatus(c) == CONNECTION_OK) {
        Segna(c, true);
        if (const int fd = PQsocket(c); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        PQconsumeInput(c);  // reads the end: libpq drops the connection
    }
    return true;
}

bool PerditaGiaDetta(const PGconn* c, const std::string& connessione) {
    if (azioni.empty()) return false;
    Perso* p = InAzione(connessione.empty() && c ? ImpostazioneDi(c) : connessione, true);
    return p && std::exchange(p->detto, true);
}

long long AtteseScadute() { return atteseScadute.load(); }

Traffico TrafficoServer() { return traffico; }

void ContaIstruzioni(int n) { traffico.istruzioni += n; }

void ContaIstruzioni(const char* sql) {
    // Statements end at a ";" outside quotes; a text without one is one.
    int n = 0;
    bool testo = false, vuoto = true;
    char virgolette = 0;
    for (const char* p = sql; *p; ++p) {
        const char ch = *p;
        if (virgolette) {
            if (ch == virgolette) virgolette = 0;
        } else if (ch == '\'' || ch == '"') {
            virgolette = ch;
            testo = true;
        } else if (ch == ';') {
            if (testo) ++n;
            testo = false;
        } else if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') {
            testo = true;
        }
        vuoto = false;
    }
    if (testo || vuoto) ++n;
    traffico.istruzioni += n;
}

std::chrono::microseconds ImpostaRitardoViaggio(std::chrono::microseconds ritardo) {
    return std::chrono::microseconds(ritardoUs.exchange(ritardo.count()));
}

namespace {
// The first wait after something was sent is a round trip.
void Viaggio() {
    if (!std::exchange(inAttesa, false)) return;
    ++traffico.viaggi;
    if (const long long us = ritardoUs.load(); us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}
}  // namespace

bool AttendiRisposta(PGconn* c) {
    if (!c) return true;
    Viaggio();
    ChiudiSePersa(c);
    const auto fine = Orologio::now() + AttesaMassima();
    for (;;) {
        // A broken connection answers at once, and what broke it is kept.
        if (PQstatus(c) != CONNECTION_OK) return true;
        // What came already is parsed without a call to the system.
        if (!PQisBusy(c)) {
            Segna(c, false);
            return true;
        }
        // Whatever is still to be sent goes first: the answer may wait for it.
        const int daInviare = PQflush(c);
        if (daInviare < 0) return true;
        pollfd p{PQsocket(c), static_cast<short>(POLLIN | (daInviare > 0 ? POLLOUT : 0)), 0};
        const int resto = Resto(fine);
        if (resto == 0) {
            Chiudi(c);
            return false;
        }
        const int pronti = ::poll(&p, 1, resto);
        if (pronti < 0 && errno != EINTR) return true;
        if (pronti > 0 && !PQconsumeInput(c)) return true;
    }
}

bool SvuotaEntro(PGconn* c) {
    if (!c || ChiudiSePersa(c)) return false;
    inAttesa = true;
    const auto fine = Orologio::now() + AttesaMassima();
    for (;;) {
        const int f = PQflush(c);
        if (f == 0) return true;
        if (f < 0) return false;
        // The server may be sending while it takes what we send (notices, an
        // error that ends a COPY): read, or both sides wait on full buffers.
        pollfd p{PQsocket(c), POLLIN | POLLOUT, 0};
        const int resto = Resto(fine);
        if (resto == 0) {
            Chiudi(c);
            return false;
        }
        if (::poll(&p, 1, resto) < 0 && errno != EINTR) return false;
        if ((p.revents & POLLIN) && !PQconsumeInput(c)) return false;
    }
}

PGresult* RisultatoEntro(PGconn* c) {
    AttendiRisposta(c);
    return PQgetResult(c);
}

namespace {
// As PQexec: a command that could not be sent has no result (nullptr).
template <class F>
PGresult* Sincrono(PGconn* c, F&& invia) {
    if (ChiudiSePersa(c) || !Libera(c)) return nullptr;
    bool inviato = false;
    InviaEntro(c, [&] { return inviato = invia(); });
    return inviato ? Ultimo(c) : nullptr;
}
}  // namespace

PGresult* EseguiEntro(PGconn* c, const char* sql) {
    ContaIstruzioni(sql);
    return Sincrono(c, [&] { return PQsendQuery(c, sql) == 1; });
}

PGresult* EseguiParamsEntro(PGconn* c, const char* sql, int n, const Oid* tipi, const char* const* valori) {
    ContaIstruzioni(1);
    return Sincrono(c, [&] { return PQsendQueryParams(c, sql, n, tipi, valori, nullptr, nullptr, 0) == 1; });
}

PGresult* PreparaEntro(PGconn* c, const char* nome, const char* sql, int n, const Oid* tipi) {
    return Sincrono(c, [&] { return PQsendPrepare(c, nome, sql, n, tipi) == 1; });
}

PGresult* DescriviEntro(PGconn* c, const char* nome) {
    return Sincrono(c, [&] { return PQsendDescribePrepared(c, nome) == 1; });
}

}  // namespace db::pg
