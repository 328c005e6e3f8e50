#pragma once
// What the register benchmarks (customers, companies) set up alike: a fresh
// data folder on a fixed day, a register filled from a seed in one
// transaction, and the name search timed on the open card window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/tabelle_prova.h"
#include "core/globals.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"
#include "tools/caso.h"

namespace banco_registro {

inline const char* const Citta[] = {"ROMA", "MILANO", "NAPOLI", "TORINO", "PALERMO", "GENOVA", "BOLOGNA", "FIRENZE"};

template <class T, size_t N>
const char* Scegli(strumenti::Caso& caso, T (&v)[N]) {
    return v[caso(N)];
}

// Cards 1..`schede` of `tabella` in `file` under hotel 1, each filled by
// `riempi` from the seeded draw, written in one transaction through the data
// layer.
inline void RiempiRegistro(const char* file, const char* tabella, int schede, uint64_t seme,
                           const std::function<void(db::Recordset&, strumenti::Caso&)>& riempi) {
    strumenti::Caso caso(seme);
    tabelle_prova::Riempi(file, tabella, schede, [&](db::Recordset& rs, int codice) {
        rs["Codice"] = codice;
        riempi(rs, caso);
    });
}

// A fresh data folder on a fixed day, with the headless driver.
struct Cartella {
    TestDataFolder cartella;
    forms::HeadlessDriver ui;

    explicit Cartella(const files::DateTime& oggi) {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(oggi);
    }
};

// "&Trova" on the typed names in turn: the list filled with the matches.
template <size_t N>
void CercaNomi(benchmark::State& state, customers::FinestraScheda& f, const char* const (&cerca)[N],
               const char* nessuno) {
    size_t i = 0, righe = 0;
    for (auto _ : state) {
        f.Text1(1).SetText(cerca[i++ % N]);
        f.Tasto(8).click();
        righe += size_t(f.List1->ListCount());
    }
    if (righe == 0) state.SkipWithError(nessuno);
    state.counters["righe"] = double(righe) / double(state.iterations());
}

}  // namespace banco_registro
