// The package price of the room line being edited.
#include "booking_screen/RIVizivNDT.h"
#include "occupancy/pacchetto.h"

namespace booking_screen {

void RIVizivNDT::Calc_Pacchetto() {
    occupancy::RigaPacchetto r{Text1(27).Text(), Text1(6).Text(),  Text1(21).Text(),
                               Text1(15).Text(), Text1(16).Text(), Text1(28).Text(),
                               Text1(18).Text(), Text1(19).Text(), Text1(22).Text()};
    if (occupancy::PrezzoPacchetto(r)) {
        Text1(21).SetText(r.arrangiamento);
        Text1(22).SetText(r.prezzo);
    }
    Text1(22).SetFocus();
}

}  // namespace booking_screen
