#pragma once
// The logical database files on the server: each file ("Scheda_Prenotazione.mdb",
// "2023Scheda_Prenotazione.mdb", ...) is one schema of the database, listed in
// the catalog table jet.files with the name it was first created under and
// the declaration stamp it was brought up to. The file operations of the
// SQLite backend (exists, list, create the declared tables, copy, delete)
// done on schemas instead of files.
//
// How a declared table is stored:
//   - columns in declaration order, typed by the domains of schema "jet" that
//     carry schema.h's stored type names ("TEXT(50)", "CURRENCY INTEGER", ...),
//     so the Jet type is read back from the catalog; lengths and ranges are
//     checked by the layer, not by the server;
//   - a hidden `"_rowid" bigint` identity, primary key, that plays SQLite's
//     rowid (insertion order); a Counter that is the whole declared key plays
//     that role itself, as SQLite's INTEGER PRIMARY KEY does (an identity
//     column is plain bigint, so an identity column other than "_rowid" is
//     read back as a Counter);
//   - the declared key as the unique index "<table>_PrimaryKey" (marked by
//     the comment 'PrimaryKey'), its fields NOT NULL; every declared index as
//     "<table>_<index>"; a text field (Text, Memo, Date) enters an index as
//     jet.key("Field"), the Jet order, so that comparisons written the same
//     way use it. A non-unique index ends with the row identity, as every
//     SQLite index does, so that ordered walks by (keys, row) read it in order.
//
// All functions work on a connection whose catalog is prepared
// (PreparaCatalogo) and whose library (pg_libreria.h) is installed. Those
// that change several things run in one transaction of their own, or under
// a savepoint when the connection is inside a transaction already (the
// changes then become final with it). Failures throw db::Error.
#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/schema.h"

namespace db::pg {

// FNV-1a: the same hash on every workstation, whatever its compiler, for the
// keys of the server's advisory locks and the names cut to the server's length.
uint32_t Fnv32(std::string_view s);
uint64_t Fnv64(std::string_view s);

// The schema of a logical file: the file name folded to lower case (1252
// fold) in UTF-8, ".mdb" kept, after the prefix and "|" when there is a
// prefix ("hotel1_" + "Scheda.mdb" -> "hotel1_|scheda.mdb"; "Scheda.mdb" ->
// "scheda.mdb"); a relative folder becomes part of the name with "/"
// ("Arch\X.mdb" -> "arch/x.mdb"). Names longer than the server's 63 bytes
// keep their first 54 bytes (whole characters) and take "_" + 8 hex digits
// of the full name's hash. An absolute path, a folder above the data
// folder, a name holding "|", an empty name or one that would give a system
// schema ("jet", "public", "pg_...") throw Error 3044.
std::string NomeSchema(std::string_view prefisso, std::string_view nomeFile);

// A field stored as text (Text, Memo, Date): compared, and indexed, by its Jet key.
bool Testuale(FieldType t);

// Keys of the advisory locks taken on the catalog and on one schema while
// they change; whoever writes a schema's structure takes the same key.
long long ChiaveCatalogo();
long long ChiaveSchema(std::string_view schema);

// Creates what the catalog needs (schema "jet", the table jet.files, the
// fixed column domains) when missing; one read when everything is there.
void PreparaCatalogo(PGconn* c);

// Whether the server holds a data folder under this prefix: files of the
// prefix, or the copy tool's record of a copy to it (jet.copie). Reads only,
// creates nothing (the catalog may not be there at all).
bool PrefissoConFile(PGconn* c, std::string_view prefisso);

// Creates a table of the catalog ("jet.copie", "jet.impronte_copie") with `crea`
// when it is missing. Two sessions creating one table at once collide in the
// server's own catalog, so the first maker holds the catalog's lock.
void AssicuraTabellaCatalogo(PGconn* c, std::string_view tabella, std::string_view crea);

// The copy tool's record of the last copy of a folder to the server under a
// prefix (`copia`: the copy's own name), made in the copy's transaction.
void AnnotaCopia(PGconn* c, std::string_view prefisso, std::string_view copia);
// Whether that copy is the one recorded (it was committed).
bool CopiaAnnotata(PGconn* c, std::string_view prefisso, std::string_view copia);

// A logical file exists when jet.files lists it.
bool EsisteFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile);
// The files of this prefix whose names match a files::List pattern ("*.mdb",
// "2023*", "Arch\*.mdb": the folder part selects the files of that folder),
// as first created, without the folder part, sorted as files::List sorts.
std::vector<std::string> ElencoFile(PGconn* c, std::string_view prefisso, std::string_view pattern);
// The same in two steps: the files recorded under the prefix (schema, name)
// read at once, then picked by a pattern as often as needed.
struct FileRegistrato {
    std::string schema, nome;  // UTF-8, as recorded
};
std::vector<FileRegistrato> FileDelPrefisso(PGconn* c, std::string_view prefisso);
std::vector<std::string> ElencoFile(const std::vector<FileRegistrato>& file, std::string_view prefisso,
                                    std::string_view pattern);

// Brings a file up to its declarations, as the SQLite backend does when it
// opens one: a declared file that is missing is created; missing tables,
// fields and indexes are added; a key its declaration has widened is
// widened. One read when the file's stamp already equals the declarations'.
// A file neither present nor declared: Error 3024. Conflicting declarations:
// Error 3000. The tables of a file that is not declared are left as they are.
void AssicuraFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile);

struct ColonnaPg {
    std::string nome;   // 1252
    FieldType tipo;
    bool notNull = false;
    bool chiave = false;  // part of the declared key
    int attnum = 0;       // the server's column number
};

struct TabellaPg {
    std::string nome;  // 1252, as created
    unsigned oid = 0;
    std::string riga;  // the column that plays the row id (1252): "_rowid", a Counter key, or "" for none
    std::vector<ColonnaPg> colonne;  // in order, "_rowid" left out
    std::vector<std::string> chiave;  // the declared key's fields in key order (1252)
};

// Every table of a schema, in creation order, read in one catalog query.
std::vector<TabellaPg> Tabelle(PGconn* c, std::string_view schema);
std::vector<std::string> NomiTabelle(PGconn* c, std::string_view schema);

// Creates table `t` in a schema (UTF-8) as a declared table is created:
// its columns, row identity, key and indexes, and the column domains they
// need. For the tables of a file that no declaration makes (the copy
// tool's); the table must not exist.
void CreaTabella(PGconn* c, std::string_view schema, const Table& t);
// Adds a field to a table of a schema (1252 names), typed as a declared one.
void AggiungiCampo(PGconn* c, std::string_view schema, std::string_view tabella, const FieldDecl& campo);

// Gathers the statistics of every table of a schema. Tables just filled
// have none until autovacuum comes by, and the planner guesses meanwhile
// (the name search, among others, takes the wrong index).
void Analizza(PGconn* c, std::string_view schema);

// Drops the file and its catalog row; a file that does not exist is no error.
void CancellaFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile);

// Makes `a` a copy of `da` (Error 3024 when `da` does not exist): the same
// tables and indexes, every row with its row id, identities set past the
// highest value, the stamp. A target that exists is emptied and filled in
// place where its tables are made as the source's, so that other sessions
// see the new rows at their next query; tables the source lacks are dropped.
// The source's tables are locked against writers while they are read.
void CopiaFile(PGconn* c, std::string_view prefisso, std::string_view da, std::string_view a);
// The same from a file under one prefix to a file under another.
void CopiaFile(PGconn* c, std::string_view prefissoDa, std::string_view da, std::string_view prefissoA, std::string_view a);

}  // namespace db::pg
