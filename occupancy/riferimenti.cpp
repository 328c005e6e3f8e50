// Side rows of a booking's room lines when the booking screen drops or
// re-dates a room, and the allotment type a booked type was charged to.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/testo.h"
#include "occupancy/camere_preno.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

// The booking's own rows (by its mark, in the files every season shares)
// of each table keyed by a room line, open for `fa` to walk and change.
template <typename Fa>
void PerOgniTabellaCamera(int16_t hotel, int32_t prenotazione, Fa fa) {
    const core::MarcaPrenotazione marca = core::MarcaDi(hotel, prenotazione);
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) {
        if (t.chiave != core::ChiaveRiga::Camera) continue;
        db::Database d = db::OpenDatabase(core::FileRighePrenotazione(t.tabella));
        db::Params valori;
        const std::string criterio = marca.Criterio(t.tabella, t.campoNumero, valori);
        db::Recordset rs = d.OpenRecordset(std::string("Select * From ") + t.tabella + " Where " + criterio, valori);
        fa(t, rs);
    }
}

}  // namespace

std::string ChiaveCamera(const std::string& camera, const std::string& tipoCamera, const std::string& righe) {
    return charges::ChiaveCamera(camera, text::Trim(tipoCamera), righe);
}

void EliminaRiferimenti(std::string& camera, int32_t prenotazione) {
    camera = text::Trim(camera);
    if (camera.empty()) return;
    const int16_t hotel = core::G().NumeroHotel;
    db::OpenDatabase(core::FileArrangiamento())
        .Execute("DELETE FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?",
                 {hotel, prenotazione, "*" + camera});
    const core::MarcaPrenotazione marca = core::MarcaDi(hotel, prenotazione);
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga)
        if (t.chiave == core::ChiaveRiga::Camera) {
            db::Params p;
            const std::string criterio = marca.Criterio(t.tabella, t.campoNumero, p);
            p.emplace_back(camera);
            db::OpenDatabase(core::FileRighePrenotazione(t.tabella))
                .Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + criterio + " AND " + t.campoCamera + " = ?", p);
        }
}

void CambiaArrangiamento(std::string& camera, const std::string& tipoCamera, const std::string& arrivoVecchio,
                         const std::string& partenzaVecchia, int32_t prenotazione, const std::string& arrivoNuovo,
                         const std::string& partenzaNuova, const std::string& righe) {
    camera = text::Trim(camera);
    charges::SpostaRigheCamera("*" + ChiaveCamera(camera, tipoCamera, righe), prenotazione,
                               charges::SoggiornoCamera{DataArchivio(arrivoVecchio), DataArchivio(partenzaVecchia)},
                               charges::SoggiornoCamera{DataArchivio(arrivoNuovo), DataArchivio(partenzaNuova)});
    TipoListaClienti(camera, prenotazione);
}

void TipoListaClienti(std::string& camera, int32_t prenotazione) {
    camera = text::Trim(camera);
    if (camera.empty()) return;  // guests are listed by room number
    const int16_t hotel = core::G().NumeroHotel;
    db::Database registro = db::OpenDatabase("NumeriCamere.mdb");
    db::Recordset stanza = registro.OpenRecordset(
        "SELECT TipoCamera FROM NumeriCamere WHERE NumeroHotel = ? AND NumeroCamera = ?", {hotel, camera});
    if (stanza.Eof()) return;
    db::OpenDatabase(core::FileRighePrenotazione("ListaClienti_Prenotazione"))
        .Execute("UPDATE ListaClienti_Prenotazione SET TipoCamera = ? WHERE NumeroHotel = ? "
                 "AND NumeroPrenotazione = ? AND NumeroCamera = ?",
                 {stanza["TipoCamera"].AsString(), hotel, prenotazione, camera});
}

std::string CaricaRifAllot(int32_t prenotazione, const std::string& tipoCamera) {
    const core::Globals& g = core::G();
    const std::string tipo = text::Trim(tipoCamera);
    db::Database d = db::OpenDatabase("RifAllot_Prenotazione.mdb");
    db::Recordset rs = d.OpenRecordset("RifAllot_Prenotazione");
    if (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and TipoCameraPre = ?",
                     {g.NumeroHotel, prenotazione, tipo}))
        return text::Trim(rs["TipoCameraAll"].AsString());
    return tipo;
}

namespace {

// Whether the nights from `dal` up to `al` (YYYYMMDD) meet the stay.
bool Incontra(const std::string& dal, const std::string& al, const std::string& arrivo, const std::string& partenza) {
    return !arrivo.empty() && dal < partenza && al > arrivo;
}

using Soggiorni = std::vector<std::pair<std::string, std::string>>;

bool Copre(const Soggiorni& soggiorni, const std::string& notte) {
    for (const auto& [arrivo, partenza] : soggiorni)
        if (arrivo <= notte && notte < partenza) return true;
    return false;
}

// Whose a charge line of the old key is, night by night over its nights
// `dal`-`al`: the line's that leaves the key on the nights of its stay no
// line stored before it holds (`suoi`); a line's that keeps the key on the
// other nights it holds (`altrui`).
struct Notti {
    bool suoi = false, altrui = false;
};
Notti DiChi(const std::string& dal, const std::string& al, const CameraRinumerata& c) {
    Notti n;
    if (!(dal < al)) {
        n.suoi = true;
        for (const auto& [arrivo, partenza] : c.restano) n.altrui = n.altrui || Incontra(dal, al, arrivo, partenza);
        return n;
    }
    for (std::string notte = dal; notte < al && notte.size() == 8;) {
        const bool suo = c.arrivo <= notte && notte < c.partenza && !Copre(c.prima, notte);
        n.suoi = n.suoi || suo;
        n.altrui = n.altrui || (!suo && Copre(c.restano, notte));
        const std::string dopo = core::DataArchivio(core::SommaGiorni(core::DataVideo(notte), 1));
        if (!(dopo > notte)) break;
        notte = dopo;
    }
    return n;
}

}  // namespace

void RinumeraRiferimenti(int32_t prenotazione, const std::vector<CameraRinumerata>& camere) {
    if (camere.empty()) return;
    const int16_t hotel = core::G().NumeroHotel;
    // Each row is read once and moved once: rooms that swap numbers swap their rows.
    {
        db::Database d = db::OpenDatabase(core::FileArrangiamento());
        db::Recordset rs = d.OpenRecordset(
            "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? and left(NumeroCamera,1)='*'",
            {hotel, prenotazione});
        std::vector<std::map<std::string, db::Value>> copie;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string chiave = text::Trim(text::Mid(rs["NumeroCamera"].AsString(), 2));
            const std::string dal = rs["DataInizio"].AsString(), al = rs["DataFine"].AsString();
            for (const CameraRinumerata& c : camere) {
                if (!text::EqualsNoCase(chiave, ChiaveCamera(c.vecchia, c.tipo, c.righe))) continue;
                if (!c.tutta && !Incontra(dal, al, c.arrivo, c.partenza)) continue;
                const std::string nuova =
                    "*" + ChiaveCamera(c.nuova, text::Trim(c.tipoNuovo).empty() ? c.tipo : c.tipoNuovo, c.righeNuove);
                // A line of nights the key's earlier lines hold is theirs,
                // and stays; one with nights of both is copied, so both have it.
                Notti notti = DiChi(dal, al, c);
                notti.suoi = notti.suoi || c.tutta;  // no line keeps the old number: its rows go along
                if (!notti.suoi) continue;
                if (notti.altrui) {
                    std::map<std::string, db::Value> riga;
                    for (const std::string& campo : rs.Fields()) riga[campo] = rs[campo].Get();
                    riga["NumeroCamera"] = nuova;
                    copie.push_back(std::move(riga));
                } else {
                    rs.Edit();
                    rs["NumeroCamera"] = nuova;
                    rs.Update();
                }
                break;
            }
        }
        for (const auto& riga : copie) {
            rs.AddNew();
            for (const auto& [campo, valore] : riga) rs[campo] = valore;
            rs.Update();
        }
    }
    PerOgniTabellaCamera(hotel, prenotazione, [&](const core::TabellaRigheRiga& t, db::Recordset& rs) {
        // A row keyed by its room and day (a room change, a sub-account)
        // whose new key another row holds as the rows are read (rooms that
        // swap numbers) is taken out and written back once the others have
        // moved; every other row moves where it stands, in its place.
        const auto chiave = [&](const std::string& camera) {
            const std::string giorno =
                t.campoData && !rs[t.campoData].IsNull() ? text::Trim(rs[t.campoData].AsString()) : "";
            return std::pair(text::UCase(text::Trim(camera)), giorno);
        };
        std::set<std::pair<std::string, std::string>> presenti;
        if (t.campoData)
            for (; !rs.Eof(); rs.MoveNext()) presenti.insert(chiave(rs[t.campoCamera].AsString()));
        std::vector<std::map<std::string, db::Value>> rinviate;
        std::set<std::pair<std::string, std::string>> finali;  // the keys held once the rows moved in place
        if (t.campoData && !presenti.empty()) rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string camera = text::Trim(rs[t.campoCamera].AsString());
            const CameraRinumerata* mossa = nullptr;
            for (const CameraRinumerata& c : camere) {
                if (camera.empty()) break;  // rows without a room belong to no single line
                if (text::Trim(c.vecchia).empty() || !text::EqualsNoCase(camera, text::Trim(c.vecchia))) continue;
                // A sub-account arriving on a night of the stay is the line's.
                const std::string arrivo = chiave(camera).second;
                const bool nelSoggiorno =
                    arrivo.size() == 8 && !c.arrivo.empty() && c.arrivo <= arrivo && arrivo < c.partenza;
                if (!c.tutta && !nelSoggiorno) continue;
                mossa = &c;
                break;
            }
            if (!mossa) {
                finali.insert(chiave(camera));
                continue;
            }
            const std::string nuova = text::Trim(mossa->nuova);
            if (t.campoData && presenti.count(chiave(nuova))) {
                std::map<std::string, db::Value> riga;
                for (const std::string& campo : rs.Fields()) riga[campo] = rs[campo].Get();
                riga[t.campoCamera] = nuova;
                rinviate.push_back(std::move(riga));
                rs.Delete();
                continue;
            }
            presenti.insert(chiave(nuova));
            finali.insert(chiave(nuova));
            rs.Edit();
            rs[t.campoCamera] = nuova;
            rs.Update();
        }
        // A row moved onto the room and day of a row that stays would stand
        // for two: the save is refused naming it.
        for (const auto& riga : rinviate) {
            const std::string camera = text::Trim(riga.at(t.campoCamera).AsString());
            const std::string giorno = riga.at(t.campoData).IsNull() ? "" : text::Trim(riga.at(t.campoData).AsString());
            if (!finali.insert({text::UCase(camera), giorno}).second)
                throw RigaGiaDellaCamera{t.tabella, camera, giorno};
        }
        for (const auto& riga : rinviate) {
            rs.AddNew();
            for (const auto& [campo, valore] : riga) rs[campo] = valore;
            rs.Update();
        }
    });
    for (const CameraRinumerata& c : camere) {
        std::string camera = c.nuova;
        TipoListaClienti(camera, prenotazione);
    }
}

void PulisciArrangiamento(int32_t prenotazione, const std::vector<std::string>& tolte,
                          const std::vector<core::RigaCamere>* righe) {
    const int16_t hotel = core::G().NumeroHotel;
    // The keys the booking's room lines still give: room numbers, and for a
    // line without one the first five characters of its type.
    std::set<std::string> numeri, tipi;
    const auto chiavi = [&](const std::string& numero, const std::string& tipo, const std::string& righeCamera) {
        const std::string camera = text::UCase(text::Trim(numero));
        numeri.insert(camera);
        if (camera.empty()) tipi.insert(text::UCase(ChiaveCamera("", tipo, righeCamera)));
    };
    const std::vector<core::RigaCamere> lette =
        righe ? std::vector<core::RigaCamere>{}
              : core::LeggiRigheCamere(hotel, prenotazione, core::FileRighePrenotazione("Camere_Prenotazione"));
    for (const core::RigaCamere& r : righe ? *righe : lette) chiavi(r.numeroCamera, r.tipoCamera, r.righeCamera);
    {
        db::Database d = db::OpenDatabase(core::FileArrangiamento());
        db::Recordset rs = d.OpenRecordset(
            "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? and left(NumeroCamera,1)='*'",
            {hotel, prenotazione});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string chiave = text::Trim(text::Mid(rs["NumeroCamera"].AsString(), 2));
            if (numeri.count(text::UCase(chiave)) || tipi.count(text::UCase(chiave))) continue;
            rs.Delete();
        }
    }
    // Guests and sub-accounts are kept by room number: those of a room the
    // clerk dropped go with it. A guest may be listed under a room the
    // booking has not been given yet (a rooming list before the rooms), and
    // rows without a room belong to no single line: those stay.
    std::set<std::string> via;
    for (const std::string& camera : tolte) {
        const std::string c = text::UCase(text::Trim(camera));
        if (!c.empty() && !numeri.count(c)) via.insert(c);
    }
    if (via.empty()) return;
    PerOgniTabellaCamera(hotel, prenotazione, [&](const core::TabellaRigheRiga& t, db::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!via.count(text::UCase(text::Trim(rs[t.campoCamera].AsString())))) continue;
            rs.Delete();
        }
    });
}

}  // namespace occupancy
