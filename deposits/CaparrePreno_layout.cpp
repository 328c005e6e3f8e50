#include "deposits/CaparrePreno.h"

namespace deposits {

void CaparrePreno::CreaControlli() {
    // The room box and a long note: a booking's instalment may be one room's.
    DisponiControlli({"Inserimento / Modifica Scadenziario Caparre", 8700, 2700, "N.Camera  .....:", 1100, 100});
}

}  // namespace deposits
