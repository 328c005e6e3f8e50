// The Qt driver, run offscreen: real widgets, real Qt key and mouse events.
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

QString S(const char16_t* s) { return QString::fromUtf16(s); }

using gui::prova::QtDriverTest;
using gui::prova::WhenActive;
using gui::prova::WhenTopModal;

// Types as a keyboard would: QTest for plain keys, a bare key event for accented letters.
void TypeInto(QWidget* w, const QString& text) {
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

// Runs `act` on the next modal dialog of type D as soon as it is open (polling, so
// that the dialog's own event loop is already running).
template <class D>
void OnNextModal(std::function<void(D&)> act) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            act(*d);
        } else if (++*tries < 300) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

TEST_F(QtDriverTest, BookingScreenTakesKeysTypedIntoItsWidgets) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    // Record what the customer field hears, then let the screen's own handlers run.
    std::vector<std::string> heard;
    auto keyDown = screen.Text1.KeyDown;
    auto keyPress = screen.Text1.KeyPress;
    auto change = screen.Text1.Change;
    auto keyUp = screen.Text1.KeyUp;
    screen.Text1.KeyDown = [&, keyDown](int i, int& k, int s) {
        if (i == 0) heard.push_back("KeyDown " + std::to_string(k));
        if (keyDown) keyDown(i, k, s);
    };
    screen.Text1.KeyPress = [&, keyPress](int i, int& k) {
        if (i == 0) heard.push_back("KeyPress " + std::to_string(k));
        if (keyPress) keyPress(i, k);
    };
    screen.Text1.Change = [&, change](int i) {
        if (i == 0) heard.push_back("Change");
        if (change) change(i);
    };
    screen.Text1.KeyUp = [&, keyUp](int i, int& k, int s) {
        if (i == 0) heard.push_back("KeyUp " + std::to_string(k));
        if (keyUp) keyUp(i, k, s);
    };

    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inserimento / Modifica Prenotazione"));

    auto* field = qobject_cast<QLineEdit*>(driver_->widget(screen.Text1(0)));
    ASSERT_NE(field, nullptr);
    // Arial and Courier New come as their metric twins, so list columns stay aligned.
    EXPECT_EQ(QFontInfo(field->font()).family(), QStringLiteral("Liberation Sans"));
    const QFontInfo listFont(driver_->widget(screen.List1(0))->font());
    EXPECT_EQ(listFont.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(listFont.fixedPitch());
    screen.Text1(0).SetFocus();
    TypeInto(field, QStringLiteral(u"Rossi Niccolò"));
    EXPECT_EQ(text::UCase(screen.Text1(0).Text()), text::UCase("Rossi Niccolò"));
    EXPECT_EQ(field->text(), gui::ToQ(screen.Text1(0).Text()));  // the widget shows the model
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 4),
              (std::vector<std::string>{"KeyDown 82", "KeyPress 82", "Change", "KeyUp 82"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Change"), 13);

    // Enter, which a line edit would swallow, reaches the screen's handlers.
    heard.clear();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "KeyDown 13");
    EXPECT_EQ(heard[1], "KeyPress 13");
    // Keyboard focus follows wherever the screen's handlers put the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_NE(screen.ActiveControl(), nullptr);
    QWidget* focused = driver_->widget(*screen.ActiveControl());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->hasFocus());
    // and a focus moved by code moves the keyboard focus too.
    screen.Text1(42).SetFocus();
    EXPECT_TRUE(driver_->widget(screen.Text1(42))->hasFocus());

    const QString shot = QStringLiteral(RIVIZIV_SCREENSHOT_DIR "/booking_screen.png");
    EXPECT_TRUE(window->grab().save(shot, "PNG"));
}

// The first and last pixel columns of `area` (window pixels) holding dark ink, or -1.
std::pair<int, int> InkColumns(const QImage& img, const QRect& area) {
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
std::vector<bool> InkProfile(const QImage& img, const QRect& area) {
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
double BestAgreement(const std::vector<bool>& a, const std::vector<bool>& b, int slack) {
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

TEST_F(QtDriverTest, BookingScreenReadsAsATidyForm) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A list heading's letters stand over the list's first column.
    const struct { int label, list; } headings[] = {{16, 0}, {17, 1}, {26, 2}, {44, 3}};
    for (const auto& h : headings) screen.List1(h.list).AddItem(screen.Label1(h.label).Caption());
    QCoreApplication::processEvents();
    const QImage img = window->grab().toImage();
    for (const auto& h : headings) {
        SCOPED_TRACE(h.label);
        auto* label = driver_->widget(screen.Label1(h.label));
        auto* list = qobject_cast<QListWidget*>(driver_->widget(screen.List1(h.list)));
        ASSERT_NE(list, nullptr);
        const QRect labelArea(label->mapTo(window, QPoint()), label->size());
        const QRect item = list->visualItemRect(list->item(0));
        const QRect itemArea(list->viewport()->mapTo(window, item.topLeft()), item.size());
        const auto heading = InkColumns(img, labelArea), line = InkColumns(img, itemArea);
        ASSERT_GE(heading.first, 0);
        // The list's border and margin shift its text by two pixels, a fraction of a letter.
        EXPECT_NEAR(line.first, heading.first, 2);
        EXPECT_EQ(line.second - line.first, heading.second - heading.first);
    }

    // Each frame's border runs through its caption, above every control inside it.
    for (int f : screen.SSFrame1.Indexes()) {
        SCOPED_TRACE(f);
        QWidget* frame = driver_->widget(screen.SSFrame1(f));
        const QPoint origin = frame->mapTo(window, QPoint());
        const int x = origin.x() + frame->width() - 4;  // right of every control
        int border = origin.y();
        while (border < origin.y() + frame->height() &&
               std::abs(qGray(img.pixel(x, border)) - qGray(img.pixel(x, origin.y()))) < 20)
            ++border;
        EXPECT_LT(border - origin.y(), QFontMetrics(frame->font()).height());
        for (forms::Control* c : screen.Controls()) {
            QWidget* w = c->Container() == &screen.SSFrame1(f) ? driver_->widget(*c) : nullptr;
            if (!w || !c->Visible()) continue;
            EXPECT_GT(w->mapTo(window, QPoint()).y(), border) << c->describe();
            EXPECT_LT(w->geometry().right(), frame->width() - 2) << c->describe();
            EXPECT_LT(w->geometry().bottom(), frame->height() - 2) << c->describe();
        }
    }

    // The focus shows on a button as on a field, also when code put it there.
    screen.Tasto(9).SetFocus();
    QStyleOptionButton option;
    option.initFrom(driver_->widget(screen.Tasto(9)));
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange);
}

TEST_F(QtDriverTest, MessageBoxesShowItalianButtonsAndAnswerWithTheToolkitsCodes) {
    using namespace forms;
    enum class Act { Click, Escape, Enter };
    struct Case {
        int flags;
        std::vector<QString> buttons;  // left to right, mnemonics dropped
        QString defaultButton;
        QMessageBox::Icon icon;
        Act act;
        QString clicked;  // for Act::Click
        int answer;
    };
    const Case cases[] = {
        {vbYesNo | vbQuestion | vbDefaultButton2, {S(u"Sì"), "No"}, "No", QMessageBox::Question, Act::Click, S(u"Sì"), vbYes},
        {vbYesNoCancel | vbExclamation, {S(u"Sì"), "No", "Annulla"}, S(u"Sì"), QMessageBox::Warning, Act::Escape, "", vbCancel},
        {vbOKCancel | vbCritical | vbDefaultButton2, {"OK", "Annulla"}, "Annulla", QMessageBox::Critical, Act::Enter, "", vbCancel},
        {vbAbortRetryIgnore | vbInformation | vbDefaultButton3, {"Interrompi", "Riprova", "Ignora"}, "Ignora",
         QMessageBox::Information, Act::Click, "Riprova", vbRetry},
        {vbRetryCancel, {"Riprova", "Annulla"}, "Riprova", QMessageBox::NoIcon, Act::Escape, "", vbCancel},
        {vbOKOnly, {"OK"}, "OK", QMessageBox::NoIcon, Act::Escape, "", vbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<QString> shown;
        QString shownDefault, shownText, shownTitle;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        OnNextModal<QMessageBox>([&](QMessageBox& box) {
            auto buttons = box.buttons();
            std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
                return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
            });
            for (QAbstractButton* b : buttons) shown.push_back(gui::StripMnemonic(b->text()));
            if (box.defaultButton()) shownDefault = gui::StripMnemonic(box.defaultButton()->text());
            shownText = box.text();
            shownTitle = box.windowTitle();
            shownIcon = box.icon();
            switch (c.act) {
                case Act::Click:
                    for (QAbstractButton* b : buttons)
                        if (gui::StripMnemonic(b->text()) == c.clicked) QTest::mouseClick(b, Qt::LeftButton);
                    break;
                case Act::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
                case Act::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
            }
            if (box.isVisible()) box.done(0);  // never leave the test hanging
        });
        const int answer = MsgBox("Sei sicuro?\r\nLa caparra è di 100 €", c.flags, "Cancella Caparre");
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(shownDefault, c.defaultButton);
        EXPECT_EQ(shownIcon, c.icon);
        EXPECT_EQ(shownText, QStringLiteral(u"Sei sicuro?\nLa caparra è di 100 €"));
        EXPECT_EQ(shownTitle, QStringLiteral("Cancella Caparre"));
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(QtDriverTest, InputBoxGivesTheTypedTextOrNothingOnAnnulla) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QString shownDefault;
        OnNextModal<QDialog>([&](QDialog& dlg) {
            auto* edit = dlg.findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            shownDefault = edit->text();
            // A box of fixed size, as the toolkit's: no resize handle for a window manager to
            // draw under the field.
            EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
            edit->setText(QStringLiteral(u"Città €"));
            for (QPushButton* b : dlg.findChildren<QPushButton*>())
                if (b->text() == (ok ? QStringLiteral("OK") : QStringLiteral("Annulla"))) QTest::mouseClick(b, Qt::LeftButton);
            if (dlg.isVisible()) dlg.reject();
        });
        EXPECT_EQ(forms::InputBox("Località di nascita:", "Ospiti", "Roma"), ok ? "Città \x80" : "");
        EXPECT_EQ(shownDefault, QStringLiteral("Roma"));
    }
}

// A small dialog: its button unloads it; the title bar's close box asks first.
class Conferma : public forms::Form {
public:
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    std::vector<int> queries;
    Conferma() : Form("Conferma") {
        SetCaption("Conferma");
        Move(0, 0, 3000, 1800);
        Add(Tasto, 0).Move(600, 400, 1200, 375);
        Tasto(0).SetCaption("&Chiudi");
        Tasto.Click = [this](int) { Unload(); };
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        queries.push_back(UnloadMode);
        if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;  // not from the close box
    }
};

TEST_F(QtDriverTest, ModalDialogRunsUntilTheModelUnloadsIt) {
    auto& dlg = forms::App().Get<Conferma>();
    bool stillOpenAfterCloseBox = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = driver_->window(dlg);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isModal());
        window->close();  // the close box: QueryUnload refuses
        stillOpenAfterCloseBox = dlg.IsLoaded() && dlg.IsVisible() && window->isVisible();
        QTest::mouseClick(driver_->widget(dlg.Tasto(0)), Qt::LeftButton);
    });
    dlg.Show(forms::vbModal);  // returns once the button has unloaded the dialog
    EXPECT_TRUE(stillOpenAfterCloseBox);
    EXPECT_TRUE(dlg.WasUnloaded());
    EXPECT_EQ(dlg.queries, (std::vector<int>{forms::vbFormControlMenu, forms::vbFormCode}));
    EXPECT_EQ(driver_->window(dlg), nullptr);
}

// A dialog with nothing to ask: it closes itself as soon as it becomes active.
class Passa : public forms::Form {
public:
    Passa() : Form("Passa") { Move(0, 0, 3000, 1800); }
    void Form_Activate() override { Unload(); }
};

TEST_F(QtDriverTest, DialogClosingItselfInActivateLeavesTheCallerRunning) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    auto& dlg = forms::App().Get<Passa>();
    dlg.Show(forms::vbModal);  // no event loop left waiting for it
    EXPECT_TRUE(dlg.WasUnloaded());
    EXPECT_EQ(driver_->window(dlg), nullptr);
    EXPECT_EQ(forms::App().ActiveForm(), &screen);
    // The screen behind it still takes keys.
    auto* field = qobject_cast<QLineEdit*>(driver_->widget(screen.Text1(0)));
    ASSERT_NE(field, nullptr);
    screen.Text1(0).SetFocus();
    TypeInto(field, QStringLiteral("Bianchi"));
    EXPECT_EQ(text::UCase(screen.Text1(0).Text()), "BIANCHI");
}

// One control of each kind a user clicks: the mouse reaches the model, and the
// model's values reach the widgets.
class Prova : public forms::Form {
public:
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Chk = Single("Chk", forms::Kind::CheckBox);
    forms::ControlArray& Sp1 = Single("Sp1", forms::Kind::SpinButton);
    std::vector<std::string> heard;
    Prova() : Form("Prova") {
        Move(0, 0, 5000, 4000);
        Add(List1, 0).Move(120, 120, 2400, 1200);
        for (const char* s : {"BB  Bed & Breakfast", "HB  Mezza pensione", "FB  Pensione completa"}) List1->AddItem(s);
        Add(Combo1, 0).Move(2700, 120, 1500, 315);
        Combo1->AddItem("Sì");
        Add(Combo2, 0).Move(2700, 600, 1500, 315);
        Combo2->SetStyle(2);
        Combo2->AddItem("Confermata");
        Combo2->AddItem("Opzionata");
        Add(Chk, 0).Move(120, 1500, 2000, 255);
        Chk->SetCaption("Spunta");
        Add(Sp1, 0).Move(2700, 1500, 255, 375);
        auto log = [this](std::string what) { return [this, what](int) { heard.push_back(what); }; };
        List1.Click = log("List1_Click");
        List1.DblClick = log("List1_DblClick");
        Combo1.Change = log("Combo1_Change");
        Combo2.Click = log("Combo2_Click");
        Chk.Click = log("Chk_Click");
        Sp1.SpinUp = log("Sp1_SpinUp");
    }
};

TEST_F(QtDriverTest, ClicksOnListsCombosChecksAndSpinsReachTheModel) {
    auto& f = forms::App().Get<Prova>();
    f.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(f)));

    auto* list = qobject_cast<QListWidget*>(driver_->widget(f.List1(0)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("BB  Bed & Breakfast"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(f.List1->ListIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
    // A double click as the system delivers it (press, release, press, double click,
    // release): one Click, then DblClick, as on the original.
    f.heard.clear();
    QWindow* win = driver_->window(f)->windowHandle();
    const QPoint at = list->viewport()->mapTo(driver_->window(f), list->visualItemRect(list->item(2)).center());
    QTest::mouseDClick(win, Qt::LeftButton, {}, at);
    EXPECT_EQ(f.List1->ListIndex(), 2);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"List1_Click", "List1_DblClick"}));
    f.List1->SetListIndex(0);  // from code: the widget follows
    f.List1->AddItem("RO  Solo pernottamento");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->count(), 4);

    f.heard.clear();
    auto* combo = qobject_cast<QComboBox*>(driver_->widget(f.Combo1(0)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), S(u"Sì"));
    EXPECT_EQ(combo->currentText(), QString());  // no pick yet, as in the model
    f.Combo1->SetFocus();
    TypeInto(combo->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(f.Combo1->Text(), "abc");
    EXPECT_EQ(combo->currentText(), QStringLiteral("abc"));
    EXPECT_EQ(f.heard, (std::vector<std::string>(3, "Combo1_Change")));

    f.heard.clear();
    auto* pick = qobject_cast<QComboBox*>(driver_->widget(f.Combo2(0)));
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->isEditable());
    pick->setCurrentIndex(1);  // what the drop-down list does before it reports the pick
    emit pick->activated(1);
    EXPECT_EQ(f.Combo2->ListIndex(), 1);
    EXPECT_EQ(f.Combo2->Text(), "Opzionata");

    auto* check = qobject_cast<QCheckBox*>(driver_->widget(f.Chk(0)));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(f.Chk->Value(), 1);
    EXPECT_TRUE(check->isChecked());

    const auto arrows = driver_->widget(f.Sp1(0))->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QTest::mouseClick(arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1], Qt::LeftButton);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"Combo2_Click", "Chk_Click", "Sp1_SpinUp"}));
}

// Counts the cells a view paints, and paints them as the view's own delegate does.
class ContaCelle : public QStyledItemDelegate {
public:
    explicit ContaCelle(QAbstractItemDelegate* d) : originale(d) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        ++celle;
        originale->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return originale->sizeHint(o, i);
    }
    QAbstractItemDelegate* originale;
    mutable int celle = 0;
};

// A season's chart: 300 rooms by 365 days, two fixed rows and two fixed columns.
class Stagione : public forms::Form {
public:
    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);
    std::vector<std::string> heard;
    Stagione() : Form("Stagione") {
        Move(0, 0, 15000, 9000);
        Add(Grid1, 0).Move(120, 120, 14500, 8000);
        auto log = [this](std::string what) {
            return [this, what](int) {
                heard.push_back(what + " " + std::to_string(Grid1->Row()) + "," + std::to_string(Grid1->Col()));
            };
        };
        Grid1.Click = log("Click");
        Grid1.DblClick = log("DblClick");
    }
    void Riempi() { gui::prova::RiempiStagione(*Grid1); }
};

TEST_F(QtDriverTest, ASeasonGridPaintsOnlyWhatShowsAndClicksReachTheModel) {
    auto& f = forms::App().Get<Stagione>();
    f.Show(forms::vbModeless);
    QWidget* finestra = driver_->window(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra));
    auto* view = dynamic_cast<gui::GridView*>(driver_->widget(f.Grid1(0)));
    ASSERT_NE(view, nullptr);

    f.Riempi();
    QCoreApplication::processEvents();
    view->flush();
    // A paint draws the cells that show, not the season's 110,000: count what the view
    // asks its delegate for. (How long a paint takes is measured in bench/griglia_bench.cpp.)
    ContaCelle conta(view->itemDelegate());
    view->setItemDelegate(&conta);
    finestra->grab();
    const int primo = conta.celle;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    conta.celle = 0;
    finestra->grab();
    const int dopo = conta.celle;
    const int vedibili = (view->viewport()->height() / view->rowHeight(10) + 2) *
                         (view->viewport()->width() / view->columnWidth(20) + 2);
    EXPECT_GT(primo, 0);
    EXPECT_LE(primo, vedibili);
    EXPECT_GT(dopo, 0);
    EXPECT_LE(dopo, vedibili);
    view->setItemDelegate(conta.originale);

    // The view reads the control's cells through its model: no item per cell.
    QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->rowCount(), 302);
    ASSERT_EQ(m->columnCount(), 367);
    EXPECT_EQ(m->data(m->index(7, 20), Qt::DisplayRole).toString(), QString::number((7 * 20) % 9));
    EXPECT_EQ(m->data(m->index(7, 20), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m->data(m->index(7, 20), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(0, 20), Qt::BackgroundRole).value<QBrush>().color(), gui::ToQColor(forms::kFaceColor))
        << "fixed cells look like headings";
    EXPECT_EQ(view->columnWidth(0), driver_->px(900));
    EXPECT_EQ(view->columnWidth(20), driver_->px(600));

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(m->index(10, 20)).center());
    EXPECT_EQ(f.heard, std::vector<std::string>{"Click 10,20"});

    // To the season's end: the fixed rows and columns stay in place over the scrolled cells.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect ultima = view->visualRect(m->index(301, 366));
    ASSERT_TRUE(view->viewport()->rect().contains(ultima.center()));
    const auto& testate = view->headings();
    ASSERT_EQ(testate.size(), 3u);
    EXPECT_EQ(view->cellAt(testate[0]->viewport(), QPoint(ultima.center().x(), 2)), m->index(0, 366))
        << "the top heading scrolls sideways with the cells";
    EXPECT_EQ(view->cellAt(testate[1]->viewport(), QPoint(2, ultima.center().y())), m->index(301, 0))
        << "the left heading scrolls up and down with the cells";
    f.heard.clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ultima.center());
    const QPoint at = view->viewport()->mapTo(finestra, view->visualRect(m->index(300, 365)).center());
    QTest::mouseDClick(finestra->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"Click 301,366", "Click 300,365", "DblClick 300,365"}));

    // A click on a heading reaches the model as a click on that cell.
    f.heard.clear();
    QTest::mouseClick(testate[1]->viewport(), Qt::LeftButton, {}, QPoint(2, ultima.center().y()));
    ASSERT_EQ(f.heard.size(), 1u);
    EXPECT_EQ(f.heard[0].substr(0, 5), "Click");

    // The current cell set in code shows in the view.
    f.Grid1->SetRow(50);
    f.Grid1->SetCol(60);
    EXPECT_EQ(view->currentIndex(), m->index(50, 60));
    const QRect corrente = view->visualRect(m->index(50, 60));
    EXPECT_TRUE(view->viewport()->rect().contains(corrente.center()));
    EXPECT_GE(corrente.left(), testate[1]->width()) << "made visible beside the headings, not under them";

    // The arrow keys move the current cell, as on any grid.
    view->setFocus();
    f.Grid1->SetFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(f.Grid1->Row(), 51);
    EXPECT_EQ(f.Grid1->Col(), 61);
    EXPECT_EQ(view->currentIndex(), m->index(51, 61));
}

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

TEST_F(QtDriverTest, AWindowBehindAModalDialogHearsNothingFromThePointer) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(screen)));
    int moves = 0;
    auto mouseMove = screen.Tasto.MouseMove;
    screen.Tasto.MouseMove = [&](int, int, int, float, float) { ++moves; };
    QWidget* button = driver_->widget(screen.Tasto(4));
    ASSERT_NE(button, nullptr);
    auto enter = [&] {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(button, &e);
    };
    enter();
    EXPECT_EQ(moves, 1);

    // Qt sends a window it blocks the pointer's entering as the dialog closes.
    auto& dlg = forms::App().Get<Conferma>();
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, [&] {
        enter();
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(driver_->widget(screen.Text1(1)), &focus);
        dlg.Unload();
    });
    dlg.Show(forms::vbModal);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(said, "");
    screen.Tasto.MouseMove = mouseMove;
}

TEST(ToolkitNoise, TheToolkitsNotesAboutItselfAreDroppedAndEverythingElseGoesOn) {
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        bool noise;
    };
    const Case cases[] = {
        {QtWarningMsg, "qt.qpa.xcb", "QXcbConnection: XCB error: 3 (BadWindow)", true},
        {QtWarningMsg, "qt.pointer.dispatch", "skipping QEventPoint(id=1): no target window", true},
        {QtInfoMsg, "qt.qpa.wayland", "Wayland does not support QWindow::requestActivate()", true},
        {QtWarningMsg, "default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
        {QtWarningMsg, "default", "This plugin does not support raise()", true},
        {QtWarningMsg, "default", "Qt: Session management error: None of the authentication protocols specified are supported", true},
        // What tells of a fault stays.
        {QtWarningMsg, "qt.qpa.plugin", "Could not load the Qt platform plugin \"xcb\"", false},
        {QtCriticalMsg, "qt.qpa.xcb", "could not connect to display", false},
        {QtWarningMsg, "default", "QObject::connect: No such signal QListWidget::nothing()", false},
        {QtWarningMsg, nullptr, "QPainter::begin: Paint device returned engine == 0", false},
        {QtWarningMsg, "riviziv", "the booking could not be saved", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(gui::ToolkitNoiseFilter::IsNoise(c.type, c.category, QString::fromUtf8(c.message)), c.noise);
    }

    // Installed, it passes on to the handler that was there before, and puts it back when gone.
    static std::vector<std::string> heard;
    heard.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        heard.push_back(m.toStdString());
    });
    {
        gui::ToolkitNoiseFilter outer;
        gui::ToolkitNoiseFilter inner;  // the program's and the driver's
        static const QLoggingCategory xcb("qt.qpa.xcb");
        qCWarning(xcb) << "XCB error";
        qWarning("This plugin does not support raise()");
        qWarning("a real warning");
    }
    qWarning("after");
    qInstallMessageHandler(before);
    EXPECT_EQ(heard, (std::vector<std::string>{"a real warning", "after"}));
}

TEST(QtKeys, QtKeysBecomeTheToolkitsCodesAndWindows1252Characters) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, shift, ch;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", forms::vbKeyA, 0, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", forms::vbKeyA, forms::vbShiftMask, 'A'},
        {Qt::Key_C, Qt::ControlModifier, "\x03", forms::vbKeyC, forms::vbCtrlMask, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", forms::vbKeyReturn, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", forms::vbKeyReturn, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", forms::vbKeyEscape, 0, 27},
        {Qt::Key_Tab, Qt::NoModifier, "\t", forms::vbKeyTab, 0, 0},
        {Qt::Key_F1, Qt::NoModifier, "", forms::vbKeyF1, 0, 0},
        {Qt::Key_F12, Qt::NoModifier, "", forms::vbKeyF12, 0, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", forms::vbKeyAdd, 0, '+'},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, '5'},
        {Qt::Key_Egrave, Qt::NoModifier, S(u"è"), 0, 0, 0xE8},
        {Qt::Key_unknown, Qt::NoModifier, S(u"€"), 0, 0, 0x80},  // 1252, not Latin-1
        {Qt::Key_unknown, Qt::NoModifier, S(u"ł"), 0, 0, '?'},   // 1252 has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(gui::VbKeyCode(e), c.code);
        EXPECT_EQ(gui::VbShift(e.modifiers()), c.shift);
        EXPECT_EQ(gui::VbKeyChar(e), c.ch);
    }
    EXPECT_EQ(gui::ToQ("Perch\xE9 \x80"), QStringLiteral(u"Perché €"));
    EXPECT_EQ(gui::FromQ(QStringLiteral(u"Perché €")), "Perch\xE9 \x80");
}

}  // namespace

// A click on a window the window manager activates only as the click reaches it: the
// press, then the activation, then the release.
void ClickActivating(QWidget& window, QWidget* button) {
    QTest::mousePress(button, Qt::LeftButton);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(50);  // what the activation set going runs before the release
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The price lists opened through F1 in a company's price-list field: the first click on
// "&Stampa" opens the listing dialog, and once that closes the first click on "&Esci"
// closes the price lists, though each window is activated only by that click.
TEST_F(QtDriverTest, ThePriceListsFirstClicksReachTheirButtons) {
    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    std::ofstream("Tariffari.stp") << "0,Listini,Tariffari.mdb,Tariffari,\r\n1,Sigla,,,Sigla,6,N,S,\r\n";
    auto& ditte = forms::App().Get<companies::ArchDitte>();
    forms::App().SetMainForm(&ditte);
    ditte.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowActive(driver_->window(ditte)));
    ditte.Text1(13).SetFocus();
    ditte.Text1(13).SetText("BB");
    QCoreApplication::processEvents();

    auto& f = forms::App().Get<settings::ArchListini>();
    bool elenco = false, chiusa = false;
    WhenActive(*driver_, f, [&](QWidget& finestra) {
        auto& stampa = forms::App().Get<printing::Stampa>();
        WhenActive(*driver_, stampa, [&](QWidget&) {
            elenco = true;
            QTest::mouseClick(driver_->widget(stampa.Tasto(1)), Qt::LeftButton);  // its "&Esci"
            if (stampa.IsLoaded()) stampa.Unload();
            WhenTopModal(f, [&] {
                ClickActivating(*driver_->window(f), driver_->widget(f.Tasto(3)));  // "&Esci"
                chiusa = !f.IsLoaded();
                if (f.IsLoaded()) f.Unload();
            });
        });
        QApplication::setActiveWindow(nullptr);  // opened without the window manager's focus
        ClickActivating(finestra, driver_->widget(f.Tasto(2)));  // "&Stampa"
        if (!elenco && f.IsLoaded()) f.Unload();
    });
    QTest::keyClick(driver_->widget(ditte.Text1(13)), Qt::Key_F1);
    EXPECT_TRUE(elenco) << "the first click on Stampa was lost";
    EXPECT_TRUE(chiusa) << "the first click on Esci was lost";
    EXPECT_FALSE(f.IsLoaded());
    core::ResetGlobals();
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
