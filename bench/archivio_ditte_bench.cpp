// The company register's waits on a register of 20,000 companies: the window
// opened with its list, and a search by name that fills the list. Each figure
// carries its size and its goal in its name.
//
//   ninja bench_archivio_ditte && ./bench/bench_archivio_ditte
#include <benchmark/benchmark.h>

#include <string>

#include "bench/banco_registro.h"
#include "companies/ArchDitte.h"
#include "core/globals.h"

namespace {

using banco_registro::Citta;
using banco_registro::Scegli;

constexpr int Ditte = 20000;
constexpr uint64_t Seme = 11;

const char* const Radici[] = {"ALBERGHI", "VIAGGI", "TURISMO", "EDILIZIA", "MECCANICA", "TRASPORTI", "SERVIZI",
                              "COMMERCIO", "INFORMATICA", "ALIMENTARI", "TESSILE", "LOGISTICA", "STUDIO",
                              "FARMACEUTICA", "IMPIANTI", "CONSULENZE"};
const char* const Luoghi[] = {"ADRIATICA", "ROMANA", "DEL NORD", "ITALIANA", "DEL SUD", "MILANESE", "VENETA",
                              "TOSCANA", "LIGURE", "EMILIANA", "SICULA", "SARDA"};
const char* const Forme[] = {"SRL", "SPA", "SNC", "SAS"};

// Companies 1..20,000 with names drawn from a seed.
void RiempiRegistro() {
    banco_registro::RiempiRegistro(
        companies::FileDitte, "DitteAbituali", Ditte, Seme, [](db::Recordset& rs, strumenti::Caso& caso) {
            rs["RagioneSociale"] = std::string(Scegli(caso, Radici)) + " " + Scegli(caso, Luoghi) + " " +
                                   std::to_string(caso(500)) + " " + Scegli(caso, Forme);
            rs["Indirizzo"] = "VIA ROMA " + std::to_string(1 + caso(200));
            rs["Localita"] = Scegli(caso, Citta);
            rs["CAP"] = std::to_string(10000 + caso(89999));
            rs["Provincia"] = "RM";
            rs["Nazione"] = "I";
            rs["PartitaIva"] = std::to_string(10000000000LL + caso(899999999));
            rs["Telefono1"] = "06" + std::to_string(1000000 + caso(8999999));
        });
}

struct Banco : banco_registro::Cartella {
    Banco() : Cartella(files::DateTime{2024, 5, 20, 10, 0, 0}) {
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
    static const char* const cerca[] = {"viaggi adriatica", "turismo romana", "studio veneta", "impianti"};
    banco_registro::CercaNomi(state, f, cerca, "nessuna ditta trovata");
    f.Unload();
}

const bool Registrati = [] {
    benchmark::RegisterBenchmark("ApriFinestra/20000/goal<30ms", ApriFinestra)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RicercaNome/20000/goal<5ms", Ricerca, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RicercaParteNome/20000/goal<5ms", Ricerca, true)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
