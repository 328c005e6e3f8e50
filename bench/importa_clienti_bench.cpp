// The customer import from a workbook: 5,000 rows of a sheet turned into
// new cards (old ".xls" and ".xlsx" workbooks), and the same rows found
// already registered in a register of 20,000 cards. Each figure carries its
// size and its goal in its name.
//
//   ninja bench_importa_clienti && ./bench/bench_importa_clienti
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/tabelle_prova.h"
#include "core/globals.h"
#include "customers/ImportaCliXLS.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace {

// Must not exceed Registro: the already-registered case expects 0 new cards, so each row of the
// sheet needs its card.
constexpr int Righe = 5000;
constexpr int Registro = 20000;

using testsupport::CellaProva;

// Cell order matters: the six cells of a row fall in columns A to F, which the field map in
// Importa names by letter. Day stays within 10 to 27 and month within 1 to 9, so the fixed "/0"
// always gives a valid two-digit date: row 20 has day 10 + 2 and month 1 + 2, "12/03/1970".
std::vector<testsupport::FoglioProva> Foglio() {
    testsupport::FoglioProva f{"Clienti", {}};
    for (int i = 1; i <= Righe; ++i)
        f.righe.push_back({"Cliente " + std::to_string(i), "cliente" + std::to_string(i) + "@posta.it",
                           "via Roma " + std::to_string(i % 300), "Roma", "06" + std::to_string(1000000 + i),
                           std::to_string(10 + i % 18) + "/0" + std::to_string(1 + i % 9) + "/1970"});
    return {f};
}

// The rows' customers already on cards, among others.
void RiempiRegistro() {
    tabelle_prova::Riempi("ClientiAbituali.mdb", "ClientiAbituali", Registro, [](db::Recordset& rs, int codice) {
        rs["Codice"] = codice;
        rs["CognomeNome"] = "CLIENTE " + std::to_string(codice);
        rs["Email"] = "cliente" + std::to_string(codice) + "@posta.it";
    });
}

// Every pass rebuilds the folder, since cards added by one import would be found already
// registered by the next.
void Importa(benchmark::State& state, bool xls, bool registrati) {
    for (auto _ : state) {
        state.PauseTiming();
        auto cartella = std::make_unique<TestDataFolder>();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        const auto libro = files::PathFor(xls ? "clienti.xls" : "clienti.xlsx");
        xls ? testsupport::ScriviXls(libro, Foglio()) : testsupport::ScriviXlsx(libro, Foglio());
        cartella->writeText("ImportaCliXLS.txt",
                            {libro.string(), "Clienti", "CognomeNome,A", "Email,B", "Indirizzo,C", "Localita,D",
                             "Telefono1,E", "DataNascita,F"});
        if (registrati) RiempiRegistro();
        {
            // This block ends the driver and its form before the databases are closed and the
            // folder is dropped.
            forms::HeadlessDriver ui;
            auto& w = ui.start<customers::ImportaCliXLS>();
            // Set before the click that brings the message up; its count, 5000 or 0, also checks
            // that the import did the expected work.
            ui.expectMsgBox("Importazione terminata! Schede acquisite n. " + std::to_string(registrati ? 0 : Righe),
                            "Importazione Clienti", forms::vbOK, forms::SenzaIcona);
            // Only the click is timed.
            state.ResumeTiming();
            w.T(1).click();
            state.PauseTiming();
            ui.verifyAllExpectationsMet();
        }
        db::CloseAll();
        cartella.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// The passes are fixed at 3 because the library otherwise picks their number from the timed part
// alone, repeating the slow untimed set-up as often.
BENCHMARK_CAPTURE(Importa, NuoveSchede_xls_5000righe_goal_lt_2s, true, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Importa, NuoveSchede_xlsx_5000righe_goal_lt_2s, false, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Importa, GiaRegistrati_xls_5000righe_su_20000schede_goal_lt_2s, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
