#pragma once
// Internal to the SQLite backend (sqlite_backend.cpp) and the SQL functions it
// registers (sqlfunctions.cpp); the copy tool (tools/copia_archivi_*) makes
// and writes files with the same pieces.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/db/detail.h"

namespace db::detail {

Value ReadColumn(sqlite3_stmt* st, int col, FieldType type);
Value ReadSqlValue(sqlite3_value* v);
SqlVal ColumnSqlVal(sqlite3_stmt* st, int col);

// The collation JETCI and the functions the translated texts call.
void RegisterFunctions(sqlite3* db);

// Refuses a file that is not an SQLite database (an old Jet file, a damaged
// file), before a connection is opened on it. A missing or empty file passes.
// Safe while other connections of the process have the file open. `wal`, when
// given, tells whether the file is in WAL mode already.
void CheckDatabaseFile(const std::filesystem::path& path, std::string_view name, bool* wal = nullptr);
// Whether the file is there without a byte in it, read as CheckDatabaseFile
// reads (an empty file given the time another workstation creating it needs).
bool DatabaseFileEmpty(const std::filesystem::path& path);

// How a declared table is made in a file: a field's column ("Name" TYPE,
// texts under JETCI, key fields NOT NULL when the table is created), and the
// CREATE TABLE (IF NOT EXISTS) of `t` under `name`, in the schema that
// `qualifier` names ("" or "\"a1\".").
bool IsKeyField(const Table& t, std::string_view field);
bool IsRowidCounter(const Table& t);
std::string ColumnDefinition(const Table& t, const FieldDecl& f, bool create);
std::string CreateTableSql(const Table& t, const std::string& qualifier, const std::string& name);

// Only for a file no connection can have open (a temporary copy, a file that
// is no database, one being deleted): the companions of a live file are its data.
void RemoveWithCompanions(const std::filesystem::path& p);

// Writes the whole of `source` into `dest` (both "main") in one write
// transaction of SQLite's, through the backup API: the file stays the same
// file. `dest` must have no transaction open. `to` names the file in the
// errors: 3260 when the file is locked, 3051 when it cannot be written.
void CopyInto(sqlite3* source, sqlite3* dest, std::string_view to);

}  // namespace db::detail
