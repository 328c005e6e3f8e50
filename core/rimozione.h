#pragma once
// Removal of the rows a booking number left without a header: the rows of a
// new card never saved (under the copy's working number,
// core/copia_programma.h) or of a booking
// whose header has gone.
#include <cstdint>

#include "core/righe_prenotazione.h"

namespace core {

class ModificaPrenotazione;

// Whether the removal clears the table for number `n`: every table of the
// booking's rows for the working number (a card never saved leaves nothing
// behind for the next new card); for a stored number, those marked
// `senzaTestata`.
bool TabellaDelResiduo(const TabellaRighePrenotazione& t, int32_t n);

// Deletes the rows of booking n of the current hotel from the tables
// TabellaDelResiduo names (core/righe_prenotazione.h), each in its file of
// the season open now; of a table with `proprie`, only those rows. The files
// are opened before anything is deleted, so a missing season file deletes
// nothing; a side file never written holds no row and is not made; each
// table is cleared in one statement.
//
// Called by the booking screen directly ("&Esci", "&Altro...", its start, a
// new card), so it takes the data folder's booking lock itself (waiting up
// to 30 s; Error 3260 when another workstation keeps it). Never call it while
// this process holds that lock: two holders in one process block each other.
// With `attendi` false (the start), a working number's rows are dropped
// without the lock when another workstation holds it: they are this copy's
// alone. Failures are db::Error and pass to the caller.
void CancellaResiduoPreno(int32_t n, bool attendi = true);

// The same removal by a caller that holds the booking lock already: a save
// drops what its card left under the working number within its own change.
// Nothing is deleted, and false returned, when the number is no longer this
// copy's (ControllaNumeroDiLavoro): the removal outside is left to say so.
// Within `modifica`, which copied the working number's rows, a table it
// found without any is left alone: the removal would write nothing there.
bool CancellaResiduoNelBlocco(int32_t n, const ModificaPrenotazione* modifica = nullptr);

}  // namespace core
