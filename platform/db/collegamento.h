#pragma once
// The one failure no caller may take for a missing row, a bad criterion or
// an unreadable value: the data server's connection lost. A catch that
// tolerates those lets this one through, so that the window says it and the
// next action reads again, instead of showing an empty or partial result.
#include <exception>

#include "platform/db/pg_errori.h"
#include "platform/db/value.h"

namespace db {

inline bool CollegamentoPerso(const std::exception& e) {
    const auto* d = dynamic_cast<const Error*>(&e);
    return d && d->Number() == pg::kErroreServer;
}

// The same lost connection met again within the action that met it first
// (pg_attesa.h): the first failure said it, and saying it again tells the
// user nothing.
inline bool PerditaRipetuta(const std::exception& e) {
    const auto* d = dynamic_cast<const Error*>(&e);
    return CollegamentoPerso(e) && d->Ripetuta();
}

}  // namespace db
