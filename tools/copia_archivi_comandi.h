#pragma once
// The work of copia-archivi: a data folder's SQLite files copied to the
// server and back, and the two compared.
//
//   copia-archivi verso-server CARTELLA [--server "conninfo"] [--prefisso p] [--sostituisci]
//   copia-archivi da-server    CARTELLA [--server "conninfo"] [--prefisso p] [--sostituisci]
//   copia-archivi confronta    CARTELLA [--server "conninfo"] [--prefisso p]
//
// The server is the one CARTELLA's ServerDati.txt names (see
// platform/db/server.h), or --server with --prefisso. A copy keeps every
// row's identity and stored value; it refuses files the other side has
// already unless --sostituisci, and, whichever way it copies, a folder or a
// server holding what the program left unfinished there (a booking change,
// a rebuild of a file from the bookings). Files are replaced only while
// no workstation uses them: none may have a file of the folder open, nor a
// session of the program on the server's database. Both copies end with the comparison and
// take effect only when it finds no difference: the copy to the server is
// one transaction, after which a folder whose own ServerDati.txt names the
// server has its database files moved aside into a dated subfolder
// (ArchiviSQLite-AAAAMMGG-HHMMSS) under a mark written before the commit
// (platform/db/copia_cartella.h), which the next copy to the server finishes
// instead of copying again, and only while the files left are those the copy
// took. Each copy numbers the folder's files it made or took, and the server
// records under that number what its files held then (schema "jet"): a
// replacement from files whose server files changed since their own last
// copy is refused, whatever copies to other folders came between. The copy from the server is made in a
// hidden folder of its own inside CARTELLA and then put in place of the
// folder's files one rename at a time under a mark
// (platform/db/copia_cartella.h) that the program's start and the next copy
// name until a copy is done again whole.
//
// Exit code: 0 done (no difference), 1 differences found, 2 refused or failed.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/copia_archivi_lati.h"

namespace copia_archivi {

inline constexpr int kEsitoDifferenze = 1;
inline constexpr int kEsitoErrore = 2;

// The recovery records of unfinished booking changes (core/modifica.h).
inline constexpr const char* kFileRipristino = "Ripristino.mdb";
inline constexpr const char* kTabellaRipristino = "Modifiche";

struct Conteggio {
    int file = 0;
    int tabelle = 0;
    long long righe = 0;
};

// Copies these files of `da` into `a`, where they must be missing or empty:
// every table with its rows in row-identity order, each row keeping its
// identity. Reports one line per file on `out`.
Conteggio Copia(Archivi& da, Archivi& a, const std::vector<std::string>& file, std::ostream& out);

// Compares every table of every file (of `solo` when given, else of both
// sides) row by row in row-identity order, every field by its Jet type:
// texts exactly (Null is not ""), numbers by value, Currency by its
// ten-thousandths. A table or a field one side lacks counts as empty (Null),
// as the program sees it; a field of the other side's key counts as the
// blank ("" or 0) that the program's widening of a key gives it. Each difference is a line on `out` (the first
// `massimo` of them); returns how many there are.
long Confronta(Archivi& a, Archivi& b, std::ostream& out, const std::vector<std::string>* solo = nullptr,
               long massimo = 500);

// Whether the side holds a booking change not completed nor undone.
bool ModificaInSospeso(Archivi& a);

// For tests: called at each step of a copy that changes the folder
// ("copiato": the copy made and compared (to the server: committed), nothing
// moved yet; "segnato": the mark written (to the server: before the commit);
// "spostato": one more file put in place; "accantonato": one more file of
// the folder moved aside after the copy to the server; "numerato": one more
// file of a folder that stays on its files given the copy's number after the
// copy to the server), so that a test may
// stop the process there. Empty: no calls.
void OsservaPassi(std::function<void(std::string_view)> f);

// The command line without the program's name; messages in UTF-8. The
// current folder is the same afterwards.
int Esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

}  // namespace copia_archivi
