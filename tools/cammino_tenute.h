#pragma once
// The rooms the walk's bookings hold, night by night, their stored room
// changes counted: what the walk's check of rooms held twice reads, and
// what it expects the channels to be told.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "tools/cammino.h"

namespace cammino_prova {

// Who holds each room on which nights, by the rule kept here apart from the
// program. A booking's guests are in a room on a night by a line of that
// room whose stay holds the night, from its arrival up to the booking's first
// change out of the room that moves them; or by a change into the room that
// moves them, from its date up to the departure of the stay they came from
// or the booking's next change out of the room that moves them. A change
// moves the guests only where they are in the room it leaves on its date; a
// line of a status that holds its rooms, and a stay that lodges somebody,
// hold what they reach. With `cambi` false the changes are not read: the
// rooms as the lines alone hold them, as the planning board counts them.
struct Tenuta {
    int32_t n;
    std::string dal, al;  // YYYYMMDD
};
struct CambioTenuto {
    int32_t n;
    std::string data, da, a;  // YYYYMMDD; rooms upper-cased and trimmed
};
// What tells booking `n` of `hotel` in season `stagione` (a file prefix;
// blank: today's) apart in the files every season shares: its header's
// registration, date and time, which each of its rows there carries ("" for
// no header).
inline std::string MarcaTestata(TestDataFolder& data, const std::string& stagione, int16_t hotel, int32_t n) {
    const std::string file = stagione + "Scheda_Prenotazione.mdb";
    if (!db::FileExists(file)) return {};
    for (auto& t : data.rows(file, "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n})) {
        const std::string giorno = text::Trim(t["DataRegistrazione"].AsString());
        return giorno.empty() ? std::string() : giorno + text::Trim(t["OraRegistrazione"].AsString());
    }
    return {};
}
// Whether a row of a file every season shares, carrying `riga`'s mark, may
// be the booking of mark `marca`: its own mark, or none (a row stored before
// the marks, which no road may take for another season's either).
template <typename Riga>
bool DellaMarca(const Riga& riga, const std::string& marca) {
    const auto m = riga.find("Registrazione");
    const std::string sua = m == riga.end() || m->second.IsNull() ? std::string() : text::Trim(m->second.AsString());
    return sua.empty() || sua == marca;
}

// The stored room changes of `hotel` the walk reads for season `stagione`
// (a file prefix; blank: today's): of its bookings, by their mark.
inline std::vector<CambioTenuto> CambiTenuti(TestDataFolder& data, int16_t hotel, const std::string& stagione = "") {
    std::vector<CambioTenuto> cambi;
    if (!db::FileExists("Cambio_Prenotazione.mdb") || !db::FileExists(stagione + "Scheda_Prenotazione.mdb")) return cambi;
    std::map<int32_t, std::string> marche;
    for (auto& t : data.rows(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {hotel}))
        marche[static_cast<int32_t>(t["NumeroPrenotazione"].AsLong())] =
            text::Trim(t["DataRegistrazione"].AsString()).empty()
                ? std::string()
                : text::Trim(t["DataRegistrazione"].AsString()) + text::Trim(t["OraRegistrazione"].AsString());
    for (auto& c : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione > 0",
                             {hotel})) {
        const auto n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        if (!DellaMarca(c, marche[n])) continue;
        cambi.push_back({n, c["DataCambio"].AsString(), text::UCase(text::Trim(c["NumeroCameraP"].AsString())),
                         text::UCase(text::Trim(c["NumeroCameraD"].AsString()))});
    }
    return cambi;
}

// A booking's room lines and changes, and where its guests are.
class OspitiPrenotazione {
public:
    struct Linea {
        std::string camera, arrivo, partenza;
        bool tiene, persone;
    };
    // Where the guests are in a room on a night: the stay they came with.
    struct Presenza {
        std::string partenza;
        bool tiene;
    };
    std::vector<Linea> linee;
    std::vector<CambioTenuto> cambi;

    // Whether change `c` moves the booking's guests: they are in the room
    // it leaves on its date, and it takes them to another room.
    std::optional<Presenza> Sposta(const CambioTenuto& c) const {
        if (c.da == c.a) return std::nullopt;
        return In(c.da, c.data, 0);
    }
    // Where the guests of the booking are in `camera` on night `notte`.
    std::optional<Presenza> In(const std::string& camera, const std::string& notte, int profondita) const {
        if (profondita > static_cast<int>(cambi.size())) return std::nullopt;
        // Left before that night by a change that moved them.
        const auto uscite = [&](const std::string& dal) {
            return std::any_of(cambi.begin(), cambi.end(), [&](const CambioTenuto& k) {
                return k.da == camera && k.a != camera && k.data >= dal && k.data < notte &&
                       In(camera, k.data, profondita + 1).has_value();
            });
        };
        for (const Linea& l : linee)
            if (l.camera == camera && l.persone && l.arrivo <= notte && notte < l.partenza && !uscite(l.arrivo))
                return Presenza{l.partenza, l.tiene};
        for (const CambioTenuto& k : cambi) {
            if (k.a != camera || k.da == camera || k.data > notte) continue;
            const std::optional<Presenza> da = In(k.da, k.data, profondita + 1);
            if (da && notte < da->partenza && !uscite(k.data)) return da;
        }
        return std::nullopt;
    }
};

// Each room's nights held in season `stagione` (a file prefix; blank:
// today's) by its bookings' lines and, with `cambi`, their stored changes.
// Each season sells its own nights: its bookings are counted apart from
// every other season's.
inline std::map<std::string, std::vector<Tenuta>> CamereTenute(TestDataFolder& data, int16_t hotel, bool cambi = true,
                                                               const std::string& stagione = "") {
    std::map<int32_t, OspitiPrenotazione> prenotazioni;
    if (!db::FileExists(stagione + "Camere_Prenotazione.mdb")) return {};
    for (auto& c : data.rows(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {hotel}))
        prenotazioni[static_cast<int32_t>(c["NumeroPrenotazione"].AsLong())].linee.push_back(
            {text::UCase(text::Trim(c["NumeroCamera"].AsString())), c["DataArrivo"].AsString(),
             c["DataPartenza"].AsString(), cammino::Tiene(text::Trim(c["TipoPrenotazione"].AsString())),
             c["NumeroPersone"].AsLong() > 0});
    if (cambi)
        for (const CambioTenuto& k : CambiTenuti(data, hotel, stagione)) prenotazioni[k.n].cambi.push_back(k);
    std::map<std::string, std::vector<Tenuta>> camere;
    for (const auto& [n, p] : prenotazioni) {
        // The first change that moves the guests out of `camera` after `dal` (included or not), before `al`.
        const auto fuori = [&](const std::string& camera, const std::string& dal, bool compreso, const std::string& al) {
            std::string fine = al;
            for (const CambioTenuto& k : p.cambi)
                if (k.da == camera && (compreso ? k.data >= dal : k.data > dal) && k.data < fine && p.Sposta(k))
                    fine = k.data;
            return fine;
        };
        for (const OspitiPrenotazione::Linea& l : p.linee) {
            if (!l.tiene || l.camera.empty()) continue;
            const std::string fine = l.persone ? fuori(l.camera, l.arrivo, true, l.partenza) : l.partenza;
            if (l.arrivo < fine) camere[l.camera].push_back({n, l.arrivo, fine});
        }
        for (const CambioTenuto& k : p.cambi) {
            const std::optional<OspitiPrenotazione::Presenza> da = p.Sposta(k);
            if (!da || !da->tiene) continue;
            const std::string fine = fuori(k.a, k.data, false, da->partenza);
            if (k.data < fine) camere[k.a].push_back({n, k.data, fine});
        }
    }
    return camere;
}

}  // namespace cammino_prova
