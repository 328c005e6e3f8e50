#include "guests/persone_eta_righe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/campi.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/testo.h"
#include "core/versione.h"
#include "guests/numeri.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace guests {

namespace {

constexpr const char* Campi[] = {"Adulti", "Ragazzi", "Bambini", "Gratis"};

const core::TabellaRigheRiga& Tabella() {
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga)
        if (t.chiave == core::ChiaveRiga::TipoECamera) return t;
    throw db::Error(3078, "Persone per età: nessuna tabella dichiarata.");
}

std::string Criterio(const core::TabellaRigheRiga& t) {
    return std::string("NumeroHotel = ? AND ") + t.campoNumero + " = ?";
}

struct Riga {
    std::string tipo, camera;
    db::Value codice{0};
    double conti[4] = {0, 0, 0, 0};
    double Somma() const { return conti[0] + conti[1] + conti[2] + conti[3]; }
};

std::string Nome(const std::string& tipo, const std::string& camera) {
    const std::string c = text::Trim(camera), t = text::Trim(tipo);
    return c.empty() ? "le camere " + t + " senza numero" : "la camera " + c + " (" + t + ")";
}

}  // namespace

std::string ChiavePersoneEta(const std::string& tipo, const std::string& camera) {
    return text::UCase(text::Trim(tipo)) + "|" + text::UCase(text::Trim(camera));
}

void RegistraSpostamento(std::vector<PersoneEtaSpostate>& spostate, const PersoneEtaSpostate& s) {
    const std::string da = ChiavePersoneEta(s.tipo, s.camera), a = ChiavePersoneEta(s.tipoNuovo, s.cameraNuova);
    if (da == a) return;
    for (auto i = spostate.begin(); i != spostate.end(); ++i) {
        if (ChiavePersoneEta(i->tipoNuovo, i->cameraNuova) != da) continue;
        if (ChiavePersoneEta(i->tipo, i->camera) == a) {
            spostate.erase(i);
        } else {
            i->tipoNuovo = s.tipoNuovo;
            i->cameraNuova = s.cameraNuova;
        }
        return;
    }
    spostate.push_back(s);
}

std::vector<std::string> AllineaPersoneEta(int16_t hotel, int32_t n, const std::vector<PersoneEtaSpostate>& spostate) {
    const core::TabellaRigheRiga& t = Tabella();
    if (!db::FileExists(t.file)) return {};
    // The persons of the stored lines on each key.
    std::map<std::string, double> persone;
    {
        db::Recordset rs = db::OpenDatabase(core::G().PrefissoStagione + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT TipoCamera, NumeroCamera, NumeroPersone FROM Camere_Prenotazione "
                                              "WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                                              {hotel, n});
        for (; !rs.Eof(); rs.MoveNext())
            persone[ChiavePersoneEta(rs["TipoCamera"].AsString(), rs["NumeroCamera"].AsString())] +=
                rs["NumeroPersone"].IsNull() ? 0.0 : rs["NumeroPersone"].AsDouble();
    }
    db::Database d = db::OpenDatabase(t.file);
    std::map<std::string, Riga> righe;
    {
        db::Recordset rs =
            d.OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " + Criterio(t), {hotel, n});
        for (; !rs.Eof(); rs.MoveNext()) {
            Riga r{rs["TipoCamera"].AsString(), rs["NumeroCamera"].AsString(), rs["CodiceCliente"].Get()};
            for (int i = 0; i < 4; ++i) r.conti[i] = rs[Campi[i]].IsNull() ? 0.0 : rs[Campi[i]].AsDouble();
            // Two rows of one key (written apart in case or blanks) are one split.
            auto [dove, nuova] = righe.try_emplace(ChiavePersoneEta(r.tipo, r.camera), r);
            if (!nuova)
                for (int i = 0; i < 4; ++i) dove->second.conti[i] += r.conti[i];
        }
    }
    const std::map<std::string, Riga> prima = righe;

    // The keys each moved line left, and where its lines went.
    std::map<std::string, std::set<std::string>> destinazioni;
    std::map<std::string, const PersoneEtaSpostate*> verso;
    for (const PersoneEtaSpostate& s : spostate) {
        const std::string da = ChiavePersoneEta(s.tipo, s.camera);
        destinazioni[da].insert(ChiavePersoneEta(s.tipoNuovo, s.cameraNuova));
        verso[da] = &s;
    }
    // Moved in two steps: what leaves every key is taken first, so that two
    // lines that swap keys swap their rows.
    std::vector<std::pair<std::string, Riga>> arrivano;
    for (const auto& [da, dove] : destinazioni) {
        if (dove.size() != 1 || persone.count(da) || !righe.count(da)) continue;
        Riga r = righe[da];
        righe.erase(da);
        r.tipo = text::Trim(verso[da]->tipoNuovo);
        r.camera = text::Trim(verso[da]->cameraNuova);
        arrivano.emplace_back(*dove.begin(), r);
    }
    for (auto& [a, r] : arrivano) {
        auto [it, nuova] = righe.try_emplace(a, r);
        if (!nuova)
            for (int i = 0; i < 4; ++i) it->second.conti[i] += r.conti[i];
    }

    // A key no stored line has is a dropped line's; a split over its lines'
    // persons would be taken for theirs.
    std::vector<std::string> tolte;
    for (auto it = righe.begin(); it != righe.end();) {
        const auto p = persone.find(it->first);
        if (p == persone.end()) {
            // A line by type whose rooms were given apart: its split is
            // the rooms' together, and none of them alone.
            if (destinazioni.count(it->first))
                tolte.push_back(Nome(it->second.tipo, it->second.camera) + ": " + TestoNumero(it->second.Somma()) +
                                " persone suddivise, ora su più camere");
            it = righe.erase(it);
            continue;
        }
        if (it->second.Somma() > p->second + 1e-9) {
            tolte.push_back(Nome(it->second.tipo, it->second.camera) + ": " + TestoNumero(it->second.Somma()) +
                            " persone suddivise, " + TestoNumero(p->second) + " sulle sue righe");
            it = righe.erase(it);
            continue;
        }
        ++it;
    }

    const auto uguali = [](const Riga& a, const Riga& b) {
        return text::Trim(a.tipo) == text::Trim(b.tipo) && text::Trim(a.camera) == text::Trim(b.camera) &&
               std::equal(std::begin(a.conti), std::end(a.conti), std::begin(b.conti));
    };
    bool cambiate = prima.size() != righe.size();
    auto b = righe.cbegin();
    for (auto a = prima.cbegin(); !cambiate && a != prima.cend(); ++a, ++b)
        cambiate = a->first != b->first || !uguali(a->second, b->second);
    if (!cambiate) return tolte;

    d.Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + Criterio(t), {hotel, n});
    db::Recordset rs = d.OpenRecordset(t.tabella);
    for (const auto& [chiave, r] : righe) {
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs[t.campoNumero] = n;
        rs["CodiceCliente"] = r.codice.IsNull() ? db::Value(0) : r.codice;
        rs["TipoCamera"] = text::Trim(r.tipo);
        rs["NumeroCamera"] = core::FormattaCampo(std::string_view(r.camera), 0);
        for (int i = 0; i < 4; ++i) rs[Campi[i]] = r.conti[i];
        rs.Update();
    }
    return tolte;
}

std::string AvvisoPersoneEta(const std::vector<std::string>& tolte) {
    std::string testo = "La suddivisione delle persone per età non corrisponde più alle persone delle camere e non è "
                        "stata registrata:";
    for (const std::string& t : tolte) testo += "\r\n" + t;
    return testo + "\r\nRipeterla dal campo Pers (+).";
}

RighePersoneEta LeggiPersoneEta(int16_t hotel, int32_t n) {
    const core::TabellaRigheRiga& t = Tabella();
    RighePersoneEta righe;
    if (!db::FileExists(t.file)) return righe;
    db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(
        std::string("SELECT * FROM ") + t.tabella + " WHERE NumeroHotel = ? AND " + t.campoNumero + " = ?", {hotel, n});
    for (; !rs.Eof(); rs.MoveNext()) {
        std::map<std::string, db::Value> r;
        for (const std::string& campo : rs.Fields()) r[campo] = rs[campo].Get();
        righe.push_back(std::move(r));
    }
    return righe;
}

void RimettiPersoneEta(int16_t hotel, int32_t n, const RighePersoneEta& prima) {
    if (n <= 0) return;
    const auto ordina = [](RighePersoneEta r) {
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
            return ChiavePersoneEta(a.at("TipoCamera").AsString(), a.at("NumeroCamera").AsString()) <
                   ChiavePersoneEta(b.at("TipoCamera").AsString(), b.at("NumeroCamera").AsString());
        });
        return r;
    };
    const auto testo = [](const RighePersoneEta& r) {
        std::string s;
        for (const auto& riga : r)
            for (const auto& [campo, v] : riga) s += campo + "=" + (v.IsNull() ? std::string("<null>") : v.AsString()) + ";";
        return s;
    };
    if (testo(ordina(LeggiPersoneEta(hotel, n))) == testo(ordina(prima))) return;
    const core::TabellaRigheRiga& t = Tabella();
    core::LetturaPrenotazione letta = core::LeggiPrenotazione(hotel, n);
    try {
        core::CambioDaFinestra cambio(hotel, n, "Persone per Eta", &letta);
        db::Database d = db::OpenDatabase(t.file);
        d.Execute(std::string("DELETE FROM ") + t.tabella + " WHERE NumeroHotel = ? AND " + t.campoNumero + " = ?",
                  {hotel, n});
        db::Recordset rs = d.OpenRecordset(t.tabella);
        for (const auto& riga : prima) {
            rs.AddNew();
            for (const auto& [campo, v] : riga) rs[campo] = v;
            rs.Update();
        }
        rs.Close();
        cambio.Conferma();
    } catch (const core::PrenotazioneSuperata&) {
        // Changed by another workstation since: theirs stands.
    }
}

}  // namespace guests
