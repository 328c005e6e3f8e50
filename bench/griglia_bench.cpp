// A season's chart in the Qt window, offscreen: 300 rooms by 365 days, two
// fixed rows and two fixed columns, every cell with a text and some with a
// colour. Goals: the grid filled from the model under 3 s; a paint after a
// scroll under 100 ms (only the cells that show are painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include <memory>
#include <string>

#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "gui/stagione_prova.h"
#include "platform/forms/forms.h"

namespace {

class Stagione : public forms::Form {
public:
    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);
    Stagione() : Form("Stagione") {
        Move(0, 0, 15000, 9000);
        Add(Grid1, 0).Move(120, 120, 14500, 8000);
    }
    void Riempi() { gui::prova::RiempiStagione(*Grid1); }
};

struct Finestra {
    Finestra() : prima(forms::App().SetDriver(&driver)), f(forms::App().Get<Stagione>()) {
        f.Show(forms::vbModeless);
        finestra = driver.window(f);
        view = dynamic_cast<gui::GridView*>(driver.widget(f.Grid1(0)));
    }
    ~Finestra() {
        forms::App().DestroyForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::App().SetDriver(prima);
    }
    gui::QtDriver driver;
    forms::Driver* prima;
    Stagione& f;
    QWidget* finestra = nullptr;
    gui::GridView* view = nullptr;
};

// Each time on a window just opened, as the chart fills its grid when it opens.
void GrigliaRiempita(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Finestra>();
        state.ResumeTiming();
        w->f.Riempi();
        QCoreApplication::processEvents();
        w->view->flush();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void GrigliaDipintaDopoUnoScorrimento(benchmark::State& state) {
    Finestra w;
    w.f.Riempi();
    QCoreApplication::processEvents();
    w.view->flush();
    w.finestra->grab();
    QScrollBar* barra = w.view->verticalScrollBar();
    int giro = 0;
    for (auto _ : state) {
        barra->setValue((++giro % 2) ? barra->maximum() / 2 : barra->maximum() / 4);
        benchmark::DoNotOptimize(w.finestra->grab());
    }
}

}  // namespace

int main(int argc, char** argv) {
    gui::ToolkitNoiseFilter quiet;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char nome[] = "bench_griglia";
    char* qargv[] = {nome, nullptr};
    QApplication app(qargc, qargv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStringLiteral("Fusion"));

    benchmark::RegisterBenchmark("GrigliaRiempita/300x365/goal<3000ms", GrigliaRiempita)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GrigliaDipintaDopoUnoScorrimento/300x365/goal<100ms",
                                 GrigliaDipintaDopoUnoScorrimento)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
