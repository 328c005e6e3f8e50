#pragma once
// What the tests of the Qt driver share: one application for the test
// program, on the display it names; for each test a fresh data folder, a
// driver of its own and a watchdog for boxes nobody answers; and the waits
// for a window that a modal loop shows; typing, and reading ink off a grab.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/qt_driver.h"
#include "platform/forms/forms.h"
#include "testsupport/test_data_folder.h"

namespace gui::prova {

// Makes the application on its first call, on the platform named ("offscreen":
// CI has no display; "xcb": an X server DISPLAY names). Later calls keep it.
inline void Applicazione(const char* piattaforma = "offscreen") {
    static gui::ToolkitNoiseFilter quiet;  // as the program does, before the application
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", piattaforma);
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
}

class QtDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Applicazione();
        // A fresh data folder, as the program's first run leaves it, and a
        // valid workstation, as the program starts with.
        data_ = std::make_unique<TestDataFolder>();
        folder_ = data_->path();
        ::setenv("PCLocal", "1", 1);
        ::setenv("NTerm", "0", 1);
        driver_ = std::make_unique<gui::QtDriver>();
        previousDriver_ = forms::App().SetDriver(driver_.get());
        // A box or dialog nobody answers would hang the test: fail it and close it instead.
        watchdog_ = std::make_unique<QTimer>();
        QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal == lastModal_) {
                ADD_FAILURE() << "nobody answered " << modal->windowTitle().toStdString();
                if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
                else if (forms::Form* f = forms::App().ModalForm()) f->Hide();
            }
            lastModal_ = modal;
        });
        watchdog_->start(2000);
    }
    void TearDown() override {
        if (!driver_) return;  // skipped before its set-up
        watchdog_.reset();
        forms::App().DestroyForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::App().SetDriver(previousDriver_);
        driver_.reset();
        data_.reset();
    }

    std::unique_ptr<gui::QtDriver> driver_;
    forms::Driver* previousDriver_ = nullptr;
    std::unique_ptr<QTimer> watchdog_;
    QPointer<QWidget> lastModal_;
    std::unique_ptr<TestDataFolder> data_;
    std::filesystem::path folder_;
};

// Runs `act` once `ready` says so, polling every 10 ms (so that a modal loop
// opened meanwhile is already running), or gives up after 300 tries. Each try
// schedules the next by value: nothing holds a reference to itself.
inline void Poll(std::function<bool()> ready, std::function<void()> act, int tries = 0) {
    if (ready()) act();
    else if (tries < 300) QTimer::singleShot(10, [ready, act, tries] { Poll(ready, act, tries + 1); });
}

// Runs `act` once `form`'s window is shown and active.
inline void WhenActive(gui::QtDriver& driver, forms::Form& form, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [&driver, &form, act] {
        Poll(
            [&driver, &form] {
                QWidget* w = driver.window(form);
                return w && w->isVisible() && w->isActiveWindow();
            },
            [&driver, &form, act] { act(*driver.window(form)); });
    });
}

// Runs `act` once `form` is the model's innermost open dialog again.
inline void WhenTopModal(forms::Form& form, std::function<void()> act) {
    QTimer::singleShot(0, [&form, act] { Poll([&form] { return forms::App().ModalForm() == &form; }, act); });
}

inline QString S(const char16_t* s) { return QString::fromUtf16(s); }


// Types as a keyboard would: QTest for plain keys, a bare key event for accented letters.
inline void TypeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(w, &press);
            QCoreApplication::sendEvent(w, &release);
        }
    }
}

// Runs `act` on the next modal dialog of type D as soon as it is open.
template <class D>
void OnNextModal(std::function<void(D&)> act) {
    QTimer::singleShot(0, [act] {
        Poll(
            [] {
                auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
                return d && d->isVisible();
            },
            [act] { act(*qobject_cast<D*>(QApplication::activeModalWidget())); });
    });
}

// The first and last pixel columns of `area` (window pixels) holding dark ink, or -1.
inline std::pair<int, int> InkColumns(const QImage& img, const QRect& area) {
    const QRect a = area.intersected(img.rect());
    int first = -1, last = -1;
    for (int x = a.left(); x <= a.right(); ++x)
        for (int y = a.top(); y <= a.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Which pixel columns of `area` hold dark ink.
inline std::vector<bool> InkProfile(const QImage& img, const QRect& area) {
    const QRect a = area.intersected(img.rect());
    std::vector<bool> ink;
    for (int x = a.left(); x <= a.right(); ++x) {
        bool any = false;
        for (int y = a.top(); y <= a.bottom() && !any; ++y) any = qGray(img.pixel(x, y)) < 128;
        ink.push_back(any);
    }
    return ink;
}

// The share of columns two profiles agree on, the second shifted by up to `slack` pixels.
inline double BestAgreement(const std::vector<bool>& a, const std::vector<bool>& b, int slack) {
    double best = 0;
    for (int shift = -slack; shift <= slack; ++shift) {
        int same = 0, n = 0;
        for (int i = 0; i < int(a.size()); ++i) {
            const int j = i + shift;
            if (j < 0 || j >= int(b.size())) continue;
            ++n;
            same += a[i] == b[j];
        }
        if (n > 0) best = std::max(best, double(same) / n);
    }
    return best;
}

}  // namespace gui::prova
