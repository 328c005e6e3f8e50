// A quote as the clerk waits on it: Enter on the arrangement prices a
// 14-night stay for two room types (a double and a single, four board items a
// night, a calendar of price lists with nights left to the selling prices and
// a special offer), then "&Registra" stores its 94 lines under a new number.
// Each figure names its size and goal.
//
//   cmake -DRIVIZIV_BENCH=ON -DCMAKE_BUILD_TYPE=Release ... && ninja bench_preventivi
//   ./bench/bench_preventivi
//
// The folder holds 2,000 stored quotes of 40 lines each, a two-year calendar
// over three price lists of 60 items, and selling prices for every night.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/listini_prova.h"
#include "bench/tabelle_prova.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "quotes/registro_preventivi.h"
#include "quotes/righe_preventivo.h"
#include "testsupport/test_data_folder.h"

namespace {

constexpr int Preventivi = 2000;
constexpr int RighePerPreventivo = 40;

using listini_prova::Giorno;

void Popola() {
    listini_prova::PopolaTariffari(false, [](db::Recordset& p, int v) { p["Descrizione"] = "VOCE " + std::to_string(v); });
    listini_prova::PopolaCalendario();
    listini_prova::PopolaVoci([](db::Recordset& rs, int i) {
        rs["Descrizione"] = "VOCE " + std::to_string(i);
        rs["Importo"] = text::Currency(8 * i);
    });
    listini_prova::PopolaComponenti("HB");
    {
        db::Database o = db::OpenDatabase("OfferteSpeciali.mdb");
        db::Recordset rs = o.OpenRecordset("OfferteSpeciali");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Sigla"] = "LUGLIO";
        rs["DataInizio"] = "20270701";
        rs["DopoTotGiorni"] = 3;
        rs["PerNumeroGiorni"] = 2;
        rs["ScontoApplicato"] = 50.0;
        rs.Update();
    }
    {
        db::Database pv = db::OpenDatabase("Prezzi_Vendita.mdb");
        db::Transaction tr(pv);
        db::Recordset rs = pv.OpenRecordset("Prezzi_Vendita");
        for (int anno : {2027, 2028})
            for (int mese = 1; mese <= 12; ++mese)
                for (int g = 1; g <= 31; ++g)
                    for (const char* tipo : {"DBL", "SGL", "TRP"}) {
                        rs.AddNew();
                        rs["NumeroHotel"] = 1;
                        rs["DataRiferimento"] = Giorno(anno, mese, g);
                        rs["TipoCamera"] = tipo;
                        rs["Arrangiamento"] = "HB";
                        rs["NumeroPersone"] = 1;
                        rs["Occupazione"] = 90.0;
                        rs["PrezzoBase"] = text::Currency(120);
                        rs["PrezzoMinimo"] = text::Currency(90);
                        rs.Update();
                    }
        tr.Commit();
    }
    {
        db::Database c = db::OpenDatabase("Contatori.mdb");
        db::Recordset rs = c.OpenRecordset("Contatori");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Preventivi"] = Preventivi;
        rs.Update();
    }
    tabelle_prova::Riempi("Preventivi.mdb", "NomiPreventivi", Preventivi, [](db::Recordset& h, int n) {
        h["Progressivo"] = n;
        h["Descrizione"] = "CLIENTE " + std::to_string(n);
        h["NumeroPrenotazione"] = 0;
    });
    // Each quote's lines after one another.
    tabelle_prova::Riempi("Preventivi.mdb", "Preventivi", Preventivi * RighePerPreventivo, [](db::Recordset& r, int k) {
        const int n = 1 + (k - 1) / RighePerPreventivo, i = (k - 1) % RighePerPreventivo;
        r["Progressivo"] = n;
        r["DataRiferimento"] = Giorno(2027, 1 + n % 12, 1 + i % 28);
        r["Descrizione"] = "VOCE";
        r["Quantità"] = "1";
        r["Importo"] = "85,00";
    });
}

quotes::TestataPreventivo Testata(const char* tipo) {
    quotes::TestataPreventivo t;
    t.dal = "22/07/2027";  // across the month end: nights 29-31 come from the selling prices
    t.al = "05/08/2027";
    t.notti = "14";
    t.persone = "2";
    t.tipoCamera = tipo;
    t.calendario = "STAG";
    t.arrangiamento = "HB";
    t.offerta = "LUGLIO Luglio";
    return t;
}

struct Cartella {
    TestDataFolder data;
    Cartella() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        Popola();
    }
};

std::vector<std::string> Prezza() {
    std::vector<std::string> righe;
    quotes::CaricaTabellaPreventivo(Testata("DBL"), righe, {"20270101", 10});
    quotes::CaricaTabellaPreventivo(Testata("SGL"), righe, {"20270101", 10});
    return righe;
}

void BM_PrezzaQuattordiciNottiDueTipi(benchmark::State& state) {
    Cartella c;
    size_t righe = 0;
    for (auto _ : state) righe = Prezza().size();
    state.SetLabel("14 notti x 2 tipi camera, " + std::to_string(righe) + " righe; obiettivo < 20 ms");
}
BENCHMARK(BM_PrezzaQuattordiciNottiDueTipi)->Unit(benchmark::kMillisecond);

void BM_RegistraPreventivo(benchmark::State& state) {
    Cartella c;
    const std::vector<std::string> righe = Prezza();
    int32_t numero = 0;
    for (auto _ : state) numero = quotes::RegistraPreventivo(0, "ROSSI MARIO", 0, righe, "STAG", "", quotes::ModoRegistra);
    state.SetLabel("nuovo n. fino a " + std::to_string(numero) + ", " + std::to_string(righe.size()) + " righe tra " +
                   std::to_string(Preventivi * RighePerPreventivo) + "; obiettivo < 10 ms");
}
BENCHMARK(BM_RegistraPreventivo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
