#pragma once
// The agency register's engine: the code of a new agency and the copy of a
// company into the agencies.
#include <cstdint>
#include <string_view>

namespace companies {

// The next agency code: the hotel-1 `Agenzie` counter raised by one in a
// single statement, drawn again past a code a stored agency already holds.
// A missing counters row is created first (VarBook 1, every other counter 0).
// db::Error on a failure.
int32_t NuovoCodiceAgenzia();

// Raises the hotel-1 `Agenzie` counter to `codice` when it is lower; a
// missing row is left missing.
void AlzaContatoreAgenzie(int32_t codice);

}  // namespace companies
