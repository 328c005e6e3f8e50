#pragma once
// The server backend of the data layer (backend.h): the logical files of a
// data folder whose setting names a server (server.h) are schemas of one
// database (pg_catalogo.h), reached through the process's one session
// (pg_sessione.h), their texts written by the PostgreSQL emitter
// (jetsql_pg.h) and the functions of schema "jet" (pg_libreria.h).
//
// Every file's connection of the process shares the one session: a
// transaction opened on any file is the session's transaction and the inner
// levels are savepoints, so a change that touches several files is one
// server transaction. As BEGIN IMMEDIATE does on SQLite, a file's transaction
// that begins the server's takes the file's advisory lock until its end, so
// that two workstations writing one file take turns.
#include <memory>

#include "platform/db/backend.h"
#include "platform/db/server.h"

namespace db::detail {

class ContestoPg;

// The backend of a folder whose setting is `s`. The server is reached at the
// first use; one that cannot be reached gives the session's error naming the
// setting file.
std::shared_ptr<Backend> MakePgBackend(const ImpostazioneServer& s);

// How the translator reaches the server's catalog for a connection of this
// backend; nullptr for a connection of another backend.
ContestoPg* ContestoServer(Connection& c);


}  // namespace db::detail
