// "Check-in": one room of the booking on the screen handed over for
// check-in, then the program ends. Nothing is saved or checked here, and no
// table is written, so the booking lock is not taken.
#include <optional>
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
    // The hand-over line is split at its commas: one inside a field would
    // shift the room and dates the check-in reads.
    for (int i : {18, 15, 16})
        if (Text1(i).Text().find(',') != std::string::npos) {
            forms::MsgBox("La camera e le date non possono contenere la virgola!", forms::vbExclamation, Titolo);
            Text1(i).SetFocus();
            return;
        }
    const std::string riga = std::to_string(core::G().NumeroPrenotazione) + ",C," + Text1(18).Text() + "," +
                             Text1(15).Text() + "," + Text1(16).Text() + ",";
    const std::string pc = std::to_string(files::PCLocal());
    const std::string consegna = "book" + pc + ".pss", copia = "cbook" + pc + ".pss";
    // Both files or neither: a hand-over file left alone with the line would
    // take the place of the rooms picked on a chart at the next start, for a
    // check-in that never took place.
    const std::optional<std::string> prima = files::ReadAll(consegna);
    std::string mancante;
    if (!files::WriteLines(consegna, {riga})) {
        mancante = consegna;
    } else if (!files::WriteLines(copia, {riga})) {
        mancante = copia;
        if (prima ? !files::WriteAll(consegna, *prima) : !files::Delete(consegna))
            mancante += "\r\nIl file " + consegna + " contiene comunque la riga di check-in.";
    }
    if (!mancante.empty()) {
        // The program stays open: ending it would lose the hand-over unseen.
        forms::MsgBox("Impossibile scrivere il file " + mancante, forms::vbExclamation, Titolo);
        return;
    }
    Unload();
}

}  // namespace booking_screen
