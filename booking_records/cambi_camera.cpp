// The stored room changes read as records that put guests in a room.
#include "booking_records/cambi_camera.h"

#include <algorithm>

#include "core/caricamento.h"
#include "core/globals.h"
#include "platform/text/text.h"

namespace booking_records {

std::vector<SoggiornoCambio> RigheDelCambio(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& schermo) {
    // A number above zero is read from the season's own file, such as 2023Camere_Prenotazione.mdb,
    // and `schermo` is then ignored; zero or less returns the screen's lines unchanged.
    if (n > 0)
        return occupancy::RigheDellaPrenotazione(hotel, n, core::G().PrefissoStagione + "Camere_Prenotazione.mdb");
    return schermo;
}

std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata,
                                                const std::vector<SoggiornoCambio>& schermo) {
    return occupancy::SoggiorniDellaCamera(RigheDelCambio(hotel, n, schermo), lasciata);
}

std::string DescriviSoggiorni(const std::vector<SoggiornoCambio>& soggiorni) {
    std::vector<std::string> visti;
    std::string testo;
    for (const SoggiornoCambio& s : soggiorni) {
        const std::string voce =
            "dal " + core::DataDaArchivio(s.arrivo) + " al " + core::DataDaArchivio(s.partenza);
        // Stays are compared by their text, so two rooms with the same dates give one entry. The
        // first mention keeps its place, and an empty list gives an empty text.
        if (std::find(visti.begin(), visti.end(), voce) != visti.end()) continue;
        visti.push_back(voce);
        testo += (testo.empty() ? "" : ", ") + voce;
    }
    return testo;
}

}  // namespace booking_records
