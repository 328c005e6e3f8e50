#include "deposits/CaparreDitta.h"

namespace deposits {

void CaparreDitta::CreaControlli() {
    // A narrower window; the hotel box is wide enough for a hotel's name.
    DisponiControlli({"Scadenziario Caparre", 7440, 1400, "Hotel di riferimento", 2500, 10});
}

}  // namespace deposits
