// Booking-core figures. Targets: a column list of 9,999 rows filled under
// 50 ms; SommaGiorni and GiornoSettimana in constant time on dates up to 2099
// (the same figure for a few days as for decades).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/prenotazioni_bench.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "testsupport/list_form.h"
#include "testsupport/test_data_folder.h"

namespace {

// Arg 0: the usual criterion on the hotel, served by the key index; arg 1: a
// criterion on a field without index, so each FindNext is a plain row-id
// step and the figure is the filling itself.
void CaricaListaColonne9999(benchmark::State& state) {
    TestDataFolder data;
    {
        db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
        db::Transaction t(d);
        db::Recordset rs = d.OpenRecordset("Camere_Prenotazione");
        for (int i = 1; i <= 12000; ++i) {
            rs.AddNew();
            rs["NumeroHotel"] = i <= 9999 ? 1 : 2;
            rs["NumeroPrenotazione"] = i;
            rs["TipoCamera"] = i % 3 ? "DBL" : "SGL";
            rs["QuantitàCamere"] = 1;
            rs["NumeroCamera"] = std::to_string(100 + i % 250);
            rs["DataArrivo"] = "2024" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "15";
            rs["DataPartenza"] = i <= 9999 ? "20241231" : "20250101";
            rs["NumeroPersone"] = 1 + i % 4;
            rs["Prezzo"] = text::Currency::FromRaw(i * 12500);
            rs.Update();
        }
        t.Commit();
    }
    core::ResetGlobals();
    core::LayoutColonne& l = core::G().ColonneLista1;
    ColonneRigheCamere(l);
    ElencoDiProva form;
    db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
    const bool indicizzato = state.range(0) == 0;
    const std::string criterio = indicizzato ? "NumeroHotel = ?" : "DataPartenza = ?";
    const db::Params parametri = indicizzato ? db::Params{1} : db::Params{"20241231"};
    for (auto _ : state) {
        std::string totali = core::CaricaListaColonne(rs, criterio, parametri, *form.List1, *form.Label1, l, 9999);
        benchmark::DoNotOptimize(totali);
    }
    state.counters["righe"] = form.List1->ListCount();
}
BENCHMARK(CaricaListaColonne9999)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SommaGiorni(benchmark::State& state) {
    const int giorni = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(core::SommaGiorni("01/01/1996", giorni));
}
BENCHMARK(SommaGiorni)->Arg(1)->Arg(365)->Arg(32767);

void GiornoSettimana(benchmark::State& state) {
    const std::string data = state.range(0) == 0 ? "02/01/1996" : "31/12/2099";
    for (auto _ : state) benchmark::DoNotOptimize(core::GiornoSettimana(data));
}
BENCHMARK(GiornoSettimana)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
