// The stay count from the tables: see tools/conto_tabelle.h. Every table is
// read once per count into plain maps; nothing of charges/ or
// seasonal_pricing/ is used.
#include "tools/conto_tabelle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/text/text.h"

namespace conto_tabelle {
namespace {

using namespace std::chrono;
using text::Currency;

// Codes compare as the tables compare them: letter case and trailing
// blanks aside.
std::string Codice(const std::string& s) {
    std::string c = text::Trim(s);
    for (char& ch : c)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return c;
}

std::optional<sys_days> Giorno(const std::string& aaaammgg) {
    const std::string t = text::Trim(aaaammgg);
    if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const year_month_day g{year{std::stoi(t.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(t.substr(4, 2)))},
                           day{static_cast<unsigned>(std::stoi(t.substr(6, 2)))}};
    if (!g.ok()) return std::nullopt;
    return sys_days{g};
}
std::string Testo(sys_days g) {
    const year_month_day d{g};
    char s[32];
    std::snprintf(s, sizeof s, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return s;
}

// Two decimals, half away from zero.
Currency Centesimi(Currency c) {
    const int64_t r = c.Raw();
    return Currency::FromRaw((r + (r < 0 ? -50 : 50)) / 100 * 100);
}

struct Voce {
    Currency prezzo;
    bool pensione = false, dedotta = false;
    bool percentuale = false, percentualeDedotta = false;  // kinds "A" and "S"
};
struct Offerta {
    std::string sigla, dal, al, settimana, listino;
    bool perSettimana = false, standard = false;
    long minimo = 0, minimo2 = 0, dopo = 0, per = 0;
    double sconto = 0;
    bool ripetere = false;
};

// The tables of one hotel the count reads.
struct Tabelle {
    std::map<std::pair<std::string, std::string>, std::string> calendario;  // (calendar, day) -> list
    std::map<std::pair<std::string, long>, Currency> listini;              // (list, item) -> price
    std::map<long, Voce> voci;
    std::map<std::string, std::vector<std::pair<long, double>>> arrangiamenti;  // code -> (item, quantity)
    std::vector<Offerta> offerte;
    std::map<std::string, std::string> collegate;  // list -> the offer linked to it
    std::map<std::string, std::vector<long>> supplementi;  // room number or company code -> items

    Tabelle(TestDataFolder& data, int hotel) {
        for (auto& r : data.rows("Calendari.mdb", "Calendari", "NumeroHotel = ?", {hotel}))
            calendario.emplace(std::pair{Codice(r["Sigla"].AsString()), text::Trim(r["Data"].AsString())},
                               Codice(r["SiglaTariffario"].AsString()));
        for (auto& r : data.rows("Tariffari.mdb", "Tariffari", "NumeroHotel = ?", {hotel}))
            listini.emplace(std::pair{Codice(r["Sigla"].AsString()), static_cast<long>(r["CodiceVoce"].AsLong())},
                            r["Importo"].AsCurrency());
        for (auto& r : data.rows("VociFattura.mdb", "VociFattura", "NumeroHotel = ?", {hotel}))
            voci.emplace(static_cast<long>(r["Codice"].AsLong()),
                         Voce{r["Importo"].AsCurrency(), Codice(r["Reparto"].AsString()) == "ARR",
                              Codice(r["TipoVoce"].AsString()) == "D", Codice(r["TipoVoce"].AsString()) == "A",
                              Codice(r["TipoVoce"].AsString()) == "S"});
        for (auto& r : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ?", {hotel}))
            arrangiamenti[Codice(r["Sigla"].AsString())].emplace_back(static_cast<long>(r["CodiceVoce"].AsLong()),
                                                                      r["Quantita"].AsDouble());
        for (auto& r : data.rows("OfferteSpeciali.mdb", "OfferteSpeciali", "NumeroHotel = ?", {hotel}))
            offerte.push_back({Codice(r["Sigla"].AsString()), text::Trim(r["DataInizio"].AsString()),
                               text::Trim(r["DataFine"].AsString()), r["GGSettimana"].AsString(),
                               Codice(r["ApplTarif"].AsString()), r["AttivaGGSettimana"].AsLong() == 1,
                               r["Standard"].AsLong() == 1, static_cast<long>(r["SoggiornoMinimo"].AsLong()),
                               static_cast<long>(r["SoggiornoMinimo2"].AsLong()),
                               static_cast<long>(r["DopoTotGiorni"].AsLong()),
                               static_cast<long>(r["PerNumeroGiorni"].AsLong()), r["ScontoApplicato"].AsDouble(),
                               r["Ripetere"].AsLong() == 1});
        for (auto& r : data.rows("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ?", {hotel}))
            supplementi[Codice(r["NumeroCamera"].AsString())].push_back(static_cast<long>(r["Codice"].AsLong()));
        for (auto& r : data.rows("RifOfferteS.mdb", "RifOfferteS", "NumeroHotel = ? and Tipo = 2", {hotel}))
            collegate.emplace(Codice(r["SiglaListino"].AsString()), Codice(r["Sigla"].AsString()));
    }

    // The night's price list: the calendar's, else the booking's list.
    std::string Listino(const std::string& calendario_, const std::string& listino, const std::string& notte) const {
        if (auto k = calendario.find({Codice(calendario_), notte}); !Codice(calendario_).empty() && k != calendario.end())
            return k->second;
        return Codice(listino);
    }
    Currency Prezzo(const std::string& listino, long voce) const {
        if (auto k = listini.find({listino, voce}); !listino.empty() && k != listini.end()) return k->second;
        if (auto v = voci.find(voce); v != voci.end()) return v->second.prezzo;
        return Currency{};
    }
    // An offer at the standard rate: none, the standard entry, or an offer
    // the hotel flags as its standard one.
    bool Normale(const std::string& sigla) const {
        if (sigla.empty() || sigla == "<STAND") return true;
        return std::any_of(offerte.begin(), offerte.end(),
                           [&](const Offerta& o) { return o.sigla == sigla && o.standard; });
    }
    std::string Collegata(const std::string& listino) const {
        auto k = collegate.find(listino);
        return k == collegate.end() ? "" : k->second;
    }
    // The offer a board item picked `sigla` is discounted by on a night of `listino`.
    std::string DellaNotte(const std::string& sigla, const std::string& listino) const {
        return Normale(sigla) && !Collegata(listino).empty() ? Collegata(listino) : sigla;
    }
    // A night of a room no line covers: each item of its arrangement at
    // its quantity, priced under the night's list, a board item less the
    // room's offer; and, beside a board, one of each item registered for
    // the booking's company (`ditta`, "0" without one) or for the room
    // (`camera`, blank for a line by type) that the board has not, priced
    // the same way.
    Currency SenzaRighe(const std::string& arrangiamento, const std::string& offertaCamera, const std::string& lista,
                        const std::string& notte, sys_days arrivo, long durata, long numero,
                        const std::string& ditta = "", const std::string& camera = "") const {
        Currency importo{};
        auto k = arrangiamenti.find(arrangiamento);
        if (k == arrangiamenti.end() || k->second.empty()) return importo;
        std::vector<std::pair<long, double>> addebiti = k->second;
        for (const std::string& chi : {ditta, camera}) {
            auto s = supplementi.find(Codice(chi));
            if (Codice(chi).empty() || s == supplementi.end()) continue;
            for (long codice : s->second)
                if (std::none_of(addebiti.begin(), addebiti.end(), [&](const auto& a) { return a.first == codice; }))
                    addebiti.emplace_back(codice, 1.0);
        }
        for (const auto& [codice, quantita] : addebiti) {
            Currency p = Prezzo(lista, codice);
            auto v = voci.find(codice);
            const Voce voce = v != voci.end() ? v->second : Voce{};
            if (voce.pensione)
                p = Sconta(DellaNotte(offertaCamera, lista), codice, p, notte, arrivo, durata, numero, true);
            importo += (voce.dedotta && p > Currency{} ? -p : p) * quantita;
        }
        return importo;
    }

    // The offer `sigla` on a night of a stay that starts on `primo` and
    // lasts `durata` nights, the night being the `numero`-th (0 the first).
    // A stay total's window takes one night more in its first cycle.
    Currency Sconta(std::string sigla, long voce, Currency prezzo, const std::string& notte, sys_days primo,
                    long durata, long numero, bool soggiorno) const {
        if (sigla == "<STAND") {
            sigla.clear();
            for (const Offerta& o : offerte)
                if (o.standard && o.dal <= notte && notte <= o.al) {
                    sigla = o.sigla;
                    break;
                }
        }
        if (sigla.empty()) return prezzo;
        const Offerta* o = nullptr;
        for (const Offerta& x : offerte)
            if (x.sigla == sigla && x.dal <= notte && notte <= x.al) {
                o = &x;
                break;
            }
        if (!o) return prezzo;
        if (o->perSettimana) {
            const unsigned lunedi0 = (weekday{primo}.c_encoding() + 6) % 7;
            if (lunedi0 < o->settimana.size() && o->settimana[lunedi0] == '0') return prezzo;
        }
        if (o->minimo > 0 && durata != o->minimo) return prezzo;
        if (o->minimo2 > 0 && durata < o->minimo2) return prezzo;
        if (!o->listino.empty())
            if (auto k = listini.find({o->listino, voce}); k != listini.end()) prezzo = k->second;
        const long ciclo = o->dopo + o->per;
        bool scontata = false;
        if (soggiorno ? numero <= ciclo : numero < ciclo)
            scontata = numero >= o->dopo;
        else if (o->ripetere && ciclo > 0)
            scontata = numero % ciclo >= o->dopo;
        if (!scontata) return prezzo;
        const Currency scontato = Centesimi(prezzo * ((100.0 - o->sconto) / 100.0));
        return scontato < Currency{} ? Currency{} : scontato;
    }
};

struct Riga {
    long voce = 0, pacchetto = 1;
    double quantita = 1;
    std::string offerta;
    sys_days dal, al;
    long conto = 1;
    std::optional<Currency> percentuale;  // the percentage a share of the board was typed with
    // The calendar and list the line was priced with (a quote's room on
    // codes of its own); both blank: the booking's.
    std::string calendario{}, listino{};
    // The share a build gave it, where it keeps it.
    std::optional<Currency> quota{};
};

// The percentage a line keeps in its kind field ("%10"), if any.
std::optional<Currency> Percento(const std::string& tipoArran) {
    const std::string t = text::Trim(tipoArran);
    if (t.size() < 2 || t[0] != '%') return std::nullopt;
    return Currency::Parse(t.substr(1));
}

// `percento` percent of `pensione`, to the cent, half away from zero,
// counted exactly.
Currency Quota(Currency pensione, Currency percento) {
    const int64_t prodotto = pensione.Raw() * percento.Raw();  // ten-thousandths squared
    constexpr int64_t cent = 100000000;                         // a cent of the percentage's hundredth
    const int64_t centesimi = (prodotto + (prodotto < 0 ? -cent / 2 : cent / 2)) / cent;
    return Currency::FromRaw(centesimi * 100);
}

bool Dovuta(long pacchetto, long numero, sys_days notte) {
    if (pacchetto > 0) return numero % pacchetto == 0;
    if (pacchetto < 0) return static_cast<long>(static_cast<unsigned>(year_month_day{notte}.day())) == -pacchetto;
    return true;
}

}  // namespace

namespace {

using Righe = std::vector<std::map<std::string, db::Value>>;

// A line by what prices it, its dates and amount aside, alike where it is
// priced alike: package days of none, 0 or 1 (every night), any offer at
// the standard rate, a kind that keeps no percentage.
QuotaRiga LaQuota(const Tabelle& t, const std::map<std::string, db::Value>& riga) {
    const auto campo = [&](const char* nome) {
        const auto v = riga.find(nome);
        return v == riga.end() || v->second.IsNull() ? std::string() : text::Trim(v->second.AsString());
    };
    const std::string pacchetto = campo("Pacchetto");
    const std::string offerta = Codice(campo("OffertaS"));
    QuotaRiga q{static_cast<int32_t>(text::Val(campo("CodiceCliente"))), {},
                Codice(campo("Calendario")), Codice(campo("Tariffario")), campo("DataInizio"), campo("DataFine"),
                riga.at("ImportoTotale").AsCurrency()};
    for (const std::string& v :
         {Codice(campo("NumeroCamera")), Codice(campo("Arrangiamento")), campo("VoceAddebito"), campo("Quantità"),
          pacchetto.empty() || pacchetto == "0" ? std::string("1") : pacchetto,
          t.Normale(offerta) ? std::string() : offerta, campo("NumeroConto"),
          campo("TipoArran").rfind('%', 0) == 0 ? campo("TipoArran") : std::string()})
        q.riga += v + "|";
    return q;
}

// The calendar and price list a booking is priced under.
std::pair<std::string, std::string> ListiniDi(TestDataFolder& data, int hotel, int32_t prenotazione) {
    for (auto& testa : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, prenotazione}))
        return {testa["Calendario"].AsString(), testa["Listino"].AsString()};
    return {};
}

// Which of a booking's lines stand for their stored amount: those that
// are a line of `quote` as it was stored, or its nights one by one (the
// seasonal sheet writes a line over several nights again as its nights,
// which share it, each under the price list that prices its night)
// summing to what it was stored for.
std::vector<bool> Condivise(const Tabelle& t, const Righe& righe, const Quote& quote,
                            const std::pair<std::string, std::string>& listini) {
    std::vector<QuotaRiga> sue;
    for (const auto& r : righe) sue.push_back(LaQuota(t, r));
    const auto lista = [&](const QuotaRiga& q, const std::string& notte) {
        return q.calendario.empty() && q.listino.empty() ? t.Listino(listini.first, listini.second, notte)
                                                         : t.Listino(q.calendario, q.listino, notte);
    };
    const auto stessoListino = [&](const QuotaRiga& q, const QuotaRiga& r) {
        return (q.calendario == r.calendario && q.listino == r.listino) || lista(q, r.dal) == lista(r, r.dal);
    };
    std::vector<bool> condivise(righe.size(), false);
    for (const QuotaRiga& q : quote) {
        std::vector<size_t> dentro;
        for (size_t i = 0; i < sue.size(); ++i)
            if (sue[i].prenotazione == q.prenotazione && sue[i].riga == q.riga && stessoListino(q, sue[i]) &&
                q.dal <= sue[i].dal && sue[i].al <= q.al && sue[i].dal < sue[i].al)
                dentro.push_back(i);
        std::sort(dentro.begin(), dentro.end(), [&](size_t x, size_t y) { return sue[x].dal < sue[y].dal; });
        std::string fin = q.dal;
        Currency somma{};
        bool intera = !dentro.empty();
        for (size_t i : dentro) {
            intera = intera && sue[i].dal == fin;
            fin = sue[i].al;
            somma += sue[i].importo;
        }
        if (intera && fin == q.al && somma == q.importo)
            for (size_t i : dentro) condivise[i] = true;
    }
    return condivise;
}

Righe RigheDi(TestDataFolder& data, int hotel, int32_t prenotazione) {
    return data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                     {hotel, prenotazione});
}

}  // namespace

Quote QuoteDellaChiave(TestDataFolder& data, int hotel, int32_t prenotazione, const std::string& chiave) {
    const Tabelle t(data, hotel);
    const std::string k = Codice(chiave);
    Quote q;
    for (auto& r : RigheDi(data, hotel, prenotazione)) {
        const std::string sua = Codice(r["NumeroCamera"].AsString());
        if (sua == k || sua.rfind(k + "#", 0) == 0) q.insert(LaQuota(t, r));
    }
    return q;
}

bool Ritrovate(const Quote& prima, const Quote& dopo) {
    return std::all_of(prima.begin(), prima.end(), [&](const QuotaRiga& p) {
        return std::any_of(dopo.begin(), dopo.end(), [&](const QuotaRiga& d) {
            return std::tie(p.prenotazione, p.riga, p.calendario, p.listino, p.dal, p.al) ==
                   std::tie(d.prenotazione, d.riga, d.calendario, d.listino, d.dal, d.al);
        });
    });
}

Quote QuoteTenute(TestDataFolder& data, int hotel, const Quote& quote) {
    const Tabelle t(data, hotel);
    std::set<int32_t> prenotazioni;
    for (const QuotaRiga& q : quote) prenotazioni.insert(q.prenotazione);
    Quote tenute;
    for (int32_t n : prenotazioni) {
        const Righe righe = RigheDi(data, hotel, n);
        const std::vector<bool> condivise = Condivise(t, righe, quote, ListiniDi(data, hotel, n));
        for (size_t i = 0; i < righe.size(); ++i)
            if (condivise[i]) tenute.insert(LaQuota(t, righe[i]));
    }
    return tenute;
}

std::vector<Camera> Conta(TestDataFolder& data, int hotel, const Quote& quote) {
    const Tabelle t(data, hotel);
    std::vector<Camera> camere;
    for (auto& testa : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {hotel})) {
        // An allotment block holds rooms for a company and is sold through
        // the bookings drawn from it: it has no stay of its own to pay.
        if (Codice(testa["TipoPrenotazione"].AsString()) == "R") continue;
        const auto n = static_cast<int32_t>(testa["NumeroPrenotazione"].AsLong());
        const std::string calendario = testa["Calendario"].AsString(), listino = testa["Listino"].AsString();
        const std::string ditta = std::to_string(testa["CodiceDitta"].AsLong());
        std::map<std::string, std::vector<Riga>> righe;  // by room key
        const Righe archiviate = RigheDi(data, hotel, n);
        const std::vector<bool> condivise = Condivise(t, archiviate, quote, {calendario, listino});
        for (size_t i = 0; i < archiviate.size(); ++i) {
            auto r = archiviate[i];
            const auto dal = Giorno(r["DataInizio"].AsString()), al = Giorno(r["DataFine"].AsString());
            if (!dal || !al) continue;
            righe[Codice(r["NumeroCamera"].AsString())].push_back(
                {static_cast<long>(r["VoceAddebito"].AsLong()), static_cast<long>(r["Pacchetto"].AsLong()),
                 r["Quantità"].AsDouble(), Codice(r["OffertaS"].AsString()), *dal, *al,
                 static_cast<long>(r["NumeroConto"].AsLong()), Percento(r["TipoArran"].AsString()),
                 Codice(r["Calendario"].AsString()), Codice(r["Tariffario"].AsString()),
                 condivise[i] ? std::optional<Currency>(r["ImportoTotale"].AsCurrency()) : std::nullopt});
        }
        // The nights each key's room lines counted so far hold: a line is
        // one room line's, and never counted again for another.
        std::map<std::string, std::vector<std::pair<sys_days, sys_days>>> tenute;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n})) {
            Camera camera{n, text::Trim(c["NumeroCamera"].AsString()), text::Trim(c["TipoCamera"].AsString()),
                          text::Trim(c["DataArrivo"].AsString()), text::Trim(c["DataPartenza"].AsString()),
                          c["Totale"].AsCurrency(), Currency{}};
            // A line by type with a mark of its own has its rows apart from
            // the other lines of its type.
            const std::string segno = text::Trim(c["RigheCamera"].AsString());
            const std::string chiave =
                "*" + (camera.numero.empty() ? text::Trim(text::Left(camera.tipo, 5)) + (segno.empty() ? "" : "#" + segno)
                                             : camera.numero);
            const std::vector<Riga>& sue = righe[Codice(chiave)];
            std::vector<std::pair<sys_days, sys_days>>& altrui = tenute[Codice(chiave)];
            const auto diAltri = [&](sys_days notte) {
                return std::any_of(altrui.begin(), altrui.end(),
                                   [&](const auto& s) { return s.first <= notte && notte < s.second; });
            };
            const std::string arrangiamento = Codice(c["Trattamento"].AsString());
            const std::string offertaCamera = Codice(c["OffertaS"].AsString());
            const long passo = std::max<long>(1, static_cast<long>(c["GiorniTariffa"].AsLong()));
            const auto arrivo = Giorno(camera.arrivo), partenza = Giorno(camera.partenza);
            Currency notti{};
            // The board on the main account, and the percentage lines of the
            // stay: each is charged once, its share of that board.
            Currency pensione{};
            std::vector<const Riga*> percentuali;
            std::set<const Riga*> inQuota;
            if (arrivo && partenza) {
                const long durata = (*partenza - *arrivo).count();
                for (sys_days g = *arrivo; g < *partenza; g += days{passo}) {
                    const std::string notte = Testo(g);
                    const std::string lista = t.Listino(calendario, listino, notte);
                    const long numero = (g - *arrivo).count();
                    bool coperta = false;
                    for (const Riga& r : sue) {
                        if (diAltri(g)) break;
                        if (!(r.dal <= g && g < r.al)) continue;
                        coperta = true;
                        if (r.quota) {
                            inQuota.insert(&r);
                            continue;
                        }
                        const long suo = (g - r.dal).count();
                        if (!Dovuta(r.pacchetto, suo, g)) continue;
                        const bool propria = !r.calendario.empty() || !r.listino.empty();
                        const std::string suaLista = propria ? t.Listino(r.calendario, r.listino, notte) : lista;
                        auto v = t.voci.find(r.voce);
                        Currency p = t.Prezzo(suaLista, r.voce);
                        const Voce voce = v != t.voci.end() ? v->second : Voce{};
                        if (r.percentuale && (voce.percentuale || voce.percentualeDedotta)) {
                            if (suo == 0) percentuali.push_back(&r);
                            continue;
                        }
                        if (voce.pensione)
                            p = t.Sconta(t.DellaNotte(r.offerta, suaLista), r.voce, p, notte, *arrivo, durata, numero,
                                         true);
                        const Currency importo = (voce.dedotta && p > Currency{} ? -p : p) * r.quantita;
                        if (voce.pensione && r.conto == 1) pensione += importo;
                        notti += importo;
                    }
                    // A room's lines are what it costs: a registered
                    // supplement is one of them where a build wrote it (each
                    // build charges them, which the walk's supplement road
                    // checks night by night); a line given another room's
                    // number keeps the rows it had, as the room's rows are
                    // moved, not built again.
                    if (coperta) continue;
                    notti += t.SenzaRighe(arrangiamento, offertaCamera, lista, notte, *arrivo, durata, numero, ditta,
                                          camera.numero);
                }
            }
            if (arrivo && partenza) altrui.emplace_back(*arrivo, *partenza);
            for (const Riga* r : inQuota) {
                notti += *r->quota;
                const auto v = t.voci.find(r->voce);
                if (v != t.voci.end() && v->second.pensione && r->conto == 1) pensione += *r->quota;
            }
            for (const Riga* r : percentuali) {
                const Currency quota = Quota(pensione, *r->percentuale) * r->quantita;
                notti += t.voci.at(r->voce).percentualeDedotta ? -quota : quota;
            }
            const long quante = camera.numero.empty() ? static_cast<long>(c["QuantitàCamere"].AsLong()) : 1;
            camera.contato = notti * quante;
            camere.push_back(std::move(camera));
        }
    }
    return camere;
}

Currency Pensione(TestDataFolder& data, int hotel, const std::string& calendario, const std::string& listino,
                  const std::string& arrangiamento, const std::string& offerta, const std::string& arrivo,
                  const std::string& partenza) {
    const Tabelle t(data, hotel);
    const auto dal = Giorno(arrivo), al = Giorno(partenza);
    Currency totale{};
    if (!dal || !al) return totale;
    const long durata = (*al - *dal).count();
    for (sys_days g = *dal; g < *al; g += days{1}) {
        const std::string notte = Testo(g);
        totale += t.SenzaRighe(Codice(arrangiamento), Codice(offerta), t.Listino(calendario, listino, notte), notte,
                               *dal, durata, (g - *dal).count());
    }
    return totale;
}

std::vector<Camera> Sbagliate(TestDataFolder& data, int hotel, const Quote& quote) {
    std::vector<Camera> sbagliate;
    for (Camera& c : Conta(data, hotel, quote))
        if (c.archiviato != c.contato) sbagliate.push_back(std::move(c));
    return sbagliate;
}

std::string Descrivi(const Camera& c) {
    return "room " + (c.numero.empty() ? "by type" : c.numero) + " (" + c.tipo + ") " + c.arrivo + "-" + c.partenza +
           ": stay total " + c.archiviato.ToString() + ", counted from the tables " + c.contato.ToString();
}

}  // namespace conto_tabelle
