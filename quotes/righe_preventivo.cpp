/*
 * Prices a quote night by night, from arrival up to the day before departure, and appends the
 * result as fixed-width text lines. For each night a price-list code is looked for first; with one
 * the amounts come from Tariffari, without one from the selling prices, and from VociFattura when
 * those add no line. The offer is read once before the nights and its discount applied to each
 * amount found. Archivi keeps the recordsets and the composition for one run, so it must not be
 * shared between headers. The column positions are a contract with ImportoRiga and
 * RegistraPreventivo, which cut the lines by position.
 */
#include "quotes/righe_preventivo.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <unordered_map>

#include "core/composizione_preventivo.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/prezzi_stagionali.h"

namespace quotes {

using text::Currency;

namespace {

namespace chr = std::chrono;

// YYYYMMDD as a day count; nullopt when it is not a calendar date.
std::optional<chr::sys_days> Giorni(std::string_view aaaammgg) {
    if (aaaammgg.size() != 8) return std::nullopt;
    // Digits are checked first because stoi would accept a sign or leading blanks and throw on
    // letters.
    for (char c : aaaammgg)
        if (c < '0' || c > '9') return std::nullopt;
    const int a = std::stoi(std::string(aaaammgg.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(aaaammgg.substr(4, 2))));
    const unsigned g = static_cast<unsigned>(std::stoi(std::string(aaaammgg.substr(6, 2))));
    const chr::year_month_day ymd{chr::year{a}, chr::month{m}, chr::day{g}};
    // Without this check 20240230 would not fail but roll over to 1 March.
    if (!ymd.ok()) return std::nullopt;
    return chr::sys_days{ymd};
}

// The reverse of Giorni. The zero padding matters: the text is matched against DataRiferimento and
// Istante::oggi character by character.
std::string Testo(chr::sys_days d) {
    const chr::year_month_day ymd{d};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// Days from the first date to the second, negative when the second is earlier. A date that cannot
// be read also gives 0, so callers then treat the night as the starting day.
long Distanza(const std::string& da, const std::string& a) {
    const auto d1 = Giorni(da), d2 = Giorni(a);
    if (!d1 || !d2) return 0;
    return static_cast<long>((*d2 - *d1).count());
}

// A column of fixed width: a value wider than its column is cut, so that the
// columns after it stay where every reader of the line looks for them.
std::string Destra(std::string_view s, int w) { return text::PadLeft(text::Left(s, w), w); }
std::string Sinistra(std::string_view s, int w) { return text::PadRight(text::Left(s, w), w); }

std::string TestoCampo(const db::Value& v) { return v.IsNull() ? std::string() : v.AsString(); }

// Shortest decimal text, a blank in place of the sign for values of 0 or
// more, cut to its first 8 characters and trimmed.
std::string NumeroSemplice(Currency v) {
    // The sign or the blank takes one of the eight places, leaving seven: 1234567.5 becomes
    // 1234567.
    const std::string s = v.Raw() >= 0 ? " " + v.ToString() : v.ToString();
    return text::Trim(text::Left(s, 8));
}

// Going through Currency limits the decimals and drops trailing zeros, so 1.0 is written as 1.
std::string Quantita(double q) {
    return text::Trim(Currency::FromDouble(q).ToString());
}

// The parts and dashes add up to 5+1+4+1+5+1+2 = 19, exactly the description column. DBL, 101, BB
// and 2 people give "DBL  -101 -BB   - 2".
std::string FormaCodici(std::string_view tipo, std::string_view camera, std::string_view arr,
                        std::string_view persone) {
    return Sinistra(text::Trim(text::Left(tipo, 5)), 5) + "-" + Sinistra(text::Left(camera, 4), 4) + "-" +
           Sinistra(text::Left(arr, 5), 5) + "-" + Destra(text::Left(persone, 2), 2);
}

// The header with its outer blanks removed, so that empty() is enough to tell a box left blank.
// The offer is not kept here; it is read from the original header.
struct Testata {
    std::string dal, al, notti, persone, tipo, camera, calendario, tariffario, arrangiamento;
};

// The values are matched to the fields by position, and as they are all strings a swapped pair
// would still compile.
Testata Pulisci(const TestataPreventivo& t) {
    return {text::Trim(t.dal),    text::Trim(t.al),         text::Trim(t.notti),
            text::Trim(t.persone), text::Trim(t.tipoCamera), text::Trim(t.camera),
            text::Trim(t.calendario), text::Trim(t.tariffario), text::Trim(t.arrangiamento)};
}

// Columns 52-84: people in 3, then five codes of 6 each. RigheVoci adds the offer in 85-90, and
// the save decides by the line's length which of these codes it carries.
std::string Coda(const Testata& t) {
    return Destra(t.persone, 3) + Destra(t.tipo, 6) + Destra(t.camera, 6) + Destra(t.arrangiamento, 6) +
           Destra(t.calendario, 6) + Destra(t.tariffario, 6);
}

// Columns 1-51 of a line.
std::string Testa(const std::string& notte, const std::string& descrizione, const std::string& quantita,
                  const std::string& importo, const std::string& minimo) {
    // 10+1+19+3+1+8+1+8 makes 51, with the amount in columns 35-42. A changed width here shifts
    // the columns that the readers cut out.
    return core::DataVideo(notte) + " " + Sinistra(descrizione, 19) + Destra(quantita, 3) + " " +
           Destra(importo, 8) + " " + Destra(minimo, 8);
}

struct Voce {
    long long codice = 0;
    // Multiplies the unit price before the discount. Items of a standard arrangement keep 1.
    double quantita = 1;
    bool ritmo = false;   // the quote's own composition: charged on the days its package allows
    // Days between charges, or 0 for a charge on the arrival's day of the month; see
    // GiornoPacchetto. It counts only when ritmo is set.
    long pacchetto = 0;
};

// The files of one run, opened once.
struct Archivi {
    int16_t hotel;
    db::Recordset rsTar, rsVoci;
    // Unset means not read yet, while an empty list is a valid result that must not be read again.
    std::optional<std::vector<Voce>> voci_;

    explicit Archivi(int16_t h) : hotel(h) {}

    // Opened at first use, so a run that never needs the price lists does not open their file.
    db::Recordset& Tar() {
        if (!rsTar.IsOpen()) rsTar = db::OpenDatabase("Tariffari.mdb").OpenRecordset("Tariffari");
        return rsTar;
    }
    db::Recordset& Vf() {
        if (!rsVoci.IsOpen()) rsVoci = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
        return rsVoci;
    }
};

// The board items of the quote, read once per run (they do not depend on the night).
const std::vector<Voce>& VociArrangiamento(Archivi& a, const std::string& arrangiamento) {
    // After the first call the arrangement passed in is ignored and the stored list returned. The
    // reference points into the Archivi and lives no longer than it.
    if (a.voci_) return *a.voci_;
    std::vector<Voce> v;
    const auto& g = core::G();
    // This flag chooses between the composition typed for the quote, with its own quantities and
    // packages, and the standard items of the arrangement code.
    if (g.CodiceAssistenza.find('M') != std::string::npos) {
        // The composition under a working number another copy took is that
        // copy's: never priced as this quote's.
        const int32_t numero = core::NumeroComposizione(g.NumeroPreventivo);
        core::ControllaNumeroDiLavoro(numero);
        db::Recordset rs = db::OpenDatabase("ArrangiamentoPersonale.mdb").OpenRecordset("ArrangiamentoPersonale");
        const db::Params p{a.hotel, numero};
        for (bool ok = rs.FindFirst("NumeroHotel = ? and Preventivo = ?", p); ok;
             ok = rs.FindNext("NumeroHotel = ? and Preventivo = ?", p)) {
            const db::Value q = rs["Quantita"].Get(), pk = rs["Pacchetto"].Get(), c = rs["CodiceVoce"].Get();
            // A null quantity counts as 0, which leaves the line but makes its amount 0.
            v.push_back({c.IsNull() ? 0 : c.AsLong(), q.IsNull() ? 0.0 : q.AsDouble(),
                         true, pk.IsNull() ? 0L : static_cast<long>(pk.AsLong())});
        }
    } else {
        db::Recordset rs = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
        const db::Params p{a.hotel, arrangiamento};
        for (bool ok = rs.FindFirst("NumeroHotel = ? and Sigla = ?", p); ok;
             ok = rs.FindNext("NumeroHotel = ? and Sigla = ?", p)) {
            const db::Value c = rs["CodiceVoce"].Get();
            // Quantity 1 and no package rhythm: these items are charged on each night.
            v.push_back({c.IsNull() ? 0 : c.AsLong(), 1.0, false, 0});
        }
    }
    a.voci_ = std::move(v);
    return *a.voci_;
}

// The price-list code for one night. An empty result is not an error: it sends the caller to the
// selling prices.
std::string CodiceGiorno(Archivi& a, const Testata& t, const std::string& notte) {
    if (!t.calendario.empty()) {
        // A calendar without a row for the night gives no code: the price-list box is not consulted.
        try {
            return seasonal_pricing::SiglaTariff(t.calendario, core::DataVideo(notte), "");
        } catch (const db::Error& e) {
            if (e.Number() == 94) return "";  // a day whose code was left null has none
            throw;
        }
    }
    // Without a calendar the same code holds for the whole stay, and may be empty.
    return t.tariffario;
}

// Decides the search key and the amount's format: Tariffario is searched by code and item,
// VociFattura by item alone.
enum class Fonte { Tariffario, VociFattura };

void RigheVoci(Archivi& a, const Testata& t, const OffertaPreventivo& offerta, const std::string& notte,
               Fonte fonte, const std::string& codice, std::vector<std::string>& righe) {
    // Each line keeps the codes it was priced with: lines of several runs,
    // under different codes, share one quote.
    const std::string coda = Coda(t) + Destra(offerta.codice, 6);
    // With no arrangement there are no items to price, so the night gets a single line showing the
    // codes and an amount of 0.
    if (t.arrangiamento.empty()) {
        righe.push_back(Testa(notte, FormaCodici(t.tipo, t.camera, t.arrangiamento, t.persone), "1", "0", "0") +
                        coda);
        return;
    }
    for (const Voce& v : VociArrangiamento(a, t.arrangiamento)) {
        // Only the quote's own composition can skip a night; a skipped item leaves no line at all.
        if (v.ritmo && !GiornoPacchetto(v.pacchetto, t.dal, notte)) continue;
        db::Recordset& rs = fonte == Fonte::Tariffario ? a.Tar() : a.Vf();
        const bool trovata =
            fonte == Fonte::Tariffario
                ? rs.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {a.hotel, codice, v.codice})
                : rs.FindFirst("NumeroHotel = ? and Codice = ?", {a.hotel, v.codice});
        Currency importo{};
        std::string descrizione;
        if (trovata) {
            const db::Value imp = rs["Importo"].Get();
            importo = (imp.IsNull() ? Currency{} : imp.AsCurrency()) * v.quantita;
            descrizione = text::Trim(text::Left(TestoCampo(rs["Descrizione"].Get()), 19));
        }
        // The discount applies to the amount already multiplied by the quantity, so rounding
        // happens once per line.
        importo = ScontoOfferta(offerta, importo, notte);
        std::string testoImporto;
        // An item without a price still gets a line, with the codes as its description and 0 as
        // its amount, so the gap shows in the quote.
        if (!trovata) {
            descrizione = FormaCodici(t.tipo, t.camera, t.arrangiamento, t.persone);
            testoImporto = "0";
        } else if (fonte == Fonte::Tariffario) {
            // Eight characters hold a positive grouped amount with two decimals in full up to
            // 9999.99; a longer one loses its last characters.
            testoImporto = text::Trim(text::Left(text::Format(importo, "#,##0.00"), 8));
        } else {
            testoImporto = NumeroSemplice(importo);
        }
        righe.push_back(Testa(notte, descrizione, Quantita(v.quantita), testoImporto, "0") + coda);
    }
}

// Null reads as 0, which as a minimum number of nights or a starting hour sets no limit.
long long Numero(const db::Value& v) { return v.IsNull() ? 0 : v.AsLong(); }

}  // namespace

// The clock is read once, so date and hour belong to the same moment even around midnight.
Istante Adesso() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return {buf, tm.tm_hour};
}

OffertaPreventivo LeggiOfferta(std::string_view combo, const std::string& primaNotte) {
    OffertaPreventivo o;
    // The code is the first six characters of the combo text; what follows is ignored.
    o.codice = text::Trim(text::Left(combo, 6));
    if (!o.codice.empty()) {
        db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb").OpenRecordset("OfferteSpeciali");
        if (rs.FindFirst("NumeroHotel = ? and Sigla = ?", {core::G().NumeroHotel, o.codice})) {
            o.dataInizio = TestoCampo(rs["DataInizio"].Get());
            o.dopoTotGiorni = static_cast<long>(Numero(rs["DopoTotGiorni"].Get()));
            o.perNumeroGiorni = static_cast<long>(Numero(rs["PerNumeroGiorni"].Get()));
            const db::Value s = rs["ScontoApplicato"].Get();
            o.scontoApplicato = s.IsNull() ? Currency{} : s.AsCurrency();
        }
    }
    // The offer counts from the later of first night and start date. YYYYMMDD texts sort like
    // dates: a first night 20240805 with a start 20240810 gives 20240810, and an empty start date
    // gives the first night.
    o.riferimento = primaNotte >= o.dataInizio ? primaNotte : o.dataInizio;
    return o;
}

Currency ScontoOfferta(const OffertaPreventivo& offerta, Currency importo, const std::string& notte) {
    const long scarto = Distanza(offerta.riferimento, notte);
    // The window includes its first day and excludes its end: after 3 days for 2 days discounts
    // the nights 3 and 4 days past the reference and leaves 2 and 5 at full price.
    if (scarto < offerta.dopoTotGiorni || scarto >= offerta.dopoTotGiorni + offerta.perNumeroGiorni) return importo;
    // amount * (100 - percent) / 100 in ten-thousandths, rounded once, half away from zero
    const __int128 fattore = static_cast<__int128>(100) * Currency::Scale - offerta.scontoApplicato.Raw();
    // The product is formed in 128 bits because two scaled values multiplied can exceed 64 before
    // the division brings them back.
    const __int128 num = static_cast<__int128>(importo.Raw()) * fattore;
    const __int128 den = static_cast<__int128>(100) * Currency::Scale;
    __int128 q = num / den;
    const __int128 r = num % den;
    // Division cuts toward zero, so a remainder of at least half moves the result one unit away
    // from it. 0.0005 less 10% is 4.5 units, stored as 5.
    if (2 * (r < 0 ? -r : r) >= den) q += num < 0 ? -1 : 1;
    return Currency::FromRaw(static_cast<int64_t>(q));
}

bool GiornoPacchetto(long pacchetto, std::string_view dal, const std::string& notte) {
    // With 0 the item is charged on the arrival's day of the month: arriving on 05/08, on 5 August
    // and 5 September. This case must return first, as the remainder below would divide by zero.
    if (pacchetto == 0) return text::Mid(notte, 7, 2) == text::Left(dal, 2);
    const long n = Distanza(core::DataArchivio(dal), notte);
    // The arrival night counts as 0: with a package of 3 and arrival on the 5th, the item is
    // charged on the 5th, 8th and 11th.
    return n % pacchetto == 0;
}

// Adds a line for each selling price of the night that fits the header, where an empty box fits
// anything. The result tells the caller whether to fall back on VociFattura.
bool PrezziVenditaGiorno(const TestataPreventivo& tp, const OffertaPreventivo& offerta, const std::string& notte,
                         std::vector<std::string>& righe, const Istante& adesso) {
    const Testata t = Pulisci(tp);
    const int16_t hotel = core::G().NumeroHotel;
    db::Recordset rs = db::OpenDatabase("Prezzi_Vendita.mdb").OpenRecordset("Prezzi_Vendita");
    std::optional<double> occupazione;
    // Kept apart from the value so that a night without an occupancy row is not searched again for
    // each price.
    bool letta = false;
    bool aggiunte = false;
    const db::Params p{hotel, notte};
    for (bool ok = rs.FindFirst("NumeroHotel = ? and DataRiferimento = ?", p); ok;
         ok = rs.FindNext("NumeroHotel = ? and DataRiferimento = ?", p)) {
        const std::string tipo = text::Trim(TestoCampo(rs["TipoCamera"].Get()));
        const std::string camera = text::Trim(TestoCampo(rs["NumeroCamera"].Get()));
        const std::string arr = text::Trim(TestoCampo(rs["Arrangiamento"].Get()));
        const long long persone = Numero(rs["NumeroPersone"].Get());
        if (!t.tipo.empty() && t.tipo != tipo) continue;
        if (!t.camera.empty() && t.camera != camera) continue;
        if (!t.arrangiamento.empty() && t.arrangiamento != arr) continue;
        // The header's people are an upper limit: 3 people accept prices for 1, 2 or 3 and refuse
        // one for 4. The nights below work the same way.
        if (!t.persone.empty() && text::Val(t.persone) < static_cast<double>(persone)) continue;
        if (!t.notti.empty() && text::Val(t.notti) < static_cast<double>(Numero(rs["NumeroNotti"].Get()))) continue;
        if (!letta) {
            db::Recordset occ = db::OpenDatabase("Occupazione.mdb").OpenRecordset("Occupazione");
            if (occ.FindFirst("NumeroHotel = ? and DataRiferimento = ?", p)) {
                const db::Value v = occ["Occupazione"].Get();
                occupazione = v.IsNull() ? 0.0 : v.AsDouble();
            }
            letta = true;
        }
        const db::Value soglia = rs["Occupazione"].Get();
        // A price is dropped once occupancy passes its threshold: with 50 it is still offered at
        // 50 and gone at 51. A missing or zero occupancy sets no limit.
        if (occupazione && *occupazione > 0 && *occupazione > (soglia.IsNull() ? 0.0 : soglia.AsDouble())) continue;
        // The hour matters for tonight alone: a price with DopoOre 18 is skipped at 17 and offered
        // from 18.
        if (notte == adesso.oggi && adesso.ora < Numero(rs["DopoOre"].Get())) continue;

        const db::Value base = rs["PrezzoBase"].Get(), minimo = rs["PrezzoMinimo"].Get();
        const Currency importo = ScontoOfferta(offerta, base.IsNull() ? Currency{} : base.AsCurrency(), notte);
        // The line ends at column 51 without codes, so a save fills in the header's calendar,
        // price list and offer. The minimum price is shown without the discount.
        righe.push_back(Testa(notte, FormaCodici(tipo, camera, arr, std::to_string(persone)), "1",
                              NumeroSemplice(importo), NumeroSemplice(minimo.IsNull() ? Currency{} : minimo.AsCurrency())));
        aggiunte = true;
    }
    return aggiunte;
}

void CaricaTabellaPreventivo(const TestataPreventivo& t, std::vector<std::string>& righe) {
    CaricaTabellaPreventivo(t, righe, Adesso());
}

// Lines are appended and earlier ones kept, so several runs can build one quote.
void CaricaTabellaPreventivo(const TestataPreventivo& tp, std::vector<std::string>& righe, const Istante& adesso) {
    const Testata t = Pulisci(tp);
    // An invalid date becomes empty text, which Giorni refuses below, so the run ends without
    // adding a line.
    const std::string primo = core::CtrlData(t.dal) ? core::DataArchivio(t.dal) : std::string();
    const OffertaPreventivo offerta = LeggiOfferta(tp.offerta, primo);
    const std::string partenza = core::CtrlData(t.al) ? core::DataArchivio(t.al) : std::string();
    const auto d1 = Giorni(primo), d2 = Giorni(partenza);
    if (!d1 || !d2) return;
    Archivi a(core::G().NumeroHotel);
    // The departure day is not a night: from the 5th to the 7th gives the 5th and 6th, and a
    // departure on or before arrival gives none.
    for (chr::sys_days d = *d1; d < *d2; d += chr::days{1}) {
        const std::string notte = Testo(d);
        const std::string codice = CodiceGiorno(a, t, notte);
        if (!codice.empty()) {
            RigheVoci(a, t, offerta, notte, Fonte::Tariffario, codice, righe);
        } else if (!PrezziVenditaGiorno(tp, offerta, notte, righe, adesso)) {
            // The code is empty here and the VociFattura search does not use it.
            RigheVoci(a, t, offerta, notte, Fonte::VociFattura, codice, righe);
        }
    }
}

// Reads the amount back from a line in either of the formats written above; a blank or unreadable
// column gives zero.
Currency ImportoRiga(std::string_view riga) {
    const std::string s = text::Trim(text::Mid(riga, 35, 8));
    if (s.empty()) return {};
    // Without a comma a point is the decimal mark, as in 85.5, so the plain form is tried first.
    // With a comma, as in 1.234,56, the points separate thousands.
    if (s.find(',') == std::string::npos) {
        if (auto c = Currency::Parse(s)) return *c;
    }
    if (auto c = text::ParseItalianAmount(s)) return *c;
    return {};
}

}  // namespace quotes
