// The one road by which a hotel's channels hear of a booking's rooms
// leaving its tables or coming back.
#include "booking_screen/canali_camere.h"

#include <optional>
#include <utility>

#include "booking_screen/nel_hotel.h"
#include "core/canali.h"
#include "core/testo.h"
#include "platform/db/collegamento.h"
#include "platform/text/text.h"

namespace booking_screen {

namespace {

using text::Trim;

bool Acceso(int riga) { return core::LeggiParametro(riga) == "S"; }

// The channel's availability file of `hotel`: the booking's types and
// period read now, the board when the file is written.
void Disponibilita(Uscite& uscite, int16_t hotel, int32_t n) {
    if (!Acceso(core::ParametroDisponibilitaCanale)) return;
    std::optional<core::DisponibilitaCanale> d;
    {
        const NelHotel nelHotel(hotel);
        d = core::DisponibilitaDaDire(n);
    }
    if (d) uscite.push_back([d = *d] { core::ScriviDisponibilitaCanale(d); });
}

std::vector<core::CameraSnapshot> Snapshot(const std::vector<CameraCanale>& camere) {
    std::vector<core::CameraSnapshot> foto;
    for (const CameraCanale& c : camere)
        if (!Trim(c.camera).empty()) foto.push_back({c.camera, c.arrivo, c.partenza, c.riferimento});
    return foto;
}

}  // namespace

void ScriviUscite(const Uscite& uscite, const std::function<void(const db::Error&)>& detto) {
    bool persa = false;
    for (const auto& uscita : uscite) {
        try {
            uscita();
        } catch (const db::Error& e) {
            if (db::CollegamentoPerso(e) && std::exchange(persa, true)) continue;
            detto(e);
        }
    }
}

std::vector<CameraCanale> CamereCanale(db::Database& d, int16_t hotel, int32_t n) {
    std::vector<CameraCanale> righe;
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    for (; !rs.Eof(); rs.MoveNext())
        righe.push_back({rs["TipoCamera"].AsString(), rs["NumeroCamera"].AsString(), rs["DataArrivo"].AsString(),
                         rs["DataPartenza"].AsString(), rs["Preferenze"].AsString(),
                         static_cast<int16_t>(rs["NumeroHotel"].AsLong()),
                         static_cast<long>(rs["QuantitàCamere"].AsLong())});
    return righe;
}

void CanaliCamereUscite(Uscite& uscite, int16_t hotel, int32_t n, const std::vector<CameraCanale>& camere, bool tolte,
                        bool web) {
    Disponibilita(uscite, hotel, n);
    // The room-change file reads the rooms when it is written, in the hotel
    // they left.
    if (Acceso(core::ParametroCanaleTebaide)) {
        // Gone from the tables when the file is written: their "Canc" lines
        // come from the rows as they were read here, kept now, inside the
        // change.
        const NelHotel nelHotel(hotel);
        uscite.push_back([hotel, dopo = core::CamereCanaleDopo(n, "P", "Canc",
                                                               tolte ? Snapshot(camere)
                                                                     : std::vector<core::CameraSnapshot>{})] {
            const NelHotel nelHotel(hotel);
            dopo();
        });
    }
    if (!web || !core::EsportaWebAccesa()) return;
    if (tolte) AlteaCamere(uscite, camere, -1);
    if (camere.empty()) return;
    for (const CameraCanale& c : camere)
        uscite.push_back([c] { core::ScriviFileWeb(c.tipo, c.hotel, c.arrivo, c.partenza, 3); });
    if (tolte) core::PercorsoAltea();
    core::LeggiCartellaWeb();
    core::LeggiContatoreWeb(1);
}

void AlteaCamere(Uscite& uscite, const std::vector<CameraCanale>& camere, int segno) {
    if (!core::EsportaWebAccesa()) return;
    for (const CameraCanale& c : camere)
        uscite.push_back([c, segno] {
            core::ScriviAlteaComm(c.arrivo, c.partenza, c.tipo, static_cast<int16_t>(segno * c.quantita));
        });
}

void CanaliCamereTornate(Uscite& uscite, int16_t hotel, int32_t n, const std::vector<CameraCanale>& camere) {
    Disponibilita(uscite, hotel, n);
    if (Acceso(core::ParametroCanaleTebaide)) {
        const std::vector<core::CameraSnapshot> foto = Snapshot(camere);
        const NelHotel nelHotel(hotel);
        uscite.push_back([hotel, n, foto, dopo = core::CamereCanaleDopo(n, "P", "Add")] {
            const NelHotel nelHotel(hotel);
            dopo();
            core::ScriviSnapshotCanale(hotel, n, foto);
        });
    }
    if (!core::EsportaWebAccesa()) return;
    AlteaCamere(uscite, camere, 1);
    for (const CameraCanale& c : camere)
        uscite.push_back([c] { core::ScriviFileWeb(c.tipo, c.hotel, c.arrivo, c.partenza, 1); });
}

}  // namespace booking_screen
