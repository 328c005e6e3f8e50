// The SQLite backend: the files (copy into a live file, delete with its
// companions) and the backend over the data folder.
#include "platform/db/sqlite_backend_interno.h"

namespace db::detail {

// ---- files ----------------------------------------------------------------------------------


// Only for a file no connection can have open (a temporary copy, a file that is
// no database, one being deleted): the companions of a live file are its data.
void RemoveWithCompanions(const std::filesystem::path& p) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(p.string() + suffix, ec);
    std::filesystem::remove(p, ec);
}

void CopyInto(sqlite3* source, sqlite3* dest, std::string_view to) {
    int rc = SQLITE_OK;
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b) {
        rc = sqlite3_errcode(dest);
    } else {
        rc = sqlite3_backup_step(b, -1);
        const int finished = sqlite3_backup_finish(b);
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw Error(3260, "Il file " + std::string(to) + " è bloccato da un'altra postazione; riprovare.");
    if (rc != SQLITE_OK) throw Error(3051, "Impossibile scrivere il file " + std::string(to) + ": " + text::FromUtf8(sqlite3_errmsg(dest)));
}

namespace {

// Writes the whole of `source` into the database file `dest` (created when
// missing) in one write transaction of SQLite's. The file stays the same
// file, so other workstations that have it open see the new content at their
// next query instead of going on in a file that is no longer there.
void CopyInto(SqliteConnection& source, const std::filesystem::path& dest, std::string_view to) {
    sqlite3* d = nullptr;
    const int rc = sqlite3_open_v2(dest.c_str(), &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = d ? text::FromUtf8(sqlite3_errmsg(d)) : std::string(sqlite3_errstr(rc));
        sqlite3_close_v2(d);
        throw Error(3051, "Impossibile scrivere il file " + std::string(to) + ": " + why);
    }
    sqlite3_busy_timeout(d, 10000);
    try {
        ::db::detail::CopyInto(source.db, d, to);
    } catch (...) {
        sqlite3_close_v2(d);
        throw;
    }
    sqlite3_close_v2(d);
}

// The database files are the files of the data folder under their names.
// Letting go of one before it is replaced or deleted goes through SQLite
// (ForgetFile closes and detaches), so the locks of the process's other
// users of the file stay.
class SqliteBackend final : public Backend {
public:
    std::shared_ptr<Connection> Open(std::string_view fileName) override {
        auto c = std::make_shared<SqliteConnection>(FilePath(fileName), BaseName(fileName), fileName);
        c->EnsureSchema("main", fileName);
        return c;
    }

    bool Exists(std::string_view fileName) override { return files::Resolve(fileName).has_value(); }

    std::vector<std::string> List(std::string_view pattern) override {
        std::vector<std::string> out = files::List(pattern);
        std::erase_if(out, [](const std::string& n) {  // SQLite's companions of an open file are not database files
            const auto ends = [&](std::string_view s) { return n.size() >= s.size() && text::EqualsNoCase(n.substr(n.size() - s.size()), s); };
            return ends("-wal") || ends("-shm") || ends("-journal");
        });
        return out;
    }

    void Copy(std::string_view from, std::string_view to) override {
        const auto source = files::Resolve(from);
        if (!source) throw Error(3024, "File " + std::string(from) + " non trovato.");
        const std::filesystem::path dest = Normal(files::PathFor(to));
        std::error_code ec;
        if (std::filesystem::equivalent(*source, dest, ec)) return;
        const std::shared_ptr<Connection> c = OpenCached(from);
        auto* sc = dynamic_cast<SqliteConnection*>(c.get());
        if (!sc) throw Error(3051, "Impossibile scrivere il file " + std::string(to) + ".");
        bool database = true;  // or missing: anyone may have it open
        try {
            CheckDatabaseFile(dest, BaseName(to));
        } catch (const Error&) {
            database = false;
        }
        ForgetFile(dest.string());
        // Made by SQLite or by a rename when missing: the action's listing of
        // the folder takes it in.
        files::Noted(dest, true);
        if (database) {
            CopyInto(*sc, dest, to);
            return;
        }
        // An old Jet file or a damaged one is open nowhere: it is replaced whole.
        const std::filesystem::path temp = dest.string() + ".tmp" + std::to_string(getpid());
        RemoveWithCompanions(temp);
        {
            Cursor st = c->PrepareOnce("VACUUM INTO ?1");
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

    bool Empty(std::string_view fileName) override {
        const auto path = files::Resolve(fileName);
        return path && DatabaseFileEmpty(*path);
    }

    // In place, through SQLite's locks: a workstation making the same file at
    // this very moment makes it with this one, and none of them is left on a
    // file that was taken away from under it.
    void WriteFirstPage(std::string_view fileName) override {
        if (!files::Resolve(fileName)) return;
        const SqliteConnection fatto(FilePath(fileName), BaseName(fileName), fileName, /*vuotoNuovo=*/true);
    }

    void Delete(std::string_view fileName) override {
        const auto path = files::Resolve(fileName);
        if (!path) return;
        ForgetFile(Normal(*path).string());
        RemoveWithCompanions(*path);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) files::Noted(*path, false);
    }
};

}  // namespace

// SQLite's own check of the file: every page and every record read, so that a
// file damaged past its first pages is said before its rows are needed (a
// read that meets a damaged page fails, and a list would come out short). The
// quick form leaves out the comparison of each index with its table, which
// doubles the time and finds no damaged page the quick form misses.
void SqliteConnection::CheckIntegrity() {
    const std::string danneggiato = "Il file " + name +
                                    " è danneggiato: la verifica delle sue pagine non è superata. Il file non è "
                                    "stato modificato.";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA main.quick_check(1)", -1, &st, nullptr);
    std::string esito;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            esito = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK && esito == "ok") return;
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) throw Error(3049, danneggiato);
    Fail(rc, "PRAGMA quick_check");
}

// SQLite opens a file it may not write for reading only, without a word:
// the first write would fail.
bool SqliteConnection::ReadOnly() { return sqlite3_db_readonly(db, "main") == 1; }

std::shared_ptr<Backend> MakeSqliteBackend() { return std::make_shared<SqliteBackend>(); }

}  // namespace db::detail
