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

}  // namespace db::pg
