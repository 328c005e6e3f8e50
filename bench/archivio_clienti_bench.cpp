// The customer register's waits on a register of 50,000 cards: a search by
// name that fills the list, and a card opened from a line of the list. Each
// figure carries its size and its goal in its name.
//
//   ninja bench_archivio_clienti && ./bench/bench_archivio_clienti
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "customers/ArchClienti.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"
#include "tools/caso.h"

namespace {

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
const char* const Citta[] = {"ROMA", "MILANO", "NAPOLI", "TORINO", "PALERMO", "GENOVA", "BOLOGNA", "FIRENZE"};

template <class T, size_t N>
const char* Scegli(strumenti::Caso& caso, T (&v)[N]) {
    return v[caso(N)];
}

// The register: cards 1..50,000 with names drawn from a seed, written in one
// transaction through the data layer.
void RiempiRegistro() {
    strumenti::Caso caso(Seme);
    db::Database d = db::OpenDatabase(customers::FileClienti);
    db::Transaction t(d);
    db::Recordset rs = d.OpenRecordset("ClientiAbituali");
    for (int codice = 1; codice <= Carte; ++codice) {
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs["CognomeNome"] = std::string(Scegli(caso, Cognomi)) + " " + Scegli(caso, Nomi) + " " +
                            std::to_string(caso(1000));
        rs["Indirizzo"] = "VIA " + std::string(Scegli(caso, Nomi)) + " " + std::to_string(1 + caso(200));
        rs["Localita"] = Scegli(caso, Citta);
        rs["CAP"] = std::to_string(10000 + caso(89999));
        rs["Provincia"] = "RM";
        rs["Nazione"] = "I";
        rs["Telefono1"] = "06" + std::to_string(1000000 + caso(8999999));
        rs["DataNascita"] = std::to_string(1930 + caso(80)) + "0101";
        rs["ConsensoPrivacy"] = "S";
        rs.Update();
    }
    t.Commit();
}

struct Banco {
    TestDataFolder cartella;
    forms::HeadlessDriver ui;
    customers::ArchClienti* finestra = nullptr;

    Banco() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 10, 0, 0});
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
    const char* cerca[] = {"rossi mario", "bianchi anna", "de luca marco", "villa sara"};
    size_t i = 0, righe = 0;
    for (auto _ : state) {
        f.Text1(1).SetText(cerca[i++ % 4]);
        f.Tasto(8).click();
        righe += size_t(f.List1->ListCount());
    }
    if (righe == 0) state.SkipWithError("nessun cliente trovato");
    state.counters["righe"] = double(righe) / double(state.iterations());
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
