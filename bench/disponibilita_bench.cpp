// The availability chart as the clerk waits on it: opening it (first
// drawing, hotel box, the drawing again for the picked hotel), moving the
// period by one spin step and switching the view, on hotels of 100 rooms in
// 4 types and 300 rooms in 12 types, with the counters that 7,000 and
// 20,000 bookings leave. Each figure names its size and goal.
//
//   cmake -DRIVIZIV_BENCH=ON -DCMAKE_BUILD_TYPE=Release ... && ninja bench_disponibilita
//   ./bench/bench_disponibilita
//
// The chart reads the per-type counters, never the bookings themselves: the
// folder holds the counters of that many random stays (1 to 7 nights, each
// status in its share, over two years), worked out in memory and stored as
// the posting stores them, beside two other hotels' counters, the events of
// every day and four macro categories.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "availability/Disponibilita.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using availability::Disponibilita;

namespace {

constexpr int Anni = 2;
constexpr int AnnoInizio = 2027;

struct Mese {
    std::array<std::array<long, 32>, 4> conta{};  // occupied, confirmed, optioned, allotment by day
};

std::string Due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void Popola(int camere, int prenotazioni) {
    const int tipi = camere / 25;
    std::mt19937 caso(7);
    std::map<std::string, Mese> mesi;  // by AMT
    std::vector<std::string> sigle;
    for (int t = 0; t < tipi; ++t) sigle.push_back("T" + Due(t));
    for (int n = 0; n < prenotazioni; ++n) {
        const int tipo = int(caso() % tipi), notti = 1 + int(caso() % 7);
        const int stato = int(caso() % 10) < 6 ? 1 : (caso() % 3 == 0 ? 3 : (caso() % 2 ? 2 : 0));
        int anno = AnnoInizio + int(caso() % Anni), mese = 1 + int(caso() % 12), giorno = 1 + int(caso() % 28);
        for (int k = 0; k < notti; ++k) {
            mesi[std::to_string(anno) + Due(mese) + sigle[tipo]].conta[stato][giorno]++;
            if (++giorno > occupancy::GiorniDelMese(anno, mese)) {
                giorno = 1;
                if (++mese > 12) mese = 1, ++anno;
            }
        }
    }
    db::Database d = db::OpenDatabase("Disponibilita.mdb");
    {
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("DisponibilitàTipi");
        for (int hotel : {1, 2, 3}) {
            for (const auto& [amt, m] : mesi) {
                std::array<std::string, 4> testi;
                std::string libere;
                for (int g = 1; g <= 31; ++g) {
                    long prese = 0;
                    for (int s = 0; s < 4; ++s) {
                        testi[s] += occupancy::FormatoContatore(m.conta[s][g]);
                        prese += m.conta[s][g];
                    }
                    libere += occupancy::FormatoContatore(25 - prese);
                }
                rs.AddNew();
                rs["NumeroHotel"] = hotel;
                rs["AMT"] = amt;
                rs["Libere"] = libere;
                rs["Occupate"] = testi[0];
                rs["Confermate"] = testi[1];
                rs["Opzionate"] = testi[2];
                rs["Allotment"] = testi[3];
                rs.Update();
            }
        }
        tr.Commit();
    }
    db::Database h = db::OpenDatabase("AnagraficaHotels.mdb");
    db::Recordset rh = h.OpenRecordset("AnagraficaHotels");
    for (int hotel : {1, 2, 3}) {
        rh.AddNew();
        rh["Numero"] = hotel;
        rh["RagioneSociale"] = "HOTEL " + std::to_string(hotel);
        rh.Update();
    }
    db::Recordset rt = db::OpenDatabase("TipiCamere.mdb").OpenRecordset("TipiCamere");
    for (int hotel : {1, 2, 3})
        for (const std::string& s : sigle) {
            rt.AddNew();
            rt["NumeroHotel"] = hotel;
            rt["Sigla"] = s;
            rt["Tipologia"] = "C";
            rt["Quantita"] = 25;
            rt.Update();
        }
    db::Database macro = db::OpenDatabase("TipiCamere_Macro.mdb");
    db::Recordset cn = macro.OpenRecordset("TipiCamere_MacroN");
    db::Recordset cm = macro.OpenRecordset("TipiCamere_Macro");
    for (int c = 0; c < 4; ++c) {
        cn.AddNew();
        cn["NumeroHotel"] = 1;
        cn["Sigla"] = "M" + std::to_string(c);
        cn.Update();
        for (int t = c; t < tipi; t += 4) {
            cm.AddNew();
            cm["Sigla"] = "M" + std::to_string(c);
            cm["TipoCamera"] = sigle[t];
            cm.Update();
        }
    }
    db::Database ev = db::OpenDatabase("Manifestazioni.mdb");
    db::Transaction te(ev);
    db::Recordset re = ev.OpenRecordset("Manifestazioni");
    for (int anno = AnnoInizio; anno < AnnoInizio + Anni; ++anno)
        for (int mese = 1; mese <= 12; ++mese)
            for (int g = 1; g <= occupancy::GiorniDelMese(anno, mese); g += 3) {
                re.AddNew();
                re["NumeroHotel"] = 1;
                re["AMC"] = std::to_string(anno) + (mese < 10 ? " " : "") + std::to_string(mese) + (g < 10 ? " " : "") +
                            std::to_string(g);
                re["DescrEstesa"] = "Fiera";
                re.Update();
            }
    te.Commit();
}

// One folder per size for the whole run.
struct Cartella {
    std::unique_ptr<TestDataFolder> data;
    int camere = 0, prenotazioni = 0;
};
Cartella& Prepara(int camere, int prenotazioni) {
    static Cartella c;
    if (camere == 0) return c;
    if (c.camere != camere || c.prenotazioni != prenotazioni) {
        core::ResetGlobals();
        c.data.reset();
        c.data = std::make_unique<TestDataFolder>();
        Popola(camere, prenotazioni);
        c.camere = camere;
        c.prenotazioni = prenotazioni;
    }
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    files::SetFixedNow(files::DateTime{2027, 3, 30, 9, 30, 0});
    core::G().DataOggi = "20270330";
    return c;
}

void Dimensioni(benchmark::internal::Benchmark* b) {
    for (int camere : {100, 300})
        for (int prenotazioni : {7000, 20000}) b->Args({camere, prenotazioni});
    b->ArgNames({"camere", "prenotazioni"})->Unit(benchmark::kMillisecond);
}

// Opening: load, first activation with the reduced view drawn twice, then
// the macro view over 30 days; the goal is for the 30-day chart filled.
void Apertura(benchmark::State& state) {
    Prepara(int(state.range(0)), int(state.range(1)));
    forms::HeadlessDriver ui;
    for (auto _ : state) {
        auto& f = ui.start<Disponibilita>();
        f.Tasto(6).click();
        // Four categories: the totals' free rooms stand on row 8.
        const std::string libere = f.Grid1->TextMatrix(8, 2);
        state.PauseTiming();
        f.Unload();
        if (libere == std::to_string(state.range(0))) state.SkipWithError("no counters read");
        state.ResumeTiming();
    }
}
BENCHMARK(Apertura)->Name("Apertura30Giorni/goal<50ms")->Apply(Dimensioni);

// The chart open on the folder of the figure's sizes for the whole figure.
struct Aperta {
    Cartella& cartella;
    forms::HeadlessDriver ui;
    Disponibilita& f = ui.start<Disponibilita>();
    explicit Aperta(benchmark::State& state) : cartella(Prepara(int(state.range(0)), int(state.range(1)))) {}
    ~Aperta() { f.Unload(); }
};

void Spostamento(benchmark::State& state) {
    Aperta a(state);
    auto& f = a.f;
    f.Tasto(0).click();
    bool su = true;
    for (auto _ : state) {
        su ? f.SpinButton1->spinUp() : f.SpinButton1->spinDown();
        su = !su;
    }
}
BENCHMARK(Spostamento)->Name("SpostaPeriodo/goal<20ms")->Apply(Dimensioni);

void CambioVista(benchmark::State& state) {
    Aperta a(state);
    int passo = 0;
    for (auto _ : state) {
        // reduced -> detailed -> macro -> reduced ...
        switch (passo++ % 3) {
            case 0: a.f.Tasto(0).click(); break;
            case 1: a.f.Tasto(6).click(); break;
            default: a.f.Tasto(6).click(); break;
        }
    }
}
BENCHMARK(CambioVista)->Name("CambiaVista/goal<20ms")->Apply(Dimensioni);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The run's handles go before the folder they were opened on.
    core::ResetGlobals();
    Prepara(0, 0).data.reset();
    return 0;
}
