// The Qt driver, run offscreen: where windows and boxes open, and what their controls show
// whole (widths, disabled looks, lines wider than their box).
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLoggingCategory>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "booking_records/CambioCamera.h"
#include "booking_records/CosaCercare.h"
#include "companies/ArchDitte.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "gui/qt_prova.h"
#include "gui/qt_text.h"
#include "gui/stagione_prova.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "printing/Stampa.h"
#include "quotes/Preventivi.h"
#include "settings/ArchListini.h"

namespace {

namespace fs = std::filesystem;
using namespace gui::prova;

// Two plain windows: the one that opens the other, and the other. Each may place itself as
// it loads.
class Sotto : public forms::Form {
public:
    QRect at;  // twips; empty: where it was
    explicit Sotto(const char* name = "Sotto") : Form(name) { SetCaption(name); }
    void Form_Load() override {
        if (!at.isEmpty()) Move(at.x(), at.y(), at.width(), at.height());
    }
};
class Sopra : public Sotto {
public:
    Sopra() : Sotto("Sopra") {}
};
// A dialog the designer left away from the top left corner, which asks for no place.
class Disegnata : public forms::Form {
public:
    Disegnata() : Form("Disegnata") {
        SetCaption("Disegnata");
        Move(2400, 2400, 3000, 1800);
    }
};

TEST_F(QtDriverTest, WindowsOpenOverTheWindowThatOpenedThemUnlessTheyAskOtherwise) {
    enum class Ask { Nothing, Place, ScreenCentre, Designer };
    struct Case {
        const char* what;
        QRect owner, window;  // twips; the window's left and top count for Ask::Place only
        Ask ask;
        bool modal;
    };
    const Case cases[] = {
        {"modal dialog", {3000, 2250, 6000, 4500}, {0, 0, 3000, 1800}, Ask::Nothing, true},
        {"modeless child", {3000, 2250, 6000, 4500}, {0, 0, 3000, 1800}, Ask::Nothing, false},
        {"dialog larger than its owner, owner in a corner", {150, 150, 4500, 3000}, {0, 0, 9000, 6000}, Ask::Nothing, true},
        {"dialog placed by its form", {3000, 2250, 6000, 4500}, {1500, 1200, 3000, 1800}, Ask::Place, true},
        {"dialog centred on the screen, over an owner off the centre", {150, 150, 4500, 3000}, {0, 0, 3000, 1800},
         Ask::ScreenCentre, true},
        {"dialog where its designer left it", {3000, 2250, 6000, 4500}, {0, 0, 3000, 1800}, Ask::Designer, true},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& owner = forms::App().Get<Sotto>();
        owner.at = c.owner;
        owner.Show(forms::vbModeless);
        QWidget* ownerWindow = driver_->window(owner);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ownerWindow));
        ASSERT_EQ(ownerWindow->frameGeometry().topLeft(), QPoint(driver_->px(c.owner.x()), driver_->px(c.owner.y())));

        forms::Form& dlg = c.ask == Ask::Designer ? static_cast<forms::Form&>(forms::App().Get<Disegnata>())
                                                  : forms::App().Get<Sopra>();
        if (c.ask == Ask::Place) forms::App().Get<Sopra>().at = c.window;  // by its own code
        else if (c.ask != Ask::Designer) dlg.Move(c.window.x(), c.window.y(), c.window.width(), c.window.height());
        if (c.ask == Ask::ScreenCentre) dlg.CentreOnScreen();
        const QPoint asked(driver_->px(c.window.x()), driver_->px(c.window.y()));
        QRect shown;
        auto look = [&] {
            QWidget* w = driver_->window(dlg);
            ASSERT_NE(w, nullptr);
            shown = w->frameGeometry();
        };
        if (c.modal) {
            QTimer::singleShot(0, [&] {
                look();
                dlg.Unload();
            });
            dlg.Show(forms::vbModal);
        } else {
            dlg.Show(forms::vbModeless);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(dlg)));
            look();
            // The model knows where the window went: a later change of size keeps it there.
            EXPECT_EQ(QPoint(driver_->px(dlg.Left()), driver_->px(dlg.Top())), shown.topLeft());
            dlg.SetWidth(dlg.Width() + 300);
            EXPECT_EQ(driver_->window(dlg)->frameGeometry().topLeft(), shown.topLeft());
            dlg.Unload();
        }
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                            << shown.height();
        const QPoint ownerCentre = ownerWindow->frameGeometry().center();
        switch (c.ask) {
            case Ask::Nothing: case Ask::ScreenCentre: case Ask::Designer:
                if (shown.width() < ownerWindow->frameGeometry().width()) {
                    EXPECT_LE((shown.center() - ownerCentre).manhattanLength(), 2);
                } else {
                    // Too big to centre there: as near as the screen allows.
                    EXPECT_EQ(shown.topLeft(), screen.topLeft());
                }
                break;
            case Ask::Place:
                EXPECT_EQ(shown.topLeft(), asked);
                break;
        }
        owner.Unload();
    }

    // Message and input boxes open over the active window.
    auto& owner = forms::App().Get<Sotto>();
    owner.at = QRect(3000, 2250, 6000, 4500);
    owner.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(owner)));
    const QPoint ownerCentre = driver_->window(owner)->frameGeometry().center();
    QPoint boxCentre, inputCentre;
    OnNextModal<QMessageBox>([&](QMessageBox& box) {
        boxCentre = box.frameGeometry().center();
        box.done(0);
    });
    forms::MsgBox("Camera occupata", forms::vbOKOnly, "Camere");
    OnNextModal<QDialog>([&](QDialog& dlg) {
        inputCentre = dlg.frameGeometry().center();
        dlg.reject();
    });
    forms::InputBox("Numero camera:", "Camere", "");
    EXPECT_LE((boxCentre - ownerCentre).manhattanLength(), 2);
    EXPECT_LE((inputCentre - ownerCentre).manhattanLength(), 2);
}

TEST_F(QtDriverTest, TheBookingScreensDialogsOpenOverItWhereverItStands) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The clerk has moved the screen off the centre, to the screen's top left corner.
    screen.Move(0, 0, screen.Width(), screen.Height());
    QCoreApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect owner = window->frameGeometry();
    ASSERT_NE(owner.center(), area.center());

    // "&Trova" asks to be centred; "Cam&bio" keeps the place its designer left it in.
    auto& trova = forms::App().Get<booking_records::CosaCercare>();
    auto& cambio = forms::App().Get<booking_records::CambioCamera>();
    const struct {
        const char* what;
        int button;
        forms::Form& dialog;
    } cases[] = {{"Trova", 3, trova}, {"Cambio", 14, cambio}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QRect shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = driver_->window(c.dialog)) shown = w->frameGeometry();
            c.dialog.Unload();
        });
        QTest::mouseClick(driver_->widget(screen.Tasto(c.button)), Qt::LeftButton);
        ASSERT_FALSE(shown.isEmpty()) << "the dialog did not open";
        EXPECT_TRUE(area.contains(shown));
        EXPECT_LE((shown.center() - owner.center()).manhattanLength(), 2)
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

// A disabled button, label or field shows so: its text greys, whatever colour its form set.
TEST_F(QtDriverTest, ADisabledControlLooksDisabled) {
    // The quote window opened for a booking already made: "&Prenot." is off.
    core::G().NumeroPrenotazione = 12;
    auto& quotes = forms::App().Get<quotes::Preventivi>();
    quotes.Show(forms::vbModeless);
    core::G().NumeroPrenotazione = 0;
    QWidget* window = driver_->window(quotes);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_FALSE(quotes.Tasto(4).Enabled());
    // The darkest pixel of a control's text.
    auto ink = [&](QWidget* w) {
        const QImage img = w->grab().toImage();
        int darkest = 255;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
        return darkest;
    };
    const int enabled = ink(driver_->widget(quotes.Tasto(0))), disabled = ink(driver_->widget(quotes.Tasto(4)));
    EXPECT_LT(enabled, 60);
    EXPECT_GT(disabled, enabled + 60) << "\"Prenot.\" looks as enabled as \"Registra\"";

    // Every kind of control, the form's text colour or not; enabled again, it has its colour back.
    const QPalette standard = QApplication::palette();
    const struct {
        forms::Control& c;
        QPalette::ColorRole role;
    } cases[] = {{quotes.Tasto(0), QPalette::ButtonText}, {quotes.Label1(10), QPalette::WindowText},
                 {quotes.Text1(0), QPalette::Text}, {quotes.Combo1(0), QPalette::Text},
                 {quotes.List1(0), QPalette::Text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c.describe());
        c.c.SetForeColor(forms::RGB(0, 0, 128));
        c.c.SetEnabled(false);
        QWidget* w = driver_->widget(c.c);
        EXPECT_EQ(w->palette().color(QPalette::Disabled, c.role), standard.color(QPalette::Disabled, c.role));
        c.c.SetEnabled(true);
        EXPECT_EQ(w->palette().color(QPalette::Active, c.role), QColor(0, 0, 128));
    }
}

TEST_F(QtDriverTest, AMessageBoxIsWideEnoughForItsTitle) {
    for (const char* title : {"Prenotazioni", "Cancellazione Prenotazioni e Caparre"}) {
        SCOPED_TRACE(title);
        int width = 0, need = gui::TitleBarWidth(QString::fromUtf8(title));
        OnNextModal<QMessageBox>([&](QMessageBox& box) {
            width = box.frameGeometry().width();
            box.done(0);
        });
        forms::MsgBox("Numero assegnato : 42", forms::vbOKOnly, title);
        EXPECT_GE(width, need);
    }
}

// Drop-down boxes narrower than their items, as the special offers' and the deposit terms'.
class Offerte : public forms::Form {
public:
    forms::ControlArray& Combo1 = Array("Combo1", forms::Kind::ComboBox);
    Offerte() : Form("Offerte") {
        Move(0, 0, 6000, 3000);
        for (int i : {0, 1}) {
            Add(Combo1, i).Move(120, 120 + 600 * i, 1000, 315);
            Combo1(i).SetStyle(i == 0 ? 2 : 0);
            for (const char* s : {" ", "ESTATE Offerta Speciale Estate con Mezza Pensione", "30A    Trenta giorni"})
                Combo1(i).AddItem(s);
        }
    }
};

TEST_F(QtDriverTest, ADropDownListIsAsWideAsItsWidestItem) {
    auto& f = forms::App().Get<Offerte>();
    f.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(f)));
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pick list" : "free text");
        auto* combo = qobject_cast<QComboBox*>(driver_->widget(f.Combo1(i)));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_GT(list->width(), combo->width());
        // The widest item shows whole: its letters take as much room as its text needs.
        const int text = QFontMetrics(list->font()).horizontalAdvance(combo->itemText(1));
        EXPECT_GE(list->viewport()->width(), text);
        const QImage img = list->viewport()->grab().toImage();
        const auto ink = InkColumns(img, list->visualRect(list->model()->index(1, 0)));
        ASSERT_GE(ink.first, 0);
        EXPECT_NEAR(ink.second - ink.first + 1, text, 4);
        EXPECT_LT(ink.second, img.width() - 1);
        combo->hidePopup();
    }
}

TEST_F(QtDriverTest, ListLinesWiderThanTheBoxScrollSidewaysWithTheirHeading) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The booked rooms: persons, board and price come after the seventieth column.
    auto* list = qobject_cast<QListWidget*>(driver_->widget(screen.List1(2)));
    auto* label = driver_->widget(screen.Label1(26));
    ASSERT_NE(list, nullptr);
    const std::string line =
        "101  DBL 12/03/2026 15/03/2026  3 Rossi Mario                Confermata  BB   2 HB  Listino A   123,45 FINE";
    screen.Label1(26).SetCaption(line);
    screen.List1(2).Clear();
    screen.List1(2).AddItem(line);
    screen.List1(2).AddItem("102  SGL");
    QCoreApplication::processEvents();
    QScrollBar* bar = list->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);

    // Scrolled to its end, the line's last letters show in the box, the heading's over them.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QImage img = window->grab().toImage();
    const QRect view(list->viewport()->mapTo(window, QPoint()), list->viewport()->size());
    const QRect item = list->visualItemRect(list->item(0));
    const QRect itemArea = QRect(list->viewport()->mapTo(window, item.topLeft()), item.size()).intersected(view);
    const QRect labelArea(label->mapTo(window, QPoint()), label->size());
    const QRect headingArea(view.left(), labelArea.top(), view.width(), labelArea.height());
    const auto shown = InkColumns(img, itemArea);
    const int textEnd = list->viewport()->mapTo(window, item.topLeft()).x() +
                        QFontMetrics(list->font()).horizontalAdvance(gui::ToQ(line));
    EXPECT_LE(textEnd, view.right() + 1);
    EXPECT_NEAR(shown.second, textEnd - 1, 3);  // the "E" of FINE
    // The heading holds the same text: column for column, the same letters show.
    EXPECT_GT(BestAgreement(InkProfile(img, itemArea), InkProfile(img, headingArea), 2), 0.97);

    // Back at the start, the heading is back too.
    bar->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->contentsRect().left(), 0);

    // Blanks at the end of a line are nothing to scroll to.
    screen.List1(2).Clear();
    screen.List1(2).AddItem("101  DBL" + std::string(300, ' '));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

// A closed pick list shows its longest item whole: the special offers and the deposit
// terms of the company card, and the special offer of the price-list card, with the
// descriptions of forty letters the demo's codes have; so does the booking screen's
// list of letters.
TEST_F(QtDriverTest, PickListsShowTheirLongestItemWhole) {
    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    auto aggiungi = [](const char* file, const char* tabella, const char* sigla, const char* descrizione) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Sigla"] = sigla;
        rs["Descrizione"] = descrizione;
        rs.Update();
    };
    aggiungi("OfferteSpeciali.mdb", "OfferteSpeciali", "LUNGO", "SOGGIORNO LUNGO: -10% DALL'OTTAVA NOTTE");
    aggiungi("ScadCaparre.mdb", "ScadCaparre", "TERMIN", "30% SUBITO, SALDO 30 GG PRIMA DELL´ARRIVO");
    db::CloseAll();

    auto& ditte = forms::App().Get<companies::ArchDitte>();
    ditte.Show(forms::vbModeless);
    auto& listini = forms::App().Get<settings::ArchListini>();
    listini.Show(forms::vbModeless);
    QCoreApplication::processEvents();
    for (forms::Control* c : {&ditte.Combo1(0), &ditte.Combo2(0), &listini.Combo2(0)}) {
        auto* cb = qobject_cast<QComboBox*>(driver_->widget(*c));
        ASSERT_NE(cb, nullptr);
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.frame = true;
        opt.subControls = QStyle::SC_All;
        const int spazio = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width();
        ASSERT_GT(cb->count(), 1) << c->describe();
        for (int i = 0; i < cb->count(); ++i)
            EXPECT_LE(cb->fontMetrics().horizontalAdvance(cb->itemText(i)), spazio)
                << c->describe() << " cuts \"" << cb->itemText(i).toStdString() << "\" (" << spazio << " px)";
    }

    // The letter list that "Conferma" fills, over the booking screen.
    std::ofstream("ConfermeQX.txt") << "Conferma di prenotazione,Conferma.txt\r\n"
                                       "Conferma con richiesta caparra,ConfermaCaparra.txt\r\n";
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    screen.Show(forms::vbModeless);
    core::G().NumeroPrenotazione = 7;  // a booking on the card
    screen.Tasto(19).click();  // "Conferma"
    QCoreApplication::processEvents();
    auto* lettere = qobject_cast<QListWidget*>(driver_->widget(screen.List1(4)));
    ASSERT_NE(lettere, nullptr);
    ASSERT_TRUE(lettere->isVisible());
    ASSERT_EQ(lettere->count(), 2);
    for (int i = 0; i < lettere->count(); ++i)
        EXPECT_LE(lettere->fontMetrics().horizontalAdvance(lettere->item(i)->text()), lettere->viewport()->width())
            << "the letter list cuts \"" << lettere->item(i)->text().toStdString() << "\"";
    core::ResetGlobals();
}

}  // namespace
