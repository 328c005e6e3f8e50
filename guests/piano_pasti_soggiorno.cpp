#include "guests/piano_pasti_soggiorno.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <set>

#include "core/dates.h"
#include "core/globals.h"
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

std::vector<std::string> SeguiSoggiorno(int16_t hotel, int32_t prenotazione, const SoggiornoPiano& prima,
                                        const SoggiornoPiano& dopo) {
    const auto a0 = DaArchivio(prima.arrivo), p0 = DaArchivio(prima.partenza);
    const auto a1 = DaArchivio(dopo.arrivo), p1 = DaArchivio(dopo.partenza);
    if (prima == dopo || !a0 || !p0 || !a1 || !p1) return {};
    // A folder whose plans were never written has none to move.
    if (!db::FileExists("PPasti.mdb") || !db::IsKnownTable("PPasti.mdb", "PPasti")) return {};
    // A stay of the same length moved, or one that shares no day with the
    // old, takes the plan by its arrival; otherwise each day stays where it is.
    const bool stessaDurata = *p1 - *a1 == *p0 - *a0;
    const bool incontra = *a0 <= *p1 && *a1 <= *p0;
    const auto spostamento = stessaDurata || !incontra ? *a1 - *a0 : std::chrono::days{0};
    const Giorno da = *a0 + spostamento, a = *p0 + spostamento;

    db::Database d = db::OpenDatabase("PPasti.mdb");
    db::Transaction tr(d);
    struct Riga {
        std::vector<db::Value> valori;
        std::optional<Giorno> giorno;
    };
    std::vector<Riga> righe;
    {
        db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM PPasti WHERE ") + Piano, {hotel, prenotazione});
        for (; !rs.Eof(); rs.MoveNext()) {
            Riga r;
            for (const char* c : Campi) r.valori.push_back(rs[c].Get());
            r.giorno = DaArchivio(text::Trim(rs["DataRif"].AsString()));
            righe.push_back(std::move(r));
        }
    }
    if (righe.empty()) return {};
    d.Execute(std::string("DELETE FROM PPasti WHERE ") + Piano, {hotel, prenotazione});
    db::Recordset rs = d.OpenRecordset("PPasti");
    std::set<Giorno> coperti;
    for (Riga& r : righe) {
        // A line of a day that is no date, or that the clerk put outside the
        // stay, is kept as it is (moved with the plan when it is a date).
        if (r.giorno) {
            const Giorno g = *r.giorno + spostamento;
            const bool delSoggiorno = g >= da && g <= a;
            if (delSoggiorno && (g < *a1 || g > *p1)) continue;  // a day the stay no longer has
            r.valori[4] = db::Value(InArchivio(g));
            coperti.insert(g);
        }
        rs.AddNew();
        for (size_t k = 0; k < std::size(Campi); ++k) rs[Campi[k]] = r.valori[k];
        rs.Update();
    }
    rs.Close();
    tr.Commit();

    std::vector<std::string> mancanti;
    for (Giorno g = *a1; g <= *p1; g += std::chrono::days{1})
        if ((g < da || g > a) && !coperti.count(g)) mancanti.push_back(InArchivio(g));
    return mancanti;
}

std::string AvvisoPianoPasti(const std::vector<std::string>& giorni) {
    std::string elenco;
    for (size_t i = 0; i < giorni.size();) {
        size_t j = i;
        while (j + 1 < giorni.size() && *DaArchivio(giorni[j + 1]) - *DaArchivio(giorni[j]) == std::chrono::days{1}) ++j;
        if (!elenco.empty()) elenco += ", ";
        elenco += i == j ? "il " + core::DataVideo(giorni[i])
                         : "dal " + core::DataVideo(giorni[i]) + " al " + core::DataVideo(giorni[j]);
        i = j + 1;
    }
    return "Il piano pasti non ha i nuovi giorni del soggiorno: " + elenco +
           ".\r\nCompletarlo dal campo Ora Arrivo (F1).";
}

}  // namespace guests
