// Bounded waits on the data server (pg_attesa.h).
#include "platform/db/pg_attesa.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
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

// Past the bound: the connection is shut both ways, so that libpq, at its
// next read or write, finds it closed as when the server drops it, and the
// server ends the session once it reads again.
void Chiudi(PGconn* c) {
    Segna(c, true);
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

bool AttendiRisposta(PGconn* c) {
    if (!c) return true;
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
    if (!c) return false;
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
    if (!Libera(c)) return nullptr;
    bool inviato = false;
    InviaEntro(c, [&] { return inviato = invia(); });
    return inviato ? Ultimo(c) : nullptr;
}
}  // namespace

PGresult* EseguiEntro(PGconn* c, const char* sql) {
    return Sincrono(c, [&] { return PQsendQuery(c, sql) == 1; });
}

PGresult* EseguiParamsEntro(PGconn* c, const char* sql, int n, const Oid* tipi, const char* const* valori) {
    return Sincrono(c, [&] { return PQsendQueryParams(c, sql, n, tipi, valori, nullptr, nullptr, 0) == 1; });
}

PGresult* PreparaEntro(PGconn* c, const char* nome, const char* sql, int n, const Oid* tipi) {
    return Sincrono(c, [&] { return PQsendPrepare(c, nome, sql, n, tipi) == 1; });
}

PGresult* DescriviEntro(PGconn* c, const char* nome) {
    return Sincrono(c, [&] { return PQsendDescribePrepared(c, nome) == 1; });
}

}  // namespace db::pg
