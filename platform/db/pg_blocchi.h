#pragma once
// The data folder's locks on the server, and the check of the server at start.
//
// When the current folder has the server setting (server.h), a
// files::DataFolderLock made in it is held by the server instead of a file of
// the folder (a shared folder, where file locks cannot be trusted): a session
// advisory lock on the key (kClasseBlocchi, ChiaveBlocco(prefix, name)),
// taken on a connection of the process that serves only the locks, so that a
// lock outlives the transactions of the data connection. The server releases
// it on Unlock, or when the process dies and its session ends. As with a lock
// file, a second lock object of the same name in the same process does not
// get it while the first holds it, a forked child never uses its parent's
// connection, and no program we start inherits it. When the connection is
// lost while a lock is held, the holder finds out: Locked() turns false and
// the next TryLock throws Error 3260 (another workstation may have taken the
// lock meanwhile); the TryLock after that connects again. Locked() goes by
// what the server has sent; after a network outage nothing may have come
// although the session is gone, so what must not happen once the lock is
// lost asks the server first (DataFolderLock::Verify, one round trip).
//
// A lock held for the whole run (files::LockHold::ForTheRun, a copy's slot on
// its workstation) is held on a connection of its own instead, which the
// presence's watcher takes back after its session ends (pg_presenza.h):
// Verify() then says whether it is held again, or lost for good to another
// session that took it meanwhile; TryLock on it does the same once taken.
#include <cstdint>
#include <string_view>

namespace db::pg {

// The first key of every data-folder lock (the class of the lock, "RIVC").
inline constexpr std::int32_t kClasseBlocchi = 0x52495643;

// The second key: a hash of the schema prefix and the lock's name, letter
// case ignored as file names are (so "riviziv.LCK" is "RIViziv.lck").
std::int32_t ChiaveBlocco(std::string_view prefisso, std::string_view nomeBlocco);

// The program's presence on a folder's tables: while a data session of the
// program lives, the process holds the shared session lock (kClassePresenza,
// ChiavePresenza(prefix)) for the prefix of its folder, on a connection kept
// for it and made again after a restart of the server (pg_presenza.h), so
// that the copy tool counts the workstations of that folder alone (several
// folders may share one database under their prefixes).
inline constexpr std::int32_t kClassePresenza = kClasseBlocchi + 2;
std::int32_t ChiavePresenza(std::string_view prefisso);

// The work done under a lock, as a transaction-level lock of its own on the
// data connection: a transaction begun under the lock takes
// ChiaveLavoro(prefix, name) (pg_advisory_xact_lock), and whoever gets the
// lock next waits for that key before going on. The lock and the data live on
// two connections, so when a process dies the server may free its lock
// before it has ended (committed or rolled back) the transaction the process
// was finishing; the next holder must not read or change the bookings before.
std::int64_t ChiaveLavoro(std::string_view prefisso, std::string_view nomeBlocco);

// The program's first step: when the current folder has the server setting,
// checks that the server answers and takes us (address, database, user, the
// password from .pgpass), waiting a few seconds at most. Throws Error 3051
// with a message that names ServerDati.txt and what failed; reads nothing
// else of the folder and writes nothing. Without the setting, nothing to do.
void VerificaServer();

// Makes the folder locks of a folder with the setting server locks. Done
// before main wherever this file is linked, and core/tables_blocchi.cpp
// links it into every program; safe to call again.
void InstallaBlocchi();

// For tests: the server process of this process's lock connection for the
// current folder's setting, 0 when there is none.
int PidConnessioneBlocchi();

}  // namespace db::pg
