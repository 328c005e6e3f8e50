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
#include "platform/db/pg_sessione.h"

namespace db::pg {

namespace {

struct Voce {
    std::string connessione;
    std::int32_t classe, chiave;
    PGconn* c;  // nullptr while the server cannot be reached
};

// Whether the server ended the session: a closed session says so on its
// socket, which is read without waiting.
bool Caduta(PGconn* c) {
    if (PQstatus(c) != CONNECTION_OK) return true;
    pollfd p{PQsocket(c), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && !PQconsumeInput(c)) return true;
    return PQstatus(c) != CONNECTION_OK;
}

// The watcher of the process: every second each presence whose session
// ended is taken again on a new connection.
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
                if (v.c) continue;
                // Under the mutex: a refused connection answers at once, and
                // a presence let go meanwhile must not be taken again.
                std::string errore;
                PGconn* c = Collega(v.connessione, "riviziv", errore, {}, "3");
                if (!c) continue;
                if (PrendiBloccoCondiviso(c, v.classe, v.chiave))
                    v.c = c;
                else
                    PQfinish(c);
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
    id_ = DelProcesso().Aggiungi(Voce{std::move(connessione), classe, chiave, c});
}

bool Presenza::Propria() const { return pid_ == ::getpid(); }

Presenza::~Presenza() {
    Custode* c = Attuale();
    // Made in the parent of a fork: its connection is the parent's.
    if (pid_ != ::getpid() || !c || c->Pid() != pid_) return;
    c->Togli(id_);
}

}  // namespace db::pg
