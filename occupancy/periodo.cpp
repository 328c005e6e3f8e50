#include "occupancy/periodo.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

// The eight cases of a period [a, p] against the nights [dal, al): what
// becomes of the row.
enum class Taglio { Cancella, NuovoInizio, NuovaFine, Dividi };

Taglio Caso(const std::string& a, const std::string& p, const std::string& dal, const std::string& al) {
    if (a == dal) return p <= al ? Taglio::Cancella : Taglio::NuovoInizio;
    if (p == al) return a > dal ? Taglio::Cancella : Taglio::NuovaFine;
    if (a > dal) return p < al ? Taglio::Cancella : Taglio::NuovoInizio;
    return p < al ? Taglio::NuovaFine : Taglio::Dividi;
}

// "YYYYMMDD" moved by `giorni` days; a text that is no date stays as it is.
std::string Giorno(const std::string& aaaammgg, int giorni) {
    using namespace std::chrono;
    if (aaaammgg.size() != 8 || aaaammgg.find_first_not_of("0123456789") != std::string::npos) return aaaammgg;
    const year_month_day d{year{std::stoi(aaaammgg.substr(0, 4))}, month{unsigned(std::stoi(aaaammgg.substr(4, 2)))},
                           day{unsigned(std::stoi(aaaammgg.substr(6, 2)))}};
    if (!d.ok()) return aaaammgg;
    const year_month_day r{sys_days{d} + days{giorni}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", int(r.year()), unsigned(r.month()), unsigned(r.day()));
    return buf;
}

using Scritta = std::function<void(const std::string& inizio, const std::string& fine)>;

// Cuts the row `rs` stands on (period in fields fA..fP; with `fineInclusa`
// the row also holds its day fP); `scritta` runs for each row left, once it
// is saved, with its stored dates: in a split the added row comes first.
void Taglia(db::Database& d, const char* tabella, db::Recordset& rs, const char* fA, const char* fP,
            bool fineInclusa, const std::string& dal, const std::string& al, const Scritta& scritta) {
    const std::string a = rs[fA].AsString();
    const std::string p = fineInclusa ? Giorno(rs[fP].AsString(), 1) : rs[fP].AsString();
    // The day before `dal` is the last one such a row keeps.
    const std::string fineDal = fineInclusa ? Giorno(dal, -1) : dal;
    const std::string fineP = rs[fP].AsString();
    // One date of the row moved: it keeps the days from `inizio` to `fine`.
    const auto sposta = [&](const char* campo, const std::string& data, const std::string& inizio,
                            const std::string& fine) {
        rs.Edit();
        rs[campo] = data;
        rs.Update();
        scritta(inizio, fine);
    };
    switch (Caso(a, p, dal, al)) {
    case Taglio::Cancella:
        rs.Delete();
        return;
    case Taglio::NuovoInizio:
        sposta(fA, al, al, fineP);
        return;
    case Taglio::NuovaFine:
        sposta(fP, fineDal, a, fineDal);
        return;
    case Taglio::Dividi: {
        const std::vector<std::string> campi = rs.Fields();
        std::vector<db::Value> valori;
        for (const std::string& f : campi) valori.push_back(rs[f].Get());
        db::Recordset nuovo = d.OpenRecordset(tabella);
        nuovo.AddNew();
        for (size_t i = 0; i < campi.size(); ++i) nuovo[campi[i]] = valori[i];
        nuovo[fA] = al;
        nuovo.Update();
        scritta(al, fineP);
        sposta(fP, fineDal, a, fineDal);
        return;
    }
    }
}

void TagliaCamereBlocco(const std::string& camera, const std::string& dal, const std::string& al, int32_t blocco) {
    db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
    db::Recordset rs = d.OpenRecordset(
        "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? "
        "and DataArrivo < ? and DataPartenza > ?",
        {core::G().NumeroHotel, blocco, camera, al, dal});
    if (rs.Eof()) return;
    rs.MoveFirst();
    RegistraMonitor("P", blocco, 0, camera);
    Taglia(d, "Camere_Prenotazione", rs, "DataArrivo", "DataPartenza", false, dal, al, [](auto&, auto&) {});
    // Every case, deletions included: the block's other periods in the room
    // go back on the board.
    RegistraMonitor("P", blocco, 1, camera);
}

void TagliaRiserva(const std::string& camera, const std::string& dal, const std::string& al, int32_t blocco,
                   const std::string& nomeDitta) {
    const int16_t hotel = core::G().NumeroHotel;
    const int32_t titolare = core::G().CodiceTitolareAllotment;
    // A reservation holds its last day too: one ending on the arrival day
    // overlaps, and what it keeps before the stay ends the day before.
    db::Database d = db::OpenDatabase("Generico1.mdb");
    db::Recordset rs = d.OpenRecordset(
        "Select * From Camere_Riserva Where CodiceAllotments = ? and NumeroCamera = ? and DataInizio < ? and "
        "DataFine >= ?",
        {blocco, camera, al, dal});
    if (rs.Eof()) return;
    rs.MoveFirst();
    RegistraMonitorAllot(camera, rs["DataInizio"].AsString(), rs["DataFine"].AsString(), "Allotments", 0, hotel,
                         titolare);
    const std::string nome = core::FormattaCampo(std::string_view(nomeDitta), 0);
    Taglia(d, "Camere_Riserva", rs, "DataInizio", "DataFine", true, dal, al,
           [&](const std::string& inizio, const std::string& fine) {
               RegistraMonitorAllot(camera, inizio, fine, nome, 1, hotel, titolare);
           });
}

}  // namespace

void AggiornaMonitorPeriodo(const std::string& camera, const std::string& dal, const std::string& al,
                            const std::string& modo, int32_t blocco, int32_t /*prenotazione*/,
                            const std::string& nomeDitta) {
    // Only the save cuts: loading a booking ("C") must leave the tables as
    // they are, or every load would cut the block again.
    if (modo != "I") return;
    const std::string stanza = text::Trim(camera);
    TagliaCamereBlocco(stanza, dal, al, blocco);
    TagliaRiserva(stanza, dal, al, blocco, nomeDitta);
}

}  // namespace occupancy
