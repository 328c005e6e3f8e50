#pragma once
// The program's presence on a folder's tables (pg_blocchi.h), held on a
// connection of its own that a thread of the process watches: when the
// server ends the session (a restart), the lock is taken again within a
// second or so of the server accepting connections, whatever the
// workstation is doing, an idle one included. The data session would find
// out only at its next statement, and the copy tool would meanwhile take the
// folder for one nobody works on.
//
// A child process made by fork never touches the parent's connection or
// thread: what it inherited is left alone and it makes its own.
#include <libpq-fe.h>

#include <cstdint>
#include <string>

namespace db::pg {

class Presenza {
public:
    // Takes over `c`, on which the shared session lock (classe, chiave) is
    // already held, and keeps the lock until destroyed.
    Presenza(std::string connessione, std::int32_t classe, std::int32_t chiave, PGconn* c);
    ~Presenza();
    Presenza(const Presenza&) = delete;
    Presenza& operator=(const Presenza&) = delete;

    std::int32_t Classe() const { return classe_; }
    std::int32_t Chiave() const { return chiave_; }
    // False in a child of fork: the parent holds it.
    bool Propria() const;

private:
    std::int32_t classe_, chiave_;
    long long id_;
    int pid_;
};

// A lock held for the whole run (files::LockHold::ForTheRun): the exclusive
// session lock (classe, chiave), on a watched connection of its own. When the
// server ends its session (a restart, an administrator, a network cut), the
// watcher takes it back within a second or so of the server accepting
// connections again; when another session took it meanwhile, it is lost for
// good: what it guarded may have been that other holder's in between.
class BloccoDellaCorsa {
public:
    // Takes over `c`, on which the lock is already held; `opzioni` are the
    // session settings of every connection it is taken back on.
    BloccoDellaCorsa(std::string connessione, std::string opzioni, std::int32_t classe, std::int32_t chiave,
                     PGconn* c);
    ~BloccoDellaCorsa();
    BloccoDellaCorsa(const BloccoDellaCorsa&) = delete;
    BloccoDellaCorsa& operator=(const BloccoDellaCorsa&) = delete;

    // Held, as far as can be told without a round trip.
    bool Tenuto() const;
    // Asked of the server: true when held (taken back now if its session had
    // ended and nobody took it meanwhile), false when it is lost for good.
    // Throws the lost connection when the server cannot be reached.
    bool Verifica();

private:
    long long id_;
    int pid_;
};

// Takes the shared session lock (classe, chiave) on `c`: false, with the
// connection's state left for the caller to report, when it failed.
bool PrendiBloccoCondiviso(PGconn* c, std::int32_t classe, std::int32_t chiave);

}  // namespace db::pg
