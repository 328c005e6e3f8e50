// A PNG of every window of the program, offscreen, for a person to look at:
//
//   screenshots DATA_FOLDER OUT_FOLDER
//
// e.g. `build/tools/make-demo-data /tmp/demo && build/tools/screenshots /tmp/demo /tmp/shots`.
// The windows open on a copy of DATA_FOLDER (opening a window may write hand-off
// files and rows), one at a time, as the booking screen opens them. Each picture
// shows the window's client area under a title bar drawn as wide as the window
// (the title in red when it does not fit). The layout faults found and the boxes a
// window showed on opening are printed; the exit status is 1 when there were any.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "tools/finestre.h"

namespace fs = std::filesystem;

namespace {

// The window as a desktop shows it: a title bar as wide as the window, then the client area.
QImage Picture(const gui::QtDriver& driver, const forms::Form& form, QWidget* window) {
    const QPixmap client = window->grab();
    const int outer = std::max(driver.px(form.Width()), client.width());
    const int bar = 26;
    QImage img(outer, bar + client.height(), QImage::Format_RGB32);
    img.fill(QColor(60, 60, 60));
    QPainter p(&img);
    const QFont font = finestre::TitleFont();
    p.setFont(font);
    const int room = outer - finestre::kTitleBarExtra;
    const QString title = window->windowTitle();
    const bool fits = QFontMetrics(font).horizontalAdvance(title) <= room;
    p.setPen(fits ? Qt::white : QColor(255, 80, 80));
    p.drawText(QRect(finestre::kTitleBarExtra / 4, 0, std::max(room, 0), bar), Qt::AlignVCenter | Qt::AlignLeft, title);
    for (int i = 1; i <= 3; ++i) p.fillRect(QRect(outer - i * 26 + 4, 5, 16, 16), QColor(120, 120, 120));
    p.drawPixmap(0, bar, client);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots DATA_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const fs::path source = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
    std::error_code ec;
    if (!fs::is_directory(source)) {
        std::fprintf(stderr, "screenshots: %s is not a folder\n", source.c_str());
        return 2;
    }
    fs::create_directories(out, ec);
    const fs::path work = fs::temp_directory_path() / ("riviziv-screenshots-" + std::to_string(::getpid()));
    fs::copy(source, work, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "screenshots: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
        return 2;
    }
    fs::current_path(work);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    finestre::QuietDriver driver;
    forms::App().SetDriver(&driver);

    int troubles = 0;
    for (const finestre::Window& w : finestre::All()) {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        driver.shown.clear();
        try {
            forms::Form& form = w.prepare();
            form.Show(forms::vbModeless);
            QWidget* window = form.IsLoaded() && form.IsVisible() ? driver.window(form) : nullptr;
            for (const std::string& s : driver.shown) std::printf("%s: %s\n", w.name.c_str(), s.c_str());
            troubles += int(driver.shown.size());
            if (!window) {
                std::printf("%s: closed itself on opening\n", w.name.c_str());
                ++troubles;
            } else {
                QCoreApplication::processEvents();
                for (const std::string& f : finestre::LayoutFaults(driver, form)) {
                    std::printf("%s: %s\n", w.name.c_str(), f.c_str());
                    ++troubles;
                }
                std::string file = w.name;
                for (char& c : file)
                    if (c == ' ') c = '_';
                const QString path =
                    QDir(QString::fromStdString(out.string())).filePath(QString::fromStdString(file + ".png"));
                if (!Picture(driver, form, window).save(path, "PNG")) {
                    std::fprintf(stderr, "screenshots: cannot write %s\n", path.toLocal8Bit().constData());
                    ++troubles;
                }
            }
        } catch (const std::exception& e) {
            std::printf("%s: %s\n", w.name.c_str(), e.what());
            ++troubles;
        }
        forms::App().DestroyForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    forms::App().SetDriver(nullptr);
    fs::current_path(out);
    fs::remove_all(work, ec);
    std::printf("%zu windows in %s\n", finestre::All().size(), out.c_str());
    return troubles ? 1 : 0;
}
