#pragma once
// Internal to the data layer: the connection of one logical database file and
// its caches, the statements in use, the Jet SQL translator and the value
// conversions. The engine itself stays behind backend.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"

namespace db::detail {

// A file name without its folders ("a/b.mdb" -> "b.mdb").
std::string BaseName(std::string_view name);

struct ColumnInfo {
    std::string name;  // 1252
    FieldType type;
    bool notNull = false;
    bool pk = false;
};

struct TableInfo {
    std::string schema;   // "main" (the connection's own file), another file's name for SQL, or the snapshots' schema
    std::string name;     // canonical name, 1252
    std::string sqlName;  // quoted and qualified, UTF-8
    std::string rowid;    // the row identity column as SQL names it
    std::vector<ColumnInfo> columns;
    int Find(std::string_view field) const;  // letter case ignored; -1 when absent
};

// "?n", a numbered parameter of the SQLite texts jetsql.cpp writes; the
// layer's own texts take theirs from Connection::Sql().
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
double AsSingle(double d);  // the shortest decimal that a float holds
// The Jet text order (case and trailing blanks ignored, 1252 order), UTF-8 operands.
int CompareJetText(std::string_view a, std::string_view b);

class Connection;

// Every write of the layer passes here first (FallisciAllaScrittura).
void ContaScrittura();

// A statement of the connection's cache, in use. Destruction clears it, so no
// statement keeps a read transaction open between calls.
class Cursor {
public:
    Cursor(Connection& c, Statement* s, std::unique_ptr<Statement> owned);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();
    void Bind(int i, const Value& param) { s_->Bind(i, param); }  // a criterion's parameter (Currency as its decimal value)
    void BindStored(int i, const Value& v, FieldType type) { s_->BindStored(i, v, type); }  // a converted field value
    void Bind(int i, const SqlVal& v) { s_->Bind(i, v); }
    void BindInt(int i, long long v) { s_->BindInt(i, v); }
    void BindText(int i, std::string_view utf8) { s_->BindText(i, utf8); }
    void BindIds(int i, const std::vector<long long>& ids) { s_->BindIds(i, ids); }
    bool Step() { return s_->Step(); }  // true when a row is ready; failures throw
    void Reset() { s_->Reset(); }       // to run again with other values
    int Columns() { return s_->Columns(); }
    std::string ColumnName(int col) { return s_->ColumnName(col); }
    FieldType ColumnType(int col) { return s_->ColumnType(col); }
    bool ColumnOrigin(int col, std::string& table, std::string& field) { return s_->ColumnOrigin(col, table, field); }
    Value Read(int col, FieldType type) { return s_->Read(col, type); }
    SqlVal Raw(int col) { return s_->Raw(col); }
    long long Int(int col) { return s_->Int(col); }
    long long Changes() { return s_->Changes(); }
    long long InsertedId() { return s_->InsertedId(); }
    Statement& Instruction() { return *s_; }

private:
    Connection* c_;
    Statement* s_;
    std::unique_ptr<Statement> owned_;
};

struct Source;
struct Translation;

// One logical database file as the process uses it: the caches are kept
// here, the engine's side is a subclass (backend.h).
class Connection {
public:
    Connection(std::string name, const Dialect& dialect);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Dialect& Sql() const { return *dialect_; }
    // Cached by text. `kinds`: the parameter kinds of the translated pieces
    // the text is made of, in the order of their parameters (read when the
    // text is compiled, and once more if it was first compiled without).
    // `ricorda` false: a text that only means something in this session (a
    // temporary table's), never remembered for the next run.
    Cursor Prepare(const std::string& sql, std::initializer_list<const ParamKinds*> kinds = {}, bool ricorda = true);
    Cursor PrepareOnce(const std::string& sql, std::initializer_list<const ParamKinds*> kinds = {});  // for texts used once (snapshots)
    void ForgetStatementsUsing(std::string_view name);
    void ForgetStatements();
    // Runs bound writes whose rows are not read, the statements of any of
    // the folder's connections: as one where the engine can send them
    // together (all or none), else each in turn. Failures throw; the rows
    // each changed.
    virtual std::vector<long long> StepAll(const std::vector<Statement*>& statements) {
        std::vector<long long> cambiate;
        for (Statement* s : statements) {
            s->Step();
            cambiate.push_back(s->Changes());
        }
        return cambiate;
    }
    // Runs bound reads at once, their rows kept for their Steps, where the
    // engine sends them together (one round trip); elsewhere each runs at
    // its first Step, as always.
    virtual void RunTogether(const std::vector<Statement*>& /*statements*/) {}
    // Whether every statement waits for a round trip to the engine (a
    // server): reading a few rows more then costs less than a statement more.
    virtual bool RoundTrips() const { return false; }
    virtual void Exec(const std::string& sql) = 0;        // one statement, no rows
    virtual bool TryExec(const std::string& sql) noexcept = 0;  // the same, a failure only reported

    // "main" for this file, else the name SQL texts qualify the other file's
    // tables with (made usable now, created when declared). Throws 3024 for a
    // file neither present nor declared.
    virtual std::string SchemaFor(std::string_view fileName) = 0;
    // Makes the other files the text names usable again (SQLite attaches
    // them; they may have been let go of).
    virtual void EnsureAttached(const std::vector<std::string>& schemas, const std::vector<std::string>* more = nullptr) = 0;
    virtual std::string FileOf(const std::string& schema) const = 0;  // display name
    // The table, letter case ignored; nullptr when the file has none.
    const TableInfo* FindTable(const std::string& schema, std::string_view table);
    virtual std::vector<std::string> TableNames(const std::string& schema) = 0;
    // Creates the declared tables, fields and indexes missing from a schema.
    virtual void EnsureSchema(const std::string& schema, std::string_view fileName) = 0;
    void ForgetTable(const std::string& schema, std::string_view table);

    // Transactions by nesting level (0: the outer one).
    virtual void Begin(int level) = 0;
    virtual void Commit(int level) = 0;
    virtual void Rollback(int level) = 0;
    // One read transaction around several queries; false when one is open already.
    virtual bool BeginReading() = 0;
    virtual void EndReading(bool commit) = 0;

    // The stored file this connection works on, as ForgetFile names it, and
    // letting go of another one it uses (when nothing runs on it now).
    virtual std::string Identity() const = 0;
    virtual void LetGo(const std::string& identity) = 0;

    // Reads every page of the stored file and throws Error 3049 naming it
    // when the storage is not whole. Nothing to do where the engine keeps no
    // file of ours (a server checks its own storage).
    virtual void CheckIntegrity() {}
    // Whether the stored file can only be read by this process (its
    // permissions). A server's rights are its own: false there.
    virtual bool ReadOnly() { return false; }
    // The first of `tables` (declared names, 1252) on which this session
    // lacks a right the program's work on them needs, as the server grants
    // them, and that right ("SELECT", "INSERT", "UPDATE", "DELETE", or
    // "USAGE" on a sequence of the table); `write`: the rights to change its
    // rows too, not only to read them. Empty when it holds them all, and
    // where the rights are the file's own (ReadOnly).
    // `on` says what the right is on: a table of the file, the sequence that
    // numbers a table's rows (`table` names the table), a schema the work
    // reads through (the file's own, the library's; `table` names it), or
    // the database, whose TEMPORARY right every grouped read takes
    // (`table` names it).
    enum class On { Table, Sequence, Schema, Database };
    struct MissingRight {
        std::string table, right;
        On on = On::Table;
    };
    virtual std::optional<MissingRight> LackedRight(const std::vector<std::string>& /*tables*/, bool /*write*/) {
        return std::nullopt;
    }

    // The remembered statements' warm-up after start-up: the pages of a
    // table and its indexes, and the start of a file's write log.
    virtual void WarmUpTable(const TableInfo& t) = 0;
    virtual void WarmUpWrites() = 0;

    std::string name;            // as the program named it, 1252
    uint64_t generation = 0;     // raised by every write, invalidates read-ahead rows
    int txDepth = 0;             // open Transaction objects
    int tempCounter = 0;
    // Snapshot tables no recordset uses, by their columns, ready to be filled
    // again; made in the session TempSessione() gave when they were listed.
    std::unordered_map<std::string, std::vector<std::string>> tempLiberi;
    long long tempSessione = 0;
    // TempAnnullate() when every table of tempLiberi was last known to be
    // there; `tempDaVerificare` when one was listed that a rollback may have
    // taken.
    long long tempAnnullate = 0;
    bool tempDaVerificare = false;
    // The session of the engine that temporary tables live in: a table made
    // under another one is gone (a server restarted, the connection made
    // again) and is never named again.
    virtual long long TempSessione() { return 0; }
    // The rollbacks counted in that session: a temporary table made inside
    // one is gone with it, the others stay (TableNames of the temporary
    // schema says which).
    virtual long long TempAnnullate() { return 0; }
    int held = 0;  // statements in use: the cache is pruned only when none is
    bool scritto = false;  // a transaction of this run has written to the file
    std::unordered_map<std::string, std::shared_ptr<Source>> sources;  // by SQL text
    std::unordered_map<std::string, std::shared_ptr<Translation>> statements;  // Execute and counters, by text

protected:
    virtual std::unique_ptr<Statement> Compile(const std::string& sql, bool persistent, const ParamKinds& kinds) = 0;
    // Quoted, qualified name of a table; the columns of a table (and its row identity).
    virtual std::string QualifiedName(const std::string& schema, const std::string& table1252) = 0;
    virtual void LoadColumns(TableInfo& info) = 0;
    // Descriptions taken before the schema changed, refreshed in place (sources keep pointers to them).
    void ReloadTables(const std::string& schema);

private:
    const Dialect* dialect_;
    struct Compiled {
        std::unique_ptr<Statement> st;
        bool kinds = false;  // compiled with the parameter kinds of its pieces
    };
    std::unordered_map<std::string, Compiled> stmts_;
    std::map<std::string, std::unique_ptr<TableInfo>> tables_;  // schema + '\n' + folded name
};

// The connection cache of database.cpp, for the backends: a connection of the
// current folder to the file (opened when none is cached), and letting go of
// a stored file before it is replaced or deleted (connections to it are
// dropped from the cache; the others let go of it).
std::shared_ptr<Connection> OpenCached(std::string_view fileName);
void ForgetFile(const std::string& identity);

// The remembered statements of db.h: a statement or table description met for
// the first time in this run.
void AnnotaIstruzione(const Connection& c, const std::string& sql);
// Whether the statements compiled now are compiled ahead of their use (the
// remembered statements), so that a server is to prepare them at once.
bool PreparazioneAnticipata();
void AnnotaTabella(const Connection& c, const std::string& schema, const std::string& table);
void AnnotaScrittura(const Connection& c);

// A number (never 0) that changes whenever the declarations of this file's
// tables change: fields, types, keys, indexes (schema.cpp). A file brought up
// to its declarations keeps it (SQLite: as its user_version), so that later opens
// see in one read that there is nothing to create.
int DeclarationStamp(std::string_view fileName);

// ---- Jet SQL ----------------------------------------------------------------------
struct Translation {
    enum class Kind { Select, Update, Delete, Expression } kind = Kind::Expression;
    std::string sql;  // the engine's text, UTF-8, parameters numbered from firstParam + 1
    int params = 0;
    ParamKinds paramKinds;  // what each parameter's context expects; empty when not told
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
    // Parameters (from 1, this text's own numbering) that are a SET value
    // alone, with the field they are written into: on every engine, a value
    // written and no row picked.
    struct Stored {
        int param;
        FieldType type;
        std::string field;
    };
    std::vector<Stored> stored;
    // For an engine that does not convert what is written into a field
    // itself: each of `stored` bound as ConvertForField(value, type, field).
    bool bindStored = false;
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
    // How many of the first keys the WHERE holds to one value ("key = value"
    // at its top level): a seek from a row leaves them out. -1 until known.
    int fixedKeys = -1;
    int equalitiesOnly = -1;  // whether the WHERE is equalities only; -1 until known
    bool wholeTable = false;  // `list` is every field of `table`, in order
    int baseParams = 0;
    ParamKinds baseKinds;  // of the WHERE's parameters
    std::vector<std::string> schemas;
    std::vector<SourceColumn> columns;
    std::vector<std::string> names;
    std::unordered_map<std::string, int> byName;  // folded name -> column
    std::string tempTable;                        // a snapshot's copy, emptied with it for the next one
    std::string tempColonne;                      // its columns, as CREATE TABLE lists them
    long long tempSessione = 0;                   // the engine's session it was made in
    long long tempAnnullate = 0;                  // and the rollbacks counted in it by then
    struct Criterion {
        std::string sql;
        int params = 0;
        std::vector<std::string> schemas;
        ParamKinds kinds;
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
