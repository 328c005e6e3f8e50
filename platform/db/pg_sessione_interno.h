// What the files of the server session share: a text's prepared forms, and
// the server type of a parameter. Private to the data layer.
#pragma once

#include "platform/db/pg_sessione.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/db/detail.h"
#include "platform/db/pg_errori.h"
#include "platform/text/text.h"

namespace db::pg {

struct Variante {
    std::vector<Oid> firma;
    std::string nome;
    bool preparata = false;
};

struct Istruzione {
    std::string sql;
    std::vector<TipoParam> kinds;
    std::vector<Variante> varianti;  // mostly one
    long long uso = 0;
    bool ognivolta = false;  // planned for each run's values, never kept prepared
};

inline Oid OidPerTipo(TipoParam k) {
    switch (k) {
    case TipoParam::Testo: return kOidText;
    case TipoParam::Intero: return kOidInt8;
    case TipoParam::Reale: return kOidFloat8;
    case TipoParam::Valuta: return kOidNumeric;
    case TipoParam::Sconosciuto: break;
    }
    return 0;
}

// ---- what the session's files share: the pipeline's pieces -------------------------

// The automatic savepoint around each statement of a transaction; the
// nested levels use "sp2", "sp3" ...
inline constexpr const char* kSalva = "SAVEPOINT sa";
inline constexpr const char* kRilascia = "RELEASE SAVEPOINT sa";
inline constexpr const char* kRipristina = "ROLLBACK TO SAVEPOINT sa; RELEASE SAVEPOINT sa";

// A statement that changes rows (its answer's tag), not one that reads them.
bool Scrittura(const PGresult* r);
bool Riuscito(const PGresult* r);
std::string_view Stato(const PGresult* r);  // the SQLSTATE, "" without one

enum class Passo : unsigned char { Rilascio, Coda, Salva, Prepara, Esegui, Rilascia, Sync };

// A text without parameters queued in the pipeline, and counted.
void Invia(PGconn* c, const char* sql);

// A pipeline is queued without waiting, and sent within the bound by its
// sync (Sincronizza): a server that stops reading must not hold the
// workstation in libpq's own wait for room on the socket.
class NonBloccante {
public:
    explicit NonBloccante(PGconn* c) : c_(PQisnonblocking(c) || PQsetnonblocking(c, 1) != 0 ? nullptr : c) {}
    ~NonBloccante() {
        if (c_) PQsetnonblocking(c_, 0);
    }
    NonBloccante(const NonBloccante&) = delete;
    NonBloccante& operator=(const NonBloccante&) = delete;

private:
    PGconn* c_;
};

bool Sincronizza(PGconn* c);

// What came back from a pipeline: the first failure, the statement's result,
// and whether the savepoint and the preparation went through.
struct Esito {
    Risultato errore, risultato;
    bool salvato = false, preparato = false, persa = false;
};

// Results come back in the order sent: a NULL ends each command's, a sync
// result its segment.
void Leggi(PGconn* c, Passo p, Esito& e);

}  // namespace db::pg
