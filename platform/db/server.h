#pragma once
// Where the data folder's tables live. Without a setting they are the SQLite
// files in the data folder; with one they are on a PostgreSQL server, so that
// front-desk PCs on a network can share them (the folder itself, with the
// settings and hand-over files, is then a shared folder).
//
// The setting is the file "ServerDati.txt" in the data folder:
//   line 1: the server connection, as libpq takes it
//           ("host=192.168.1.10 dbname=hotel user=reception" or a
//            "postgresql://..." address)
//   line 2: optional, a prefix for the schema names, so that several data
//           folders can share one database
// A password is never written there: libpq takes it from the user's
// ~/.pgpass (or the file PGPASSFILE names).
#include <optional>
#include <string>
#include <string_view>

namespace db {

inline constexpr const char* kFileServer = "ServerDati.txt";

struct ImpostazioneServer {
    std::string connessione;  // libpq connection string, no password
    std::string prefisso;     // schema-name prefix, lower case, may be empty
};

// The setting of the current data folder, read now; nothing when the file is
// absent. A file that is present but cannot be read or has no connection on
// its first line, a setting holding a password (as libpq reads the line,
// percent-encoding decoded), or a prefix that is not letters, digits and
// '_', throws Error 3051 with a message that names the file and never shows
// the password: while the file is there, the tables are never the files.
std::optional<ImpostazioneServer> LeggiImpostazioneServer();

// The connection line as a message or a log may show it: every password it
// holds ("password=" in either form, percent-encoded too, the "user:secret@"
// of an address) given as "***".
std::string ConnessioneMostrata(std::string_view connessione);
// `testo` (a message of libpq's about that line, which may quote pieces of
// it) with every password of the line given as "***".
std::string SenzaPassword(std::string_view testo, std::string_view connessione);

// The user's password file (the line's "passfile", else PGPASSFILE, else
// ~/.pgpass) when libpq leaves it unread because others than its owner may
// read it: a sentence naming it, its mode and the mode it needs (1252);
// empty when there is no such file or libpq reads it.
std::string FilePasswordIgnorato(std::string_view connessione);

// A schema-name prefix in lower case; nothing unless it is letters, digits and '_'.
std::optional<std::string> PrefissoServer(std::string_view testo);

// Whether a prefix (as PrefissoServer gives it) begins as the server's own
// schemas do ("pg_"): the server refuses to create a schema so named.
bool PrefissoRiservato(std::string_view prefisso);

}  // namespace db
