// One SQLite connection per logical database file: pragmas, the statement
// cache, files attached for cross-file SQL, table descriptions, and the
// creation of what the schema registry declares.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/db/detail.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace db::detail {
namespace {

std::string BaseName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Attached files per connection before those not in use are detached (SQLite allows 10).
constexpr int kMaxAttached = 9;

}  // namespace

int TableInfo::Find(std::string_view field) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (text::EqualsNoCase(columns[i].name, field)) return static_cast<int>(i);
    return -1;
}

namespace {

// Refuses what is not an SQLite database, reading the first bytes of the
// file through the connection's own handle before it reads any page (see
// CheckDatabaseFile). `wal` tells whether the file is in WAL mode already.
void CheckHeader(sqlite3* conn, std::string_view name, bool* wal = nullptr) {
    char buf[32] = {};
    sqlite3_int64 n = 0;
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(conn, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods &&
        f->pMethods->xFileSize(f, &n) == SQLITE_OK && n > 0) {
        n = std::min<sqlite3_int64>(n, sizeof buf);
        if (f->pMethods->xRead(f, buf, static_cast<int>(n), 0) != SQLITE_OK) n = 0;
    }
    if (n == 0) return;
    if (n >= 16 && std::memcmp(buf, "SQLite format 3", 16) == 0) {
        // Bytes 18 and 19 are 2 in a WAL file: SQLite opens it in WAL mode by itself.
        if (wal) *wal = n >= 20 && buf[18] == 2 && buf[19] == 2;
        return;
    }
    if (n >= 19 && (std::memcmp(buf + 4, "Standard Jet DB", 15) == 0 || std::memcmp(buf + 4, "Standard ACE DB", 15) == 0))
        throw Error(3343, "Il file " + std::string(name) +
                              " contiene un archivio in un formato non supportato (Microsoft Access/Jet): "
                              "va convertito prima di usarlo con questo programma. Il file non è stato modificato.");
    throw Error(3343, "Il file " + std::string(name) +
                          " non è un archivio valido o è danneggiato. Il file non è stato modificato.");
}

}  // namespace

// The first bytes of the file are read through a connection of SQLite's own,
// never through a handle of ours: on Linux, closing any handle of a file drops
// every lock the process holds on it, and then a workstation that leaves
// believes it is the last user and deletes the "-wal" our other connections
// still write into. SQLite keeps one set of locks per file for the process and
// holds back the close of a handle while a lock of another connection stands.
// The connection reads no page, so it never opens the "-wal" or "-shm".
void CheckDatabaseFile(const std::filesystem::path& path, std::string_view name, bool* wal) {
    sqlite3* probe = nullptr;
    if (sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(probe);
        return;  // missing or unreadable: the real open says what is wrong
    }
    try {
        CheckHeader(probe, name, wal);
    } catch (...) {
        sqlite3_close_v2(probe);
        throw;
    }
    sqlite3_close_v2(probe);
}

// ---- Stmt ------------------------------------------------------------------------------

Stmt::Stmt(Connection& c, sqlite3_stmt* s, bool owned) : c_(&c), s_(s), owned_(owned) { ++c_->held; }

Stmt::~Stmt() {
    --c_->held;
    if (owned_) {
        sqlite3_finalize(s_);
        return;
    }
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

void Stmt::Bind(int i, const Value& v) {
    switch (v.GetType()) {
    case Value::Type::Null: sqlite3_bind_null(s_, i); break;
    case Value::Type::Long: sqlite3_bind_int64(s_, i, v.AsLong()); break;
    case Value::Type::Double: sqlite3_bind_double(s_, i, v.AsDouble()); break;
    case Value::Type::Currency: sqlite3_bind_double(s_, i, v.AsCurrency().ToDouble()); break;
    case Value::Type::Text: BindText(i, text::ToUtf8(v.AsString())); break;
    }
}

void Stmt::BindStored(int i, const Value& v, FieldType type) {
    if (type.kind == Kind::Currency && v.GetType() == Value::Type::Currency)
        sqlite3_bind_int64(s_, i, v.AsCurrency().Raw());
    else
        Bind(i, v);
}

void Stmt::Bind(int i, const SqlVal& v) {
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(s_, i, v.i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(s_, i, v.d); break;
    case SQLITE_NULL: sqlite3_bind_null(s_, i); break;
    default: BindText(i, v.s);
    }
}

void Stmt::BindInt(int i, long long v) { sqlite3_bind_int64(s_, i, v); }

void Stmt::BindText(int i, const std::string& utf8) {
    sqlite3_bind_text(s_, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool Stmt::Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    c_->Fail(rc, sqlite3_sql(s_));
}

// ---- Connection ----------------------------------------------------------------------------

// A new file starts in rollback-journal mode. When two workstations switch it to WAL
// at the same moment, both hold a shared lock and want an exclusive one: SQLite gives
// one of them SQLITE_BUSY at once, without waiting, to break the deadlock. The loser
// tries again, within the time a busy wait would allow.
void Connection::SetWal(const std::string& schema) {
    for (int waited = 0;; waited += 20) {
        try {
            Exec("PRAGMA " + schema + ".journal_mode=WAL");
            return;
        } catch (const Error& e) {
            if (e.Number() != 3260 || waited >= 10000) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

Connection::Connection(std::filesystem::path p, std::string n, std::string_view shown)
    : path(std::move(p)), name(std::move(n)) {
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        throw Error(3024, "Impossibile aprire il file " + name + " (" + sqlite3_errstr(rc) + ")");
    }
    try {
        // Before anything reads the file: an old Jet file is refused untouched.
        bool wal = false;
        CheckHeader(db, shown.empty() ? std::string_view(name) : shown, &wal);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 10000);
        // A double-quoted name that is no column must be an error, never a string.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        RegisterFunctions(db);
        if (!wal) SetWal("main");
        // Walks through a secondary index read table pages out of order:
        // 8 MB of cache at most, taken as pages are read. Pages are read
        // through a mapping of the file rather than one system call each: a
        // process's first search reads hundreds of scattered pages (writes
        // still go through the file, so the mapping is only ever read).
        Exec("PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8000; PRAGMA mmap_size=268435456");
        sqlite3_commit_hook(
            db,
            [](void* p) {
                auto* c = static_cast<Connection*>(p);
                if (!c->scritto) {
                    c->scritto = true;
                    AnnotaScrittura(*c);
                }
                return 0;
            },
            this);
        // A file that grew without ever being analysed (a data folder made by a tool)
        // gets its statistics now: every criterion starts with NumeroHotel, which
        // selects little, and without statistics SQLite takes its index over better ones.
        std::error_code ec;
        if (std::filesystem::file_size(path, ec) > (1u << 20) && !ec) {
            Stmt st = Prepare("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
            const bool analysed = st.Step() && sqlite3_column_int(st.get(), 0) > 0;
            if (!analysed) Exec("PRAGMA analysis_limit=400; ANALYZE");
        }
    } catch (...) {
        sqlite3_close_v2(db);
        db = nullptr;
        throw;
    }
}

Connection::~Connection() {
    ForgetStatements();
    // Keeps the statistics of the tables used in this run up to date, without waiting on others.
    sqlite3_busy_timeout(db, 100);
    sqlite3_exec(db, "PRAGMA analysis_limit=400; PRAGMA optimize", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

void Connection::ForgetStatements() {
    for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
    stmts_.clear();
}

Stmt Connection::Prepare(const std::string& sql) {
    auto it = stmts_.find(sql);
    if (it == stmts_.end()) {
        if (stmts_.size() > 2000 && held == 0) ForgetStatements();  // texts built from data can pile up
        if (sources.size() > 500) sources.clear();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                          nullptr);
        if (rc != SQLITE_OK) Fail(rc, sql);
        if (!st) throw Error(3075, "Istruzione SQL vuota.");  // only blanks or a comment
        it = stmts_.emplace(sql, st).first;
        AnnotaIstruzione(*this, sql);
    }
    return Stmt(*this, it->second, false);
}

Stmt Connection::PrepareOnce(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        Fail(rc, sql);
    }
    return Stmt(*this, st, true);
}

void Connection::ForgetStatementsUsing(std::string_view name) {
    if (held > 0) return;
    for (auto it = stmts_.begin(); it != stmts_.end();) {
        if (it->first.find(name) != std::string::npos) {
            sqlite3_finalize(it->second);
            it = stmts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Connection::Exec(const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, sql);
}

void Connection::Fail(int rc, std::string_view context) {
    const int ext = sqlite3_extended_errcode(db);
    const std::string msg = text::FromUtf8(sqlite3_errmsg(db));
    const std::string where = " (file " + name + ")";
    const std::string sql = context.empty() ? "" : ": " + text::FromUtf8(context);
    if (msg.size() > 1 && msg[0] == '#') {  // raised by our own SQL functions
        const size_t blank = msg.find(' ');
        throw Error(std::atoi(msg.c_str() + 1), msg.substr(blank == std::string::npos ? msg.size() : blank + 1));
    }
    switch (ext) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        throw Error(3022, "Valore duplicato nella chiave o in un indice univoco" + where + ": " + msg);
    case SQLITE_CONSTRAINT_NOTNULL:
        throw Error(3058, "Un campo della chiave non può essere Null" + where + ": " + msg);
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw Error(3260, "Il file " + name + " è bloccato da un'altra postazione; riprovare.");
    case SQLITE_NOTADB:
        throw Error(3343, "Il file " + name + " non è un archivio valido o è danneggiato.");
    case SQLITE_CORRUPT:
        throw Error(3049, "Il file " + name + " è danneggiato: " + msg);
    case SQLITE_READONLY:
        throw Error(3051, "Il file " + name + " non può essere aggiornato (sola lettura).");
    case SQLITE_FULL:
        throw Error(3035, "Spazio su disco esaurito scrivendo il file " + name + ".");
    case SQLITE_CANTOPEN:
        throw Error(3024, "Impossibile aprire il file " + name + ".");
    default: break;
    }
    if (StartsWith(msg, "no such table: "))
        throw Error(3078, "Tabella " + msg.substr(15) + " non trovata" + where + sql);
    if (StartsWith(msg, "no such column: "))
        throw Error(3061, "Campo sconosciuto " + msg.substr(16) + where + sql);
    if (StartsWith(msg, "no such function: "))
        throw Error(3085, "Funzione non definita " + msg.substr(18) + where + sql);
    throw Error(3075, "Errore nel testo SQL" + where + ": " + msg + sql);
}

std::string Connection::FileOf(const std::string& schema) const {
    for (const Attachment& a : attachments_)
        if (a.alias == schema) return a.name;
    return name;
}

std::string Connection::SchemaFor(std::string_view fileName) {
    if (text::EqualsNoCase(fileName, name)) return "main";
    std::filesystem::path p;
    if (const auto found = files::Resolve(fileName)) {
        std::error_code ec;
        if (std::filesystem::equivalent(*found, path, ec)) return "main";
        p = *found;
    } else {
        if (!IsDeclaredFile(fileName)) throw Error(3024, "File " + std::string(fileName) + " non trovato.");
        p = files::PathFor(fileName);
    }
    p = std::filesystem::absolute(p).lexically_normal();
    auto it = std::find_if(attachments_.begin(), attachments_.end(), [&](const Attachment& a) { return a.path == p; });
    if (it == attachments_.end()) {
        std::string alias = std::to_string(attachments_.size() + 1);
        alias.insert(alias.begin(), 'a');
        attachments_.push_back(Attachment{p, alias, BaseName(fileName), false});
        it = attachments_.end() - 1;
    }
    if (!it->attached) Attach(*it);
    return it->alias;
}

void Connection::EnsureAttached(const std::vector<std::string>& schemas, const std::vector<std::string>* more) {
    const auto needed = [&](const std::string& alias) {
        return std::find(schemas.begin(), schemas.end(), alias) != schemas.end() ||
               (more && std::find(more->begin(), more->end(), alias) != more->end());
    };
    for (Attachment& a : attachments_)
        if (!a.attached && needed(a.alias)) Attach(a, needed);
}

void Connection::Attach(Attachment& a, const std::function<bool(const std::string&)>& keep) {
    if (txDepth > 0)
        throw Error(3000, "Il file " + a.name + " non può essere aperto dentro una transazione sul file " + name + ".");
    const auto attached = std::count_if(attachments_.begin(), attachments_.end(), [](const Attachment& x) { return x.attached; });
    if (attached >= kMaxAttached) {  // SQLite holds ten at most: the ones not needed now go
        ForgetStatements();
        for (Attachment& x : attachments_) {
            if (!x.attached || (keep && keep(x.alias))) continue;
            Exec("DETACH DATABASE " + x.alias);
            x.attached = false;
        }
    }
    bool wal = false;
    CheckDatabaseFile(a.path, a.name, &wal);
    {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "ATTACH DATABASE ?1 AS " + a.alias;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, a.path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) Fail(rc, sql);
    }
    a.attached = true;
    if (!wal) SetWal(a.alias);
    EnsureSchema(a.alias, a.name);
}

void Connection::Detach(const std::filesystem::path& p) {
    for (Attachment& a : attachments_) {
        if (!a.attached || a.path != p || txDepth > 0 || held > 0) continue;
        ForgetStatements();
        if (sqlite3_exec(db, ("DETACH DATABASE " + a.alias).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            a.attached = false;
    }
}

std::vector<std::string> Connection::TableNames(const std::string& schema) {
    std::vector<std::string> out;
    Stmt st = Prepare("SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (st.Step()) out.push_back(text::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
    return out;
}

const TableInfo* Connection::FindTable(const std::string& schema, std::string_view table) {
    const std::string key = schema + '\n' + Fold(table);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second.get();
    std::string canonical;
    for (const std::string& t : TableNames(schema))
        if (text::EqualsNoCase(t, table)) canonical = t;
    if (canonical.empty()) return nullptr;
    auto info = std::make_unique<TableInfo>();
    info->schema = schema;
    info->name = canonical;
    info->sqlName = schema == "main" ? QuoteIdent(canonical) : "\"" + schema + "\"." + QuoteIdent(canonical);
    LoadColumns(*info);
    AnnotaTabella(*this, schema, canonical);
    return tables_.emplace(key, std::move(info)).first->second.get();
}

void Connection::ForgetTable(const std::string& schema, std::string_view table) {
    tables_.erase(schema + '\n' + Fold(table));
}

void Connection::LoadColumns(TableInfo& info) {
    info.columns.clear();
    // The pragma itself (cid, name, type, notnull, dflt_value, pk): its table-valued
    // form runs it inside another statement, at twice the cost, once per table and file.
    Stmt st = PrepareOnce("PRAGMA \"" + info.schema + "\".table_info(" + QuoteIdent(info.name) + ")");
    while (st.Step()) {
        ColumnInfo c;
        c.name = text::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        c.type = TypeFromStoredName(type ? type : "");
        c.notNull = sqlite3_column_int(st.get(), 3) != 0;
        c.pk = sqlite3_column_int(st.get(), 5) != 0;
        info.columns.push_back(std::move(c));
    }
}

void Connection::EnsureSchema(const std::string& schema, std::string_view fileName) {
    const std::string conflicts = DeclarationConflicts(fileName);
    if (!conflicts.empty())
        throw Error(3000, "Dichiarazioni in conflitto per il file " + std::string(fileName) + ": " + conflicts);
    const std::vector<const Table*> decls = DeclaredTables(fileName);
    if (decls.empty()) return;
    const std::string qualifier = schema == "main" ? "" : "\"" + schema + "\".";
    // A file brought up to these very declarations says so in one read.
    const int stamp = DeclarationStamp(fileName);
    const std::string stampPragma = "PRAGMA \"" + schema + "\".user_version";
    {
        Stmt st = Prepare(stampPragma);
        if (st.Step() && sqlite3_column_int(st.get(), 0) == stamp) return;
    }

    // The statements that would bring the file up to its declarations.
    const auto plan = [&]() {
        std::vector<std::string> sql;
        const std::vector<std::string> names = TableNames(schema);
        std::vector<std::string> indexNames;
        {
            Stmt st = Prepare("SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'index'");
            while (st.Step()) indexNames.push_back(Fold(text::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)))));
        }
        for (const Table* t : decls) {
            const bool exists = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return text::EqualsNoCase(n, t->name); });
            const auto isKey = [&](const std::string& f) {
                return std::any_of(t->key.fields.begin(), t->key.fields.end(), [&](const std::string& k) { return text::EqualsNoCase(k, f); });
            };
            const auto columnDef = [&](const FieldDecl& f, bool create) {
                std::string d = QuoteIdent(f.name) + " " + StoredTypeName(f.type);
                if (f.type.kind == Kind::Text || f.type.kind == Kind::Memo || f.type.kind == Kind::Date) d += " COLLATE JETCI";
                if (create && isKey(f.name)) d += " NOT NULL";
                return d;
            };
            const bool rowidCounter = t->key.fields.size() == 1 &&
                std::any_of(t->fields.begin(), t->fields.end(), [&](const FieldDecl& f) {
                    return f.type.kind == Kind::Counter && text::EqualsNoCase(f.name, t->key.fields[0]);
                });
            const auto create = [&](const std::string& name) {
                std::string c = "CREATE TABLE IF NOT EXISTS " + qualifier + QuoteIdent(name) + " (";
                for (size_t i = 0; i < t->fields.size(); ++i) {
                    if (i) c += ", ";
                    if (rowidCounter && isKey(t->fields[i].name)) c += QuoteIdent(t->fields[i].name) + " INTEGER PRIMARY KEY";
                    else c += columnDef(t->fields[i], true);
                }
                if (!rowidCounter && !t->key.fields.empty()) {
                    c += ", PRIMARY KEY (";
                    for (size_t i = 0; i < t->key.fields.size(); ++i) c += (i ? ", " : "") + QuoteIdent(t->key.fields[i]);
                    c += ")";
                }
                return c + ")";
            };
            bool rifatta = false;
            if (!exists) {
                sql.push_back(create(t->name));
            } else {
                const TableInfo* info = FindTable(schema, t->name);
                for (const FieldDecl& f : t->fields)
                    if (info && info->Find(f.name) < 0)
                        sql.push_back("ALTER TABLE " + qualifier + QuoteIdent(info->name) + " ADD COLUMN " + columnDef(f, false));
                // A table stored under a key that its declaration has since
                // widened is rebuilt under the declared key, its rows copied
                // (a blank in a new key field where it held none). Only a
                // widening: every stored key field is still in the key, and
                // every stored column is declared, so nothing can be lost.
                if (info && !rowidCounter) {
                    std::vector<std::string> chiave;
                    Stmt st = Prepare("SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk");
                    st.BindText(1, text::ToUtf8(info->name));
                    st.BindText(2, schema);
                    while (st.Step()) chiave.push_back(text::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
                    const bool diversa = chiave.size() != t->key.fields.size() ||
                                         !std::equal(chiave.begin(), chiave.end(), t->key.fields.begin(),
                                                     [](const std::string& a, const std::string& b) { return text::EqualsNoCase(a, b); });
                    const bool allargata = std::all_of(chiave.begin(), chiave.end(), [&](const std::string& k) { return isKey(k); });
                    const bool dichiarate = std::all_of(info->columns.begin(), info->columns.end(), [&](const ColumnInfo& c) {
                        return std::any_of(t->fields.begin(), t->fields.end(), [&](const FieldDecl& f) { return text::EqualsNoCase(f.name, c.name); });
                    });
                    if (diversa && allargata && dichiarate && !t->key.fields.empty()) {
                        const std::string nuova = info->name + "__chiave";
                        std::string colonne, valori;
                        for (const FieldDecl& f : t->fields) {
                            if (info->Find(f.name) < 0) continue;
                            if (!colonne.empty()) colonne += ", ", valori += ", ";
                            colonne += QuoteIdent(f.name);
                            const bool testo = f.type.kind == Kind::Text || f.type.kind == Kind::Memo || f.type.kind == Kind::Date;
                            valori += isKey(f.name) ? "coalesce(" + QuoteIdent(f.name) + (testo ? ", '')" : ", 0)") : QuoteIdent(f.name);
                        }
                        sql.push_back("DROP TABLE IF EXISTS " + qualifier + QuoteIdent(nuova));
                        sql.push_back(create(nuova));
                        sql.push_back("INSERT INTO " + qualifier + QuoteIdent(nuova) + " (" + colonne + ") SELECT " + valori +
                                      " FROM " + qualifier + QuoteIdent(info->name) + " ORDER BY rowid");
                        sql.push_back("DROP TABLE " + qualifier + QuoteIdent(info->name));
                        sql.push_back("ALTER TABLE " + qualifier + QuoteIdent(nuova) + " RENAME TO " + QuoteIdent(t->name));
                        rifatta = true;
                    }
                }
            }
            for (const Index& ix : t->indexes) {
                const std::string ixName = t->name + "_" + ix.name;
                if (!rifatta && std::find(indexNames.begin(), indexNames.end(), Fold(ixName)) != indexNames.end()) continue;
                std::string create = std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + "IF NOT EXISTS " +
                                     qualifier + QuoteIdent(ixName) + " ON " + QuoteIdent(t->name) + " (";
                for (size_t i = 0; i < ix.fields.size(); ++i) create += (i ? ", " : "") + QuoteIdent(ix.fields[i]);
                sql.push_back(create + ")");
            }
        }
        return sql;
    };

    const std::string setStamp = stampPragma + " = " + std::to_string(stamp);
    if (plan().empty()) {
        // Nothing to create: the stamp alone, if the file can be written
        // without waiting (a read-only file is checked at every open instead).
        sqlite3_busy_timeout(db, 100);
        sqlite3_exec(db, setStamp.c_str(), nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db, 10000);
        return;
    }
    Exec("BEGIN IMMEDIATE");
    try {
        for (const std::string& s : plan()) Exec(s);  // again inside the lock: another process may have been first
        Exec(setStamp);
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Descriptions taken before the change are refreshed in place (sources keep pointers to them).
    for (auto& [key, info] : tables_)
        if (info->schema == schema) LoadColumns(*info);
    generation++;
}

}  // namespace db::detail
