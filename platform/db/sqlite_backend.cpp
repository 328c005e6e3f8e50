// The SQLite backend: each logical database file is an SQLite database in the
// data folder under its own name. One connection per file and process, with
// its pragmas, the statement handles, files attached for cross-file SQL,
// the catalog, the creation of what the schema registry declares, and the
// file operations (copy into a live file, delete with its companions).
#include "platform/db/sqlite_backend_interno.h"

namespace db::detail {
namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }


// Attached files per connection before those not in use are detached (SQLite allows 10).
constexpr int kMaxAttached = 9;

// A file bigger than this is not read ahead at start-up: its pages are read as needed.
constexpr std::uintmax_t kPagineMassime = 64u << 20;

// How long a file found empty may take to get its first page: SQLite
// creates a new file empty and writes its header at once (the switch to WAL
// follows the open), so only another workstation creating the same file
// this very moment is waited for.
constexpr auto kAttesaIntestazione = std::chrono::seconds(2);

// The connection's main file, through SQLite's own handle; null when it cannot be read.
sqlite3_file* MainFile(sqlite3* conn) {
    sqlite3_file* f = nullptr;
    return sqlite3_file_control(conn, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods ? f
                                                                                                           : nullptr;
}

sqlite3_int64 Size(sqlite3_file* f) {
    sqlite3_int64 d = 0;
    return f->pMethods->xFileSize(f, &d) == SQLITE_OK ? d : sqlite3_int64(0);
}

// The size of a file that was there before it was opened: an empty one is
// given the time another workstation creating it needs to write its header.
sqlite3_int64 SizeOfFileThatWasThere(sqlite3_file* f) {
    sqlite3_int64 n = Size(f);
    const auto fine = std::chrono::steady_clock::now() + kAttesaIntestazione;
    while (n == 0 && std::chrono::steady_clock::now() < fine) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = Size(f);
    }
    return n;
}

// Refuses what is not an SQLite database, reading the first bytes of the
// file through the connection's own handle before it reads any page (see
// CheckDatabaseFile). `wal` tells whether the file is in WAL mode already.
// `nuovo`: the file was not there before this connection opened it, so its
// being empty means it is being created here. An empty file that was there
// is a damaged one (a truncated copy, a file emptied by another program):
// taken as a new database it would start the program on no bookings at all.
void CheckHeader(sqlite3* conn, std::string_view name, bool* wal, bool nuovo) {
    char buf[32] = {};
    sqlite3_file* f = MainFile(conn);
    if (!f) return;
    sqlite3_int64 n = nuovo ? Size(f) : SizeOfFileThatWasThere(f);
    if (n == 0 && !nuovo)
        throw Error(3343, "Il file " + std::string(name) +
                              " è vuoto (0 byte): non è un archivio valido o è danneggiato. "
                              "Il file non è stato modificato.");
    if (n > 0) {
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

// A text column of a catalog query, 1252.
std::string ColumnText(Cursor& st, int col) { return text::FromUtf8(st.Raw(col).s); }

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
        CheckHeader(probe, name, wal, /*nuovo=*/false);  // opened without creating: it was there
    } catch (...) {
        sqlite3_close_v2(probe);
        throw;
    }
    sqlite3_close_v2(probe);
}

// Read as CheckDatabaseFile reads, through a connection of SQLite's own.
bool DatabaseFileEmpty(const std::filesystem::path& path) {
    sqlite3* probe = nullptr;
    bool vuoto = false;
    if (sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
        if (sqlite3_file* f = MainFile(probe)) vuoto = SizeOfFileThatWasThere(f) == 0;
    sqlite3_close_v2(probe);
    return vuoto;
}

bool IsKeyField(const Table& t, std::string_view field) {
    return std::any_of(t.key.fields.begin(), t.key.fields.end(), [&](const std::string& k) { return text::EqualsNoCase(k, field); });
}

// A Counter that is the whole key is the rowid itself (INTEGER PRIMARY KEY).
bool IsRowidCounter(const Table& t) {
    return t.key.fields.size() == 1 && std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldDecl& f) {
               return f.type.kind == Kind::Counter && text::EqualsNoCase(f.name, t.key.fields[0]);
           });
}

std::string ColumnDefinition(const Table& t, const FieldDecl& f, bool create) {
    std::string d = QuoteIdent(f.name) + " " + StoredTypeName(f.type);
    if (f.type.kind == Kind::Text || f.type.kind == Kind::Memo || f.type.kind == Kind::Date) d += " COLLATE JETCI";
    if (create && IsKeyField(t, f.name)) d += " NOT NULL";
    return d;
}

std::string CreateTableSql(const Table& t, const std::string& qualifier, const std::string& name) {
    const bool rowidCounter = IsRowidCounter(t);
    std::string c = "CREATE TABLE IF NOT EXISTS " + qualifier + QuoteIdent(name) + " (";
    for (size_t i = 0; i < t.fields.size(); ++i) {
        if (i) c += ", ";
        if (rowidCounter && IsKeyField(t, t.fields[i].name)) c += QuoteIdent(t.fields[i].name) + " INTEGER PRIMARY KEY";
        else c += ColumnDefinition(t, t.fields[i], true);
    }
    if (!rowidCounter && !t.key.fields.empty()) {
        c += ", PRIMARY KEY (";
        for (size_t i = 0; i < t.key.fields.size(); ++i) c += (i ? ", " : "") + QuoteIdent(t.key.fields[i]);
        c += ")";
    }
    return c + ")";
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    c_->Fail(rc, sqlite3_sql(s_));
}

// A new file starts in rollback-journal mode. When two workstations switch it to WAL
// at the same moment, both hold a shared lock and want an exclusive one: SQLite gives
// one of them SQLITE_BUSY at once, without waiting, to break the deadlock. The loser
// tries again, within the time a busy wait would allow.
void SqliteConnection::SetWal(const std::string& schema) {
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

SqliteConnection::SqliteConnection(std::filesystem::path p, std::string n, std::string_view shown, bool vuotoNuovo)
    : Connection(std::move(n), Sqlite()), path(std::move(p)) {
    // Looked at before the open, which creates a missing file empty.
    struct stat prima{};
    const bool nuovo = vuotoNuovo || (::stat(path.c_str(), &prima) != 0 && errno == ENOENT);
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
        CheckHeader(db, shown.empty() ? std::string_view(name) : shown, &wal, nuovo);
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
                auto* c = static_cast<SqliteConnection*>(p);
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
            Cursor st = Prepare("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
            const bool analysed = st.Step() && st.Int(0) > 0;
            if (!analysed) Exec("PRAGMA analysis_limit=400; ANALYZE");
        }
    } catch (...) {
        ForgetStatements();
        sqlite3_close_v2(db);
        db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    ForgetStatements();
    // Keeps the statistics of the tables used in this run up to date, without waiting on others.
    sqlite3_busy_timeout(db, 100);
    sqlite3_exec(db, "PRAGMA analysis_limit=400; PRAGMA optimize", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

// SQLite types a parameter by the value bound: the kinds are not needed.
std::unique_ptr<Statement> SqliteConnection::Compile(const std::string& sql, bool persistent, const ParamKinds&) {
    sqlite3_stmt* st = nullptr;
    const int rc = persistent ? sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                                   SQLITE_PREPARE_PERSISTENT, &st, nullptr)
                              : sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        Fail(rc, sql);
    }
    if (!st) throw Error(3075, "Istruzione SQL vuota.");  // only blanks or a comment
    return std::make_unique<SqliteStatement>(*this, st);
}

void SqliteConnection::Exec(const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, sql);
}

void SqliteConnection::Fail(int rc, std::string_view context) {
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
    // A disk that fills while SQLite grows the shared-memory index or a
    // journal comes back as an I/O error, not as SQLITE_FULL.
    if ((rc & 0xff) == SQLITE_IOERR &&
        (ext == SQLITE_IOERR_SHMSIZE || sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT))
        throw Error(3035, "Spazio su disco esaurito scrivendo il file " + name + ".");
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

std::string SqliteConnection::FileOf(const std::string& schema) const {
    for (const Attachment& a : attachments_)
        if (a.alias == schema) return a.name;
    return name;
}

std::string SqliteConnection::SchemaFor(std::string_view fileName) {
    if (text::EqualsNoCase(fileName, name)) return "main";
    const std::filesystem::path p = FilePath(fileName);
    std::error_code ec;
    if (std::filesystem::equivalent(p, path, ec)) return "main";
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

void SqliteConnection::EnsureAttached(const std::vector<std::string>& schemas, const std::vector<std::string>* more) {
    const auto needed = [&](const std::string& alias) {
        return std::find(schemas.begin(), schemas.end(), alias) != schemas.end() ||
               (more && std::find(more->begin(), more->end(), alias) != more->end());
    };
    for (Attachment& a : attachments_)
        if (!a.attached && needed(a.alias)) Attach(a, needed);
}

void SqliteConnection::Attach(Attachment& a, const std::function<bool(const std::string&)>& keep) {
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

void SqliteConnection::Detach(const std::filesystem::path& p) {
    for (Attachment& a : attachments_) {
        if (!a.attached || a.path != p || txDepth > 0 || held > 0) continue;
        ForgetStatements();
        if (TryExec("DETACH DATABASE " + a.alias)) a.attached = false;
    }
}

std::vector<std::string> SqliteConnection::TableNames(const std::string& schema) {
    std::vector<std::string> out;
    Cursor st = Prepare("SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (st.Step()) out.push_back(ColumnText(st, 0));
    return out;
}

void SqliteConnection::LoadColumns(TableInfo& info) {
    info.columns.clear();
    info.rowid = "rowid";
    // The pragma itself (cid, name, type, notnull, dflt_value, pk): its table-valued
    // form runs it inside another statement, at twice the cost, once per table and file.
    Cursor st = PrepareOnce("PRAGMA \"" + info.schema + "\".table_info(" + QuoteIdent(info.name) + ")");
    while (st.Step()) {
        ColumnInfo c;
        c.name = ColumnText(st, 1);
        c.type = TypeFromStoredName(st.Raw(2).s);
        c.notNull = st.Int(3) != 0;
        c.pk = st.Int(5) != 0;
        info.columns.push_back(std::move(c));
    }
}

// An index's expression term as this engine's translation of the declared
// text, made on the declaration's own columns (the table may not exist yet),
// so that a query of the same text finds the very expression in the index.
std::string SqliteConnection::TermineEspressione(const Table& t, const std::string& espressione) {
    TableInfo info;
    info.schema = "main";
    info.name = t.name;
    info.sqlName = QuoteIdent(t.name);
    for (const FieldDecl& f : t.fields) info.columns.push_back({f.name, f.type, false, false});
    return Translate(*this, espressione, 0, {&info}, true).sql;
}

void SqliteConnection::EnsureSchema(const std::string& schema, std::string_view fileName) {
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
        Cursor st = Prepare(stampPragma);
        if (st.Step() && st.Int(0) == stamp) return;
    }

    // The statements that would bring the file up to its declarations.
    const auto plan = [&]() {
        std::vector<std::string> sql;
        const std::vector<std::string> names = TableNames(schema);
        std::vector<std::string> indexNames;
        {
            Cursor st = Prepare("SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'index'");
            while (st.Step()) indexNames.push_back(Fold(ColumnText(st, 0)));
        }
        for (const Table* t : decls) {
            const bool exists = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return text::EqualsNoCase(n, t->name); });
            const auto isKey = [&](const std::string& f) { return IsKeyField(*t, f); };
            const auto columnDef = [&](const FieldDecl& f, bool create) { return ColumnDefinition(*t, f, create); };
            const bool rowidCounter = IsRowidCounter(*t);
            const auto create = [&](const std::string& name) { return CreateTableSql(*t, qualifier, name); };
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
                // (a blank in a new key field where it held none, the field
                // added just above included). Only a widening: every stored
                // key field is still in the key, and every stored column is
                // declared, so nothing can be lost.
                if (info && !rowidCounter) {
                    std::vector<std::string> chiave;
                    Cursor st = Prepare("SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk");
                    st.BindText(1, text::ToUtf8(info->name));
                    st.BindText(2, schema);
                    while (st.Step()) chiave.push_back(ColumnText(st, 0));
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
                            // `info` is the table as it was before the fields
                            // added above: a new field that is no key stays Null.
                            const bool presente = info->Find(f.name) >= 0;
                            if (!presente && !isKey(f.name)) continue;
                            if (!colonne.empty()) colonne += ", ", valori += ", ";
                            colonne += QuoteIdent(f.name);
                            const bool testo = f.type.kind == Kind::Text || f.type.kind == Kind::Memo || f.type.kind == Kind::Date;
                            const std::string vuoto = testo ? "''" : "0";
                            if (!presente) valori += vuoto;
                            else if (isKey(f.name)) valori += "coalesce(" + QuoteIdent(f.name) + ", " + vuoto + ")";
                            else valori += QuoteIdent(f.name);
                        }
                        sql.push_back("DROP TABLE IF EXISTS " + qualifier + QuoteIdent(nuova));
                        sql.push_back(create(nuova));
                        // Each row keeps its identity, as it keeps its place.
                        sql.push_back("INSERT INTO " + qualifier + QuoteIdent(nuova) + " (rowid, " + colonne + ") SELECT rowid, " +
                                      valori + " FROM " + qualifier + QuoteIdent(info->name) + " ORDER BY rowid");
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
                if (!ix.espressione.empty()) create += ", " + TermineEspressione(*t, ix.espressione);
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
        TryExec("ROLLBACK");
        throw;
    }
    ReloadTables(schema);
    generation++;
}

// The pages of the table and of its indexes are read once: the first search
// then finds them mapped instead of taking a page fault on each of the
// hundreds of pages it visits.
void SqliteConnection::WarmUpTable(const TableInfo& t) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kPagineMassime || ec) return;
    std::vector<std::string> letture{"SELECT count(*) FROM " + t.sqlName + " NOT INDEXED"};
    {
        Cursor st = PrepareOnce("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1");
        st.BindText(1, text::ToUtf8(t.name));
        while (st.Step()) letture.push_back("SELECT count(*) FROM " + t.sqlName + " INDEXED BY " + QuoteIdent(ColumnText(st, 0)));
    }
    for (const std::string& sql : letture) {
        Cursor st = PrepareOnce(sql);
        st.Step();
    }
}

// A file the last run wrote to gets its write-ahead log started now: the
// log's first write waits for the disk, and that wait is better spent here
// than in the clerk's first save. The write stores the stamp the file holds
// already, and is not waited for when another workstation is writing.
void SqliteConnection::WarmUpWrites() {
    long long stamp = 0;
    {
        Cursor st = PrepareOnce("PRAGMA user_version");
        if (st.Step()) stamp = st.Int(0);
    }
    sqlite3_busy_timeout(db, 0);
    TryExec("PRAGMA user_version = " + std::to_string(stamp));
    sqlite3_busy_timeout(db, 10000);
}

}  // namespace db::detail
