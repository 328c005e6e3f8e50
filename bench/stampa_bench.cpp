// The waits of printing, on the seeded data folder of 20,000 bookings (built
// once under <build>/bench-data, shared with banco_front_desk): a listing of
// 10,000 room rows with borders, two look-up columns and a totalled column
// into the workstation print file; the text preview of that file opened and
// painted (Qt driver, offscreen); its CSV export; a listing of 10 pages
// printed as a PDF file. Each figure carries its size and goal in its name.
//
//   ./bench/bench_stampa [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/cartella_prova.h"
#include "core/globals.h"
#include "gui/qt_driver.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/Stampa.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"
#include "tools/dati_prova.h"

namespace fs = std::filesystem;

namespace {

constexpr int Dimensione = 20000;
constexpr uint32_t Seme = 1;
// Used as the highest booking number handed to FinoA, not as a row limit, so the rows really
// written are read back through RigheFile.
constexpr long RigheListato = 10000;
// 545 / 55 is 9.9, so the tenth page is nearly full; above 550 an eleventh page would begin.
constexpr long RighePdf = 545;  // 55 rows a page at 60 lines: ten pages

// A working copy of the folder with the listing, a PDF printer and 60 lines a page.
struct Cartella {
    fs::path percorso, prima;
    Cartella() {
        // The shared folder must exist before it is copied; the benchmarks then write only in
        // their own copy.
        cartella_prova::Assicura(Dimensione, Seme, false);
        std::string modello = (fs::temp_directory_path() / "bench-stampa-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so modello holds the real folder name
        // only after this call.
        if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
        percorso = modello;
        fs::copy(cartella_prova::Percorso(Dimensione, Seme), percorso,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        prima = fs::current_path();
        // Relative names such as "listato.pdf" resolve against the current folder, so this comes
        // before the files are written.
        fs::current_path(percorso);
        cartella_prova::Postazione();
        core::G().NumeroHotel = dati_prova::Hotel;
        // A look-up column ends with its key pair: Tipo shows the Descrizione of the TipiCamere
        // row whose Sigla equals the room row's TipoCamera. Prezzo is the totalled column, with S
        // where the others have N.
        files::WriteLines("Camere.stp",
                          {"0,Camere prenotate,Camere_Prenotazione.mdb,Camere_Prenotazione,",
                           "1,Preno,,,NumeroPrenotazione,7,N,S,",
                           "2,Cliente,Scheda_Prenotazione.mdb,Scheda_Prenotazione,NomeCliente,24,N,S,"
                           "NumeroPrenotazione,NumeroPrenotazione",
                           "3,Camera,,,NumeroCamera,6,N,S,",
                           "4,Tipo,TipiCamere.mdb,TipiCamere,Descrizione,16,N,S,Sigla,TipoCamera",
                           "5,Arrivo,,,DataArrivo,10,N,S,", "6,Partenza,,,DataPartenza,10,N,S,",
                           "7,Prezzo,,,Prezzo,12,S,S,"});
        db::Database s = db::OpenDatabase("Stampanti.mdb");
        db::Recordset p = s.OpenRecordset("Stampanti");
        p.AddNew();
        p["Numero"] = 1;
        p["NumeroHotel"] = 1;
        p["Destinazione"] = "PDF";
        p["Linea"] = "listato.pdf";
        p["TipoStampa"] = 5;
        p.Update();
        db::Recordset t = s.OpenRecordset("SetStampa");
        t.AddNew();
        // The same TipoStampa as in the printer row above; the two rows have to keep matching
        // numbers.
        t["TipoStampa"] = 5;
        t["Compresso"] = "008000000000000001010";
        t["Grassetto"] = "";
        t.Update();
        db::Recordset c = db::OpenDatabase("Contatori.mdb").OpenRecordset("Contatori");
        // The page length is set only if the hotel already has a counters row; the ten pages
        // expected of RighePdf depend on it.
        if (c.FindFirst("NumeroHotel = ?", {int(dati_prova::Hotel)})) {
            c.Edit();
            c["LungPagComp"] = 60;
            c.Update();
        }
        db::CloseAll();
    }
    // Databases are closed and the old current folder restored before the copy is deleted; the
    // clock is released so that the next benchmark doesn't inherit a fixed time.
    ~Cartella() {
        db::CloseAll();
        fs::current_path(prima);
        fs::remove_all(percorso);
        files::SetFixedNow(std::nullopt);
    }
};

printing::CriteriStampa FinoA(long numero) { return {"NumeroPrenotazione <= ?", {numero}}; }

// Reads the print file of the current folder, so it must be called while the Cartella is alive; no
// readable file counts as 0 rows.
long RigheFile() {
    const auto r = printing::LeggiFileStampa();
    return r ? long(r->size()) : 0;
}

void ListatoFileStampa(benchmark::State& state) {
    // Built outside the loop, so copying the folder isn't timed, though it is repeated each time
    // the library calls this function.
    Cartella c;
    for (auto _ : state) {
        const std::string errore = printing::EseguiStampa("Camere.stp", "---", FinoA(RigheListato), "NumeroPrenotazione", true);
        if (!errore.empty()) state.SkipWithError(errore.c_str());
    }
    state.counters["righe"] = double(RigheFile());
}

void AnteprimaApertaEDipinta(benchmark::State& state) {
    Cartella c;
    printing::EseguiStampa("Camere.stp", "---", FinoA(RigheListato), "NumeroPrenotazione", true);
    gui::QtDriver driver;
    // The previous driver is kept and put back at the end, because this one is a local that dies
    // with the function.
    forms::Driver* prima = forms::App().SetDriver(&driver);
    long dipinte = 0;
    for (auto _ : state) {
        // Once the window is up: paint it whole, then close it as the user would.
        QTimer::singleShot(0, [&] {
            auto* a = forms::App().IfLoaded<printing::Anteprima>();
            if (!a) return;
            if (QWidget* w = driver.window(*a)) {
                const QPixmap p = w->grab();
                dipinte += !p.isNull();
            }
            // Outside the test on the window, so the preview is closed even when nothing could be
            // painted and ApriAnteprima can return.
            a->Tasto(0).click();
        });
        // The timer is queued before this call because it fires from the event loop that runs
        // while the preview is open.
        printing::ApriAnteprima();
    }
    forms::App().SetDriver(prima);
    // Each iteration must add exactly one painted pixmap: 19 paints in 20 iterations mark the run
    // as failed instead of reporting a time for a window never drawn.
    if (dipinte != long(state.iterations())) state.SkipWithError("la finestra non e' stata dipinta");
    state.counters["righe"] = double(RigheFile());
}

void EsportazioneCSV(benchmark::State& state) {
    Cartella c;
    // The listing is written once, untimed; the loop measures only its conversion.
    printing::EseguiStampa("Camere.stp", "---", FinoA(RigheListato), "NumeroPrenotazione", true);
    auto& a = forms::App().Get<printing::Anteprima>();
    for (auto _ : state)
        if (!a.ConvertiXLS(printing::NomeFileStampa())) state.SkipWithError("CSV non scritto");
    a.Unload();
    state.counters["righe"] = double(RigheFile());
}

void Pdf10Pagine(benchmark::State& state) {
    Cartella c;
    for (auto _ : state) {
        // "PDF" is the Destinazione of the printer row added by Cartella, whose Linea names the
        // file measured below.
        const std::string errore = printing::EseguiStampa("Camere.stp", "PDF", FinoA(RighePdf), "NumeroPrenotazione", true);
        if (!errore.empty()) state.SkipWithError(errore.c_str());
    }
    state.counters["KB"] = double(fs::file_size("listato.pdf")) / 1024;
    // The pages as pdfinfo counts them, when it is installed.
    if (FILE* p = ::popen("pdfinfo listato.pdf 2>/dev/null", "r")) {
        // popen starts a shell, so it succeeds even without pdfinfo; then no line arrives and the
        // "pagine" counter is simply left out.
        char riga[256];
        int pagine = 0;
        while (std::fgets(riga, sizeof riga, p))
            if (std::sscanf(riga, "Pages: %d", &pagine) == 1) state.counters["pagine"] = pagine;
        ::pclose(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    gui::ToolkitNoiseFilter quiet;
    // Qt picks its platform when QApplication is built, so this must come first; a value already
    // set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own argument list, leaving the real one to the benchmark library; these
    // variables must outlive app, which keeps referring to them.
    int qargc = 1;
    char nome[] = "bench_stampa";
    char* qargv[] = {nome, nullptr};
    QApplication app(qargc, qargv);
    // Otherwise closing the preview, the last window, would ask the application to quit after the
    // first iteration.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string n = std::to_string(Dimensione);
    // Registered at run time because the name includes Dimensione; the goal is only text in the
    // name, and nothing here compares the time with it.
    benchmark::RegisterBenchmark(("ListatoFileStampa/" + n + "/10000righe/goal<200ms").c_str(), ListatoFileStampa)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("AnteprimaApertaEDipinta/" + n + "/10000righe/goal<150ms").c_str(),
                                 AnteprimaApertaEDipinta)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("EsportazioneCSV/" + n + "/10000righe/goal<100ms").c_str(), EsportazioneCSV)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Pdf10Pagine/" + n + "/goal<300ms").c_str(), Pdf10Pagine)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
