#pragma once
// Folders that earlier versions of the program stored, kept as data under
// tools/cartelle_precedenti: one folder per stored layout, each holding a
// dump of every database file ("<file>.sql", the SQLite shell's), the
// folder's other files as they were, and "cartella.ini" (the moment the
// folder was made, "creata=YYYYMMDD HHMM"). Read by the tests that open such
// a folder with this version, and by the walk that starts from one.
#include <libpq-fe.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/clock.h"

namespace cartelle_precedenti {

// The name of the file of a stored folder that tells when it was made.
inline constexpr const char* Dati = "cartella.ini";

// The layouts kept, by their folder's name, sorted.
std::vector<std::string> Formati();
// The folder of layout `formato`.
std::filesystem::path Cartella(const std::string& formato);
// The moment the folder was made: the program's "now" while it is opened.
files::DateTime Creata(const std::filesystem::path& cartella);
// The stored folder put into `basi` (its database files, made from their
// dumps) and `altri` (its other files, as they are). Throws
// std::runtime_error when a dump cannot be read back.
void Carica(const std::filesystem::path& da, const std::filesystem::path& basi, const std::filesystem::path& altri);
// The folder's SQLite files in `vecchia` put on the server under `prefisso`
// as the copy tool of the version that stored them put them: each table
// made as that version declared it (the layout its SQLite file keeps), its
// rows with their identities, and the file's mark of declarations older
// than today's. Throws std::runtime_error when the server refuses.
void SulServerComeAllora(PGconn* c, const std::string& prefisso, const std::filesystem::path& vecchia);

}  // namespace cartelle_precedenti
