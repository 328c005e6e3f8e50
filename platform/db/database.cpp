// Logical database files: the cache of connections, the file operations,
// transactions, counters and UPDATE/DELETE texts.
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace db {

using detail::Connection;
using detail::Stmt;

namespace {

struct Cached {
    std::string folder;
    std::shared_ptr<Connection> c;
};

std::unordered_map<std::string, Cached>& Cache() {
    static std::unordered_map<std::string, Cached> cache;
    return cache;
}

std::string CurrentFolder() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string BaseName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::filesystem::path Normal(const std::filesystem::path& p) { return std::filesystem::absolute(p).lexically_normal(); }

// Lets go of one physical file before it is replaced or deleted: the cached
// connections to it close, and those that have it attached detach it. All of
// it goes through SQLite, so the locks of the process's other users stay.
void Forget(const std::filesystem::path& path) {
    const auto p = Normal(path);
    for (auto it = Cache().begin(); it != Cache().end();) {
        if (it->second.c->path == p) {
            it = Cache().erase(it);
        } else {
            it->second.c->Detach(p);
            ++it;
        }
    }
}

// Only for a file no connection can have open (a temporary copy, a file that is
// no database, one being deleted): the companions of a live file are its data.
void RemoveWithCompanions(const std::filesystem::path& p) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(p.string() + suffix, ec);
    std::filesystem::remove(p, ec);
}

// Writes the whole of `source` into the database file `dest` (created when
// missing) in one write transaction of SQLite's. The file stays the same
// file, so other workstations that have it open see the new content at their
// next query instead of going on in a file that is no longer there.
void CopyInto(Connection& source, const std::filesystem::path& dest, std::string_view to) {
    sqlite3* d = nullptr;
    int rc = sqlite3_open_v2(dest.c_str(), &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(d, 10000);
        sqlite3_backup* b = sqlite3_backup_init(d, "main", source.db, "main");
        if (!b) {
            rc = sqlite3_errcode(d);
        } else {
            rc = sqlite3_backup_step(b, -1);
            const int finished = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    const std::string why = d ? text::FromUtf8(sqlite3_errmsg(d)) : std::string(sqlite3_errstr(rc));
    sqlite3_close_v2(d);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw Error(3260, "Il file " + std::string(to) + " è bloccato da un'altra postazione; riprovare.");
    if (rc != SQLITE_OK) throw Error(3051, "Impossibile scrivere il file " + std::string(to) + ": " + why);
}

const detail::TableInfo& NeedTable(Connection& c, std::string_view table) {
    const detail::TableInfo* info = c.FindTable("main", table);
    if (!info) throw Error(3078, "Tabella " + std::string(table) + " non trovata nel file " + c.name + ".");
    return *info;
}

const detail::ColumnInfo& NeedField(Connection& c, const detail::TableInfo& t, std::string_view field) {
    const int k = t.Find(field);
    if (k < 0)
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + std::string(field) + " (tabella " + t.name +
                              ", file " + c.name + ").");
    return t.columns[static_cast<size_t>(k)];
}

// UPDATE table SET field = coalesce(field, 0) + ?n WHERE rowid = (first row meeting the criterion) RETURNING field
Value AddToFirst(Connection& c, std::string_view table, std::string_view field, const Value* amount,
                 std::string_view criterion, const Params& params) {
    const detail::TableInfo& t = NeedTable(c, table);
    const detail::ColumnInfo& col = NeedField(c, t, field);
    const std::string key = "\x02" + t.name + "\x02" + col.name + "\x02" + std::string(criterion) + (amount ? "+" : "1");
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, criterion, 0, {&t}, true));
        const std::string f = detail::QuoteIdent(col.name);
        tr->sql = "UPDATE " + t.sqlName + " SET " + f + " = coalesce(" + f + ", 0) + " +
                  (amount ? detail::Param(tr->params + 1) : std::string("1")) + " WHERE rowid = (SELECT rowid FROM " +
                  t.sqlName + " WHERE " + tr->sql + " ORDER BY rowid LIMIT 1) RETURNING " + f;
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    if (static_cast<size_t>(tr.params) != params.size())
        throw Error(3061, "Numero di parametri errato: attesi " + std::to_string(tr.params) + " (" + std::string(criterion) + ")");
    c.EnsureAttached(tr.schemas);
    Stmt st = c.Prepare(tr.sql);
    int n = 1;
    for (const Value& v : params) st.Bind(n++, v);
    if (amount) {
        const Value delta = detail::ConvertForField(*amount, col.type, col.name);
        st.BindStored(n, delta, col.type);
    }
    if (!st.Step())
        throw Error(3021, "Nessun record di " + t.name + " (file " + c.name + ") soddisfa " + std::string(criterion) + ".");
    Value v = detail::ReadColumn(st.get(), 0, col.type);
    ++c.generation;
    return v;
}

std::shared_ptr<Connection> Open(std::string_view fileName) {
    const std::string key = detail::Fold(fileName);
    const std::string folder = CurrentFolder();
    auto it = Cache().find(key);
    if (it != Cache().end() && it->second.folder == folder) return it->second.c;

    std::filesystem::path path;
    if (const auto found = files::Resolve(fileName)) {
        path = *found;
    } else {
        if (!IsDeclaredFile(fileName)) throw Error(3024, "File " + std::string(fileName) + " non trovato.");
        path = files::PathFor(fileName);
    }
    auto c = std::make_shared<Connection>(Normal(path), BaseName(fileName), fileName);
    c->EnsureSchema("main", fileName);
    Cache()[key] = Cached{folder, c};
    return c;
}

}  // namespace

Database OpenDatabase(std::string_view fileName) { return Database(Open(fileName)); }

bool FileExists(std::string_view fileName) { return files::Resolve(fileName).has_value(); }

std::vector<std::string> ListFiles(std::string_view pattern) {
    std::vector<std::string> out = files::List(pattern);
    std::erase_if(out, [](const std::string& n) {  // SQLite's companions of an open file are not database files
        const auto ends = [&](std::string_view s) { return n.size() >= s.size() && text::EqualsNoCase(n.substr(n.size() - s.size()), s); };
        return ends("-wal") || ends("-shm") || ends("-journal");
    });
    return out;
}

void CopyFile(std::string_view from, std::string_view to) {
    const auto source = files::Resolve(from);
    if (!source) throw Error(3024, "File " + std::string(from) + " non trovato.");
    const std::filesystem::path dest = Normal(files::PathFor(to));
    std::error_code ec;
    if (std::filesystem::equivalent(*source, dest, ec)) return;
    const auto c = Open(from);
    bool database = true;  // or missing: anyone may have it open
    try {
        detail::CheckDatabaseFile(dest, BaseName(to));
    } catch (const Error&) {
        database = false;
    }
    Forget(dest);
    if (database) {
        CopyInto(*c, dest, to);
        return;
    }
    // An old Jet file or a damaged one is open nowhere: it is replaced whole.
    const std::filesystem::path temp = dest.string() + ".tmp" + std::to_string(getpid());
    RemoveWithCompanions(temp);
    {
        Stmt st = c->PrepareOnce("VACUUM INTO ?1");
        st.BindText(1, temp.string());
        st.Step();
    }
    RemoveWithCompanions(dest);
    std::filesystem::rename(temp, dest, ec);
    if (ec) {
        RemoveWithCompanions(temp);
        throw Error(3051, "Impossibile scrivere il file " + std::string(to) + ": " + ec.message());
    }
}

void DeleteFile(std::string_view fileName) {
    const auto path = files::Resolve(fileName);
    if (!path) return;
    Forget(*path);
    RemoveWithCompanions(*path);
}

void CloseAll() { Cache().clear(); }

// ---- Database ----------------------------------------------------------------------------------

detail::Connection& Database::C() const {
    if (!c_) throw Error(91, "Database non aperto.");
    return *c_;
}

const std::string& Database::Name() const { return C().name; }

std::vector<std::string> Database::TableNames() { return C().TableNames("main"); }

long long Database::Execute(std::string_view sql, const Params& params) {
    Connection& c = C();
    const std::string key(sql);
    auto it = c.statements.find(key);
    if (it == c.statements.end())
        it = c.statements.emplace(key, std::make_shared<detail::Translation>(detail::Translate(c, sql, 0, {}, false))).first;
    const detail::Translation& tr = *it->second;
    if (tr.kind != detail::Translation::Kind::Update && tr.kind != detail::Translation::Kind::Delete)
        throw Error(3075, "Execute vuole un testo UPDATE o DELETE: " + key);
    if (static_cast<size_t>(tr.params) != params.size())
        throw Error(3061, "Numero di parametri errato: attesi " + std::to_string(tr.params) + " (" + key + ")");
    c.EnsureAttached(tr.schemas);
    Stmt st = c.Prepare(tr.sql);
    int n = 1;
    for (const Value& v : params) st.Bind(n++, v);
    st.Step();
    ++c.generation;
    return sqlite3_changes64(c.db);
}

long long DrawCounter(Database& db, std::string_view table, std::string_view counterField, std::string_view criterion,
                      const Params& params) {
    return AddToFirst(db.C(), table, counterField, nullptr, criterion, params).AsLong();
}

Value AddToField(Database& db, std::string_view table, std::string_view field, const Value& amount,
                 std::string_view criterion, const Params& params) {
    return AddToFirst(db.C(), table, field, &amount, criterion, params);
}

bool IsKnownTable(std::string_view file, std::string_view table) {
    if (!FileExists(file)) {
        for (const Table* t : DeclaredTables(file))
            if (text::EqualsNoCase(t->name, table)) return true;
        return false;
    }
    return Open(file)->FindTable("main", table) != nullptr;
}

bool IsKnownField(std::string_view file, std::string_view table, std::string_view field) {
    if (!FileExists(file)) {
        for (const Table* t : DeclaredTables(file))
            if (text::EqualsNoCase(t->name, table))
                return std::any_of(t->fields.begin(), t->fields.end(),
                                   [&](const FieldDecl& f) { return text::EqualsNoCase(f.name, field); });
        return false;
    }
    const detail::TableInfo* t = Open(file)->FindTable("main", table);
    return t && t->Find(field) >= 0;
}

// ---- Transaction ------------------------------------------------------------------------------

Transaction::Transaction(Database& db) : c_((db.C(), db.c_)), level_(c_->txDepth) {
    c_->Exec(level_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT sp" + std::to_string(level_));
    ++c_->txDepth;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        Rollback();
    } catch (...) {
    }
}

void Transaction::Commit() {
    if (done_) return;
    done_ = true;
    --c_->txDepth;
    c_->Exec(level_ == 0 ? "COMMIT" : "RELEASE sp" + std::to_string(level_));
}

void Transaction::Rollback() {
    if (done_) return;
    done_ = true;
    --c_->txDepth;
    ++c_->generation;
    if (level_ == 0) c_->Exec("ROLLBACK");
    else c_->Exec("ROLLBACK TO sp" + std::to_string(level_) + "; RELEASE sp" + std::to_string(level_));
}

// ---- Look-ups --------------------------------------------------------------------------------

std::vector<std::optional<Value>> LookUp(Database& d, std::string_view table, std::string_view field,
                                         std::string_view criterion, const std::vector<Params>& values) {
    Connection& c = d.C();
    const detail::TableInfo* t = c.FindTable("main", table);
    if (!t) throw Error(3078, "Tabella " + std::string(table) + " non trovata nel file " + c.name + ".");
    const int k = t->Find(field);
    if (k < 0)
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + std::string(field) + " (tabella " + t->name +
                              ", file " + c.name + ").");
    const detail::ColumnInfo& col = t->columns[static_cast<size_t>(k)];
    const std::string key = "\x03" + t->name + "\x03" + col.name + "\x03" + std::string(criterion);
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, criterion, 0, {t}, true));
        tr->sql = "SELECT " + detail::QuoteIdent(col.name) + " FROM " + t->sqlName + " WHERE " + tr->sql +
                  " ORDER BY rowid LIMIT 1";
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    for (const Params& p : values) detail::CheckParams(tr.params, p.size(), criterion);
    std::vector<std::optional<Value>> found;
    found.reserve(values.size());
    if (values.empty()) return found;
    c.EnsureAttached(tr.schemas);
    // One read transaction for all: each query alone would begin and end its own.
    const bool own = sqlite3_get_autocommit(c.db) != 0;
    if (own) c.Exec("BEGIN");
    try {
        Stmt st = c.Prepare(tr.sql);
        for (const Params& p : values) {
            int n = 1;
            for (const Value& v : p) st.Bind(n++, v);
            if (st.Step()) found.emplace_back(detail::ReadColumn(st.get(), 0, col.type));
            else found.emplace_back(std::nullopt);
            sqlite3_reset(st.get());
        }
    } catch (...) {
        if (own) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (own) c.Exec("COMMIT");
    return found;
}

}  // namespace db
