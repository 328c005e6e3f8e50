// The stored room changes read as records that put guests in a room.
#include "booking_records/cambi_camera.h"

#include <algorithm>

#include "core/caricamento.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

constexpr const char* File = "Cambio_Prenotazione.mdb";  // one file for every season
constexpr const char* Righe =
    "SELECT DataArrivo, DataPartenza, TipoPrenotazione, NumeroPersone FROM Camere_Prenotazione "
    "WHERE NumeroHotel = ? and NumeroPrenotazione = ?";
constexpr const char* DellaCamera = " and NumeroCamera = ?";
constexpr const char* Ordine = " ORDER BY DataArrivo, DataPartenza";
// Other bookings' changes into the room that start before the nights asked end.
constexpr const char* CambiVerso =
    "SELECT NumeroPrenotazione, DataCambio, NumeroCameraP FROM Cambio_Prenotazione WHERE NumeroHotel = ? and "
    "NumeroCameraD = ? and NumeroPrenotazione > 0 and NumeroPrenotazione <> ? and DataCambio < ? "
    "ORDER BY DataCambio, NumeroPrenotazione";
// The same booking's later changes out of the room.
constexpr const char* CambiDa =
    "SELECT DataCambio FROM Cambio_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ? and "
    "NumeroCameraP = ? and DataCambio > ? ORDER BY DataCambio";

std::vector<SoggiornoCambio> Leggi(int16_t hotel, int32_t n, const std::string* camera) {
    std::vector<SoggiornoCambio> v;
    db::Params p{hotel, n};
    if (camera) p.emplace_back(*camera);
    db::Recordset rs = db::OpenDatabase(core::G().PrefissoStagione + "Camere_Prenotazione.mdb")
                           .OpenRecordset(std::string(Righe) + (camera ? DellaCamera : "") + Ordine, p);
    for (; !rs.Eof(); rs.MoveNext()) {
        SoggiornoCambio s{rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(),
                          text::Trim(rs["TipoPrenotazione"].AsString()), rs["NumeroPersone"].AsLong() > 0};
        if (!s.arrivo.empty() && s.arrivo < s.partenza) v.push_back(std::move(s));
    }
    return v;
}

}  // namespace

std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata) {
    std::vector<SoggiornoCambio> v = Leggi(hotel, n, &lasciata);
    if (v.empty()) v = Leggi(hotel, n, nullptr);
    return v;
}

const SoggiornoCambio* SoggiornoDellaNotte(const std::vector<SoggiornoCambio>& soggiorni, const std::string& data) {
    for (const SoggiornoCambio& s : soggiorni)
        if (s.arrivo <= data && data < s.partenza) return &s;
    return nullptr;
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

int32_t CambioInCamera(int16_t hotel, const std::string& camera, const std::string& dal, const std::string& al,
                       int32_t n) {
    struct Cambio {
        int32_t prenotazione;
        std::string data, lasciata;
    };
    std::vector<Cambio> cambi;
    {
        db::Recordset rs = db::OpenDatabase(File).OpenRecordset(CambiVerso, {hotel, camera, n, al});
        for (; !rs.Eof(); rs.MoveNext())
            cambi.push_back({static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong()), rs["DataCambio"].AsString(),
                             rs["NumeroCameraP"].AsString()});
    }
    for (const Cambio& c : cambi) {
        const std::vector<SoggiornoCambio> soggiorni = SoggiorniDelCambio(hotel, c.prenotazione, c.lasciata);
        const SoggiornoCambio* s = SoggiornoDellaNotte(soggiorni, c.data);
        if (!s || !s->persone || !occupancy::TieneCamere(s->stato)) continue;
        std::string fine = s->partenza;
        {
            db::Recordset rs =
                db::OpenDatabase(File).OpenRecordset(CambiDa, {hotel, c.prenotazione, camera, c.data});
            if (!rs.Eof()) fine = std::min(fine, rs["DataCambio"].AsString());
        }
        if (c.data < al && fine > dal) return c.prenotazione;
    }
    return 0;
}

}  // namespace booking_records
