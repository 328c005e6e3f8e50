#include "charges/conto_camera.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/giorni.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace charges {
namespace {

using text::Currency;
using text::Trim;

constexpr const char* kRigheCamera =
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?";
// A line with a night inside a stay (its departure, then its arrival).
constexpr const char* kNelSoggiorno = " AND DataInizio < ? AND DataFine > ?";

// A day number as "YYYYMMDD".
std::string Data(long giorno) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{giorno}}};
    return text::ZeroFill(static_cast<int>(ymd.year()), 4) + text::ZeroFill(static_cast<unsigned>(ymd.month()), 2) +
           text::ZeroFill(static_cast<unsigned>(ymd.day()), 2);
}

using Parti = std::vector<std::map<std::string, db::Value>>;

// The current line of `rs` takes the first of the runs of nights `pezzi`
// (each first night and the day after its last); a copy of it for each other
// run, every field but the dates kept, waits in `parti` for AggiungiParti,
// so that the lines being walked are not joined by the new ones.
void Dividi(db::Recordset& rs, const std::vector<std::pair<long, long>>& pezzi, Parti& parti) {
    for (size_t k = 1; k < pezzi.size(); ++k) {
        std::map<std::string, db::Value> parte;
        for (const std::string& campo : rs.Fields()) parte[campo] = rs[campo].Get();
        parte["DataInizio"] = Data(pezzi[k].first);
        parte["DataFine"] = Data(pezzi[k].second);
        parti.push_back(std::move(parte));
    }
    rs.Edit();
    rs["DataInizio"] = Data(pezzi.front().first);
    rs["DataFine"] = Data(pezzi.front().second);
    rs.Update();
}

void AggiungiParti(db::Recordset& rs, const Parti& parti) {
    for (const auto& parte : parti) {
        rs.AddNew();
        for (const auto& [campo, valore] : parte) rs[campo] = valore;
        rs.Update();
    }
}

// A stored line as the recount needs it again after the room's lines were read.
struct Riga {
    std::map<std::string, db::Value> campi;
    long dal = 0, al = 0;
};

// A run of one-night lines: the same item under the same calendar and
// arrangement, night after night (each night under its own price list).
using Serie = std::tuple<long long, std::string, std::string>;
Serie SerieDi(const Riga& r) {
    return {r.campi.at("VoceAddebito").AsLong(), text::UCase(Trim(r.campi.at("Calendario").AsString())),
            text::UCase(Trim(r.campi.at("Arrangiamento").AsString()))};
}

const char* const kCampi[] = {"NumeroHotel", "CodiceCliente",   "NumeroCamera",  "Calendario",  "Tariffario",
                              "Arrangiamento", "VoceAddebito",  "Descrizione",   "Quantità",    "ImportoUnitario",
                              "ImportoTotale", "NumeroConto",   "Pacchetto",     "DataInizio",  "DataFine",
                              "OffertaS",      "TipoArran"};

// The night `notte` of a run, copied from its line `modello` as the seasonal
// build writes a night: the calendar's price list of the night (the line's
// own when the calendar has none), that list's price of the item (the
// line's own when the list has none), a reduction stored below zero.
void ScriviNotte(db::Recordset& rs, const Riga& modello, long notte) {
    const int16_t hotel = core::G().NumeroHotel;
    const std::string data = Data(notte);
    std::string listino = modello.campi.at("Tariffario").AsString();
    const std::string calendario = Trim(modello.campi.at("Calendario").AsString());
    if (!calendario.empty()) {
        db::Recordset c = db::OpenDatabase("Calendari.mdb")
                              .OpenRecordset("SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
                                             {hotel, calendario, data});
        if (!c.Eof() && !c["SiglaTariffario"].IsNull()) listino = CodiceRiga(c["SiglaTariffario"].AsString());
    }
    const long long voce = modello.campi.at("VoceAddebito").AsLong();
    Currency unitario = modello.campi.at("ImportoUnitario").AsCurrency();
    db::Recordset p = db::OpenDatabase("Tariffari.mdb")
                          .OpenRecordset("SELECT * FROM Tariffari WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
                                         {hotel, Trim(listino), voce});
    if (!p.Eof() && !p["Importo"].IsNull()) unitario = p["Importo"].AsCurrency();
    db::Recordset v = db::OpenDatabase("VociFattura.mdb")
                          .OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?", {hotel, voce});
    if (!v.Eof() && Trim(v["TipoVoce"].AsString()) == "D" && unitario > Currency{}) unitario = -unitario;

    rs.AddNew();
    for (const char* campo : kCampi) rs[campo] = modello.campi.at(campo);
    rs["Tariffario"] = listino;
    rs["ImportoUnitario"] = unitario;
    rs["DataInizio"] = data;
    rs["DataFine"] = Data(notte + 1);
    rs.Update();
}

// Whether the night `notte` is one of the stays `altri` (another room line
// of a shared key keeps its lines there).
bool DiAltri(const std::vector<SoggiornoCamera>& altri, long notte) {
    for (const SoggiornoCamera& a : altri) {
        const auto dal = GiornoArchivio(a.arrivo), al = GiornoArchivio(a.partenza);
        if (dal && al && *dal <= notte && notte < *al) return true;
    }
    return false;
}
// Whether a night from `dal` up to `al` is one of the stays `altri`.
bool NotteDiAltri(const std::vector<SoggiornoCamera>& altri, long dal, long al) {
    for (const SoggiornoCamera& a : altri) {
        const auto arrivo = GiornoArchivio(a.arrivo), partenza = GiornoArchivio(a.partenza);
        if (arrivo && partenza && *arrivo < al && dal < *partenza) return true;
    }
    return false;
}
// Whether the nights from `dal` up to `al` lie inside one of the stays `altri`.
bool DentroAltri(const std::vector<SoggiornoCamera>& altri, long dal, long al) {
    for (const SoggiornoCamera& a : altri) {
        const auto arrivo = GiornoArchivio(a.arrivo), partenza = GiornoArchivio(a.partenza);
        if (arrivo && partenza && *arrivo <= dal && al <= *partenza) return true;
    }
    return false;
}

// A line typed by hand (not a build's, not a share of the board).
bool Digitata(const Riga& r) {
    const db::Value& tipo = r.campi.at("TipoArran");
    return !tipo.IsNull() && !PercentualeRiga(tipo.AsString()) && Trim(tipo.AsString()).empty();
}

// The runs of one-night lines typed by hand within a stay, by series: their
// first and last night's lines and whether they hold every night of it.
struct NottiDigitate {
    const Riga* prima = nullptr;
    const Riga* ultima = nullptr;
    bool tutte = false;
};
std::map<Serie, NottiDigitate> SerieDigitate(const std::vector<Riga>& righe, long arrivo, long partenza) {
    std::map<Serie, NottiDigitate> serie;
    std::map<Serie, std::vector<bool>> notti;
    if (arrivo >= partenza) return serie;
    for (const Riga& r : righe) {
        if (r.al != r.dal + 1 || !Digitata(r) || r.dal < arrivo || r.dal >= partenza) continue;
        NottiDigitate& s = serie[SerieDi(r)];
        if (r.dal == arrivo) s.prima = &r;
        if (r.al == partenza) s.ultima = &r;
        std::vector<bool>& n = notti[SerieDi(r)];
        n.resize(static_cast<size_t>(partenza - arrivo));
        n[static_cast<size_t>(r.dal - arrivo)] = true;
    }
    for (auto& [k, s] : serie) {
        const std::vector<bool>& n = notti[k];
        s.tutte = s.prima && s.ultima && std::all_of(n.begin(), n.end(), [](bool b) { return b; });
    }
    return serie;
}

// The nights of the lines typed by hand of room `camera` with a night in
// the stay `prima`, but for those typed for the whole stay (a line over all
// of it, or a run of one-night lines on every night of it): those follow
// the stay wherever it goes.
std::vector<NotteTolta> NottiDigitateParziali(db::Database& arr, const std::string& camera,
                                              const SoggiornoCamera& prima) {
    std::vector<NotteTolta> notti;
    const auto arrivo = GiornoArchivio(prima.arrivo), partenza = GiornoArchivio(prima.partenza);
    if (!arrivo || !partenza || *arrivo >= *partenza) return notti;
    std::vector<Riga> righe;
    std::vector<std::string> descrizioni;
    for (db::Recordset rs = arr.OpenRecordset(std::string(kRigheCamera) + kNelSoggiorno,
                                              {core::G().NumeroHotel, core::G().NumeroPrenotazione, camera,
                                               prima.partenza, prima.arrivo});
         !rs.Eof(); rs.MoveNext()) {
        Riga r;
        for (const char* campo : kCampi) r.campi[campo] = rs[campo].Get();
        const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
        if (!dal || !al || !Digitata(r)) continue;
        r.dal = *dal;
        r.al = *al;
        righe.push_back(std::move(r));
    }
    const std::map<Serie, NottiDigitate> serie = SerieDigitate(righe, *arrivo, *partenza);
    for (const Riga& r : righe) {
        if (r.dal <= *arrivo && r.al >= *partenza) continue;
        if (auto k = serie.find(SerieDi(r)); r.al == r.dal + 1 && k != serie.end() && k->second.tutte) continue;
        for (long notte = std::max(r.dal, *arrivo); notte < std::min(r.al, *partenza); ++notte)
            notti.push_back({r.campi.at("VoceAddebito").AsLong(), Trim(r.campi.at("Descrizione").AsString()),
                             Data(notte)});
    }
    return notti;
}

}  // namespace

std::optional<long> GiornoArchivio(std::string_view d) {
    if (!core::CtrlData(std::string_view(core::DataVideo(d)))) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{static_cast<int>(text::Val(text::Mid(d, 1, 4)))},
                             month{static_cast<unsigned>(text::Val(text::Mid(d, 5, 2)))},
                             day{static_cast<unsigned>(text::Val(text::Mid(d, 7, 2)))}};
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

void SpostaRigheCamera(const std::string& camera, int32_t prenotazione, const SoggiornoCamera& prima,
                       const SoggiornoCamera& dopo, const std::vector<SoggiornoCamera>& altri) {
    const bool tuttoIlPeriodo = core::LeggiParametro(core::ParametroArrangiamentoStagionale) == "N";
    db::Database d = db::OpenDatabase(core::FileArrangiamento());
    db::Recordset rs = d.OpenRecordset(std::string(kRigheCamera) + kNelSoggiorno,
                                       {core::G().NumeroHotel, prenotazione, camera, prima.partenza, prima.arrivo});
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string inizio = rs["DataInizio"].AsString(), fine = rs["DataFine"].AsString();
        const auto notte = GiornoArchivio(inizio), dopoNotte = GiornoArchivio(fine);
        if (notte && dopoNotte && NotteDiAltri(altri, *notte, *dopoNotte)) continue;
        const auto arrivoDopo = GiornoArchivio(dopo.arrivo);
        if (PercentualeRiga(rs["TipoArran"].AsString()) && inizio == prima.arrivo && arrivoDopo) {
            // A share of the whole stay's board, kept on its first night:
            // it stays on the first night of the new stay.
            inizio = dopo.arrivo;
            fine = std::min(Data(*arrivoDopo + 1), dopo.partenza);
        } else if (tuttoIlPeriodo) {
            // A line that ran over the whole old stay follows the new one;
            // any other keeps its own nights, cut to the new stay.
            if (inizio <= prima.arrivo && fine >= prima.partenza) {
                inizio = dopo.arrivo;
                fine = dopo.partenza;
            } else {
                inizio = std::max(inizio, dopo.arrivo);
                fine = std::min(fine, dopo.partenza);
            }
        } else {
            // A seasonal night's line stays on its night: the recount drops
            // the nights the stay lost and writes those it gained.
            if (notte && dopoNotte && *dopoNotte == *notte + 1) continue;
            // A line that starts later or ends earlier than the stay keeps that date.
            if (inizio == prima.arrivo) inizio = dopo.arrivo;
            if (fine == prima.partenza) fine = dopo.partenza;
        }
        if (inizio >= fine) {
            rs.Delete();
            continue;
        }
        rs.Edit();
        rs["DataInizio"] = inizio;
        rs["DataFine"] = fine;
        rs.Update();
    }
}

void TogliPeriodoRighe(const std::string& camera, int32_t prenotazione, const SoggiornoCamera& tolto,
                       const std::vector<SoggiornoCamera>& restano) {
    const auto arrivo = GiornoArchivio(tolto.arrivo), partenza = GiornoArchivio(tolto.partenza);
    if (!arrivo || !partenza || *arrivo >= *partenza) return;
    db::Database d = db::OpenDatabase(core::FileArrangiamento());
    db::Recordset rs = d.OpenRecordset(std::string(kRigheCamera) + kNelSoggiorno,
                                       {core::G().NumeroHotel, prenotazione, camera, tolto.partenza, tolto.arrivo});
    Parti parti;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
        if (!dal || !al) continue;
        // The runs of the line's nights that stay.
        std::vector<std::pair<long, long>> tratti;
        for (long notte = *dal; notte < *al; ++notte) {
            if (*arrivo <= notte && notte < *partenza && !DiAltri(restano, notte)) continue;
            if (!tratti.empty() && tratti.back().second == notte)
                ++tratti.back().second;
            else
                tratti.emplace_back(notte, notte + 1);
        }
        if (tratti.empty()) {
            rs.Delete();
            continue;
        }
        if (tratti.size() == 1 && tratti.front() == std::pair{*dal, *al}) continue;
        Dividi(rs, tratti, parti);
    }
    AggiungiParti(rs, parti);
}

void TagliaRigheAiSoggiorni(const std::string& camera, int32_t prenotazione,
                            const std::vector<SoggiornoCamera>& soggiorni) {
    std::vector<std::pair<long, long>> stati;
    for (const SoggiornoCamera& s : soggiorni) {
        const auto dal = GiornoArchivio(s.arrivo), al = GiornoArchivio(s.partenza);
        if (dal && al && *dal < *al) stati.emplace_back(*dal, *al);
    }
    if (stati.size() < 2) return;
    const auto statoDi = [&](long notte) -> int {
        for (size_t k = 0; k < stati.size(); ++k)
            if (stati[k].first <= notte && notte < stati[k].second) return static_cast<int>(k);
        return -1;
    };
    db::Database d = db::OpenDatabase(core::FileArrangiamento());
    db::Recordset rs = d.OpenRecordset(kRigheCamera, {core::G().NumeroHotel, prenotazione, camera});
    Parti parti;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
        if (!dal || !al || *al - *dal < 2) continue;
        // The pieces between the stays' ends that fall inside the line.
        std::vector<long> tagli{*dal, *al};
        for (const auto& [arrivo, partenza] : stati)
            for (long t : {arrivo, partenza})
                if (*dal < t && t < *al) tagli.push_back(t);
        std::sort(tagli.begin(), tagli.end());
        tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());
        // Only a line whose pieces lie in more than one stay is parted.
        int primo = -1;
        bool piu = false;
        for (size_t k = 0; k + 1 < tagli.size(); ++k)
            if (const int st = statoDi(tagli[k]); st >= 0) {
                piu = piu || (primo >= 0 && st != primo);
                if (primo < 0) primo = st;
            }
        if (!piu) continue;
        std::vector<std::pair<long, long>> pezzi;
        if (PercentualeRiga(rs["TipoArran"].AsString())) {
            const int st = statoDi(*dal);
            if (st < 0) continue;
            pezzi.emplace_back(*dal, std::min(*al, stati[static_cast<size_t>(st)].second));
        } else {
            for (size_t k = 0; k + 1 < tagli.size(); ++k) pezzi.emplace_back(tagli[k], tagli[k + 1]);
        }
        Dividi(rs, pezzi, parti);
    }
    AggiungiParti(rs, parti);
}

void RicontaRigheCamera(const std::string& camera, const SoggiornoCamera& soggiorno, const SoggiornoCamera* prima,
                        const std::vector<SoggiornoCamera>& altri, const SoloRighe& solo,
                        std::vector<NotteTolta>* tolte) {
    auto& g = core::G();
    const bool condivisa = !altri.empty();
    const int16_t hotel = g.NumeroHotel;
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    const std::optional<long> arrivo = GiornoArchivio(soggiorno.arrivo), partenza = GiornoArchivio(soggiorno.partenza);
    const bool periodo = arrivo && partenza && *arrivo < *partenza;
    const bool taglia = periodo && !soggiorno.soloImporti;
    const bool primaValida = prima && GiornoArchivio(prima->arrivo) && GiornoArchivio(prima->partenza) && prima->arrivo < prima->partenza;
    // The room's own lines: every line of the key, or, where the key is
    // shared, those with a night in the stay they lie on.
    const auto righeCamera = [&](bool soloSue, const SoggiornoCamera* dove, const SoggiornoCamera* ancheDove = nullptr) {
        db::Params p{hotel, g.NumeroPrenotazione, camera};
        std::string sql = kRigheCamera;
        if (soloSue && dove) {
            sql += " AND ((DataInizio < ? AND DataFine > ?)";
            p.emplace_back(dove->partenza);
            p.emplace_back(dove->arrivo);
            if (ancheDove) {
                sql += " OR (DataInizio < ? AND DataFine > ?)";
                p.emplace_back(ancheDove->partenza);
                p.emplace_back(ancheDove->arrivo);
            }
            sql += ")";
        }
        return arr.OpenRecordset(sql, p);
    };
    const SoggiornoCamera* stessoSoggiorno = periodo ? &soggiorno : nullptr;

    if (taglia) {
        // The key's lines are each one room line's: a line that runs over
        // the stays of several of them is parted at their ends first.
        if (condivisa) {
            std::vector<SoggiornoCamera> soggiorni = altri;
            soggiorni.push_back(soggiorno);
            TagliaRigheAiSoggiorni(camera, g.NumeroPrenotazione, soggiorni);
        }
        // A stay moved since it was stored takes its lines along first, as
        // a line's dates were kept relative to the stay they were laid on.
        const bool spostata =
            primaValida && (prima->arrivo != soggiorno.arrivo || prima->partenza != soggiorno.partenza);
        // The nights of the lines typed by hand on part of the old stay: the
        // nights the new stay no longer has are said by the caller.
        std::vector<NotteTolta> digitate;
        if (spostata && tolte) digitate = NottiDigitateParziali(arr, camera, *prima);
        if (spostata) SpostaRigheCamera(camera, g.NumeroPrenotazione, *prima, soggiorno, altri);
        // The runs of one-night lines that reached an end of the old stay go
        // on over the nights the stay gained beyond it.
        const long arrivoPrima = primaValida ? GiornoArchivio(prima->arrivo).value_or(0) : 0;
        const long partenzaPrima = primaValida ? GiornoArchivio(prima->partenza).value_or(0) : 0;
        const bool notti = primaValida && core::LeggiParametro(core::ParametroArrangiamentoStagionale) == "S";
        std::map<Serie, Riga> primaNotte, ultimaNotte;
        std::vector<Riga> righe;
        if (notti) {
            // Every line of the key: a night another room line of a shared
            // key already has is not written again.
            for (db::Recordset rs = righeCamera(false, prima); !rs.Eof(); rs.MoveNext()) {
                Riga r;
                for (const char* campo : kCampi) r.campi[campo] = rs[campo].Get();
                const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
                if (!dal || !al) continue;
                r.dal = *dal;
                r.al = *al;
                righe.push_back(r);
                // A build's nights go on; a night typed by hand keeps to its
                // night, unless its run covered the whole stay (below).
                if (r.al != r.dal + 1 || !r.campi.at("TipoArran").IsNull()) continue;
                if (r.dal == arrivoPrima) primaNotte.emplace(SerieDi(r), r);
                if (r.al == partenzaPrima) ultimaNotte.emplace(SerieDi(r), r);
            }
            // An extra typed on every night of the old stay was typed for
            // the stay: it follows the stay as a build's run does.
            for (const auto& [serie, notti] : SerieDigitate(righe, arrivoPrima, partenzaPrima)) {
                if (!notti.tutte) continue;
                primaNotte.emplace(serie, *notti.prima);
                ultimaNotte.emplace(serie, *notti.ultima);
            }
        }
        // Every line inside the stay; one with no night left in it goes.
        for (db::Recordset rs = righeCamera(condivisa, &soggiorno, primaValida ? prima : nullptr); !rs.Eof(); rs.MoveNext()) {
            const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
            if (!dal || !al) continue;
            long inizio = std::max(*dal, *arrivo), fine = std::min(*al, *partenza);
            // The nights another room line of the key covers stay with the line.
            if (inizio >= fine && NotteDiAltri(altri, *dal, *al)) continue;
            while (inizio > *dal && DiAltri(altri, inizio - 1)) --inizio;
            while (fine < *al && DiAltri(altri, fine)) ++fine;
            if (inizio >= fine) {
                rs.Delete();
                continue;
            }
            if (inizio == *dal && fine == *al) continue;
            rs.Edit();
            rs["DataInizio"] = Data(inizio);
            rs["DataFine"] = Data(fine);
            rs.Update();
        }
        if (notti) {
            const auto coperta = [&](const Serie& s, long notte) {
                for (const Riga& r : righe)
                    if (SerieDi(r) == s && r.dal <= notte && notte < r.al) return true;
                return false;
            };
            db::Recordset rs = arr.OpenRecordset("Arrangiamento");
            for (const auto& [serie, modello] : primaNotte)
                for (long notte = *arrivo; notte < std::min(arrivoPrima, *partenza); ++notte)
                    if (!coperta(serie, notte)) ScriviNotte(rs, modello, notte);
            for (const auto& [serie, modello] : ultimaNotte)
                for (long notte = std::max(partenzaPrima, *arrivo); notte < *partenza; ++notte)
                    if (!coperta(serie, notte)) ScriviNotte(rs, modello, notte);
        }
        if (!digitate.empty()) {
            std::set<std::pair<long long, std::string>> restano;
            for (db::Recordset rs = righeCamera(false, nullptr); !rs.Eof(); rs.MoveNext()) {
                const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
                if (!dal || !al) continue;
                for (long notte = *dal; notte < *al; ++notte) restano.emplace(rs["VoceAddebito"].AsLong(), Data(notte));
            }
            for (NotteTolta& d : digitate)
                if (!restano.count({d.voce, d.notte})) tolte->push_back(std::move(d));
        }
    }

    // Each line's amount as the stay total counts it.
    const std::string primoGiorno = arrivo ? soggiorno.arrivo : std::string();
    const std::string ultimoGiorno = periodo ? soggiorno.partenza : std::string();
    const long passo = PassoSoggiorno(soggiorno.giorniTariffa);
    db::Database voci = db::OpenDatabase("VociFattura.mdb");
    // A line outside the stay is not in its total: a sheet's recount leaves
    // it as it is (the next save cuts it), and so does a shared key's.
    const auto delSoggiorno = [&](db::Recordset& rs) {
        if (!(rs["DataInizio"].AsString() < rs["DataFine"].AsString())) return false;
        if (condivisa && arrivo && partenza) {
            const auto dal = GiornoArchivio(rs["DataInizio"].AsString()), al = GiornoArchivio(rs["DataFine"].AsString());
            if (dal && al && (*dal < *arrivo || *al > *partenza) && DentroAltri(altri, *dal, *al)) return false;
        }
        return true;
    };
    // The room's board on its main account, as counted here: what its
    // percentage lines are a share of, counted once the board is.
    Currency pensione{};
    bool percentuali = false;
    for (db::Recordset rs = righeCamera(true, stessoSoggiorno); !rs.Eof(); rs.MoveNext()) {
        if (!delSoggiorno(rs)) continue;
        if (PercentualeRiga(rs["TipoArran"].AsString())) {
            percentuali = true;
            continue;
        }
        db::Recordset v = voci.OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
                                             {hotel, rs["VoceAddebito"].AsLong()});
        const bool conta = !solo || solo(rs);
        const Currency totale = conta ? TotaleRiga(RigaArchiviata(rs, v.Eof() ? "" : v["TipoVoce"].AsString(),
                                                                  primoGiorno, ultimoGiorno, passo))
                                      : rs["ImportoTotale"].AsCurrency();
        if (!v.Eof() && text::EqualsNoCase(Trim(v["Reparto"].AsString()), "ARR") && rs["NumeroConto"].AsLong() == 1)
            pensione += totale;
        if (!conta || totale == rs["ImportoTotale"].AsCurrency()) continue;
        rs.Edit();
        rs["ImportoTotale"] = totale;
        rs.Update();
    }
    if (!percentuali) return;
    for (db::Recordset rs = righeCamera(true, stessoSoggiorno); !rs.Eof(); rs.MoveNext()) {
        const auto percentuale = PercentualeRiga(rs["TipoArran"].AsString());
        if (!percentuale || !delSoggiorno(rs) || (solo && !solo(rs))) continue;
        db::Recordset v = voci.OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
                                             {hotel, rs["VoceAddebito"].AsLong()});
        Currency quota = QuotaPercentuale(pensione, *percentuale);
        if (!v.Eof() && Trim(v["TipoVoce"].AsString()) == "S") quota = -quota;
        // Charged once, on its night, unless the room's package days leave that night unpriced.
        const Currency totale = NottePrezzata(primoGiorno, passo, rs["DataInizio"].AsString())
                                    ? quota * rs["Quantità"].AsDouble()
                                    : Currency{};
        if (quota == rs["ImportoUnitario"].AsCurrency() && totale == rs["ImportoTotale"].AsCurrency()) continue;
        rs.Edit();
        rs["ImportoUnitario"] = quota;
        rs["ImportoTotale"] = totale;
        rs.Update();
    }
}

Currency TotaleCameraPreno(const std::string& calendario, const std::string& listino, const std::string& arrangiamento,
                           const std::string& offerta, int32_t prenotazione, const std::string& arrivo,
                           const std::string& partenza, int16_t& giorniTariffa, const std::string& camera,
                           const std::string& tipo, long quantita, Currency& prezzoVoce, const std::string& righe) {
    const Currency totale = CalcolaTotaleSoggiorno(calendario, listino, arrangiamento, offerta, prenotazione, arrivo,
                                                   partenza, giorniTariffa, ChiaveCamera(camera, tipo, righe), prezzoVoce);
    return Trim(camera).empty() ? totale * quantita : totale;
}

}  // namespace charges
