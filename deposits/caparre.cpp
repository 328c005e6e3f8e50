#include "deposits/caparre.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace deposits {

namespace {

using text::Currency;

// "YYYYMMDD" moved by `giorni` days on the calendar; nullopt for a text that
// is no date.
std::optional<std::string> SpostaData(const std::string& aaaammgg, long giorni) {
    const std::string d = text::Trim(aaaammgg);
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{std::stoi(d.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(d.substr(4, 2)))},
                             day{static_cast<unsigned>(std::stoi(d.substr(6, 2)))}};
    if (!ymd.ok()) return std::nullopt;
    const year_month_day r{sys_days{ymd} + days{giorni}};
    return text::ZeroFill(static_cast<int>(r.year()), 4) + text::ZeroFill(static_cast<unsigned>(r.month()), 2) +
           text::ZeroFill(static_cast<unsigned>(r.day()), 2);
}

// A whole number of days, halves to even.
long GiorniDa(std::string_view testo) {
    const double v = text::Val(testo);
    double r = std::floor(v);
    const double resto = v - r;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return static_cast<long>(r);
}

// The instalment of one `Valore` entry: "30%" a share of the price rounded
// down to a whole unit, anything else the amount itself. The share is worked
// out in exact decimals, so 33.3 % of 1000 is 333.
std::optional<Currency> Percentuale(const std::string& voce) {
    const std::string v = text::Trim(voce);
    if (v.empty() || v.back() != '%') return std::nullopt;
    return Currency::FromDouble(text::Val(v.substr(0, v.size() - 1)));
}

Currency ImportoRata(const std::string& voce, Currency prezzo) {
    if (const auto percento = Percentuale(voce)) {
        const Currency quota = prezzo * *percento / 100;
        long long intero = quota.Raw() / Currency::Scale;
        if (quota.Raw() < 0 && quota.Raw() % Currency::Scale != 0) --intero;
        return Currency(intero);
    }
    return Currency::FromDouble(text::Val(voce));
}

// The amounts of entries 1..scadenze. Shares are rounded down one by one, so
// when they add up to the whole price the last share takes what the rounding
// left over: 30 % and 70 % of 516 are 154 and 362, never a schedule short of
// the price.
std::vector<Currency> ImportiRate(const std::string& valore, long scadenze, Currency prezzo) {
    std::vector<Currency> importi;
    Currency percentoTotale(0), quote(0);
    long ultimaQuota = -1;
    for (long n = 1; n <= scadenze; ++n) {
        const std::string voce = core::EstraiCampo(valore, static_cast<int>(n));
        importi.push_back(ImportoRata(voce, prezzo));
        if (const auto percento = Percentuale(voce)) {
            percentoTotale = percentoTotale + *percento;
            quote = quote + importi.back();
            ultimaQuota = n - 1;
        }
    }
    if (ultimaQuota >= 0 && percentoTotale == Currency(100))
        importi[ultimaQuota] = importi[ultimaQuota] + (prezzo - quote);
    return importi;
}

// The two fields that `sql` selects, from the first row it finds for the
// booking in `file`; none when the booking has no row there.
std::optional<std::pair<std::string, std::string>> DueCampi(const std::string& file, const char* sql,
                                                            const db::Params& chiave) {
    db::Recordset r = db::OpenDatabase(file).OpenRecordset(sql, chiave);
    if (r.Eof()) return std::nullopt;
    return std::pair{r.Field(0).AsString(), r.Field(1).AsString()};
}

}  // namespace

void RegistraCaparra(std::int16_t hotel, std::int32_t prenotazione, Currency prezzo) {
    const std::string& prefisso = core::G().PrefissoStagione;
    const db::Params chiave{hotel, prenotazione};

    std::string codice = " ", registrazione = " ";
    if (auto scheda = DueCampi(prefisso + "Scheda_Prenotazione.mdb",
                               "SELECT CodScaCap, DataRegistrazione FROM Scheda_Prenotazione "
                               "WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                               chiave))
        std::tie(codice, registrazione) = *scheda;
    codice = text::Trim(codice);
    if (codice.empty()) return;

    db::Recordset termini = db::OpenDatabase(prefisso + "ScadCaparre.mdb")
                                .OpenRecordset("SELECT * FROM ScadCaparre WHERE Sigla = ?", {codice});
    // Terms that are gone leave the schedule alone rather than emptying it.
    if (termini.Eof()) return;
    const long scadenze = termini["NScadenze"].IsNull() ? 0 : termini["NScadenze"].AsLong();
    const std::string tipo = termini["Tipo"].AsString(), valore = termini["Valore"].AsString();
    termini.Close();

    // The due dates of the terms, in the order of the entries; entries that
    // fall on one date make one instalment of their sum.
    const std::vector<Currency> importi = ImportiRate(valore, scadenze, prezzo);
    std::vector<std::pair<std::string, Currency>> piano;
    std::optional<std::string> arrivo, partenza;
    bool cameraLetta = false;
    for (long n = 1; n <= scadenze; ++n) {
        const std::string voce = text::Trim(core::EstraiCampo(tipo, static_cast<int>(n)));
        if (voce.empty()) continue;
        const std::string lettera = voce.substr(0, 1);
        std::string base;
        if (lettera == "R") {
            base = registrazione;
        } else if (lettera == "A" || lettera == "P") {
            if (!cameraLetta) {
                // The booking arrives with its earliest room, whatever order
                // the screen stored its room lines in.
                if (auto camera = DueCampi(prefisso + "Camere_Prenotazione.mdb",
                                           "SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione "
                                           "WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                                           "ORDER BY DataArrivo, DataPartenza",
                                           chiave)) {
                    arrivo = camera->first;
                    partenza = camera->second;
                }
                cameraLetta = true;
            }
            const auto& d = lettera == "A" ? arrivo : partenza;
            if (!d) continue;  // no room row: no base date
            base = *d;
        } else {
            continue;  // an unknown base has no due date
        }
        const auto scadenza = SpostaData(base, GiorniDa(voce.substr(1)));
        if (!scadenza) continue;
        const Currency importo = importi[static_cast<std::size_t>(n - 1)];
        auto stessa = std::find_if(piano.begin(), piano.end(), [&](const auto& p) { return p.first == *scadenza; });
        if (stessa == piano.end())
            piano.emplace_back(*scadenza, importo);
        else
            stessa->second = stessa->second + importo;
    }

    // What was received stays as it is, and counts against the terms: the
    // outstanding instalments ask only for what the terms leave after it.
    db::Database caparre = db::OpenDatabase(prefisso + "Caparre_Prenotazione.mdb");
    std::map<std::string, Currency> ricevutoIl;
    Currency ricevuto(0);
    {
        db::Recordset r = caparre.OpenRecordset(
            "SELECT DataScadenza, ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND "
            "NumeroPrenotazione = ? AND ImportoRicevuto <> 0",
            chiave);
        for (; !r.Eof(); r.MoveNext()) {
            const Currency v = r.Field(1).AsCurrency();
            ricevutoIl[r.Field(0).AsString()] = ricevutoIl[r.Field(0).AsString()] + v;
            ricevuto = ricevuto + v;
        }
    }
    caparre.Execute(
        "DELETE FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND ImportoRicevuto = 0",
        chiave);

    Currency totale(0);
    for (const auto& p : piano) totale = totale + p.second;
    Currency resta = totale > ricevuto ? totale - ricevuto : Currency(0);
    db::Recordset righe = caparre.OpenRecordset("Caparre_Prenotazione");
    for (std::size_t k = 0; k < piano.size(); ++k) {
        const auto& [scadenza, previsto] = piano[k];
        // Each date asks for its share less what was received on it; the last
        // of the terms takes whatever is left, so that received and
        // outstanding add up to the terms (to the price, for shares of all of it).
        Currency importo = resta;
        if (k + 1 < piano.size()) {
            const Currency gia = ricevutoIl.count(scadenza) ? ricevutoIl[scadenza] : Currency(0);
            importo = previsto > gia ? previsto - gia : Currency(0);
            if (importo > resta) importo = resta;
        }
        resta = resta - importo;
        if (importo <= 0) continue;
        righe.AddNew();
        righe["NumeroHotel"] = hotel;
        righe["NumeroPrenotazione"] = prenotazione;
        righe["CodiceCliente"] = 0;
        righe["DataScadenza"] = scadenza;
        righe["NumeroConto"] = 1;
        righe["Importo"] = importo;
        righe["DataRicevimento"] = " ";
        righe["ImportoRicevuto"] = Currency(0);
        righe["TipoPagamento"] = " ";
        righe["NoteCaparra"] = " ";
        righe["NumeroCamera"] = " ";
        righe.Update();
    }
}

std::optional<Currency> PrezzoRegistrato(std::int16_t hotel, std::int32_t prenotazione) {
    db::Recordset t = db::OpenDatabase(core::G().PrefissoStagione + "Scheda_Prenotazione.mdb")
                          .OpenRecordset("SELECT Prezzo FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
                                         "NumeroPrenotazione = ?",
                                         {hotel, prenotazione});
    if (t.Eof()) return std::nullopt;
    return t["Prezzo"].IsNull() ? Currency(0) : t["Prezzo"].AsCurrency();
}

void RegistraCaparra(std::int16_t hotel, std::int32_t prenotazione) {
    if (const auto prezzo = PrezzoRegistrato(hotel, prenotazione)) RegistraCaparra(hotel, prenotazione, *prezzo);
}

void AvvisaRicevutoOltre(std::int16_t hotel, std::int32_t prenotazione, const std::optional<Currency>& prima) {
    AvvisaRicevutoOltre(hotel, prenotazione, prima, PrezzoRegistrato(hotel, prenotazione));
}

void AvvisaRicevutoOltre(std::int16_t hotel, std::int32_t prenotazione, const std::optional<Currency>& prima,
                         const std::optional<Currency>& prezzo) {
    if (!prezzo || (prima && *prima == *prezzo)) return;
    Currency ricevuto(0);
    db::Recordset r = db::OpenDatabase(core::G().PrefissoStagione + "Caparre_Prenotazione.mdb")
                          .OpenRecordset("SELECT ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND "
                                         "NumeroPrenotazione = ? AND ImportoRicevuto <> 0",
                                         {hotel, prenotazione});
    for (; !r.Eof(); r.MoveNext()) ricevuto = ricevuto + r.Field(0).AsCurrency();
    r.Close();
    if (ricevuto <= *prezzo) return;
    forms::MsgBox("Il ricevuto (" + core::FormattaCampo(ricevuto, 2) + ") supera il nuovo prezzo della prenotazione (" +
                      core::FormattaCampo(*prezzo, 2) + "): " + core::FormattaCampo(ricevuto - *prezzo, 2) +
                      " da restituire.",
                  forms::vbExclamation, "Caparre");
}

}  // namespace deposits
