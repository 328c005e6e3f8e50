#pragma once
// Cutting a booking's stay out of the allotment block it is drawn from: the
// block's room rows (`Camere_Prenotazione`) and its reserved rooms
// (`Camere_Riserva` in "Generico1.mdb") lose the nights the booking takes,
// and the planning board is posted again for what remains.
#include <cstdint>
#include <string>

namespace occupancy {

// Nights from `dal` up to the day before `al` ("YYYYMMDD"). On each table
// only the first row of block `blocco` for `camera` that overlaps those
// nights changes: moved start or end, deleted, or split in two (the new row
// copies every field).
// Mode "I" (the save) cuts the block's room row, re-posting the block's rows
// for the room on the board, then the reservation. Any other mode, the
// load's "C" included, changes nothing.
// Reservations are cleared on the board under "Allotments" and written again
// under `nomeDitta` (the booking's company, normalised), for the current
// hotel and core::G().CodiceTitolareAllotment. `prenotazione` is not read.
void AggiornaMonitorPeriodo(const std::string& camera, const std::string& dal, const std::string& al,
                            const std::string& modo, int32_t blocco, int32_t prenotazione,
                            const std::string& nomeDitta);

}  // namespace occupancy
