// The presence lock kept on a watched connection of its own (pg_presenza.h).
#include "platform/db/pg_presenza.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"

namespace db::pg {

namespace {

struct Voce {
    std::string connessione;
    std::int32_t classe = 0, chiave = 0;
    PGconn* c = nullptr;  // nullptr while the server cannot be reached
    // A lock of the run (BloccoDellaCorsa): exclusive, taken back on a
    // connection with these settings, and lost for good once another took it.
    bool esclusivo = false;
    std::string opzioni;
    bool presoDaAltri = false;
    int sessione = 0;  // the server's process of the session that last held it
};

// Whether the server ended the session: a closed session says so on its
// socket, which is read without waiting.
bool Caduta(PGconn* c) {
    if (PQstatus(c) != CONNECTION_OK) return true;
    pollfd p{PQsocket(c), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && !PQconsumeInput(c)) return true;
    return PQstatus(c) != CONNECTION_OK;
}

// Whether the server's process `pid` is still there: a session ended says so
// to its client before it has let its locks go.
bool SessioneViva(PGconn* c, int pid) {
    const std::string p = std::to_string(pid);
    const char* valori[] = {p.c_str()};
    PGresult* r = EseguiParamsEntro(c, "SELECT 1 FROM pg_stat_activity WHERE pid = $1::int4", 1, nullptr, valori);
    const bool viva = !r || PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) > 0;
    PQclear(r);
    return viva;
}

// pg_try_advisory_lock on `c`: 1 taken, 0 held by another session, -1 failed.
int PrendiBloccoEsclusivo(PGconn* c, std::int32_t classe, std::int32_t chiave) {
    const std::string a = std::to_string(classe), b = std::to_string(chiave);
    const char* valori[] = {a.c_str(), b.c_str()};
    PGresult* r = EseguiParamsEntro(c, "SELECT pg_try_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori);
    int esito = -1;
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        esito = std::string_view(PQgetvalue(r, 0, 0)) == "t" ? 1 : 0;
    PQclear(r);
    return esito;
}

// A voce whose session ended, taken again on a new connection: 1 held
// (taken again, or an exclusive lock still held by the session that ended,
// which the server has not let go of yet), 0 an exclusive lock another
// session took meanwhile, -1 not settled (the server cannot be reached, or
// refused), libpq's words in `errore`.
int Riprendi(Voce& v, std::string& errore) {
    PGconn* c = v.esclusivo ? Collega(v.connessione, "riviziv-blocchi", errore, v.opzioni, "3")
                            : Collega(v.connessione, "riviziv", errore, {}, "3");
    if (!c) return -1;
    if (!v.esclusivo) {
        if (PrendiBloccoCondiviso(c, v.classe, v.chiave)) {
            v.c = c;
            return 1;
        }
        errore = PQerrorMessage(c);
        PQfinish(c);
        return -1;
    }
    const int esito = PrendiBloccoEsclusivo(c, v.classe, v.chiave);
    if (esito == 1) {
        v.c = c;
        v.sessione = PQbackendPID(c);
        return 1;
    }
    if (esito < 0) errore = PQerrorMessage(c);
    // Still held by the session that ended (a session says it ends before
    // it lets its locks go; a network cut keeps it until its keepalives end
    // it): nobody else can take it until then, and the watcher takes it back
    // after.
    const int tenuto = esito < 0 ? -1 : SessioneViva(c, v.sessione) ? 1 : 0;
    if (tenuto == 0) v.presoDaAltri = true;
    PQfinish(c);
    return tenuto;
}

class Custode {
public:
    Custode() : pid_(::getpid()), filo_([this] { Veglia(); }) {}
    ~Custode() {
        {
            std::lock_guard g(m_);
            fine_ = true;
        }
        cv_.notify_all();
        filo_.join();
        for (auto& [id, v] : voci_)
            if (v.c) PQfinish(v.c);
    }

    int Pid() const { return pid_; }

    long long Aggiungi(Voce v) {
        std::lock_guard g(m_);
        voci_.emplace(++ultimo_, std::move(v));
        return ultimo_;
    }

    bool Tenuto(long long id) {
        std::lock_guard g(m_);
        auto it = voci_.find(id);
        if (it == voci_.end() || !it->second.c) return false;
        if (!Caduta(it->second.c)) return true;
        PQfinish(it->second.c);
        it->second.c = nullptr;
        return false;
    }

    // One round trip on a standing session; a session found ended is taken
    // back at once rather than at the watcher's next turn.
    bool Verifica(long long id) {
        std::lock_guard g(m_);
        auto it = voci_.find(id);
        if (it == voci_.end()) return false;
        Voce& v = it->second;
        if (v.presoDaAltri) return false;
        if (v.c && !Caduta(v.c)) {
            PGresult* r = EseguiEntro(v.c, "SELECT 1");
            const bool risponde = r && PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
            // A session's advisory locks end only with it: an answer says the lock is held.
            if (risponde) return true;
        }
        if (v.c) PQfinish(v.c);
        v.c = nullptr;
        std::string errore;
        const int esito = Riprendi(v, errore);
        if (esito < 0) FallisciCollegamento(v.connessione, errore);
        return esito == 1;
    }

    void Togli(long long id) {
        std::lock_guard g(m_);
        auto it = voci_.find(id);
        if (it == voci_.end()) return;
        if (it->second.c) PQfinish(it->second.c);
        voci_.erase(it);
    }

private:
    void Veglia() {
        std::unique_lock g(m_);
        while (!cv_.wait_for(g, std::chrono::seconds(1), [this] { return fine_; })) {
            for (auto& [id, v] : voci_) {
                if (v.c && Caduta(v.c)) {
                    PQfinish(v.c);
                    v.c = nullptr;
                }
                if (v.c || v.presoDaAltri) continue;
                // Under the mutex: a refused connection answers at once, and
                // a lock let go meanwhile must not be taken again.
                std::string errore;
                Riprendi(v, errore);
            }
        }
    }

    const int pid_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fine_ = false;
    long long ultimo_ = 0;
    std::map<long long, Voce> voci_;
    std::thread filo_;  // last: it starts on the members above
};

Custode*& Attuale() {
    static Custode* c = nullptr;
    return c;
}

// Ends the watcher at the process's end; a child of fork has none of the
// parent's thread, and leaves its copy alone.
struct FineCustode {
    ~FineCustode() {
        Custode*& c = Attuale();
        if (c && c->Pid() == ::getpid()) delete c;
        c = nullptr;
    }
};

Custode& DelProcesso() {
    static FineCustode fine;
    Custode*& c = Attuale();
    if (c && c->Pid() != ::getpid()) {
        // A parent's, seen from a forked child: its thread is not here and
        // its connections are the parent's, so it is left as it is.
        static auto* ereditati = new std::vector<Custode*>;  // never destroyed
        ereditati->push_back(c);
        c = nullptr;
    }
    if (!c) c = new Custode;
    return *c;
}

}  // namespace

bool PrendiBloccoCondiviso(PGconn* c, std::int32_t classe, std::int32_t chiave) {
    const std::string a = std::to_string(classe), b = std::to_string(chiave);
    const char* valori[] = {a.c_str(), b.c_str()};
    PGresult* r =
        EseguiParamsEntro(c, "SELECT pg_advisory_lock_shared($1::int4, $2::int4)", 2, nullptr, valori);
    const bool ok = r && PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
}

Presenza::Presenza(std::string connessione, std::int32_t classe, std::int32_t chiave, PGconn* c)
    : classe_(classe), chiave_(chiave), pid_(::getpid()) {
    Voce v;
    v.connessione = std::move(connessione);
    v.classe = classe;
    v.chiave = chiave;
    v.c = c;
    id_ = DelProcesso().Aggiungi(std::move(v));
}

bool Presenza::Propria() const { return pid_ == ::getpid(); }

BloccoDellaCorsa::BloccoDellaCorsa(std::string connessione, std::string opzioni, std::int32_t classe,
                                   std::int32_t chiave, PGconn* c)
    : pid_(::getpid()) {
    Voce v;
    v.connessione = std::move(connessione);
    v.classe = classe;
    v.chiave = chiave;
    v.c = c;
    v.esclusivo = true;
    v.opzioni = std::move(opzioni);
    v.sessione = PQbackendPID(c);
    id_ = DelProcesso().Aggiungi(std::move(v));
}

// In a child of fork the lock is the parent's: never held here.
bool BloccoDellaCorsa::Tenuto() const {
    Custode* c = Attuale();
    return pid_ == ::getpid() && c && c->Pid() == pid_ && c->Tenuto(id_);
}

bool BloccoDellaCorsa::Verifica() {
    Custode* c = Attuale();
    if (pid_ != ::getpid() || !c || c->Pid() != pid_) return false;
    return c->Verifica(id_);
}

BloccoDellaCorsa::~BloccoDellaCorsa() {
    Custode* c = Attuale();
    if (pid_ != ::getpid() || !c || c->Pid() != pid_) return;
    c->Togli(id_);
}

Presenza::~Presenza() {
    Custode* c = Attuale();
    // Made in the parent of a fork: its connection is the parent's.
    if (pid_ != ::getpid() || !c || c->Pid() != pid_) return;
    c->Togli(id_);
}

}  // namespace db::pg
