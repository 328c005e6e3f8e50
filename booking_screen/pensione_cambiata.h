#pragma once
// A built room line given another board, type or persons on the booking
// screen. Its board lines, those a build of its sheet wrote, priced the
// board it had: kept, they would charge the old board under the new one.
// The confirmation notes the line's key; the save, once the line's rows
// lie on its key and stay, builds them again for the board the line shows.
#include "booking_screen/riga_camera_preno.h"

namespace booking_screen::camere {

// The lines of the build of the key of `riga` with a night in its stay,
// when any of them is of another board than the line's: they go, and the
// line's board is built in their place over the stay under the calendar,
// price list and offer they were built with, as the sheet in use builds
// (parameter line 12: "S" the seasonal sheet, a line a night under each
// night's list). The build's lines are those a build wrote (no
// `TipoArran`) and those of a build's items (its board's, the room's and
// the billed company's supplements) typed over on the sheet; the lines of
// other items typed on the sheet (an extra, a garage) and a percentage line
// stay. Nothing is done to a line with no build there, nor to one built on
// its board already. Within the caller's change, for the booking
// G().NumeroPrenotazione in hotel G().NumeroHotel.
void RifaiPensione(const RigaCameraPreno& riga);

}  // namespace booking_screen::camere
