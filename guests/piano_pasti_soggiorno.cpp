#include "guests/piano_pasti_soggiorno.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "core/dates.h"
#include "core/globals.h"
#include "guests/numeri.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace guests {

namespace {

using Giorno = std::chrono::sys_days;

constexpr const char* Piano = "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?";
constexpr const char* Campi[] = {"NumeroHotel", "Tipo",   "NumeroPrenotazione", "CodiceCliente", "DataRif",
                                 "Colazione",   "Pranzo", "Cena",               "PacketLunch",   "Adulti",
                                 "Ragazzi",     "Bambini", "Gratis"};

std::optional<Giorno> DaArchivio(const std::string& d) {
    if (d.size() != 8 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(std::stoi(d.substr(0, 4))), month(unsigned(std::stoi(d.substr(4, 2)))),
                             day(unsigned(std::stoi(d.substr(6, 2))))};
    if (!ymd.ok()) return std::nullopt;
    return sys_days(ymd);
}

std::string InArchivio(Giorno g) {
    const std::chrono::year_month_day ymd{g};
    char s[16];  // room for any year the type holds
    std::snprintf(s, sizeof s, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return s;
}

}  // namespace

std::optional<SoggiornoPiano> SoggiornoPrenotazione(int16_t hotel, int32_t prenotazione) {
    db::Recordset rs = db::OpenDatabase(core::G().PrefissoStagione + "Camere_Prenotazione.mdb")
                           .OpenRecordset("SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE "
                                          "NumeroHotel = ? and NumeroPrenotazione = ?",
                                          {hotel, prenotazione});
    std::optional<SoggiornoPiano> s;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string a = text::Trim(rs["DataArrivo"].AsString()), p = text::Trim(rs["DataPartenza"].AsString());
        if (!DaArchivio(a) || !DaArchivio(p)) continue;
        if (!s) s = SoggiornoPiano{a, p};
        s->arrivo = std::min(s->arrivo, a);
        s->partenza = std::max(s->partenza, p);
    }
    return s;
}

namespace {

// The plan's rows, each with its day when it is a date.
struct Riga {
    std::vector<db::Value> valori;
    std::optional<Giorno> giorno;
};

std::vector<Riga> LeggiPiano(db::Database& d, int16_t hotel, int32_t prenotazione) {
    std::vector<Riga> righe;
    db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM PPasti WHERE ") + Piano, {hotel, prenotazione});
    for (; !rs.Eof(); rs.MoveNext()) {
        Riga r;
        for (const char* c : Campi) r.valori.push_back(rs[c].Get());
        r.giorno = DaArchivio(text::Trim(rs["DataRif"].AsString()));
        righe.push_back(std::move(r));
    }
    return righe;
}

// The days from `da` to `a` the plan has no line for.
std::vector<std::string> Mancanti(Giorno da, Giorno a, const std::set<Giorno>& coperti) {
    std::vector<std::string> v;
    for (Giorno g = da; g <= a; g += std::chrono::days{1})
        if (!coperti.count(g)) v.push_back(InArchivio(g));
    return v;
}

}  // namespace

EsitoPiano SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const std::optional<SoggiornoPiano>& prima,
                          const SoggiornoPiano& dopo) {
    const auto a1 = DaArchivio(dopo.arrivo), p1 = DaArchivio(dopo.partenza);
    if ((prima && *prima == dopo) || !a1 || !p1) return {};
    // A folder whose plans were never written has none to move.
    if (!db::FileExists("PPasti.mdb") || !db::IsKnownTable("PPasti.mdb", "PPasti")) return {};
    db::Database d = db::OpenDatabase("PPasti.mdb");
    EsitoPiano esito;

    // Where the plan stood is not known: nothing is moved or dropped, and
    // what does not match the stay is named.
    const auto a0 = prima ? DaArchivio(prima->arrivo) : std::nullopt;
    const auto p0 = prima ? DaArchivio(prima->partenza) : std::nullopt;
    if (!a0 || !p0) {
        const std::vector<Riga> righe = LeggiPiano(d, hotel, prenotazione);
        if (righe.empty()) return {};
        std::set<Giorno> coperti, fuori;
        for (const Riga& r : righe)
            if (r.giorno) (*r.giorno < *a1 || *r.giorno > *p1 ? fuori : coperti).insert(*r.giorno);
        for (Giorno g : fuori) esito.fuori.push_back(InArchivio(g));
        esito.mancanti = Mancanti(*a1, *p1, coperti);
        return esito;
    }

    // A stay of the same length moved, or one that shares no day with the
    // old, takes the plan by its arrival; otherwise each day stays where it is.
    const bool stessaDurata = *p1 - *a1 == *p0 - *a0;
    const bool incontra = *a0 <= *p1 && *a1 <= *p0;
    const auto spostamento = stessaDurata || !incontra ? *a1 - *a0 : std::chrono::days{0};
    const Giorno da = *a0 + spostamento, a = *p0 + spostamento;

    db::Transaction tr(d);
    std::vector<Riga> righe = LeggiPiano(d, hotel, prenotazione);
    if (righe.empty()) return {};
    d.Execute(std::string("DELETE FROM PPasti WHERE ") + Piano, {hotel, prenotazione});
    db::Recordset rs = d.OpenRecordset("PPasti");
    std::set<Giorno> coperti;
    std::map<Giorno, std::array<double, 8>> tolti;
    for (Riga& r : righe) {
        // A line of a day that is no date, or that the clerk put outside the
        // stay, is kept as it is (moved with the plan when it is a date).
        if (r.giorno) {
            const Giorno g = *r.giorno + spostamento;
            const bool delSoggiorno = g >= da && g <= a;
            if (delSoggiorno && (g < *a1 || g > *p1)) {  // a day the stay no longer has
                auto& somma = tolti[*r.giorno];
                for (size_t k = 0; k < somma.size(); ++k) somma[k] += r.valori[5 + k].AsDouble();
                continue;
            }
            r.valori[4] = db::Value(InArchivio(g));
            coperti.insert(g);
        }
        rs.AddNew();
        for (size_t k = 0; k < std::size(Campi); ++k) rs[Campi[k]] = r.valori[k];
        rs.Update();
    }
    rs.Close();
    tr.Commit();

    // A day whose lines counted nothing takes nothing with it.
    for (const auto& [g, contatori] : tolti)
        if (std::any_of(contatori.begin(), contatori.end(), [](double v) { return v != 0; }))
            esito.tolti.push_back({InArchivio(g), contatori});
    for (const std::string& g : Mancanti(*a1, *p1, coperti))
        if (const Giorno giorno = *DaArchivio(g); giorno < da || giorno > a) esito.mancanti.push_back(g);
    return esito;
}

namespace {

bool Seguente(const std::string& prima, const std::string& dopo) {
    return *DaArchivio(dopo) - *DaArchivio(prima) == std::chrono::days{1};
}

// "il 15/02/2027" or "dal 15/02/2027 al 18/02/2027".
std::string Periodo(const std::string& dal, const std::string& al) {
    return dal == al ? "il " + core::DataVideo(dal) : "dal " + core::DataVideo(dal) + " al " + core::DataVideo(al);
}

// Days in a row as periods: "dal 15/02/2027 al 16/02/2027, il 20/02/2027".
std::string Periodi(const std::vector<std::string>& giorni) {
    std::string elenco;
    for (size_t i = 0; i < giorni.size();) {
        size_t j = i;
        while (j + 1 < giorni.size() && Seguente(giorni[j], giorni[j + 1])) ++j;
        if (!elenco.empty()) elenco += ", ";
        elenco += Periodo(giorni[i], giorni[j]);
        i = j + 1;
    }
    return elenco;
}

// "2 colazioni, 1 cena, 2 adulti": the counts that are not zero.
std::string Conti(const std::array<double, 8>& c) {
    static constexpr const char* Nomi[8][2] = {{"colazione", "colazioni"}, {"pranzo", "pranzi"},
                                               {"cena", "cene"},           {"packet lunch", "packet lunch"},
                                               {"adulto", "adulti"},       {"ragazzo", "ragazzi"},
                                               {"bambino", "bambini"},     {"gratuito", "gratuiti"}};
    std::string s;
    for (size_t k = 0; k < c.size(); ++k) {
        if (c[k] == 0) continue;
        if (!s.empty()) s += ", ";
        s += TestoNumero(c[k]) + " " + Nomi[k][c[k] == 1 ? 0 : 1];
    }
    return s;
}

}  // namespace

std::string AvvisoPianoPasti(const EsitoPiano& esito) {
    std::vector<std::string> frasi;
    if (!esito.tolti.empty()) {
        // Days in a row that counted alike are said once.
        std::string elenco;
        const auto& t = esito.tolti;
        for (size_t i = 0; i < t.size();) {
            size_t j = i;
            while (j + 1 < t.size() && Seguente(t[j].giorno, t[j + 1].giorno) && t[j + 1].contatori == t[i].contatori)
                ++j;
            if (!elenco.empty()) elenco += ", ";
            elenco += Periodo(t[i].giorno, t[j].giorno) + " (" + Conti(t[i].contatori) + (i == j ? ")" : " al giorno)");
            i = j + 1;
        }
        frasi.push_back("Il piano pasti non ha più i giorni tolti dal soggiorno: " + elenco + ".");
    }
    if (!esito.fuori.empty())
        frasi.push_back("Il piano pasti ha giorni fuori dal soggiorno: " + Periodi(esito.fuori) + ".");
    if (!esito.mancanti.empty())
        frasi.push_back("Il piano pasti non ha i nuovi giorni del soggiorno: " + Periodi(esito.mancanti) + ".");
    frasi.push_back(esito.mancanti.empty() ? "Verificarlo dal campo Ora Arrivo (F1)."
                                           : "Completarlo dal campo Ora Arrivo (F1).");
    std::string testo;
    for (const std::string& f : frasi) testo += (testo.empty() ? "" : "\r\n") + f;
    return testo;
}

}  // namespace guests
