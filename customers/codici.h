#pragma once
// Codes of the shared registers drawn from the counters of hotel 1.
#include <cstdint>

namespace customers {

// The next code of a register kept under hotel 1 (`fileRegistro`, table
// ClientiAbituali): `campo` of the hotel-1 row of Contatori raised by one in
// a single statement, so two workstations never draw the same code, and
// drawn again past a code a stored card already holds (a counter left behind
// the register). A missing counters row is created with every counter 0.
// db::Error on a failure.
int32_t NuovoCodice(const char* campo, const char* fileRegistro);

}  // namespace customers
