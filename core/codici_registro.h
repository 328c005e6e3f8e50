#pragma once
// Codes of the registers shared by all hotels (customers, companies,
// agencies, unwanted guests), drawn from the counters row of hotel 1.
#include <cstdint>
#include <string>

#include "platform/db/schema.h"

namespace core {

// The next code of the register counted by `campo` of the hotel-1 row of
// Contatori, whose cards live under hotel 1: raised by one in a single
// statement, so two workstations never draw the same code, and past every
// code a stored card of that register holds (db::DrawCounter, with the
// register declared beside its table as what the counter numbers). A
// missing counters row is created with every counter 0 and `VarBook` as
// given. db::Error on a failure.
int32_t NuovoCodiceRegistro(const std::string& campo, int varBook);

// The working code of a new card of a register in this copy of the program
// (its working number, core/copia_programma.h): the code box shows it until
// the first save draws the card's code, and the rows typed for the card
// meanwhile live under it. Each copy on each workstation has its own, so two
// new cards typed at once in two copies never share their rows.
int32_t CodiceSchedaNuova();

// The file that holds the rows of `codice` of a table keeping a register's
// rows typed for a new card, in the season open: a table of the season's
// files takes its prefix, the segments' file is also the code's own (the
// historical archive's customers keep theirs apart). Every road that moves,
// clears or guards such rows opens the file named here.
std::string FileRigheProvvisorie(const db::WorkingCodeTable& t, int32_t codice);

// Moves the current hotel's rows typed for a new card of the register
// `campo` under the working code `provvisorio` to the card's drawn `codice`,
// in every table declared as keeping such rows (db::WorkingCodeRows).
void SpostaRigheProvvisorie(const std::string& campo, int32_t provvisorio, int32_t codice);

// Deletes the current hotel's rows typed under the working code
// `provvisorio` for a new card of the register `campo`, in every table
// declared as keeping them: the card was left unsaved (another card shown,
// a new one begun, the window closed), and its rows leave with it rather
// than pass to the next new card saved on the workstation.
void CancellaRigheProvvisorie(const std::string& campo, int32_t provvisorio);

}  // namespace core
