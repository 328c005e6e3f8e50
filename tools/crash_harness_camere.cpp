// Rooms given twice: every night a room is held, by a booking's line or by
// a stored room change, counted as the free-room check counts its holders,
// in today's season and in each archived one.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "core/globals.h"
#include "occupancy/cambi.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "tools/crash_harness.h"

namespace crash {

namespace {

// A room as the data layer compares it: trailing blanks and letter case ignored.
std::string Piega(std::string_view camera) { return text::UCase(text::RTrim(camera)); }

std::string NomePrenotazione(const std::string& stagione, int hotel, long numero) {
    return (stagione.empty() ? "" : stagione + ":") + std::to_string(hotel) + "/" + std::to_string(numero);
}

}  // namespace

std::vector<Tenuta> TenuteDellaPrenotazione(const std::string& chi, int32_t n,
                                            const std::vector<occupancy::SoggiornoCambio>& righe,
                                            const std::vector<occupancy::CambioRegistrato>& cambi) {
    std::vector<Tenuta> tenute;
    // A line holds its room from the arrival up to the booking's first change
    // out of it; a line without guests, without a room or of a status that
    // holds no room holds nothing.
    for (const occupancy::SoggiornoCambio& r : righe) {
        if (!r.persone || r.camera.empty() || !occupancy::TieneCamere(r.stato)) continue;
        const std::string via = occupancy::LasciataDal(r.camera, r.arrivo, r.partenza, n, cambi);
        const std::string al = via.empty() ? r.partenza : via;
        if (r.arrivo < al) tenute.push_back({chi + " (" + r.camera + " dal " + r.arrivo + ")", r.camera, r.arrivo, al});
    }
    // A change puts the guests of the stay it falls in in the room it takes,
    // up to the departure or the booking's next change out of that room.
    for (const occupancy::CambioRegistrato& c : cambi) {
        const std::optional<occupancy::NottiCambio> notti =
            occupancy::NottiDelCambio(c, occupancy::SoggiorniDellaCamera(righe, c.lasciata), cambi);
        if (!notti || !notti->persone || !occupancy::TieneCamere(notti->stato) || notti->dal >= notti->al) continue;
        tenute.push_back({chi + " (cambio del " + c.data + " da " + c.lasciata + " a " + c.presa + ")", c.presa,
                          notti->dal, notti->al});
    }
    return tenute;
}

std::vector<CameraDoppia> CamereDoppie(const std::vector<Tenuta>& tenute) {
    std::map<std::string, std::vector<const Tenuta*>> perCamera;
    for (const Tenuta& t : tenute) perCamera[Piega(t.camera)].push_back(&t);
    std::vector<CameraDoppia> doppie;
    for (const auto& [camera, chi] : perCamera)
        for (size_t i = 0; i < chi.size(); ++i)
            for (size_t j = i + 1; j < chi.size(); ++j) {
                const Tenuta& a = *chi[i];
                const Tenuta& b = *chi[j];
                if (a.dal < b.al && b.dal < a.al) {
                    const auto [primo, secondo] = std::minmax(a.chi, b.chi);
                    doppie.push_back({camera, std::max(a.dal, b.dal), primo, secondo});
                }
            }
    return doppie;
}

std::vector<CameraDoppia> CamereDateDueVolte(const std::vector<std::string>& stagioni) {
    std::vector<CameraDoppia> tutte;
    // The bookings that have stored changes: the changes' file is one for
    // every season, and each booking's own are told apart by its mark.
    std::set<std::pair<int, long>> conCambi;
    if (occupancy::CiSonoCambi()) {
        db::Recordset c = db::OpenDatabase("Cambio_Prenotazione.mdb")
                              .OpenRecordset("SELECT DISTINCT NumeroHotel, NumeroPrenotazione FROM Cambio_Prenotazione "
                                             "WHERE NumeroPrenotazione > ?",
                                             {0});
        for (; !c.Eof(); c.MoveNext())
            conCambi.insert({static_cast<int>(c["NumeroHotel"].AsLong()), static_cast<long>(c["NumeroPrenotazione"].AsLong())});
    }
    for (const std::string& stagione : stagioni) {
        // Every stored line, as the free-room check reads the rows: a working
        // number's (a card not saved yet) and a scratch copy's hold no room.
        std::map<std::pair<int, long>, std::vector<occupancy::SoggiornoCambio>> righe;
        db::Recordset rs = db::OpenDatabase(stagione + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT NumeroHotel, NumeroPrenotazione, NumeroCamera, DataArrivo, "
                                              "DataPartenza, TipoPrenotazione, NumeroPersone FROM Camere_Prenotazione "
                                              "WHERE NumeroPrenotazione > ? AND NumeroHotel <> ?",
                                              {0, core::NumeroHotelBackup});
        for (; !rs.Eof(); rs.MoveNext()) {
            occupancy::SoggiornoCambio s{rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(),
                                         text::Trim(rs["TipoPrenotazione"].AsString()), rs["NumeroPersone"].AsLong() > 0,
                                         text::Trim(rs["NumeroCamera"].AsString())};
            if (s.arrivo.empty() || s.arrivo >= s.partenza) continue;
            righe[{static_cast<int>(rs["NumeroHotel"].AsLong()), static_cast<long>(rs["NumeroPrenotazione"].AsLong())}]
                .push_back(std::move(s));
        }
        std::map<int, std::vector<Tenuta>> perHotel;
        for (auto& [chiave, sue] : righe) {
            // In the order the change's reading finds the stays.
            std::stable_sort(sue.begin(), sue.end(), [](const auto& a, const auto& b) {
                return std::tie(a.arrivo, a.partenza) < std::tie(b.arrivo, b.partenza);
            });
            const auto [hotel, numero] = chiave;
            const std::vector<occupancy::CambioRegistrato> cambi =
                conCambi.contains(chiave) ? occupancy::CambiDellaPrenotazione(static_cast<int16_t>(hotel),
                                                                             static_cast<int32_t>(numero), stagione)
                                          : std::vector<occupancy::CambioRegistrato>{};
            std::vector<Tenuta> t = TenuteDellaPrenotazione(NomePrenotazione(stagione, hotel, numero),
                                                            static_cast<int32_t>(numero), sue, cambi);
            auto& v = perHotel[hotel];
            v.insert(v.end(), std::make_move_iterator(t.begin()), std::make_move_iterator(t.end()));
        }
        for (const auto& [hotel, tenute] : perHotel)
            for (CameraDoppia d : CamereDoppie(tenute)) {
                d.camera = (stagione.empty() ? "" : stagione + ":") + std::to_string(hotel) + "/" + d.camera;
                tutte.push_back(std::move(d));
            }
    }
    return tutte;
}

}  // namespace crash
