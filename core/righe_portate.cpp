// An archived season's file of a table that an earlier version kept in the
// file every season shares (see PortaNellaStagione in core/righe_stagione.h).
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/modifica.h"
#include "core/righe_stagione.h"
#include "core/stagione.h"
#include "platform/db/ricostruzione.h"
#include "platform/text/text.h"

namespace core {

namespace {

using Prenotazione = std::pair<int16_t, int32_t>;

bool Vuota(const db::Value& v) { return v.IsNull() || text::Trim(v.AsString()).empty(); }

// The headers of a season: each booking's registration ("" when none).
std::map<Prenotazione, std::string> Testate(const std::string& prefisso) {
    std::map<Prenotazione, std::string> out;
    const std::string file = prefisso + "Scheda_Prenotazione.mdb";
    if (!db::FileExists(file)) return out;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT NumeroHotel, NumeroPrenotazione, DataRegistrazione, OraRegistrazione FROM Scheda_Prenotazione",
        {}, db::Reading::Whole);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string data = Vuota(rs["DataRegistrazione"]) ? std::string() : text::Trim(rs["DataRegistrazione"].AsString());
        const std::string ora = rs["OraRegistrazione"].IsNull() ? std::string() : text::Trim(rs["OraRegistrazione"].AsString());
        out[{static_cast<int16_t>(rs["NumeroHotel"].AsLong()), static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong())}] =
            data.empty() ? std::string() : data + ora;
    }
    return out;
}

// The stay of a season's booking over all its rooms ("YYYYMMDD", first
// arrival and last departure); nullopt when it has no room.
std::optional<std::pair<std::string, std::string>> Soggiorno(const std::string& prefisso, Prenotazione p) {
    const std::string file = prefisso + "Camere_Prenotazione.mdb";
    if (!db::FileExists(file)) return std::nullopt;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
        {p.first, p.second});
    std::optional<std::pair<std::string, std::string>> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string dal = Vuota(rs["DataArrivo"]) ? std::string() : text::Trim(rs["DataArrivo"].AsString());
        const std::string al = Vuota(rs["DataPartenza"]) ? dal : text::Trim(rs["DataPartenza"].AsString());
        if (dal.empty()) continue;
        if (!out) out.emplace(dal, al);
        out->first = std::min(out->first, dal);
        out->second = std::max(out->second, al);
    }
    return out;
}

bool Dentro(const std::optional<std::pair<std::string, std::string>>& s, const std::string& giorno) {
    return s && s->first <= giorno && giorno <= s->second;
}

// The field of the table's rows that holds a day inside the line's stay,
// as the declaration of a line's rows gives it; nullptr when it has none.
const char* CampoData(std::string_view tabella) {
    for (const TabellaRigheRiga& r : TabelleRigheRiga)
        if (tabella == r.tabella) return r.campoData;
    return nullptr;
}

}  // namespace

bool PortaNellaStagione(const TabellaRighePrenotazione& t, const std::string& stagione) {
    if (!t.stagione || !t.marcata || stagione.empty()) return false;
    const std::string proprio = stagione + t.file;
    if (db::FileExists(proprio) && !db::RebuildUnfinished(proprio)) return false;
    if (!db::FileExists(t.file)) return false;
    BloccoPrenotazioni blocco;
    if (!BloccoPrenotazioniPreso() && !blocco.Prendi(30000))
        throw db::Error(3260, "Il file " + proprio +
                                  " non c'è tra gli archivi dei dati, e un'altra postazione sta registrando: "
                                  "avviare di nuovo il programma tra poco.");
    // Another workstation starting at the same time made it meanwhile.
    if (db::FileExists(proprio) && !db::RebuildUnfinished(proprio)) return false;

    const std::map<Prenotazione, std::string> suoi = Testate(stagione);
    std::set<Prenotazione> altrui;
    std::vector<std::string> altre = StagioniArchiviate();
    altre.insert(altre.begin(), std::string());
    for (const std::string& s : altre)
        if (!text::EqualsNoCase(s, stagione))
            for (const auto& testata : Testate(s)) altrui.insert(testata.first);
    const char* campoData = CampoData(t.tabella);

    // Whether a row without a mark is the season's booking's: its number no
    // other season holds, or its day lies in that booking's stay and in no
    // other season's stay of the number.
    const auto senzaMarcaSua = [&](Prenotazione p, const db::Value& giorno) {
        if (!altrui.count(p)) return true;
        if (!campoData || Vuota(giorno)) return false;
        const std::string g = text::Trim(giorno.AsString());
        if (!Dentro(Soggiorno(stagione, p), g)) return false;
        for (const std::string& s : altre)
            if (!text::EqualsNoCase(s, stagione) && Dentro(Soggiorno(s, p), g)) return false;
        return true;
    };

    // The rows that go, read whole before the file is made.
    std::vector<std::vector<std::pair<std::string, db::Value>>> righe;
    {
        db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(t.tabella, {}, db::Reading::Whole);
        const std::vector<std::string> campi = rs.Fields();
        for (; !rs.Eof(); rs.MoveNext()) {
            const Prenotazione p{static_cast<int16_t>(rs["NumeroHotel"].AsLong()),
                                 static_cast<int32_t>(rs[t.campoNumero].AsLong())};
            const auto testata = suoi.find(p);
            if (testata == suoi.end()) continue;
            const db::Value marca = rs[CampoMarca];
            bool sua = false;
            if (!Vuota(marca)) sua = !testata->second.empty() && text::Trim(marca.AsString()) == testata->second;
            else sua = senzaMarcaSua(p, campoData ? rs[campoData].Get() : db::Value());
            if (!sua) continue;
            std::vector<std::pair<std::string, db::Value>> riga;
            for (const std::string& c : campi) riga.emplace_back(c, rs[c].Get());
            // Placed now: marked as its booking's, so that it stays its own.
            if (Vuota(marca) && !testata->second.empty())
                for (auto& [c, v] : riga)
                    if (text::EqualsNoCase(c, CampoMarca)) v = db::Value(testata->second);
            righe.push_back(std::move(riga));
        }
    }
    db::RebuildWhole(proprio, [&] {
        db::Recordset rs = db::OpenDatabase(proprio).OpenRecordset(t.tabella);
        for (const auto& riga : righe) {
            rs.AddNew();
            for (const auto& [c, v] : riga) rs[c] = v;
            rs.Update();
        }
    });
    return true;
}

}  // namespace core
