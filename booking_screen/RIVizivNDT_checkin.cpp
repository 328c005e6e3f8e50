// "Check-in": one room of the booking on the screen handed over for
// check-in, then the program ends. Nothing is saved or checked here.
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_screen {

void RIVizivNDT::CheckInDiretto() {
    constexpr const char* Titolo = "Check-In diretto";
    if (text::Trim(Text1(18).Text()).empty()) {
        forms::MsgBox("Deve essere selezionata una camera!", forms::vbExclamation, Titolo);
        return;
    }
    const std::string riga = std::to_string(core::G().NumeroPrenotazione) + ",C," + Text1(18).Text() + "," +
                             Text1(15).Text() + "," + Text1(16).Text() + ",";
    const std::string pc = std::to_string(files::PCLocal());
    for (const std::string& nome : {"book" + pc + ".pss", "cbook" + pc + ".pss"}) {
        if (!files::WriteLines(nome, {riga})) {
            // The program stays open: ending it would lose the hand-over unseen.
            forms::MsgBox("Impossibile scrivere il file " + nome, forms::vbExclamation, Titolo);
            return;
        }
    }
    Unload();
}

}  // namespace booking_screen
