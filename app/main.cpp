// The program: checks the workstation, then shows the booking screen as the main
// window through the Qt driver; unloading the booking screen ends the run.
//
//   riviziv [--screenshot FILE] [--passaggio MARK]
//                                  FILE: a PNG of the booking screen once shown, then exit
//                                  MARK: the start file written for this copy (core/passaggi.h)
//   RIVIZIV_TIMING=1               prints on stderr the milliseconds to the first paint
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "booking_screen/RIVizivNDT.h"
#include "charges/scheda_arrangiamento.h"
#include "core/passaggi.h"
#include "gui/qt_driver.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/process/process.h"
#include "quotes/aperture.h"

namespace {

// The user's cache folder, where the program keeps what only speeds it up.
std::filesystem::path FileIstruzioni() {
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c == '/') return std::filesystem::path(c) / "riviziv" / "istruzioni.txt";
    if (const char* h = std::getenv("HOME"); h && *h == '/') return std::filesystem::path(h) / ".cache" / "riviziv" / "istruzioni.txt";
    return {};
}

using Clock = std::chrono::steady_clock;

// Milliseconds since the kernel started this process (10 ms resolution), or -1.
double ProcessAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    // Fields after the command name start at field 3; the start time is field 22.
    std::size_t pos = close + 2;
    for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = s.find(' ', pos) + 1;
    if (pos == 0 || pos >= s.size()) return -1;
    const double startTicks = std::strtod(s.c_str() + pos, nullptr);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Watches the main window for its first paint: reports the time, takes the screenshot.
class FirstPaint : public QObject {
public:
    FirstPaint(Clock::time_point mainStart, bool timing, QString screenshot)
        : mainStart_(mainStart), timing_(timing), screenshot_(std::move(screenshot)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || done_) return false;
        done_ = true;
        auto* window = static_cast<QWidget*>(watched);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this, window] {
            if (timing_) {
                const double sinceMain =
                    std::chrono::duration<double, std::milli>(Clock::now() - mainStart_).count();
                std::fprintf(stderr, "riviziv: first paint %.0f ms after process start (%.0f ms after main)\n",
                             ProcessAgeMs(), sinceMain);
            }
            if (!screenshot_.isEmpty()) {
                if (!window->grab().save(screenshot_, "PNG"))
                    std::fprintf(stderr, "riviziv: cannot write %s\n", screenshot_.toLocal8Bit().constData());
                QCoreApplication::exit(0);
                return;
            }
            PreparaAlRiposo();
        });
        return false;
    }

private:
    // The statements remembered from the last run are compiled a few at a time
    // while the event loop is idle, so the window answers the clerk at once.
    void PreparaAlRiposo() {
        QTimer::singleShot(0, this, [this] {
            if (db::PreparaIstruzioniRicordate(40) > 0) PreparaAlRiposo();
        });
    }

    Clock::time_point mainStart_;
    bool timing_;
    QString screenshot_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = Clock::now();
    process::TieniLaMemoriaLiberata();
    QString screenshot;
    const std::vector<std::string> argomenti(argv + 1, argv + argc);  // before the toolkit takes its own
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--screenshot" && i + 1 < argc) screenshot = QString::fromLocal8Bit(argv[++i]);

    gui::ToolkitNoiseFilter quiet;  // the application's start prints some of the toolkit's notes
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);  // the booking screen's unload ends the run
    QTranslator qtItalian;  // Qt's own dialogs (file, colour) in Italian, where installed
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);

    // The arrangement sheets' "&Preventivo" opens the quote window, which sits above them.
    charges::scheda::ApriFinestraPreventivi = quotes::ApriPreventivi;

    gui::QtDriver driver;
    driver.MainFormUnloaded = [] { QCoreApplication::exit(0); };
    forms::App().SetDriver(&driver);
    int rc = 0;
    std::string error;
    if (auto ws = files::ReadWorkstation(error)) {
        files::SetWorkstation(*ws);
        if (const auto f = FileIstruzioni(); !f.empty()) db::RicordaIstruzioni(f);
        core::LeggiArgomentiAvvio(argomenti);
        FirstPaint firstPaint(mainStart, std::getenv("RIVIZIV_TIMING") != nullptr, screenshot);
        try {
            auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
            forms::App().SetMainForm(&screen);
            screen.Show(forms::vbModeless);
            if (screen.IsLoaded() && screen.IsVisible()) {
                driver.window(screen)->installEventFilter(&firstPaint);
                rc = app.exec();
            } else {
                rc = 1;  // the start told the user why it could not go on
            }
        } catch (const std::exception& e) {
            driver.ReportFailure(e.what());
            rc = 1;
        }
    } else {
        driver.MsgBox(error, forms::vbCritical, "RIViziv");
        rc = 1;
    }
    db::SalvaIstruzioniRicordate();
    forms::App().DestroyForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::App().SetDriver(nullptr);
    return rc;
}
