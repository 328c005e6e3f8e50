#pragma once
// The hand-over of "Tipo Presenze" for the room line in the fields.
#include <string>

#include "platform/forms/forms.h"

namespace booking_screen::camere {

// Writes "paxpre" + workstation + ".pss" for the line of `persone`, `tipo`
// and `camera`: the split is kept in one row per room (per type for the lines
// by type), so the persons handed over are the line's and those of every line
// of `lista` (the booking's room lines, the one in the fields out of it) on
// the same row. False, said, when the file cannot be written.
bool PassaPersonePerEta(const forms::Control& lista, const std::string& persone, const std::string& tipo,
                        const std::string& camera);

}  // namespace booking_screen::camere
