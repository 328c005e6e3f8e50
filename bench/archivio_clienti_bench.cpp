// The customer register's waits on a register of 50,000 cards: a search by
// name that fills the list, and a card opened from a line of the list. Each
// figure carries its size and its goal in its name.
//
//   ninja bench_archivio_clienti && ./bench/bench_archivio_clienti
#include <benchmark/benchmark.h>

#include <string>

#include "bench/banco_registro.h"
#include "core/globals.h"
#include "customers/ArchClienti.h"

namespace {

using banco_registro::Citta;
using banco_registro::Scegli;

constexpr int Carte = 50000;
constexpr uint64_t Seme = 7;

const char* const Cognomi[] = {"ROSSI",  "RUSSO",   "FERRARI", "ESPOSITO", "BIANCHI", "ROMANO",  "COLOMBO",
                               "RICCI",  "MARINO",  "GRECO",   "BRUNO",    "GALLO",   "CONTI",   "DE LUCA",
                               "MANCINI", "COSTA",  "GIORDANO", "RIZZO",   "LOMBARDI", "MORETTI", "BARBIERI",
                               "FONTANA", "SANTORO", "MARIANI", "RINALDI", "CARUSO",  "FERRARA", "GALLI",
                               "MARTINI", "LEONE",  "LONGO",   "GENTILE",  "MARTINELLI", "VITALE", "LOMBARDO",
                               "SERRA",  "COPPOLA", "DE SANTIS", "D´ANGELO", "MARCHETTI", "PARISI", "VILLA"};
const char* const Nomi[] = {"MARIO", "LUCA",  "ANNA",   "GIULIA", "MARCO",  "SARA",  "PAOLO", "LAURA",
                            "ANDREA", "ELENA", "DAVIDE", "CHIARA", "SIMONE", "MARTA", "FABIO", "SILVIA"};

// The register: cards 1..50,000 with names drawn from a seed.
void RiempiRegistro() {
    banco_registro::RiempiRegistro(
        customers::FileClienti, "ClientiAbituali", Carte, Seme, [](db::Recordset& rs, strumenti::Caso& caso) {
            rs["CognomeNome"] =
                std::string(Scegli(caso, Cognomi)) + " " + Scegli(caso, Nomi) + " " + std::to_string(caso(1000));
            rs["Indirizzo"] = "VIA " + std::string(Scegli(caso, Nomi)) + " " + std::to_string(1 + caso(200));
            rs["Localita"] = Scegli(caso, Citta);
            rs["CAP"] = std::to_string(10000 + caso(89999));
            rs["Provincia"] = "RM";
            rs["Nazione"] = "I";
            rs["Telefono1"] = "06" + std::to_string(1000000 + caso(8999999));
            rs["DataNascita"] = std::to_string(1930 + caso(80)) + "0101";
            rs["ConsensoPrivacy"] = "S";
        });
}

struct Banco : banco_registro::Cartella {
    customers::ArchClienti* finestra = nullptr;

    Banco() : Cartella(files::DateTime{2024, 5, 20, 10, 0, 0}) {
        RiempiRegistro();
        core::G().CodiceDaAprire = 0;
        finestra = &ui.start<customers::ArchClienti>();
    }
};

Banco& B() {
    static Banco banco;
    return banco;
}

// "&Trova" on a typed surname and first name: the list filled with the matches.
void Ricerca(benchmark::State& state, bool parziale) {
    Banco& b = B();
    b.cartella.writeParametri({{44, parziale ? "S" : "N"}});
    customers::ArchClienti& f = *b.finestra;
    static const char* const cerca[] = {"rossi mario", "bianchi anna", "de luca marco", "villa sara"};
    banco_registro::CercaNomi(state, f, cerca, "nessun cliente trovato");
}

// A click on a line of the list: the card read and shown.
void ApriScheda(benchmark::State& state) {
    Banco& b = B();
    b.cartella.writeParametri({{44, "N"}});
    customers::ArchClienti& f = *b.finestra;
    f.Text1(1).SetText("ROSSI");
    f.Tasto(8).click();
    if (f.List1->ListCount() < 2) {
        state.SkipWithError("lista troppo corta");
        return;
    }
    int riga = 0;
    for (auto _ : state) {
        riga = 1 - riga;
        f.List1->SetListIndex(riga);
        benchmark::DoNotOptimize(f.Text1(2).Text());
    }
    if (f.SchedaCaricata != 1) state.SkipWithError("scheda non caricata");
}

const bool Registrati = [] {
    benchmark::RegisterBenchmark("RicercaNome/50000/goal<5ms", Ricerca, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RicercaParteNome/50000/goal<5ms", Ricerca, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ApriScheda/50000/goal<5ms", ApriScheda)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
