// The company register's waits on a register of 20,000 companies: the window
// opened with its list, and a search by name that fills the list. Each figure
// carries its size and its goal in its name.
//
//   ninja bench_archivio_ditte && ./bench/bench_archivio_ditte
#include <benchmark/benchmark.h>

#include <string>

#include "companies/ArchDitte.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"
#include "tools/caso.h"

namespace {

constexpr int Ditte = 20000;
constexpr uint64_t Seme = 11;

const char* const Radici[] = {"ALBERGHI", "VIAGGI", "TURISMO", "EDILIZIA", "MECCANICA", "TRASPORTI", "SERVIZI",
                              "COMMERCIO", "INFORMATICA", "ALIMENTARI", "TESSILE", "LOGISTICA", "STUDIO",
                              "FARMACEUTICA", "IMPIANTI", "CONSULENZE"};
const char* const Luoghi[] = {"ADRIATICA", "ROMANA", "DEL NORD", "ITALIANA", "DEL SUD", "MILANESE", "VENETA",
                              "TOSCANA", "LIGURE", "EMILIANA", "SICULA", "SARDA"};
const char* const Forme[] = {"SRL", "SPA", "SNC", "SAS"};
const char* const Citta[] = {"ROMA", "MILANO", "NAPOLI", "TORINO", "PALERMO", "GENOVA", "BOLOGNA", "FIRENZE"};

template <class T, size_t N>
const char* Scegli(strumenti::Caso& caso, T (&v)[N]) {
    return v[caso(N)];
}

// Companies 1..20,000 with names drawn from a seed, written in one
// transaction through the data layer.
void RiempiRegistro() {
    strumenti::Caso caso(Seme);
    db::Database d = db::OpenDatabase(companies::FileDitte);
    db::Transaction t(d);
    db::Recordset rs = d.OpenRecordset("DitteAbituali");
    for (int codice = 1; codice <= Ditte; ++codice) {
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs["RagioneSociale"] = std::string(Scegli(caso, Radici)) + " " + Scegli(caso, Luoghi) + " " +
                               std::to_string(caso(500)) + " " + Scegli(caso, Forme);
        rs["Indirizzo"] = "VIA ROMA " + std::to_string(1 + caso(200));
        rs["Localita"] = Scegli(caso, Citta);
        rs["CAP"] = std::to_string(10000 + caso(89999));
        rs["Provincia"] = "RM";
        rs["Nazione"] = "I";
        rs["PartitaIva"] = std::to_string(10000000000LL + caso(899999999));
        rs["Telefono1"] = "06" + std::to_string(1000000 + caso(8999999));
        rs.Update();
    }
    t.Commit();
}

struct Banco {
    TestDataFolder cartella;
    forms::HeadlessDriver ui;

    Banco() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 10, 0, 0});
        RiempiRegistro();
        core::G().CodiceDaAprire = 0;
    }
};

Banco& B() {
    static Banco banco;
    return banco;
}

// The window opened as from the booking screen, its list filled, then closed.
void ApriFinestra(benchmark::State& state) {
    Banco& b = B();
    b.cartella.writeParametri({});
    int righe = 0;
    for (auto _ : state) {
        companies::ArchDitte& f = b.ui.start<companies::ArchDitte>();
        righe = f.List1->ListCount();
        f.Unload();
    }
    if (righe == 0) state.SkipWithError("lista vuota");
    state.counters["righe"] = righe;
}

// "&Trova" on a typed name: the list filled with the matches.
void Ricerca(benchmark::State& state, bool parziale) {
    Banco& b = B();
    b.cartella.writeParametri({{44, parziale ? "S" : "N"}});
    companies::ArchDitte& f = b.ui.start<companies::ArchDitte>();
    const char* cerca[] = {"viaggi adriatica", "turismo romana", "studio veneta", "impianti"};
    size_t i = 0, righe = 0;
    for (auto _ : state) {
        f.Text1(1).SetText(cerca[i++ % 4]);
        f.Tasto(8).click();
        righe += size_t(f.List1->ListCount());
    }
    f.Unload();
    if (righe == 0) state.SkipWithError("nessuna ditta trovata");
    state.counters["righe"] = double(righe) / double(state.iterations());
}

const bool Registrati = [] {
    benchmark::RegisterBenchmark("ApriFinestra/20000/goal<30ms", ApriFinestra)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RicercaNome/20000/goal<5ms", Ricerca, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RicercaParteNome/20000/goal<5ms", Ricerca, true)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
