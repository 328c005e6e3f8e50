// What the catalog's files share: reading a result's cells, quoting a
// name, and the transaction a file operation runs in. Private to the data
// layer.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"

namespace db::pg::catalogo {

inline std::string Valore(const Risultato& r, int riga, int colonna) { return PQgetvalue(r.get(), riga, colonna); }
inline bool Nullo(const Risultato& r, int riga, int colonna) { return PQgetisnull(r.get(), riga, colonna) != 0; }
inline bool Vero(const Risultato& r, int riga, int colonna) { return Valore(r, riga, colonna) == "t"; }

// A quoted identifier of UTF-8 text.
inline std::string Quota(std::string_view utf8) { return detail::QuoteIdentUtf8(utf8); }

inline void Blocca(PGconn* c, long long chiave) {
    Esegui(c, "SELECT pg_advisory_xact_lock($1::bigint)", {std::to_string(chiave)});
}

// A transaction of our own, or a savepoint inside the caller's: the changes
// of a file operation are all made or none. Notices (a schema or index
// already there, a drop that cascades) are not for the user's terminal.
class Transazione {
public:
    explicit Transazione(PGconn* c) : c_(c), annidata_(PQtransactionStatus(c) != PQTRANS_IDLE) {
        Esegui(c_, annidata_ ? "SAVEPOINT riviziv_catalogo" : "BEGIN");
        Esegui(c_, "SET LOCAL client_min_messages = warning");
    }
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;
    ~Transazione() {
        if (!fatta_)
            PQclear(EseguiEntro(c_, annidata_ ? "ROLLBACK TO SAVEPOINT riviziv_catalogo; RELEASE SAVEPOINT riviziv_catalogo"
                                         : "ROLLBACK"));
    }
    void Conferma() {
        Esegui(c_, annidata_ ? "RELEASE SAVEPOINT riviziv_catalogo" : "COMMIT");
        fatta_ = true;
    }

private:
    PGconn* c_;
    bool annidata_;
    bool fatta_ = false;
};

inline bool SchemaPresente(PGconn* c, const std::string& schema) {
    return PQntuples(Esegui(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema}).get()) > 0;
}

}  // namespace db::pg::catalogo
