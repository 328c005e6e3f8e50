// The company archive's work on issued documents, on a register of 20,000
// companies with 100,000 documents and 20,000 open items: the merge of a
// company with 1,000 documents into another, and the re-heading of those
// documents. Each figure carries its size and its goal in its name.
//
//   ninja bench_documenti_ditte && ./bench/bench_documenti_ditte
#include <benchmark/benchmark.h>

#include <string>

#include "bench/banco_registro.h"
#include "bench/tabelle_prova.h"
#include "companies/documenti_ditte.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

constexpr int Ditte = 20000;
constexpr int Documenti = 100000;
constexpr int Sospesi = 20000;
constexpr int Sorgente = 7;        // the company whose 1,000 documents move
constexpr int Destinazione = 8;
constexpr int DocumentiSorgente = 1000;

// A company of the register other than the two of the merge.
int Altra(int n) {
    const int c = 1 + (n * 7919) % Ditte;
    return c == Sorgente || c == Destinazione ? c + 2 : c;
}

void Riempi() {
    tabelle_prova::Riempi("DitteAbituali.mdb", "DitteAbituali", Ditte, [](db::Recordset& rs, int c) {
        rs["Codice"] = c;
        rs["RagioneSociale"] = "DITTA " + std::to_string(c);
        rs["Indirizzo"] = "VIA ROMA " + std::to_string(c % 300);
        rs["CAP"] = "00100";
        rs["Localita"] = "ROMA";
        rs["Provincia"] = "RM";
        rs["Nazione"] = "I";
        rs["PartitaIva"] = std::to_string(10000000000LL + c);
        rs["CodiceFiscale"] = std::to_string(10000000000LL + c);
    });
    tabelle_prova::Riempi("Fatture.mdb", "DatiFattura", Documenti, [](db::Recordset& rs, int n) {
        // The first 1,000 belong to the source company, 100 to the
        // receiving one, the rest spread over the register.
        const int ditta = n <= DocumentiSorgente           ? Sorgente
                          : n <= DocumentiSorgente + 100 ? Destinazione
                                                         : Altra(n);
        rs["TipoDocumento"] = "FT";
        rs["NumeroDocumento"] = n;
        rs["DataEmissione"] = "2025" + std::string(n % 12 < 9 ? "0" : "") + std::to_string(n % 12 + 1) + "15";
        rs["CodiceDitta"] = ditta;
        rs["NomeDitta"] = "DITTA " + std::to_string(ditta);
        rs["Indirizzo"] = "VIA ROMA";
        rs["CAP"] = "00100";
        rs["Località"] = "ROMA";
        rs["Provincia"] = "RM";
        rs["Stato"] = "I";
        rs["PIva"] = "0";
        rs["CFiscale"] = "0";
    });
    tabelle_prova::Riempi("Sospesi.mdb", "Sospesi", Sospesi, [](db::Recordset& rs, int n) {
        rs["CodiceDitta"] = n <= 200 ? Sorgente : Altra(n);
        rs["DataEmissione"] = "20250615";
        rs["NumeroDocumento"] = n;
    });
}

struct Banco : banco_registro::Cartella {
    Banco() : Cartella(files::DateTime{2026, 3, 15, 10, 0, 0}) { Riempi(); }
};

Banco& B() {
    static Banco banco;
    return banco;
}

// The source company gets its rows back between runs, outside the timing.
void Ripristina() {
    db::OpenDatabase("Fatture.mdb")
        .Execute("UPDATE DatiFattura SET CodiceDitta = ? WHERE NumeroHotel = 1 and NumeroDocumento <= ?",
                 {Sorgente, DocumentiSorgente});
    db::OpenDatabase("Sospesi.mdb")
        .Execute("UPDATE Sospesi SET CodiceDitta = ? WHERE NumeroHotel = 1 and NumeroDocumento <= 200", {Sorgente});
}

void Acquisizione(benchmark::State& state) {
    B();
    size_t spostati = 0;
    for (auto _ : state) {
        const companies::DocumentiSpostati e = companies::SpostaDocumenti(Sorgente, Destinazione);
        spostati += size_t(e.documenti);
        state.PauseTiming();
        Ripristina();
        state.ResumeTiming();
    }
    state.counters["documenti"] = double(spostati) / double(state.iterations());
    if (spostati != size_t(DocumentiSorgente) * state.iterations()) state.SkipWithError("documenti non spostati");
}

void Riintestazione(benchmark::State& state) {
    B();
    size_t n = 0;
    for (auto _ : state) n += size_t(companies::RiintestaDocumenti(1, Sorgente, "20250101"));
    if (n != size_t(DocumentiSorgente) * state.iterations()) state.SkipWithError("documenti non aggiornati");
}

const bool Registrati = [] {
    benchmark::RegisterBenchmark("AcquisizioneDocumenti/1000di100000/goal<500ms", Acquisizione)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AggiornaDocumenti/1000di100000/goal<500ms", Riintestazione)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
