// What the files of the SQLite backend share: the connection to a file,
// its statements and dialect, and where a file is. Private to the data layer.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/db/detail.h"
#include "platform/db/letture.h"
#include "platform/db/sqlite_backend.h"
#include "platform/files/files.h"
#include "platform/files/noted.h"
#include "platform/text/text.h"

namespace db::detail {

inline std::filesystem::path Normal(const std::filesystem::path& p) { return std::filesystem::absolute(p).lexically_normal(); }

// The file of a logical name: the one there, or where a declared one is made.
inline std::filesystem::path FilePath(std::string_view fileName) {
    if (const auto found = files::Resolve(fileName)) return Normal(*found);
    if (!IsDeclaredFile(fileName)) throw Error(3024, "File " + std::string(fileName) + " non trovato.");
    // SQLite makes it under this spelling: the action's listing of the
    // folder must know it, or a later look-up under another spelling within
    // the same action would make a second file beside it.
    std::filesystem::path p = Normal(files::PathFor(fileName));
    files::Noted(p, true);
    return p;
}

class SqliteConnection;

class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteConnection& c, sqlite3_stmt* s) : c_(&c), s_(s) {}
    ~SqliteStatement() override {
        Contati();
        sqlite3_finalize(s_);
    }

    void Bind(int i, const Value& v) override {
        switch (v.GetType()) {
        case Value::Type::Null: sqlite3_bind_null(s_, i); break;
        case Value::Type::Long: sqlite3_bind_int64(s_, i, v.AsLong()); break;
        case Value::Type::Double: sqlite3_bind_double(s_, i, v.AsDouble()); break;
        case Value::Type::Currency: sqlite3_bind_double(s_, i, v.AsCurrency().ToDouble()); break;
        case Value::Type::Text: BindText(i, text::ToUtf8(v.AsString())); break;
        }
    }

    void BindStored(int i, const Value& v, FieldType type) override {
        if (type.kind == Kind::Currency && v.GetType() == Value::Type::Currency)
            sqlite3_bind_int64(s_, i, v.AsCurrency().Raw());
        else
            Bind(i, v);
    }

    void Bind(int i, const SqlVal& v) override {
        switch (v.type) {
        case SqlType::Integer: sqlite3_bind_int64(s_, i, v.i); break;
        case SqlType::Float: sqlite3_bind_double(s_, i, v.d); break;
        case SqlType::Null: sqlite3_bind_null(s_, i); break;
        case SqlType::Blob:
            sqlite3_bind_blob(s_, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
        case SqlType::Text: BindText(i, v.s); break;
        }
    }

    void BindInt(int i, long long v) override { sqlite3_bind_int64(s_, i, v); }

    void BindText(int i, std::string_view utf8) override {
        sqlite3_bind_text(s_, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }

    // As a JSON array, for json_each (Dialect::IdIn).
    void BindIds(int i, const std::vector<long long>& ids) override {
        std::string json = "[";
        for (size_t k = 0; k < ids.size(); ++k) {
            if (k) json += ',';
            json += std::to_string(ids[k]);
        }
        json += ']';
        BindText(i, json);
    }

    bool Step() override;
    void Reset() override {
        Contati();
        sqlite3_reset(s_);
    }
    void Clear() override {
        Contati();
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    int Columns() override { return sqlite3_column_count(s_); }
    std::string ColumnName(int col) override { return text::FromUtf8(sqlite3_column_name(s_, col)); }
    FieldType ColumnType(int col) override {
        const char* decl = sqlite3_column_decltype(s_, col);
        return TypeFromStoredName(decl ? decl : "");
    }
    bool ColumnOrigin(int col, std::string& table, std::string& field) override {
        const char* origin = sqlite3_column_origin_name(s_, col);
        const char* t = sqlite3_column_table_name(s_, col);
        if (!origin || !t) return false;
        table = text::FromUtf8(t);
        field = text::FromUtf8(origin);
        return true;
    }
    Value Read(int col, FieldType type) override { return ReadColumn(s_, col, type); }
    SqlVal Raw(int col) override { return ColumnSqlVal(s_, col); }
    long long Int(int col) override { return sqlite3_column_int64(s_, col); }
    long long Changes() override { return sqlite3_changes64(sqlite3_db_handle(s_)); }
    long long InsertedId() override { return sqlite3_last_insert_rowid(sqlite3_db_handle(s_)); }

private:
    // The steps of the runs since the last count, to the count under way
    // (letture.h); the engine's counter starts again either way.
    void Contati() { ConteggioLetture::Aggiungi(sqlite3_sql(s_), sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_VM_STEP, 1)); }

    SqliteConnection* c_;
    sqlite3_stmt* s_;
};

class SqliteDialect final : public Dialect {
public:
    std::string Param(long n) const override { return detail::Param(n); }
    std::string IdIn(const std::string& rowId, long n) const override {
        return rowId + " IN (SELECT value FROM json_each(" + Param(n) + "))";
    }
    std::string NullSafeEq(const std::string& a, const std::string& b) const override { return a + " IS " + b; }
    // SQLite's own null order is the one wanted.
    std::string OrderTerm(const std::string& expr, bool desc) const override { return desc ? expr + " DESC" : expr; }
    std::string Limit(const std::string& count) const override { return " LIMIT " + count; }
    std::string AllColumns(const TableInfo&) const override { return "*"; }  // the rowid never shows in *
    std::string Unindexed(const std::string& cond) const override { return "coalesce(" + cond + ", 0)"; }
    std::string Returning(const std::string&) const override { return {}; }  // sqlite3_last_insert_rowid
    // One writer per file: the highest value cannot change under the INSERT.
    std::string NextCounter(const std::string& column, const TableInfo& t) const override {
        return "(SELECT coalesce(max(" + column + "), 0) + 1 FROM " + t.sqlName + ")";
    }
    std::string FirstRowToChange(const TableInfo& t, const std::string& where) const override {
        return "(SELECT rowid FROM " + t.sqlName + " WHERE " + where + " ORDER BY rowid LIMIT 1)";
    }
    std::string TempSchema() const override { return "temp"; }
    std::string TempTable(const std::string& name) const override { return "temp.\"" + name + "\""; }
    std::string TempColumn(const std::string& name1252, FieldType type) const override {
        const bool numeric = type.kind != Kind::Unknown && type.kind != Kind::Text && type.kind != Kind::Memo &&
                             type.kind != Kind::Date;
        return QuoteIdent(name1252) + " " + StoredTypeName(type) + (numeric ? "" : " COLLATE JETCI");
    }
    std::string CreateTemp(const std::string& name, const std::string& columns) const override {
        return "CREATE TEMP TABLE \"" + name + "\" (" + columns + ")";
    }
};

inline const Dialect& Sqlite() {
    static const SqliteDialect d;
    return d;
}

class SqliteConnection final : public Connection {
public:
    // `shown` names the file in the refusal of one that is no database (default: name).
    // `vuotoNuovo`: a file found empty is one whose making was cut before its
    // first page, made here as a new one is (else an empty file is refused).
    SqliteConnection(std::filesystem::path path, std::string name, std::string_view shown = {}, bool vuotoNuovo = false);
    ~SqliteConnection() override;

    void Exec(const std::string& sql) override;
    bool TryExec(const std::string& sql) noexcept override {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string SchemaFor(std::string_view fileName) override;
    void EnsureAttached(const std::vector<std::string>& schemas, const std::vector<std::string>* more = nullptr) override;
    std::string FileOf(const std::string& schema) const override;
    std::vector<std::string> TableNames(const std::string& schema) override;
    void EnsureSchema(const std::string& schema, std::string_view fileName) override;
    std::string TermineEspressione(const Table& t, const std::string& espressione);

    // One writer per file: the outer transaction takes the write lock at once.
    void Begin(int level) override { Exec(level == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT sp" + std::to_string(level)); }
    void Commit(int level) override { Exec(level == 0 ? "COMMIT" : "RELEASE sp" + std::to_string(level)); }
    void Rollback(int level) override {
        if (level == 0) Exec("ROLLBACK");
        else Exec("ROLLBACK TO sp" + std::to_string(level) + "; RELEASE sp" + std::to_string(level));
    }
    bool BeginReading() override {
        if (sqlite3_get_autocommit(db) == 0) return false;
        Exec("BEGIN");
        return true;
    }
    void EndReading(bool commit) override {
        if (commit) Exec("COMMIT");
        else TryExec("ROLLBACK");
    }

    std::string Identity() const override { return path.string(); }
    void LetGo(const std::string& identity) override { Detach(identity); }
    void WarmUpTable(const TableInfo& t) override;
    void WarmUpWrites() override;
    void CheckIntegrity() override;
    bool ReadOnly() override;

    [[noreturn]] void Fail(int rc, std::string_view context = {});

    sqlite3* db = nullptr;
    std::filesystem::path path;

protected:
    std::unique_ptr<Statement> Compile(const std::string& sql, bool persistent, const ParamKinds& kinds) override;
    std::string QualifiedName(const std::string& schema, const std::string& table1252) override {
        return schema == "main" ? QuoteIdent(table1252) : "\"" + schema + "\"." + QuoteIdent(table1252);
    }
    void LoadColumns(TableInfo& info) override;

private:
    struct Attachment {
        std::filesystem::path path;
        std::string alias;
        std::string name;
        bool attached = false;
    };
    void SetWal(const std::string& schema);  // journal_mode=WAL, retried past the open-time deadlock
    void Attach(Attachment& a, const std::function<bool(const std::string&)>& keep = {});
    // Detaches the file when attached and not in use now (no transaction, no
    // statement running); it comes back at the next text that names it.
    void Detach(const std::filesystem::path& path);
    std::vector<Attachment> attachments_;
};

}  // namespace db::detail
