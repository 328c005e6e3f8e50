#pragma once
// Codes of the shared registers drawn from the counters of hotel 1.
#include <cstdint>

namespace customers {

// The next code of a register of customers kept under hotel 1 (the
// customers or the unwanted guests), counted by `campo` of the hotel-1 row
// of Contatori: see core::NuovoCodiceRegistro. A missing counters row is
// created with every counter 0. db::Error on a failure.
int32_t NuovoCodice(const char* campo);

}  // namespace customers
