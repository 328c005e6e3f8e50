// The Qt driver on a real X server: clicks that arrive as the X server sends them, press
// and release queued together, which the offscreen display cannot give. The program starts
// its own virtual server (Xvfb); where none can start, the tests are skipped saying why.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "gui/clic_x.h"
#include "gui/qt_helpers.h"
#include "gui/qt_prova.h"
#include "platform/forms/forms.h"
#include "printing/Stampa.h"
#include "settings/ArchListini.h"

namespace {

// An Xvfb of the test program's own, on the first free display from :91 (clear of a
// desktop's), ended with the program.
class ServerX {
public:
    static ServerX& Unico() {
        static ServerX s;
        return s;
    }
    bool Pronto() const { return pid_ > 0; }
    const std::string& Perche() const { return perche_; }

private:
    ServerX() {
        for (int n = 91; n < 140 && pid_ <= 0; ++n) Prova(n);
        if (pid_ > 0) {
            ::setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
        } else if (perche_.empty()) {
            perche_ = "no free display for Xvfb from :91 to :139";
        }
    }
    ~ServerX() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    // Starts Xvfb on display n; it writes the number on the pipe once it takes connections,
    // and ends at once when the display is another server's.
    void Prova(int n) {
        int fd[2];
        if (::pipe2(fd, O_CLOEXEC) != 0) return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::fcntl(fd[1], F_SETFD, 0);
            const int nulla = ::open("/dev/null", O_WRONLY);
            if (nulla >= 0) {
                ::dup2(nulla, 1);
                ::dup2(nulla, 2);
            }
            const std::string display = ":" + std::to_string(n), pronto = std::to_string(fd[1]);
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", pronto.c_str(), "-nolisten", "tcp", "-screen",
                     "0", "1280x1024x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fd[1]);
        if (pid < 0) {
            ::close(fd[0]);
            return;
        }
        std::string letto;
        char buf[16];
        pollfd p{fd[0], POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0) {
            const ssize_t k = ::read(fd[0], buf, sizeof buf);
            if (k <= 0) break;
            letto.append(buf, size_t(k));
            if (letto.find('\n') != std::string::npos) break;
        }
        ::close(fd[0]);
        if (!letto.empty() && std::atoi(letto.c_str()) == n) {
            pid_ = pid;
            display_ = n;
            return;
        }
        ::kill(pid, SIGTERM);
        int stato = 0;
        ::waitpid(pid, &stato, 0);
        if (WIFEXITED(stato) && WEXITSTATUS(stato) == 127) {
            perche_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
            n = 1000;  // no other display will do better
        }
    }

    pid_t pid_ = -1;
    int display_ = 0;
    std::string perche_;
};

class QtDriverX : public gui::prova::QtDriverTest {
protected:
    void SetUp() override {
        if (!ServerX::Unico().Pronto()) GTEST_SKIP() << "no X server: " << ServerX::Unico().Perche();
        gui::prova::Applicazione("xcb");
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "the application runs on " << QGuiApplication::platformName().toStdString();
        gui::prova::QtDriverTest::SetUp();
        x_ = std::make_unique<gui::prova::ClicX>();
        if (!x_->Pronto()) GTEST_SKIP() << "the X server has no XTest extension";
    }

    // A click as the pointer makes it: the pointer on the widget's middle (or on `dove`, in
    // the widget's pixels), then press and release sent together, as a quick click reaches
    // the program, before it looks at either.
    void Clic(QWidget* w) { Clic(w, w->rect().center()); }
    void Clic(QWidget* w, QPoint dove) {
        const QPoint punto = w->mapToGlobal(dove);
        x_->Muovi(punto.x(), punto.y());
        QTest::qWait(50);  // the pointer's coming in, as before a click
        x_->Clic();
    }

    std::unique_ptr<gui::prova::ClicX> x_;
};

// The price lists with the cursor in "Sigla Listino": the one click that takes the focus
// from it (whose leave fills the window's lists again) is also the button's click.
TEST_F(QtDriverX, TheFirstClickThatTakesTheFocusFromThePriceListsCodeReachesItsButton) {
    struct Caso {
        const char* nome;
        int tasto;
    };
    for (const Caso& c : {Caso{"Stampa", 2}, Caso{"Esci", 3}}) {
        SCOPED_TRACE(c.nome);
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        std::ofstream("Tariffari.stp") << "0,Listini,Tariffari.mdb,Tariffari,\r\n1,Sigla,,,Sigla,6,N,S,\r\n";
        auto& f = forms::App().Get<settings::ArchListini>();
        f.Show(forms::vbModeless);
        QWidget* finestra = driver_->window(f);
        ASSERT_NE(finestra, nullptr);
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
        f.Text1(0).SetFocus();
        f.Text1(0).type("BB");
        QCoreApplication::processEvents();
        ASSERT_EQ(f.ActiveControl(), &f.Text1(0));

        bool elenco = false;
        auto& stampa = forms::App().Get<printing::Stampa>();
        if (c.tasto == 2)
            gui::prova::WhenActive(*driver_, stampa, [&](QWidget&) {
                elenco = true;
                stampa.Unload();
            });
        Clic(driver_->widget(f.Tasto(c.tasto)));
        // Whatever the click does happens once the program reads the two events.
        (void)QTest::qWaitFor([&] { return c.tasto == 2 ? elenco : !f.IsLoaded(); }, 3000);
        if (c.tasto == 2) EXPECT_TRUE(elenco) << "the first click on Stampa was lost";
        else EXPECT_FALSE(f.IsLoaded()) << "the first click on Esci was lost";
        if (f.IsLoaded()) f.Unload();
        if (stampa.IsLoaded()) stampa.Unload();
        QCoreApplication::processEvents();
    }
    core::ResetGlobals();
}

// A window whose list and grid ask from their Click, as the booking screen's room list
// asks whether to assign the rooms: the question comes while the click that asked it is
// still on its way. Yes to the first asks a second question.
class Domande : public forms::Form {
public:
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);
    std::vector<int> risposte;
    std::vector<bool> premuto;  // whether a mouse button was still down as each question came
    Domande() : Form("Domande") {
        Move(0, 0, 6000, 4500);
        Add(List1, 0).Move(120, 120, 3000, 1200);
        for (const char* r : {"  1 DBL", "  1 SGL", "  2 TRP"}) List1->AddItem(r);
        Add(Grid1, 0).Move(120, 1600, 4500, 1500);
        Grid1->SetRows(4);
        Grid1->SetCols(3);
        Grid1->SetFixedRows(1);
        Grid1->SetFixedCols(0);
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 3; ++c) Grid1->SetTextMatrix(r, c, std::to_string(r * 10 + c));
        List1.Click = [this](int) { Chiedi(); };
        Grid1.Click = [this](int) { Chiedi(); };
    }
    void Chiedi() {
        premuto.push_back(QGuiApplication::mouseButtons() != Qt::NoButton);
        const int prima = forms::MsgBox("Assegnazione camere automatico?",
                                        forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                        "Assegnazione Numeri Camere");
        risposte.push_back(prima);
        if (prima == forms::vbYes)
            risposte.push_back(forms::MsgBox("Mantenere arrangiamento assegnato?", forms::vbYesNo + forms::vbQuestion,
                                             "Assegnazione Numeri Camere"));
    }
};

// Every box answers the mouse, also one that a click on a list line or a grid cell opened:
// the line or cell is picked as the button comes up, so that no box opens inside the press
// with the button held for the window behind it. "Sì" and "No" are clicked, never typed
// (the first box's default is "No"), and the next box answers the mouse as well.
TEST_F(QtDriverX, ABoxOpenedByAClickOnAListLineOrAGridCellAnswersTheMouse) {
    auto& f = forms::App().Get<Domande>();
    f.Show(forms::vbModeless);
    QWidget* finestra = driver_->window(f);
    ASSERT_NE(finestra, nullptr);
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    auto* lista = qobject_cast<QListWidget*>(driver_->widget(f.List1(0)));
    auto* griglia = dynamic_cast<gui::GridView*>(driver_->widget(f.Grid1(0)));
    ASSERT_NE(lista, nullptr);
    ASSERT_NE(griglia, nullptr);

    struct Caso {
        const char* nome;
        std::vector<QString> bottoni;  // clicked on each box, in turn
        std::vector<int> risposte;
    };
    const Caso casi[] = {
        {"No", {QStringLiteral("&No")}, {forms::vbNo}},
        {"Sì, then No", {QString::fromUtf16(u"&Sì"), QStringLiteral("&No")}, {forms::vbYes, forms::vbNo}},
        {"Sì, then Sì", {QString::fromUtf16(u"&Sì"), QString::fromUtf16(u"&Sì")}, {forms::vbYes, forms::vbYes}},
    };
    int riga = 0;
    for (bool suGriglia : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(suGriglia ? "grid cell, " : "list line, ") + c.nome);
            f.risposte.clear();
            f.premuto.clear();
            // Each box, as it opens, gets its button clicked; a box answered stays answered.
            auto bottoni = std::make_shared<std::vector<QString>>(c.bottoni);
            auto ultima = std::make_shared<QPointer<QMessageBox>>();
            auto rispondi = std::make_shared<std::function<void()>>();
            *rispondi = [this, bottoni, ultima, rispondi] {
                gui::prova::Poll(
                    [ultima] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        return box && box != ultima->data() && box->isVisible() && box->isActiveWindow();
                    },
                    [this, bottoni, ultima, rispondi] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        *ultima = box;
                        QAbstractButton* scelto = nullptr;
                        for (QAbstractButton* b : box->buttons())
                            if (b->text() == bottoni->front()) scelto = b;
                        if (!scelto) return;
                        bottoni->erase(bottoni->begin());
                        Clic(scelto);
                        if (!bottoni->empty()) (*rispondi)();
                        else *rispondi = nullptr;  // nothing holds itself past the last box
                    });
            };
            QTimer::singleShot(0, *rispondi);
            riga = (riga + 1) % 3;
            if (suGriglia) {
                const QModelIndex cella = griglia->model()->index(riga + 1, 1);
                Clic(griglia->viewport(), griglia->visualRect(cella).center());
            } else {
                Clic(lista->viewport(), lista->visualItemRect(lista->item(riga)).center());
            }
            (void)QTest::qWaitFor([&] { return f.risposte.size() == c.risposte.size() && !QApplication::activeModalWidget(); },
                                  5000);
            EXPECT_EQ(f.risposte, c.risposte);
            // The question comes once the click is over, not inside its press.
            EXPECT_EQ(f.premuto, std::vector<bool>{false});
            if (*rispondi) *rispondi = nullptr;
            QTest::qWait(100);
        }
    f.Unload();
    QCoreApplication::processEvents();
}

}  // namespace
