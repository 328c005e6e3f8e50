/*
 * Makes a booking's meal plan follow its stay when the dates change, and words what the clerk must
 * check. SeguiSoggiorno reads the plan rows, lets SeguiGiorni choose the new day of each or drop
 * it, rewrites them in one transaction, then compares the result with the stored stay of each room
 * line. The removed, outside and missing days it returns become text in AvvisoPianoPasti.
 * LeggiPianoPasti and RimettiPianoPasti copy a plan and put it back. Days are stored as yyyymmdd
 * text and turned into calendar days for arithmetic.
 */
#include "guests/piano_pasti_soggiorno.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <tuple>

#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/versione.h"
#include "guests/numeri.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace guests {

namespace {

using Giorno = std::chrono::sys_days;

constexpr const char* Piano = "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?";
// Other code uses positions in this list: 4 is the day and 5 to 12 are the eight counters, in the
// order of contatori. Adding or moving a column means adjusting Linea, SeguiSoggiorno and
// RimettiPianoPasti.
constexpr const char* Campi[] = {"NumeroHotel", "Tipo",   "NumeroPrenotazione", "CodiceCliente", "DataRif",
                                 "Colazione",   "Pranzo", "Cena",               "PacketLunch",   "Adulti",
                                 "Ragazzi",     "Bambini", "Gratis"};

// Accepts exactly eight digits that form a real date: 20270230 gives nullopt, and so does a value
// with blanks around it, which is why callers trim stored text first.
std::optional<Giorno> DaArchivio(const std::string& d) {
    if (d.size() != 8 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(std::stoi(d.substr(0, 4))), month(unsigned(std::stoi(d.substr(4, 2)))),
                             day(unsigned(std::stoi(d.substr(6, 2))))};
    if (!ymd.ok()) return std::nullopt;
    return sys_days(ymd);
}

// The zero padding makes text order equal date order for four-digit years, which the min and max
// on stays rely on.
std::string InArchivio(Giorno g) {
    const std::chrono::year_month_day ymd{g};
    char s[16];  // room for any year the type holds
    std::snprintf(s, sizeof s, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return s;
}

// The booking's plan rows: the file is every season's, and its rows are
// the booking's that its mark picks (core/righe_stagione.h).
struct PianoDella {
    // The order of these members matters, because they are initialised as declared: criterio is
    // built by calling Filtro on marca and handing it valori, so both must exist first. criterio
    // and valori belong together and are passed to each query as a pair.
    core::MarcaPrenotazione marca;
    db::Params valori;
    std::string criterio;
    PianoDella(int16_t hotel, int32_t prenotazione, bool scrive)
        : marca(scrive ? core::MarcaDi(hotel, prenotazione)
                       : core::LeggiMarca(hotel, prenotazione, core::G().PrefissoStagione)),
          valori{hotel, prenotazione},
          criterio(std::string(Piano) + marca.Filtro("PPasti", valori)) {}
};

}  // namespace

std::optional<SoggiornoPiano> SoggiornoPrenotazione(int16_t hotel, int32_t prenotazione) {
    return SoggiornoDelleRighe(
        core::LeggiRigheCamere(hotel, prenotazione, core::G().PrefissoStagione + "Camere_Prenotazione.mdb"));
}

// Gives the outer span of all lines, from the earliest arrival to the latest departure. Lines from
// 10 to 12 and from 15 to 18 give 10 to 18, gap included. A line with an invalid date is skipped,
// and with no usable line the result is empty.
std::optional<SoggiornoPiano> SoggiornoDelleRighe(const std::vector<core::RigaCamere>& righe) {
    std::optional<SoggiornoPiano> s;
    for (const core::RigaCamere& r : righe) {
        const std::string a = text::Trim(r.arrivo), p = text::Trim(r.partenza);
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

std::vector<Riga> LeggiPiano(db::Database& d, const PianoDella& piano) {
    std::vector<Riga> righe;
    db::Recordset rs = d.OpenRecordset("SELECT * FROM PPasti WHERE " + piano.criterio, piano.valori);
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

// Adds up the counters of days found in both lists, or twice in one. The map leaves the days in
// date order, which Elenco needs to join neighbours. tolti is cleared only after the sums, since
// it is one of the lists being read.
void EsitoPiano::AggiungiTolti(const std::vector<GiornoTolto>& altri) {
    std::map<std::string, std::array<double, 8>> giorni;
    for (const std::vector<GiornoTolto>* v : {&std::as_const(tolti), &altri})
        for (const GiornoTolto& t : *v) {
            auto& somma = giorni.try_emplace(t.giorno).first->second;
            for (size_t k = 0; k < somma.size(); ++k) somma[k] += t.contatori[k];
        }
    tolti.clear();
    for (const auto& [g, c] : giorni) tolti.push_back({g, c});
}

namespace {

bool Conta(const std::array<double, 8>& c) {
    return std::any_of(c.begin(), c.end(), [](double v) { return v != 0; });
}

void Somma(std::map<Giorno, std::array<double, 8>>& giorni, Giorno g, const std::array<double, 8>& c) {
    auto& somma = giorni.try_emplace(g).first->second;
    for (size_t k = 0; k < somma.size(); ++k) somma[k] += c[k];
}

}  // namespace

// The result has one entry per row, at the same index: the day the row is to have, or nullopt for
// a row to drop. If a date is invalid or the stay is unchanged, the rows keep their days and tolti
// is untouched.
std::vector<std::optional<std::string>> SeguiGiorni(const std::vector<GiornoPiano>& righe, const SoggiornoPiano& prima,
                                                    const SoggiornoPiano& dopo, const std::set<std::string>& fermi,
                                                    std::vector<EsitoPiano::GiornoTolto>& tolti) {
    std::vector<std::optional<std::string>> esito;
    for (const GiornoPiano& r : righe) esito.push_back(r.giorno);
    const auto a0 = DaArchivio(prima.arrivo), p0 = DaArchivio(prima.partenza);
    const auto a1 = DaArchivio(dopo.arrivo), p1 = DaArchivio(dopo.partenza);
    if (!a0 || !p0 || !a1 || !p1 || prima == dopo) return esito;

    // A stay of the same length moved, or one that shares no day with the
    // old, takes the plan by its arrival; otherwise each day stays where it is.
    const bool stessaDurata = *p1 - *a1 == *p0 - *a0;
    const bool incontra = *a0 <= *p1 && *a1 <= *p0;
    // From 10-13 to 12-15 the length is the same, so the plan shifts by 2. From 10-13 to 12-16 the
    // stays overlap with another length, so the shift is 0 and 10 and 11 drop out. From 10-13 to
    // 20-22 nothing is shared: the shift is 10, and 13 would become 23, past the departure, so it
    // is dropped.
    const auto spostamento = stessaDurata || !incontra ? *a1 - *a0 : std::chrono::days{0};
    const auto delNuovo = [&](Giorno g) { return g >= *a1 && g <= *p1; };

    // The days that stay: the clerk's on the new stay, and the lines that
    // are no day of the old stay.
    std::set<Giorno> presi;
    std::vector<size_t> seguono;
    for (size_t i = 0; i < righe.size(); ++i) {
        const auto g = DaArchivio(text::Trim(righe[i].giorno));
        if (!g) continue;
        // A day in fermi holds its place only if it lies in the new stay; otherwise its row
        // follows like the others. Rows that are not dates were skipped above and keep their text.
        if ((fermi.count(InArchivio(*g)) && delNuovo(*g)) || *g < *a0 || *g > *p0)
            presi.insert(*g);
        else
            seguono.push_back(i);
    }
    // Taken from the side the plan moves towards, so that a line whose new
    // day is taken knows whether the line there has moved on.
    std::sort(seguono.begin(), seguono.end(), [&](size_t x, size_t y) {
        const Giorno gx = *DaArchivio(text::Trim(righe[x].giorno)), gy = *DaArchivio(text::Trim(righe[y].giorno));
        return spostamento.count() > 0 ? gx > gy : gx < gy;
    });
    std::map<Giorno, std::array<double, 8>> persi;
    for (size_t i : seguono) {
        const Giorno g = *DaArchivio(text::Trim(righe[i].giorno));
        Giorno nuovo = g + spostamento;
        // The clerk's day stands; the line stays where it is when that is a
        // day of the stay nobody took.
        if (presi.count(nuovo)) nuovo = g;
        // presi lets each following row have a day of its own. The counters of a dropped row are
        // recorded under its old day, the one the clerk knows.
        if (!delNuovo(nuovo) || presi.count(nuovo)) {
            Somma(persi, g, righe[i].contatori);
            esito[i].reset();
            continue;
        }
        presi.insert(nuovo);
        esito[i] = InArchivio(nuovo);
    }
    // A day whose lines counted nothing takes nothing with it.
    for (const auto& [g, c] : persi)
        if (Conta(c)) tolti.push_back({InArchivio(g), c});
    return esito;
}

namespace {

// The stays of the booking's stored room rows, each on its own.
std::vector<std::pair<Giorno, Giorno>> Soggiorni(int16_t hotel, int32_t prenotazione) {
    db::Recordset rs = db::OpenDatabase(core::G().PrefissoStagione + "Camere_Prenotazione.mdb")
                           .OpenRecordset("SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE "
                                          "NumeroHotel = ? and NumeroPrenotazione = ?",
                                          {hotel, prenotazione});
    std::vector<std::pair<Giorno, Giorno>> v;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto a = DaArchivio(text::Trim(rs["DataArrivo"].AsString()));
        const auto p = DaArchivio(text::Trim(rs["DataPartenza"].AsString()));
        if (a && p) v.emplace_back(*a, *p);
    }
    return v;
}

GiornoPiano Linea(const Riga& r) {
    GiornoPiano l{text::Trim(r.valori[4].AsString()), {}};
    for (size_t k = 0; k < l.contatori.size(); ++k) l.contatori[k] = r.valori[5 + k].AsDouble();
    return l;
}

}  // namespace

// The room lines must be stored before this call: righeCamere replaces the reading only for the
// outer span, while the check at the end reads the stays from the file again. Without a valid stay
// or any plan rows it returns an empty result and writes nothing.
EsitoPiano SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const std::optional<SoggiornoPiano>& prima,
                          const std::vector<core::RigaCamere>* righeCamere) {
    // A folder whose plans were never written has none to move.
    if (!db::FileExists("PPasti.mdb") || !db::IsKnownTable("PPasti.mdb", "PPasti")) return {};
    const auto dopo = righeCamere ? SoggiornoDelleRighe(*righeCamere) : SoggiornoPrenotazione(hotel, prenotazione);
    if (!dopo) return {};
    db::Database d = db::OpenDatabase("PPasti.mdb");
    EsitoPiano esito;

    const PianoDella piano(hotel, prenotazione, true);
    db::Transaction tr(d);
    std::vector<Riga> righe = LeggiPiano(d, piano);
    if (righe.empty()) return {};
    // Without prima nothing is moved, but the plan is still checked against the stays below.
    if (prima && !(*prima == *dopo)) {
        std::vector<GiornoPiano> linee;
        for (const Riga& r : righe) linee.push_back(Linea(r));
        const auto giorni = SeguiGiorni(linee, *prima, *dopo, {}, esito.tolti);
        d.Execute("DELETE FROM PPasti WHERE " + piano.criterio, piano.valori);
        db::Recordset rs = d.OpenRecordset("PPasti");
        std::vector<Riga> restano;
        for (size_t i = 0; i < righe.size(); ++i) {
            if (!giorni[i]) continue;
            Riga& r = righe[i];
            // A row whose day is not a date is written back with its original value.
            if (r.giorno) {
                r.valori[4] = db::Value(*giorni[i]);
                r.giorno = DaArchivio(*giorni[i]);
            }
            rs.AddNew();
            // The old rows are already deleted, so a column outside Campi is lost unless set here,
            // as the mark is.
            for (size_t k = 0; k < std::size(Campi); ++k) rs[Campi[k]] = r.valori[k];
            rs[core::CampoMarca] = piano.marca.Valore();
            rs.Update();
            restano.push_back(std::move(r));
        }
        rs.Close();
        // The check below must see the rows with their new days and without the dropped ones.
        righe = std::move(restano);
    }
    tr.Commit();

    // The plan against the stays as stored, each on its own: a day between
    // two stays is nobody's.
    const auto soggiorni = Soggiorni(hotel, prenotazione);
    const auto inUnSoggiorno = [&](Giorno g) {
        return std::any_of(soggiorni.begin(), soggiorni.end(), [&](const auto& s) { return g >= s.first && g <= s.second; });
    };
    std::set<Giorno> coperti;
    std::map<Giorno, std::array<double, 8>> fuori;
    for (const Riga& r : righe) {
        if (!r.giorno) continue;
        // Arrival and departure both belong to the stay. A row covers its day even if its counters
        // are all zero.
        if (inUnSoggiorno(*r.giorno))
            coperti.insert(*r.giorno);
        else
            Somma(fuori, *r.giorno, Linea(r).contatori);
    }
    for (const auto& [g, c] : fuori)
        if (Conta(c)) esito.fuori.push_back({InArchivio(g), c});
    // The set names a day once even if several rooms lack it: with rooms at 10-12 and 11-14 and a
    // plan for 10 and 11, the result is 12, 13 and 14.
    std::set<Giorno> mancanti;
    for (const auto& [a, p] : soggiorni)
        for (const std::string& g : Mancanti(a, p, coperti)) mancanti.insert(*DaArchivio(g));
    for (Giorno g : mancanti) esito.mancanti.push_back(InArchivio(g));
    return esito;
}

std::vector<GiornoPiano> LeggiPianoPasti(int16_t hotel, int32_t prenotazione) {
    std::vector<GiornoPiano> v;
    if (!db::FileExists("PPasti.mdb") || !db::IsKnownTable("PPasti.mdb", "PPasti")) return v;
    db::Database d = db::OpenDatabase("PPasti.mdb");
    for (const Riga& r : LeggiPiano(d, PianoDella(hotel, prenotazione, false))) v.push_back(Linea(r));
    return v;
}

// Does nothing if the stored plan already equals prima, whatever the order of the rows. An empty
// prima is valid: the stored rows are deleted and none added.
void RimettiPianoPasti(int16_t hotel, int32_t prenotazione, const std::vector<GiornoPiano>& prima) {
    if (prenotazione <= 0) return;
    const auto ordina = [](std::vector<GiornoPiano> v) {
        std::sort(v.begin(), v.end(), [](const GiornoPiano& x, const GiornoPiano& y) {
            return std::tie(x.giorno, x.contatori) < std::tie(y.giorno, y.contatori);
        });
        return v;
    };
    const auto uguali = [](const std::vector<GiornoPiano>& x, const std::vector<GiornoPiano>& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto& a, const auto& b) {
                   return a.giorno == b.giorno && a.contatori == b.contatori;
               });
    };
    if (uguali(ordina(LeggiPianoPasti(hotel, prenotazione)), ordina(prima))) return;
    core::LetturaPrenotazione letta = core::LeggiPrenotazione(hotel, prenotazione);
    try {
        core::CambioDaFinestra cambio(hotel, prenotazione, "Piano Pasti", &letta);
        const PianoDella piano(hotel, prenotazione, true);
        db::Database d = db::OpenDatabase("PPasti.mdb");
        db::Transaction tr(d);
        d.Execute("DELETE FROM PPasti WHERE " + piano.criterio, piano.valori);
        db::Recordset rs = d.OpenRecordset("PPasti");
        for (const GiornoPiano& l : prima) {
            rs.AddNew();
            rs[core::CampoMarca] = piano.marca.Valore();
            rs["NumeroHotel"] = hotel;
            rs["Tipo"] = std::string("P");
            rs["NumeroPrenotazione"] = prenotazione;
            rs["CodiceCliente"] = 0;
            rs["DataRif"] = l.giorno;
            for (size_t k = 0; k < l.contatori.size(); ++k) rs[Campi[5 + k]] = l.contatori[k];
            rs.Update();
        }
        rs.Close();
        // The plan is committed before the booking change is confirmed, so a failure while writing
        // rows reaches neither step.
        tr.Commit();
        cambio.Conferma();
    } catch (const core::PrenotazioneSuperata&) {
        // Changed by another workstation since: theirs stands.
    }
}

namespace {

// Both texts must be valid days, because the results are dereferenced unchecked; the lists filled
// by SeguiGiorni and SeguiSoggiorno come from InArchivio. Calendar arithmetic handles month ends:
// 20270228 and 20270301 are consecutive.
bool Seguente(const std::string& prima, const std::string& dopo) {
    return *DaArchivio(dopo) - *DaArchivio(prima) == std::chrono::days{1};
}

// "il 15/02/2027" or "dal 15/02/2027 al 18/02/2027".
std::string Periodo(const std::string& dal, const std::string& al) {
    return dal == al ? "il " + core::DataVideo(dal) : "dal " + core::DataVideo(dal) + " al " + core::DataVideo(al);
}

// Days in a row as periods: "dal 15/02/2027 al 16/02/2027, il 20/02/2027".
std::string Periodi(const std::vector<std::string>& giorni) {
    // Expects the days in ascending order. i marks the start of a run and j its last day, so a
    // lone day has i equal to j.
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
        // Only exactly 1 takes the singular, so 1.5 gives "1.5 adulti".
        s += TestoNumero(c[k]) + " " + Nomi[k][c[k] == 1 ? 0 : 1];
    }
    return s;
}

// Days with their counts; days in a row that counted alike are said once:
// "dal 15/02/2027 al 16/02/2027 (2 colazioni, 2 cene al giorno), il 20/02/2027 (1 cena)".
std::string Elenco(const std::vector<EsitoPiano::GiornoTolto>& t) {
    // A run ends at a gap in the days or at the first different counters. Two days with 2 cene
    // followed by one with 1 cena give two entries, and "al giorno" is added only where the run
    // has more than one day.
    std::string elenco;
    for (size_t i = 0; i < t.size();) {
        size_t j = i;
        while (j + 1 < t.size() && Seguente(t[j].giorno, t[j + 1].giorno) && t[j + 1].contatori == t[i].contatori) ++j;
        if (!elenco.empty()) elenco += ", ";
        elenco += Periodo(t[i].giorno, t[j].giorno) + " (" + Conti(t[i].contatori) + (i == j ? ")" : " al giorno)");
        i = j + 1;
    }
    return elenco;
}

}  // namespace

// The closing sentence is added even if all three lists are empty, so the text is never blank;
// whether there is something to tell has to be decided from esito.
std::string AvvisoPianoPasti(const EsitoPiano& esito) {
    std::vector<std::string> frasi;
    if (!esito.tolti.empty())
        frasi.push_back("Il piano pasti non ha più i giorni tolti dal soggiorno: " + Elenco(esito.tolti) + ".");
    if (!esito.fuori.empty())
        frasi.push_back("Il piano pasti ha giorni fuori dal soggiorno: " + Elenco(esito.fuori) + ".");
    if (!esito.mancanti.empty())
        frasi.push_back("Il piano pasti non ha i nuovi giorni del soggiorno: " + Periodi(esito.mancanti) + ".");
    frasi.push_back(esito.mancanti.empty() ? "Verificarlo dal campo Ora Arrivo (F1)."
                                           : "Completarlo dal campo Ora Arrivo (F1).");
    std::string testo;
    for (const std::string& f : frasi) testo += (testo.empty() ? "" : "\r\n") + f;
    return testo;
}

}  // namespace guests
