// The package price of the room line being edited.
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "occupancy/occupancy.h"
#include "occupancy/pacchetto.h"
#include "platform/text/text.h"

namespace booking_screen {

void RIVizivNDT::Calc_Pacchetto() {
    occupancy::RigaPacchetto r{Text1(27).Text(), Text1(6).Text(),  Text1(21).Text(),
                               Text1(15).Text(), Text1(16).Text(), Text1(28).Text(),
                               Text1(18).Text(), Text1(19).Text(), Text1(22).Text()};
    // The line is priced on its own charge lines, those of its mark. A line
    // not picked from the list, of the key and arrival of a listed line,
    // would be that line's lines: it has none of its own yet.
    r.righe = MarcaRiga();
    if (!RigaSceltaInSospeso && text::Trim(Text1(18).Text()).empty()) {
        const std::string chiave = charges::ChiaveCamera("", text::Trim(Text1(19).Text()), r.righe);
        const std::string arrivo = occupancy::DataArchivio(text::Trim(Text1(15).Text()));
        for (const RigaCameraPreno& l : camere::RigheDellaLista(List1(2)))
            if (l.NumeroCamera.empty() && text::EqualsNoCase(charges::ChiaveCamera("", l.TipoCamera, l.Righe), chiave) &&
                occupancy::DataArchivio(l.Arrivo) == arrivo)
                r.conRighe = false;
    }
    if (occupancy::PrezzoPacchetto(r)) {
        Text1(21).SetText(r.arrangiamento);
        Text1(22).SetText(r.prezzo);
    }
    Text1(22).SetFocus();
}

}  // namespace booking_screen
