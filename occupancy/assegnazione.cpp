// The automatic room assignment: free rooms of one type for a room line
// that names none, and the type's charge lines copied onto each room.
#include <map>
#include <optional>
#include <vector>

#include "core/righe_stagione.h"
#include "core/globals.h"
#include "occupancy/camere_preno.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

constexpr const char* kCampiArrangiamento[] = {
    "NumeroHotel", "CodiceCliente", "Calendario",    "Tariffario", "Arrangiamento", "VoceAddebito",
    "Descrizione", "Quantità",      "ImportoUnitario", "ImportoTotale", "NumeroConto", "Pacchetto",
    "DataInizio",  "DataFine",      "OffertaS",      "TipoArran"};

}  // namespace

void CopiaArrangiamentoTipo(int32_t prenotazione, const std::string& tipoCamera, const std::string& camera,
                            const std::string& marca) {
    const int16_t hotel = core::G().NumeroHotel;
    db::Database d = db::OpenDatabase(core::FileArrangiamento());
    // The type's lines are read whole first: the copies are written into the
    // same table.
    std::vector<std::map<std::string, db::Value>> righe;
    {
        db::Recordset tipo = d.OpenRecordset(
            "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?",
            {hotel, prenotazione, "*" + ChiaveCamera("", tipoCamera, marca)});
        for (; !tipo.Eof(); tipo.MoveNext()) {
            auto& r = righe.emplace_back();
            for (const char* campo : kCampiArrangiamento) r[campo] = tipo[campo].Get();
        }
    }
    const std::string chiave = "*" + text::Trim(camera);
    db::Recordset stanza = d.OpenRecordset("SELECT * FROM Arrangiamento WHERE CodiceCliente = ?", {prenotazione});
    for (const auto& r : righe) {
        if (stanza.FindFirst("NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = ? and DataInizio = ? and "
                             "NumeroCamera = ?",
                             {r.at("NumeroHotel"), r.at("CodiceCliente"), r.at("VoceAddebito"), r.at("DataInizio"),
                              chiave}))
            stanza.Edit();
        else
            stanza.AddNew();
        for (const auto& [campo, valore] : r) stanza[campo] = valore;
        stanza["NumeroCamera"] = chiave;
        stanza.Update();
    }
}

int AssegnaCamere(const RichiestaAssegnazione& q, const std::function<bool(const std::string&)>& inLista,
                  const std::function<bool(const std::string&, int)>& aggiungi) {
    int restanti = q.quantita;
    if (restanti <= 0) return restanti;
    int persone = q.persone;
    const int16_t hotel = core::G().NumeroHotel;
    // The in-service rooms of the type, in text order of the room number: 101
    // before 12 before 2.
    std::vector<std::pair<std::string, int>> candidate;  // room, beds
    {
        db::Database d = db::OpenDatabase("NumeriCamere.mdb");
        db::Recordset rs = d.OpenRecordset(
            "SELECT NumeroCamera, PostiLetto FROM NumeriCamere WHERE NumeroHotel = ? AND TipoCamera = ? AND "
            "Agibile <> ? ORDER BY NumeroCamera",
            {hotel, text::Trim(q.tipoCamera), "I"}, db::Reading::Whole);
        for (; !rs.Eof(); rs.MoveNext())
            candidate.emplace_back(text::Trim(rs["NumeroCamera"].AsString()),
                                   static_cast<int>(rs["PostiLetto"].AsLong()));
    }
    // The first rooms are asked about one by one: a stay among few bookings
    // mostly finds one of them free, and reading what holds every room would
    // cost more. Past them, what holds the rooms over the stay is read once;
    // the walk below writes none of the tables it comes from.
    constexpr int UnaAllaVolta = 3;
    int chieste = 0;
    std::optional<CamereOccupate> occupate;
    for (const auto& [camera, posti] : candidate) {
        if (restanti <= 0) break;
        if (inLista(camera)) continue;
        bool libera;
        if (chieste++ < UnaAllaVolta) {
            libera = CtrlCameraOccupata(camera, q.arrivo, q.partenza, "P", q.prenotazione);
        } else {
            if (!occupate) occupate.emplace(q.arrivo, q.partenza, "P", q.prenotazione);
            libera = occupate->Libera(camera);
        }
        if (!libera) continue;
        if (q.mantieniArrangiamento) CopiaArrangiamentoTipo(q.prenotazione, q.tipoCamera, camera, q.righe);
        int perCamera = persone / restanti;
        if (perCamera > posti) perCamera = posti;
        if (perCamera <= 0) perCamera = 1;
        persone -= perCamera;
        if (aggiungi(camera, perCamera)) --restanti;
    }
    if (occupate) occupate->Ragione();
    return restanti;
}

}  // namespace occupancy
