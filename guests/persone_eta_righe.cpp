/*
 * Keeps a booking's split of persons by age in step with its room lines, the two being matched by
 * a key of room type and room. A caller collects key changes with RegistraSpostamento and, once
 * the room lines are stored, passes them to AllineaPersoneEta. That loads the rows into a map,
 * moves shares between keys, drops what no longer fits and rewrites the rows if something changed;
 * its two lists feed the Avviso texts. LeggiPersoneEta and RimettiPersoneEta work apart from this:
 * one copies the rows, the other writes such a copy back.
 */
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

// The order is relied on by index: conti in Riga and the words in Conti follow it, and
// AllineaPersoneEta gives out places in it, adults first.
constexpr const char* Campi[] = {"Adulti", "Ragazzi", "Bambini", "Gratis"};

// Takes the first declared table keyed by type and room, so the table, its file and its number
// column come from the declaration. With none declared it throws.
const core::TabellaRigheRiga& Tabella() {
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga)
        if (t.chiave == core::ChiaveRiga::TipoECamera) return t;
    throw db::Error(3078, "Persone per età: nessuna tabella dichiarata.");
}

}  // namespace

std::string FilePersoneEta() {
    const core::TabellaRigheRiga& t = Tabella();
    return (core::TabellaDellaStagione(t.tabella) ? core::G().PrefissoStagione : std::string()) + t.file;
}

namespace {

std::string Criterio(const core::TabellaRigheRiga& t) {
    return std::string("NumeroHotel = ? AND ") + t.campoNumero + " = ?";
}

// One split in memory. codice is copied along with a share, so a row made on a new key is written
// with the customer code of the row it came from.
struct Riga {
    std::string tipo, camera;
    db::Value codice{0};
    double conti[4] = {0, 0, 0, 0};
    double Somma() const { return conti[0] + conti[1] + conti[2] + conti[3]; }
};

// A blank room means lines by type, so the type is named instead: type DOP with room 12 gives "la
// camera 12 (DOP)", without a room "le camere DOP senza numero".
std::string Nome(const std::string& tipo, const std::string& camera) {
    const std::string c = text::Trim(camera), t = text::Trim(tipo);
    return c.empty() ? "le camere " + t + " senza numero" : "la camera " + c + " (" + t + ")";
}

// "1 adulti, 3 ragazzi": the classes a split holds.
std::string Conti(const Riga& r) {
    constexpr const char* nomi[] = {"adulti", "ragazzi", "bambini", "gratis"};
    std::string testo;
    for (int i = 0; i < 4; ++i)
        if (r.conti[i] > 1e-9) testo += (testo.empty() ? "" : ", ") + TestoNumero(r.conti[i]) + " " + nomi[i];
    return testo.empty() ? "nessuna persona" : testo;
}

}  // namespace

// The bar keeps the two parts apart: type A with room 1B and type A1 with room B would otherwise
// share a key.
std::string ChiavePersoneEta(const std::string& tipo, const std::string& camera) {
    return text::UCase(text::Trim(tipo)) + "|" + text::UCase(text::Trim(camera));
}

// An entry whose destination is the key now being left is extended instead of getting a second one
// beside it. A to B, then B to C, ends as one entry A to C, and a further C to A removes it. The
// source thus stays the first key, the one the stored split is still under.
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

EsitoPersoneEta AllineaPersoneEta(int16_t hotel, int32_t n, const std::vector<PersoneEtaSpostate>& spostate,
                                  const std::vector<core::RigaCamere>* righeCamere) {
    const core::TabellaRigheRiga& t = Tabella();
    EsitoPersoneEta esito;
    if (!db::FileExists(FilePersoneEta())) return esito;
    // The persons of the stored lines on each key.
    std::map<std::string, double> persone;
    // The lines are read here only if the caller passed no vector. A passed one is taken as it is,
    // even empty; persone is then empty too and every split is dropped below.
    const std::vector<core::RigaCamere> lette =
        righeCamere ? std::vector<core::RigaCamere>{}
                    : core::LeggiRigheCamere(hotel, n, core::G().PrefissoStagione + "Camere_Prenotazione.mdb");
    for (const core::RigaCamere& r : righeCamere ? *righeCamere : lette)
        persone[ChiavePersoneEta(r.tipoCamera, r.numeroCamera)] += r.persone;
    db::Database d = db::OpenDatabase(FilePersoneEta());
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
    // Copied after duplicates are merged, so two stored rows of one key do not by themselves count
    // as a change at the end.
    const std::map<std::string, Riga> prima = righe;

    // The keys each moved line left, and the keys its lines went to, in the
    // order they went.
    std::map<std::string, std::vector<const PersoneEtaSpostate*>> destinazioni;
    for (const PersoneEtaSpostate& s : spostate) {
        // Holds pointers into spostate, which outlives the map. A destination is listed once even
        // if several lines went there, because persone already sums all the lines of a key.
        auto& dove = destinazioni[ChiavePersoneEta(s.tipo, s.camera)];
        const std::string a = ChiavePersoneEta(s.tipoNuovo, s.cameraNuova);
        if (std::none_of(dove.begin(), dove.end(), [&](const PersoneEtaSpostate* x) {
                return ChiavePersoneEta(x->tipoNuovo, x->cameraNuova) == a;
            }))
            dove.push_back(&s);
    }
    // A split is never lost because a line of its key moved: the lines left
    // on the key keep what their persons hold, and the rest goes with the
    // moved lines, each taking what its persons hold (the last one the rest,
    // for the check below to judge). What leaves every key is taken first,
    // so that what arrives is not taken for a key's own.
    struct Resto {
        std::string da;
        Riga riga;
    };
    std::vector<Resto> resti;
    for (const auto& [da, dove] : destinazioni) {
        const auto r = righe.find(da);
        if (r == righe.end()) continue;
        const auto p = persone.find(da);
        const double restano = p == persone.end() ? 0.0 : p->second;
        if (r->second.Somma() <= restano + 1e-9) continue;  // the lines left hold it all
        Riga resto = r->second;
        double posti = restano;
        // Places are given out class by class. With 2 adulti and 2 ragazzi on the key and 3
        // persons left there, posti goes 3, 1, 0: the key keeps 2 adulti and 1 ragazzi, and the
        // other 1 ragazzi stays in resto.
        for (int i = 0; i < 4; ++i) {
            const double tiene = std::min(r->second.conti[i], std::max(posti, 0.0));
            r->second.conti[i] = tiene;
            resto.conti[i] -= tiene;
            posti -= tiene;
        }
        // An emptied row is removed so that a share arriving later on this key makes a new row
        // with its own type, room and customer code.
        if (r->second.Somma() <= 1e-9) righe.erase(r);
        resti.push_back({da, resto});
    }
    std::map<std::string, std::vector<std::pair<std::string, Riga>>> parti;  // for the save to say
    for (Resto& resto : resti) {
        const auto& dove = destinazioni[resto.da];
        if (const auto r = righe.find(resto.da); r != righe.end()) parti[resto.da].emplace_back(resto.da, r->second);
        for (size_t k = 0; k < dove.size() && resto.riga.Somma() > 1e-9; ++k) {
            const std::string a = ChiavePersoneEta(dove[k]->tipoNuovo, dove[k]->cameraNuova);
            Riga arriva = resto.riga;
            // A destination before the last gets no more than the places still free on its key: 3
            // persons with a row of 1 already there leave 2. If that row exceeds its persons,
            // posti is negative and the max with zero makes it take nothing.
            if (k + 1 < dove.size()) {
                const auto p = persone.find(a);
                const auto gia = righe.find(a);
                double posti = (p == persone.end() ? 0.0 : p->second) - (gia == righe.end() ? 0.0 : gia->second.Somma());
                for (int i = 0; i < 4; ++i) {
                    arriva.conti[i] = std::min(resto.riga.conti[i], std::max(posti, 0.0));
                    posti -= arriva.conti[i];
                }
            }
            if (arriva.Somma() <= 1e-9) continue;
            for (int i = 0; i < 4; ++i) resto.riga.conti[i] -= arriva.conti[i];
            arriva.tipo = text::Trim(dove[k]->tipoNuovo);
            arriva.camera = text::Trim(dove[k]->cameraNuova);
            parti[resto.da].emplace_back(a, arriva);
            auto [it, nuova] = righe.try_emplace(a, arriva);
            if (!nuova)
                for (int i = 0; i < 4; ++i) it->second.conti[i] += arriva.conti[i];
        }
    }

    // A key no stored line has is a dropped line's; a split over its lines'
    // persons would be taken for theirs.
    for (auto it = righe.begin(); it != righe.end();) {
        // A split equal to or under the persons of its lines stays. One over them is removed and
        // reported in tolte, while one without lines goes without a report.
        const auto p = persone.find(it->first);
        if (p == persone.end()) {
            it = righe.erase(it);
            continue;
        }
        if (it->second.Somma() > p->second + 1e-9) {
            esito.tolte.push_back(Nome(it->second.tipo, it->second.camera) + ": " + TestoNumero(it->second.Somma()) +
                                  " persone suddivise, " + TestoNumero(p->second) + " sulle sue righe");
            it = righe.erase(it);
            continue;
        }
        ++it;
    }
    // Each split shared by more than one key is said as it is now stored.
    for (const auto& [da, quote] : parti) {
        if (quote.size() < 2) continue;
        std::string testo = Nome(prima.at(da).tipo, prima.at(da).camera) + " (" + Conti(prima.at(da)) + "): ";
        for (size_t k = 0; k < quote.size(); ++k) {
            // The check above may have removed a share's row, so the key is looked up again and
            // the text marks a missing one.
            const auto r = righe.find(quote[k].first);
            testo += (k ? "; " : "") + Nome(quote[k].second.tipo, quote[k].second.camera) + " " +
                     Conti(quote[k].second) + (r == righe.end() ? " (non registrata)" : "");
        }
        esito.ripartite.push_back(testo);
    }

    const auto uguali = [](const Riga& a, const Riga& b) {
        // Capitals count here although the key ignores them, so a changed spelling alone still
        // leads to a rewrite.
        return text::Trim(a.tipo) == text::Trim(b.tipo) && text::Trim(a.camera) == text::Trim(b.camera) &&
               std::equal(std::begin(a.conti), std::end(a.conti), std::begin(b.conti));
    };
    // Both maps are sorted by key, so with equal sizes they can be walked side by side. The size
    // test must come first, or b could run past the end of righe.
    bool cambiate = prima.size() != righe.size();
    auto b = righe.cbegin();
    for (auto a = prima.cbegin(); !cambiate && a != prima.cend(); ++a, ++b)
        cambiate = a->first != b->first || !uguali(a->second, b->second);
    if (!cambiate) return esito;

    // The booking's rows are replaced as a whole, which also leaves one merged row where a key had
    // several.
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
    return esito;
}

std::string AvvisoPersoneEtaRipartite(const std::vector<std::string>& ripartite) {
    std::string testo = "La suddivisione delle persone per età delle camere che hanno cambiato numero o tipo è stata "
                        "divisa fra le loro righe:";
    for (const std::string& r : ripartite) testo += "\r\n" + r;
    return testo + "\r\nControllarla dal campo Pers (+).";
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
    if (!db::FileExists(FilePersoneEta())) return righe;
    db::Recordset rs = db::OpenDatabase(FilePersoneEta()).OpenRecordset(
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
    // Sorted copies make the comparison independent of the order the rows are read in. at throws
    // if a row lacks either field, so prima must hold whole rows as LeggiPersoneEta returns them.
    const auto ordina = [](RighePersoneEta r) {
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
            return ChiavePersoneEta(a.at("TipoCamera").AsString(), a.at("NumeroCamera").AsString()) <
                   ChiavePersoneEta(b.at("TipoCamera").AsString(), b.at("NumeroCamera").AsString());
        });
        return r;
    };
    // The map lists its fields by name, so equal rows give equal text; the null marker keeps a
    // null distinct from a blank.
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
        db::Database d = db::OpenDatabase(FilePersoneEta());
        d.Execute(std::string("DELETE FROM ") + t.tabella + " WHERE NumeroHotel = ? AND " + t.campoNumero + " = ?",
                  {hotel, n});
        db::Recordset rs = d.OpenRecordset(t.tabella);
        for (const auto& riga : prima) {
            rs.AddNew();
            for (const auto& [campo, v] : riga) rs[campo] = v;
            rs.Update();
        }
        rs.Close();
        // Confirmed last, once the old rows are deleted and all the new ones are in; an exception
        // on the way skips it.
        cambio.Conferma();
    } catch (const core::PrenotazioneSuperata&) {
        // Changed by another workstation since: theirs stands.
    }
}

}  // namespace guests
