#pragma once
// The rooms the walk's bookings hold, night by night, their stored room
// changes counted: what the walk's check of rooms held twice reads.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "tools/cammino.h"

namespace cammino_prova {

// Who holds each room on which nights, by the rule kept here apart from the
// program: a line of a status that holds its rooms holds its room from its
// arrival to its departure or to the booking's first change out of it; a
// change of such a line's stay holds the room it takes from its date to the
// stay's departure or to the booking's next change out of that room.
struct Tenuta {
    int32_t n;
    std::string dal, al;  // YYYYMMDD
};
inline std::map<std::string, std::vector<Tenuta>> CamereTenute(TestDataFolder& data, int16_t hotel) {
    struct Cambio {
        std::string data, da, a;
    };
    std::map<int32_t, std::vector<Cambio>> cambi;
    if (db::FileExists("Cambio_Prenotazione.mdb"))
        for (auto& c : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione > 0",
                                 {hotel}))
            cambi[static_cast<int32_t>(c["NumeroPrenotazione"].AsLong())].push_back(
                {c["DataCambio"].AsString(), text::UCase(text::Trim(c["NumeroCameraP"].AsString())),
                 text::UCase(text::Trim(c["NumeroCameraD"].AsString()))});
    // The first change of booking n out of `camera` from `dal` (included or not) before `al`.
    const auto fuori = [&](int32_t n, const std::string& camera, const std::string& dal, bool compreso,
                           const std::string& al) {
        std::string fine = al;
        for (const Cambio& c : cambi[n])
            if (c.da == camera && (compreso ? c.data >= dal : c.data > dal) && c.data < fine) fine = c.data;
        return fine;
    };
    struct Linea {
        std::string camera, arrivo, partenza;
        bool tiene, persone;
    };
    std::map<int32_t, std::vector<Linea>> linee;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {hotel}))
        linee[static_cast<int32_t>(c["NumeroPrenotazione"].AsLong())].push_back(
            {text::UCase(text::Trim(c["NumeroCamera"].AsString())), c["DataArrivo"].AsString(),
             c["DataPartenza"].AsString(), cammino::Tiene(text::Trim(c["TipoPrenotazione"].AsString())),
             c["NumeroPersone"].AsLong() > 0});
    std::map<std::string, std::vector<Tenuta>> camere;
    for (const auto& [n, righe] : linee) {
        for (const Linea& l : righe) {
            if (!l.tiene || l.camera.empty()) continue;
            const std::string fine = fuori(n, l.camera, l.arrivo, true, l.partenza);
            if (l.arrivo < fine) camere[l.camera].push_back({n, l.arrivo, fine});
        }
        // A change falls in the stay of its booking's line of the room it
        // leaves (with none, of any line of the booking) that holds its date.
        for (const Cambio& k : cambi[n]) {
            const bool dellaCamera = std::any_of(righe.begin(), righe.end(), [&](const Linea& l) { return l.camera == k.da; });
            const Linea* stanza = nullptr;
            for (const Linea& l : righe)
                if ((!dellaCamera || l.camera == k.da) && l.arrivo <= k.data && k.data < l.partenza) {
                    stanza = &l;
                    break;
                }
            if (!stanza || !stanza->tiene || !stanza->persone) continue;
            const std::string fine = fuori(n, k.a, k.data, false, stanza->partenza);
            if (k.data < fine) camere[k.a].push_back({n, k.data, fine});
        }
    }
    return camere;
}

}  // namespace cammino_prova
