#pragma once
// Internal to the SQLite backend (sqlite_backend.cpp) and the SQL functions it
// registers (sqlfunctions.cpp).
#include <sqlite3.h>

#include <filesystem>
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

}  // namespace db::detail
