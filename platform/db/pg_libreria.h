#pragma once
// The SQL functions the server backend keeps in the schema "jet" of its
// database: the Jet text order as a key and the functions the translated
// texts call. (The catalog of logical files and the column domains, in the
// same schema, are pg_catalogo.h's.)
#include <libpq-fe.h>

#include <string>

namespace db::pg {

// What the library holds (semantics: sqlfunctions.cpp's SQLite functions):
//   jet.key(text) -> bytea      the Jet order: compare keys, index on them;
//                               the bytes are not the 1252 ones (see the .cpp)
//   jet.fold(text) -> text      folded as the order takes it
//   jet.like(value, pattern)    Jet's Like; jet.like_regex(pattern) its regex
//   jet.instr([start,] s, f), jet.left, jet.right, jet.mid(s, start [, n]),
//   jet.len, jet.ucase, jet.lcase, jet.isnull(any) -> -1/0, jet.val(text),
//   jet.cat(VARIADIC text[]), jet.str(number) -> text as a concatenation
//   writes it, aggregates jet.min(text) and jet.max(text) by jet.key.
// Nulls as on SQLite (Null in, Null out, but for isnull and cat); none of
// them raises an error, as none of the SQLite ones does.

// Raised whenever the text below changes, so that a server that holds an older
// library replaces it at the first connection. A change to what jet.key()
// gives must also rebuild, in the same script, the indexes built on it.
int VersioneLibreria();

// The script that creates or replaces the library; safe to run again, and run
// inside one transaction under an advisory lock by whoever finds the server's
// version older.
const std::string& TestoLibreria();

// The key of the advisory lock taken while the library is installed.
long long ChiaveLibreria();

// Installs the library when the server holds none or an older one (the
// table jet.versione tells): in a transaction of its own, or under a
// savepoint when one is open, under the lock above, checking again once the
// lock is taken. One read when the library is up to date. Failures throw
// db::Error; a database whose encoding is not UTF8 is refused (kErroreServer).
void InstallaLibreria(PGconn* c);

// Every statement of the program reads through the library: a user who may
// not use its schema, call its functions or read its version is told so,
// naming the object, the right to grant and the setting file that names the
// user (Error 3033), before any statement meets it. Nothing is said of a
// schema not there yet.
void VerificaUsoLibreria(PGconn* c);

}  // namespace db::pg
