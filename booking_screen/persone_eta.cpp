/*
 * Totals the persons of the room lines that share a type and room, and hands the total over in a
 * file with the booking number, type and room.
 */
#include "booking_screen/persone_eta.h"

#include "booking_screen/riga_camera_preno.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_screen::camere {

bool PassaPersonePerEta(const forms::Control& lista, const std::string& persone, const std::string& tipo,
                        const std::string& camera) {
    // Without a count typed the line hands over its text as it stands.
    std::string totale = persone;
    const std::string t = text::Trim(tipo), c = text::Trim(camera);
    long altre = 0;
    for (int i = 0; i < lista.ListCount(); ++i) {
        const RigaCameraPreno r = RigaCameraPreno::Parse(lista.List(i));
        // Type and room must both match, ignoring case, so a line without a room gathers only
        // others without one.
        if (text::EqualsNoCase(r.TipoCamera, t) && text::EqualsNoCase(r.NumeroCamera, c)) altre += r.Persone;
    }
    // With "2" typed and another matching line of 1, the file gets "3".
    if (altre > 0) totale = text::PrintNumber(static_cast<long>(text::Val(persone)) + altre);
    return core::ScriviFilePassaggio(core::NomeFilePersoneEta(),
                                     {totale, text::PrintNumber(core::G().NumeroPrenotazione), tipo, camera},
                                     "Tipo Presenze");
}

}  // namespace booking_screen::camere
