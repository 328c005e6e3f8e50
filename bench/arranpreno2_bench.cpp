// The seasonal arrangement sheet as the clerk waits on it: Enter on the
// arrangement of a 14-night stay with four items under a calendar of price
// lists, until the list shows the room's 56 nightly lines, each priced from
// its own night's list, and their total. The figure names its size and goal.
//
//   cmake -DRIVIZIV_BENCH=ON -DCMAKE_BUILD_TYPE=Release ... && ninja bench_arranpreno2
//   ./bench/bench_arranpreno2
//
// The folder holds the charge lines of 5,000 other bookings (nightly lines
// of three rooms' stays), a calendar of two years switching among three
// price lists by season, and 60 charge items priced in each list.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/listini_prova.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "testsupport/test_data_folder.h"

using seasonal_pricing::ArranPreno2;

namespace {

constexpr int AltrePrenotazioni = 5000;

using listini_prova::Giorno;

void Popola() {
    listini_prova::PopolaTariffari(true);
    listini_prova::PopolaCalendario();
    listini_prova::PopolaVoci([](db::Recordset& rs, int i) {
        rs["Descrizione"] = "Voce " + std::to_string(i);
        rs["Importo"] = text::Currency(10 * i);
        rs["TipoVoce"] = " ";
        rs["Reparto"] = "ARR";
    });
    {
        db::Recordset n = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("NomiArrangiamenti");
        n.AddNew();
        n["NumeroHotel"] = 1;
        n["Sigla"] = "PC";
        n["Descrizione"] = "Pensione completa";
        n.Update();
    }
    listini_prova::PopolaComponenti("PC", [](db::Recordset& c, int v) {
        c["Descrizione"] = "Componente";
        c["Importo"] = text::Currency(5 * v);
    });
    db::Database arr = db::OpenDatabase("Arrangiamento.mdb");
    db::Transaction tr(arr);
    db::Recordset rs = arr.OpenRecordset("Arrangiamento");
    std::mt19937 caso(11);
    for (int n = 1; n <= AltrePrenotazioni; ++n) {
        const int mese = 1 + int(caso() % 12), inizio = 1 + int(caso() % 20), notti = 1 + int(caso() % 7);
        for (int camera = 0; camera < 3; ++camera)
            for (int g = inizio; g < inizio + notti; ++g)
                for (int v = 1; v <= 2; ++v) {
                    rs.AddNew();
                    rs["NumeroHotel"] = 1;
                    rs["CodiceCliente"] = n;
                    rs["NumeroCamera"] = "*" + std::to_string(100 + camera);
                    rs["Calendario"] = "STAG";
                    rs["Tariffario"] = "MEDIA";
                    rs["Arrangiamento"] = "PC";
                    rs["VoceAddebito"] = v;
                    rs["Descrizione"] = "Voce";
                    rs["Quantità"] = 1.0;
                    rs["ImportoUnitario"] = text::Currency(10);
                    rs["ImportoTotale"] = text::Currency(10);
                    rs["NumeroConto"] = 1;
                    rs["Pacchetto"] = 1;
                    rs["DataInizio"] = Giorno(2027, mese, g);
                    rs["DataFine"] = Giorno(2027, mese, g + 1);
                    rs["OffertaS"] = " ";
                    rs["TipoArran"] = " ";
                    rs.Update();
                }
    }
    tr.Commit();
}

void BM_CostruisciQuattordiciNotti(benchmark::State& state) {
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    files::SetFixedNow(files::DateTime{2027, 5, 2, 10, 0, 0});
    TestDataFolder data;
    data.writeParametri({{12, "S"}});
    Popola();
    auto& g = core::G();
    g.NumeroHotel = 1;
    g.DataOggi = "20270502";
    g.NumeroPrenotazione = AltrePrenotazioni + 1;
    g.CameraPreno = "205";
    g.TipoCameraPreno = "DBL";
    g.DataDalArrangiamento = "05/07/2027";  // across the month's high-season week
    g.DataAlArrangiamento = "19/07/2027";
    g.CalendarioPreno = "STAG";
    g.ListinoPreno = "MEDIA";
    g.ArrangiamentoPreno = "PC";
    forms::HeadlessDriver ui;
    auto& s = ui.start<ArranPreno2>();
    size_t righe = 0;
    std::string totale;
    for (auto _ : state) {
        state.PauseTiming();
        db::OpenDatabase("Arrangiamento.mdb")
            .Execute("DELETE FROM Arrangiamento WHERE NumeroHotel = 1 and CodiceCliente = ?", {g.NumeroPrenotazione});
        s.List1(0).Clear();
        // The replay leaves the last line's codes and night in the fields.
        s.Text1(0).SetText("STAG");
        s.Text1(1).SetText("MEDIA");
        s.Text1(12).SetText(g.DataDalArrangiamento);
        s.Text1(13).SetText(g.DataAlArrangiamento);
        s.Text1(2).SetText("PC");
        s.Text1(2).focus();
        state.ResumeTiming();
        s.Text1(2).pressEnter();
        righe = static_cast<size_t>(s.List1(0).ListCount());
        totale = text::Trim(s.Label1(10).Caption());
    }
    if (righe != 56) state.SkipWithError(("lines: " + std::to_string(righe)).c_str());
    state.SetLabel(std::to_string(righe) + " righe, totale " + totale);
    ui.verifyAllExpectationsMet();
    forms::App().DestroyForms();
    files::SetFixedNow(std::nullopt);
}

}  // namespace

BENCHMARK(BM_CostruisciQuattordiciNotti)->Name("ArranPreno2/Invio14notti4voci/56righe/goal<20ms")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
