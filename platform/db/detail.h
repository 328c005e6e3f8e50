#pragma once
// Internal to the data layer: the SQLite connection of one logical database
// file, its caches, the Jet SQL translator and the value conversions.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/value.h"

namespace db::detail {

// A raw SQLite value, kept to bind it back exactly (positioning keys).
struct SqlVal {
    int type = SQLITE_NULL;
    long long i = 0;
    double d = 0;
    std::string s;  // UTF-8
};

struct ColumnInfo {
    std::string name;  // 1252
    FieldType type;
    bool notNull = false;
    bool pk = false;
};

struct TableInfo {
    std::string schema;   // "main", an attached alias, or "temp"
    std::string name;     // canonical name, 1252
    std::string sqlName;  // quoted and qualified, UTF-8
    std::vector<ColumnInfo> columns;
    int Find(std::string_view field) const;  // letter case ignored; -1 when absent
};

// "?n", a numbered parameter of an SQL text.
inline std::string Param(long n) {
    std::string s = std::to_string(n);
    s.insert(s.begin(), '?');
    return s;
}

// Folded (letter case ignored) key of a 1252 name.
std::string Fold(std::string_view s);
std::string QuoteIdent(std::string_view name1252);  // "\"Name\"" in UTF-8

// ---- conversions -----------------------------------------------------------------
// A value converted as Jet converts what is written into a field of that type
// (Italian text into numbers, numbers into text, range and length checks).
Value ConvertForField(const Value& v, FieldType type, std::string_view field);
Value ReadColumn(sqlite3_stmt* st, int col, FieldType type);
Value ReadSqlValue(sqlite3_value* v);
SqlVal ColumnSqlVal(sqlite3_stmt* st, int col);

// ---- SQL functions and the collation ----------------------------------------------
void RegisterFunctions(sqlite3* db);
int CompareJetText(std::string_view a, std::string_view b);  // the JETCI order, UTF-8 operands

class Connection;

// A statement of the connection's cache, in use. Destruction resets it, so no
// statement keeps a read transaction open between calls.
class Stmt {
public:
    Stmt(Connection& c, sqlite3_stmt* s, bool owned);
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();
    void Bind(int i, const Value& param);  // a criterion's parameter (Currency as its decimal value)
    void BindStored(int i, const Value& v, FieldType type);  // a converted field value
    void Bind(int i, const SqlVal& v);
    void BindInt(int i, long long v);
    void BindText(int i, const std::string& utf8);
    bool Step();  // true when a row is ready; failures throw
    sqlite3_stmt* get() const { return s_; }

private:
    Connection* c_;
    sqlite3_stmt* s_;
    bool owned_;
};

struct Source;
struct Translation;

class Connection {
public:
    // `shown` names the file in the refusal of one that is no database (default: name).
    Connection(std::filesystem::path path, std::string name, std::string_view shown = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Stmt Prepare(const std::string& sql);      // cached by text
    Stmt PrepareOnce(const std::string& sql);  // for texts used once (snapshots)
    void ForgetStatementsUsing(std::string_view name);
    void Exec(const std::string& sql);     // one statement, no rows
    void SetWal(const std::string& schema);  // journal_mode=WAL, retried past the open-time deadlock
    [[noreturn]] void Fail(int rc, std::string_view context = {});
    void ForgetStatements();

    // "main" for this file, else the alias of the attached file (attached now,
    // created when declared). Throws 3024 for a file neither present nor declared.
    std::string SchemaFor(std::string_view fileName);
    void EnsureAttached(const std::vector<std::string>& schemas, const std::vector<std::string>* more = nullptr);
    // The table, letter case ignored; nullptr when the file has none.
    const TableInfo* FindTable(const std::string& schema, std::string_view table);
    std::vector<std::string> TableNames(const std::string& schema);
    // Creates the declared tables, fields and indexes missing from a schema.
    void EnsureSchema(const std::string& schema, std::string_view fileName);
    std::string FileOf(const std::string& schema) const;  // display name
    // Detaches the file when attached and not in use now (no transaction, no
    // statement running); it comes back at the next text that names it.
    void Detach(const std::filesystem::path& path);

    sqlite3* db = nullptr;
    std::filesystem::path path;
    std::string name;            // as the program named it, 1252
    uint64_t generation = 0;     // raised by every write, invalidates read-ahead rows
    int txDepth = 0;             // open Transaction objects
    int tempCounter = 0;
    // Snapshot tables no recordset uses, by their columns, ready to be filled again.
    std::unordered_map<std::string, std::vector<std::string>> tempLiberi;
    int held = 0;  // statements in use: the cache is pruned only when none is
    bool scritto = false;  // a transaction of this run has written to the file
    std::unordered_map<std::string, std::shared_ptr<Source>> sources;  // by SQL text
    std::unordered_map<std::string, std::shared_ptr<Translation>> statements;  // Execute and counters, by text
    void ForgetTable(const std::string& schema, std::string_view table);

private:
    struct Attachment {
        std::filesystem::path path;
        std::string alias;
        std::string name;
        bool attached = false;
    };
    void Attach(Attachment& a, const std::function<bool(const std::string&)>& keep = {});
    void LoadColumns(TableInfo& info);
    std::unordered_map<std::string, sqlite3_stmt*> stmts_;
    std::vector<Attachment> attachments_;
    std::map<std::string, std::unique_ptr<TableInfo>> tables_;  // schema + '\n' + folded name
};

// The remembered statements of db.h: a statement or table description met for
// the first time in this run.
void AnnotaIstruzione(const Connection& c, const std::string& sql);
void AnnotaTabella(const Connection& c, const std::string& schema, const std::string& table);
void AnnotaScrittura(const Connection& c);

// Refuses a file that is not an SQLite database (an old Jet file, a damaged
// file), before a connection is opened on it. A missing or empty file passes.
// Safe while other connections of the process have the file open. `wal`, when
// given, tells whether the file is in WAL mode already.
void CheckDatabaseFile(const std::filesystem::path& path, std::string_view name, bool* wal = nullptr);

// A number (never 0) that changes whenever the declarations of this file's
// tables change: fields, types, keys, indexes (schema.cpp). A file brought up
// to its declarations keeps it as SQLite's user_version, so that later opens
// see in one read that there is nothing to create.
int DeclarationStamp(std::string_view fileName);

// ---- Jet SQL ----------------------------------------------------------------------
struct Translation {
    enum class Kind { Select, Update, Delete, Expression } kind = Kind::Expression;
    std::string sql;  // SQLite text, UTF-8, parameters numbered from firstParam + 1
    int params = 0;
    std::vector<std::string> schemas;  // attached schemas the text needs
    // A top-level SELECT on one table without grouping, aggregates, DISTINCT,
    // TOP or joins, ordered by plain columns, is "simple": a dynaset reads it
    // row by row through these pieces.
    bool simple = false;
    const TableInfo* table = nullptr;  // the table of a simple SELECT, UPDATE, DELETE
    std::string from, where, list;
    std::vector<std::string> keys;
    std::vector<bool> desc;
    std::vector<std::string> currencyOutputs;  // output columns holding ten-thousandths
};

// Error 3061 unless a text with `expected` parameters was given `given` values.
void CheckParams(int expected, size_t given, std::string_view text);
Translation Translate(Connection& c, std::string_view jet, int firstParam,
                      const std::vector<const TableInfo*>& context, bool expression);

// ---- recordset sources ---------------------------------------------------------------
struct SourceColumn {
    std::string name;   // 1252
    FieldType type;
    int tableColumn = -1;  // index in table->columns when the field is updatable
};

struct Source {
    bool readOnly = false;
    const TableInfo* table = nullptr;
    std::string from, where, list;
    std::vector<std::string> keys;
    std::vector<bool> desc;
    int baseParams = 0;
    std::vector<std::string> schemas;
    std::vector<SourceColumn> columns;
    std::vector<std::string> names;
    std::unordered_map<std::string, int> byName;  // folded name -> column
    std::string tempTable;                        // a snapshot's copy, emptied with it for the next one
    std::string tempColonne;                      // its columns, as CREATE TABLE lists them
    struct Criterion {
        std::string sql;
        int params = 0;
        std::vector<std::string> schemas;
    };
    std::unordered_map<std::string, Criterion> criteria;  // by Jet text
    std::unordered_map<std::string, std::string> queries;  // generated texts by shape
    std::string key;  // the text the connection keeps it under; "" for a snapshot
};

// The remembered statements of db.h: a recordset text or a criterion met for
// the first time in this run, and their preparation in the next run.
void AnnotaSorgente(const Connection& c, const std::string& text);
void AnnotaCriterio(const Connection& c, const std::string& source, std::string_view text);
void PreparaSorgente(Connection& c, const std::string& text);
void PreparaCriterio(Connection& c, const std::string& source, const std::string& text);

}  // namespace db::detail
