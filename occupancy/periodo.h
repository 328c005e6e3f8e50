#pragma once
// Cutting a booking's stay out of an allotment block's reserved rooms
// (`Camere_Riserva` in "Generico1.mdb"): a booking drawn from the block takes
// those nights, so the block no longer holds the room for them.
#include <cstdint>
#include <string>

namespace occupancy {

// Mode "C": the first reservation of block `blocco` for `camera` that
// overlaps the nights from `dal` up to the day before `al` ("YYYYMMDD") loses
// them: moved start or end, deleted, or split in two; the planning board is
// cleared for the old period and written for what remains, under the current
// hotel and core::G().CodiceTitolareAllotment, with `nomeDitta` (normalised)
// as the name shown. Any other mode does nothing here.
// `prenotazione` (the booking loaded or saved) is not read.
void AggiornaMonitorPeriodo(const std::string& camera, const std::string& dal, const std::string& al,
                            const std::string& modo, int32_t blocco, int32_t prenotazione,
                            const std::string& nomeDitta);

}  // namespace occupancy
