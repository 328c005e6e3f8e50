#pragma once
// A disk that fills up, for the SQLite files of the test's data folder: while
// a DiscoPieno is alive, a database file opened from then on fails to grow
// its shared-memory index as SQLite does on a full disk (an I/O error, errno
// ENOSPC). Files opened before keep working, as their index is grown already.
#include <sqlite3.h>

#include <cerrno>

namespace testsupport {

namespace disco_pieno_detail {

inline const sqlite3_io_methods*& MetodiVeri() {
    static const sqlite3_io_methods* m = nullptr;
    return m;
}

inline int ShmMapPieno(sqlite3_file*, int, int, int, void volatile** p) {
    *p = nullptr;
    errno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
}

inline sqlite3_io_methods& MetodiPieni() {
    static sqlite3_io_methods m{};
    return m;
}

inline sqlite3_vfs*& Vero() {
    static sqlite3_vfs* v = nullptr;
    return v;
}

inline int ApriPieno(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flags, int* out) {
    const int rc = Vero()->xOpen(Vero(), nome, f, flags, out);
    if (rc != SQLITE_OK || !f->pMethods || !(flags & SQLITE_OPEN_MAIN_DB) || f->pMethods->iVersion < 2) return rc;
    if (!MetodiVeri()) {
        MetodiVeri() = f->pMethods;
        MetodiPieni() = *f->pMethods;
        MetodiPieni().xShmMap = ShmMapPieno;
    }
    if (f->pMethods == MetodiVeri()) f->pMethods = &MetodiPieni();
    return rc;
}

}  // namespace disco_pieno_detail

class DiscoPieno {
public:
    DiscoPieno() {
        using namespace disco_pieno_detail;
        Vero() = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs;
        vfs = *Vero();
        vfs.zName = "disco_pieno";
        vfs.pNext = nullptr;
        vfs.xOpen = ApriPieno;
        sqlite3_vfs_register(&vfs, 1);
        vfs_ = &vfs;
    }
    ~DiscoPieno() {
        sqlite3_vfs_register(disco_pieno_detail::Vero(), 1);
        sqlite3_vfs_unregister(vfs_);
    }
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;

private:
    sqlite3_vfs* vfs_;
};

}  // namespace testsupport
