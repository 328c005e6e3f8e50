// The stored room changes read as records that put guests in a room.
#include "booking_records/cambi_camera.h"

#include <algorithm>

#include "core/caricamento.h"
#include "core/globals.h"
#include "platform/text/text.h"

namespace booking_records {

std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata,
                                                const std::vector<SoggiornoCambio>& schermo) {
    if (n > 0)
        return occupancy::SoggiorniDelCambio(hotel, n, lasciata, core::G().PrefissoStagione + "Camere_Prenotazione.mdb");
    std::vector<SoggiornoCambio> v;
    for (const SoggiornoCambio& s : schermo)
        if (text::EqualsNoCase(text::Trim(s.camera), text::Trim(lasciata))) v.push_back(s);
    return v.empty() ? schermo : v;
}

std::string DescriviSoggiorni(const std::vector<SoggiornoCambio>& soggiorni) {
    std::vector<std::string> visti;
    std::string testo;
    for (const SoggiornoCambio& s : soggiorni) {
        const std::string voce =
            "dal " + core::DataDaArchivio(s.arrivo) + " al " + core::DataDaArchivio(s.partenza);
        if (std::find(visti.begin(), visti.end(), voce) != visti.end()) continue;
        visti.push_back(voce);
        testo += (testo.empty() ? "" : ", ") + voce;
    }
    return testo;
}

}  // namespace booking_records
