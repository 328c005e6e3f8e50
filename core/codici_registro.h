#pragma once
// Codes of the registers shared by all hotels (customers, companies,
// agencies, unwanted guests), drawn from the counters row of hotel 1.
#include <cstdint>
#include <string>

namespace core {

// The next code of the register `tabella` of `fileRegistro`, whose cards
// live under hotel 1: `campo` of the hotel-1 row of Contatori raised by one
// in a single statement, so two workstations never draw the same code, and
// drawn again past a code a stored card already holds (the counter then goes
// up to the highest stored code at once). A missing counters row is created
// with every counter 0 and `VarBook` as given. db::Error on a failure.
int32_t NuovoCodiceRegistro(const std::string& campo, const std::string& fileRegistro, const std::string& tabella,
                            int varBook);

// Moves the current hotel's rows typed for a new card of the register
// `campo` under the working code `provvisorio` to the card's drawn `codice`,
// in every table declared as keeping such rows (db::WorkingCodeRows).
void SpostaRigheProvvisorie(const std::string& campo, int32_t provvisorio, int32_t codice);

}  // namespace core
