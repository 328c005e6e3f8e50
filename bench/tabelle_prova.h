#pragma once
// How the benchmarks write their seeded rows straight into a folder's
// tables: a table opened inside its file's transaction, and rows numbered
// from 1 under hotel 1, each file in one transaction.
#include <functional>
#include <string_view>

#include "platform/db/db.h"

namespace tabelle_prova {

// A table of a file, open in a transaction of its file that Commit ends
// (one not committed is rolled back when it goes).
struct Scrittura {
    db::Database d;
    db::Transaction t;
    db::Recordset rs;

    Scrittura(std::string_view file, std::string_view tabella)
        : d(db::OpenDatabase(file)), t(d), rs(d.OpenRecordset(tabella)) {}
    void Commit() { t.Commit(); }
};

// Rows 1..`righe` of `tabella` in `file` under hotel 1, each filled by `riga`
// with its number, in one transaction.
inline void Riempi(std::string_view file, std::string_view tabella, int righe,
                   const std::function<void(db::Recordset&, int)>& riga) {
    Scrittura s(file, tabella);
    for (int n = 1; n <= righe; ++n) {
        s.rs.AddNew();
        s.rs["NumeroHotel"] = 1;
        riga(s.rs, n);
        s.rs.Update();
    }
    s.Commit();
}

}  // namespace tabelle_prova
