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
#include <optional>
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


// Events go in at the widget and are checked at the model: the test wraps the four handlers of the
// Text1 array to log what they hear, types through Qt, then checks order, text and focus.
TEST_F(QtDriverTest, BookingScreenTakesKeysTypedIntoItsWidgets) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    // Record what the customer field hears, then let the screen's own handlers run.
    std::vector<std::string> heard;
    // The screen's own handlers are copied out before they are replaced. Each wrapper keeps its
    // copy by value and calls it last, so the screen behaves as usual while the log fills.
    auto keyDown = screen.Text1.KeyDown;
    auto keyPress = screen.Text1.KeyPress;
    auto change = screen.Text1.Change;
    auto keyUp = screen.Text1.KeyUp;
    // The handler serves the whole array, so only index 0 is logged. The key is logged before the
    // screen's handler runs: that handler gets it by reference and may change it.
    screen.Text1.KeyDown = [&, keyDown](int i, int& k, int s) {
        if (i == 0) heard.push_back("KeyDown " + std::to_string(k));
        // An array with no handler set gives an empty copy, and calling that would throw, hence
        // the test before each call.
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
    // Both sides are put in upper case, so the check holds whether or not the screen's handlers
    // capitalise what is typed.
    EXPECT_EQ(text::UCase(screen.Text1(0).Text()), text::UCase("Rossi Niccolò"));
    EXPECT_EQ(field->text(), gui::ToQ(screen.Text1(0).Text()));  // the widget shows the model
    ASSERT_GE(heard.size(), 4u);
    // A capital R has key code 82 and character code 82, so both events show the same number. A
    // small letter would not: "o" is key 79 but character 111.
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 4),
              (std::vector<std::string>{"KeyDown 82", "KeyPress 82", "Change", "KeyUp 82"}));
    // One Change for each character and no more: 5 for "Rossi", 1 for the blank, 7 for "Niccolò",
    // 13 in all. Text written back to the widget while a key is handled must not count as a second
    // change.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Change"), 13);

    // Enter, which a line edit would swallow, reaches the screen's handlers.
    heard.clear();
    QTest::keyClick(field, Qt::Key_Return);
    // Only the first two events are looked at, since the handlers may move the focus before the
    // key comes up again.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "KeyDown 13");
    EXPECT_EQ(heard[1], "KeyPress 13");
    // Keyboard focus follows wherever the screen's handlers put the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // In Qt a widget has the keyboard focus only while its window is active, so the wait above
    // must come before these checks.
    ASSERT_NE(screen.ActiveControl(), nullptr);
    QWidget* focused = driver_->widget(*screen.ActiveControl());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->hasFocus());
    // and a focus moved by code moves the keyboard focus too.
    screen.Text1(42).SetFocus();
    EXPECT_TRUE(driver_->widget(screen.Text1(42))->hasFocus());

    // The folder is a string literal given at build time and joined to the file name by the
    // preprocessor's rules for adjacent literals, so it must be a literal and not a variable.
    // Saving does not create the folder: it must exist.
    const QString shot = QStringLiteral(RIVIZIV_SCREENSHOT_DIR "/booking_screen.png");
    EXPECT_TRUE(window->grab().save(shot, "PNG"));
}
// The rows of a field's pixels that hold a letter's ink: dark text, or the selected
// text's colour, set to pure red for the count (the selection's blue is neither).
std::vector<int> RigheInchiostro(QWidget* w) {
    const QImage img = w->grab().toImage();
    std::vector<int> righe;
    // The outermost two rows and three columns at each side are left out, so that the field's
    // border is not taken for ink. An image of four rows or fewer gives an empty list.
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 3; x < img.width() - 3; ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool scuro = c.red() < 120 && c.green() < 120 && c.blue() < 120;
            // Pure red (255, 0, 0) passes here and black passes the test above, while white fails
            // both. The bounds leave room for the letters' smoothed edges, whose colour is mixed
            // with the background.
            const bool rosso = c.red() > 150 && c.green() < 110 && c.blue() < 150;
            if (scuro || rosso) {
                righe.push_back(y);
                // One inked pixel settles a row, so each row is listed once, from top to bottom,
                // and two lists can be compared with a plain equality.
                break;
            }
        }
    return righe;
}

// Accented capitals keep their accents, and letters their tails, while the text is
// selected: the field's selected text covers the same rows of pixels as the same text
// unselected. The name as a booking loads it (whole, selected as the field takes the
// focus), a part of it, a drop-down box's text and an input box's proposal.
TEST_F(QtDriverTest, SelectedTextKeepsTheAccentsOfItsCapitals) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto rosso = [](QWidget* w) {
        QPalette p = w->palette();
        // Both groups are set because the window may or may not be the active one when it is
        // grabbed, and Qt picks the text colour by that state.
        for (auto g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, QPalette::HighlightedText, Qt::red);
        w->setPalette(p);
    };
    struct Caso {
        const char* nome;
        forms::Control* campo;
        const char* testo;
        int inizio, lunghezza;  // the selection; -1: as the field's focus selects it
    };
    const Caso casi[] = {
        {"the customer's name, as loaded", &screen.Text1(0), "MÜLLER JÜRGEN", -1, 0},
        {"a part of the name", &screen.Text1(0), "MÜLLER JÜRGEN", 1, 5},
        {"accents above and below", &screen.Text1(13), "ÀÉÌÒÙ ÇÑ ÅÂÊ gjpq", -1, 0},
        {"a drop-down box's text", &screen.Combo7(0), "SALÒ ÉLITE", 0, 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget* w = driver_->widget(*c.campo);
        ASSERT_NE(w, nullptr);
        QLineEdit* e = qobject_cast<QLineEdit*>(w);
        // A case's control must be a line edit or a drop-down box with an editable text. For the
        // latter the inner line edit is measured, as it is the one that draws the text; a pick
        // list has none and stops at the assertion below.
        if (!e) e = qobject_cast<QComboBox*>(w)->lineEdit();
        ASSERT_NE(e, nullptr);
        rosso(e);
        c.campo->SetText(c.testo);
        // The caret goes behind the last character, which drops any selection the new text came
        // with. The rows measured next are the reference, so they must be of unselected text.
        c.campo->SetSelStart(int(std::string(c.testo).size()));  // nothing selected
        QCoreApplication::processEvents();
        ASSERT_FALSE(e->hasSelectedText());
        const std::vector<int> senza = RigheInchiostro(e);
        if (c.inizio < 0) {
            // The focus first goes elsewhere: a field that already had it would not gain it again,
            // and so would not select its text. The second case uses the same field as the first,
            // so fields do not start out fresh.
            screen.Text1(42).SetFocus();
            c.campo->SetFocus();
        } else {
            // The start is set before the length, since the selection counts from it. With 1 and
            // 5, "MÜLLER JÜRGEN" has "ÜLLER" selected; with 0 and 10, the whole of "SALÒ ÉLITE".
            c.campo->SetSelStart(c.inizio);
            c.campo->SetSelLength(c.lunghezza);
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(e->hasSelectedText());
        // A cut accent would take rows off the top of the list and a cut tail off its bottom, so
        // either makes the two lists differ.
        EXPECT_EQ(RigheInchiostro(e), senza);
    }

    // The proposal of an input box comes selected.
    bool visto = false;
    std::vector<int> senza, con;
    // The look at the box is arranged beforehand, because the call that opens it returns only when
    // it is closed. The selected state is measured first, as the box opens with it, and the plain
    // one after deselecting.
    OnNextModal<QDialog>([&](QDialog& d) {
        QLineEdit* e = d.findChild<QLineEdit*>();
        if (e) {
            rosso(e);
            QCoreApplication::processEvents();
            visto = e->hasSelectedText();
            con = RigheInchiostro(e);
            e->deselect();
            QCoreApplication::processEvents();
            senza = RigheInchiostro(e);
        }
        // This stands outside the test for a line edit, so the box closes even when none is found;
        // the checks below then fail instead of the test hanging.
        d.reject();
    });
    (void)forms::InputBox("Nome", "Prova", "MÜLLER JÜRGEN");
    EXPECT_TRUE(visto);
    // Two empty lists would be equal, so the comparison below means something only if ink was
    // found at all.
    EXPECT_FALSE(senza.empty());
    EXPECT_EQ(con, senza);
}

TEST_F(QtDriverTest, BookingScreenReadsAsATidyForm) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    QWidget* window = driver_->window(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A list heading's letters stand over the list's first column.
    const struct { int label, list; } headings[] = {{16, 0}, {17, 1}, {26, 2}, {44, 3}};
    // Each list gets its own heading's text as a line. The same letters in the same font must then
    // cover the same columns, which makes the pixels comparable. The first item is the one
    // measured, so the list should hold nothing before it.
    for (const auto& h : headings) screen.List1(h.list).AddItem(screen.Label1(h.label).Caption());
    QCoreApplication::processEvents();
    const QImage img = window->grab().toImage();
    for (const auto& h : headings) {
        SCOPED_TRACE(h.label);
        auto* label = driver_->widget(screen.Label1(h.label));
        auto* list = qobject_cast<QListWidget*>(driver_->widget(screen.List1(h.list)));
        ASSERT_NE(list, nullptr);
        // The picture is of the whole window, so every area is mapped to window coordinates. An
        // item's rectangle is relative to the list's viewport and is mapped from there, not from
        // the list.
        const QRect labelArea(label->mapTo(window, QPoint()), label->size());
        const QRect item = list->visualItemRect(list->item(0));
        const QRect itemArea(list->viewport()->mapTo(window, item.topLeft()), item.size());
        const auto heading = InkColumns(img, labelArea), line = InkColumns(img, itemArea);
        ASSERT_GE(heading.first, 0);
        // The list's border and margin shift its text by two pixels, a fraction of a letter.
        EXPECT_NEAR(line.first, heading.first, 2);
        // The start may be off by the list's border, but the width may not: both ends would shift
        // alike, and any difference means another font or a cut text.
        EXPECT_EQ(line.second - line.first, heading.second - heading.first);
    }

    // Each frame's border runs through its caption, above every control inside it.
    for (int f : screen.SSFrame1.Indexes()) {
        SCOPED_TRACE(f);
        QWidget* frame = driver_->widget(screen.SSFrame1(f));
        const QPoint origin = frame->mapTo(window, QPoint());
        // The border is looked for in a single column near the frame's right edge, where neither
        // caption nor controls get in the way.
        const int x = origin.x() + frame->width() - 4;  // right of every control
        int border = origin.y();
        // The walk goes down from the frame's top edge until the grey differs by 20 or more from
        // the top pixel's. For a frame at row 100 whose line is at 107, the distance is 7, less
        // than a line of text. With no line found it stops at the frame's bottom, and the check
        // below fails.
        while (border < origin.y() + frame->height() &&
               std::abs(qGray(img.pixel(x, border)) - qGray(img.pixel(x, origin.y()))) < 20)
            ++border;
        EXPECT_LT(border - origin.y(), QFontMetrics(frame->font()).height());
        for (forms::Control* c : screen.Controls()) {
            // Only controls standing directly in this frame count. The others give a null widget
            // and are skipped, as are the hidden ones, whose place does not show.
            QWidget* w = c->Container() == &screen.SSFrame1(f) ? driver_->widget(*c) : nullptr;
            if (!w || !c->Visible()) continue;
            EXPECT_GT(w->mapTo(window, QPoint()).y(), border) << c->describe();
            // The top is compared in window coordinates, because the border was found in the
            // picture; right and bottom are relative to the frame, like its width and height.
            EXPECT_LT(w->geometry().right(), frame->width() - 2) << c->describe();
            EXPECT_LT(w->geometry().bottom(), frame->height() - 2) << c->describe();
        }
    }

    // The focus shows on a button as on a field, also when code put it there.
    screen.Tasto(9).SetFocus();
    QStyleOptionButton option;
    // Qt fills the option from the widget, as it does for painting. The second flag normally
    // follows keyboard navigation, and styles may draw the focus only when it is set, so a focus
    // put there by code needs it too.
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
    // Each row ties flags to looks and answer. In the third, the flags make the second button the
    // default, so Enter presses "Annulla" and the answer is vbCancel. Escape gives vbCancel where
    // there is an "Annulla", and vbOK in a box that has only "OK".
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
        // Everything is copied out of the box while it is open, because the checks come after the
        // call has returned and the box is closed.
        OnNextModal<QMessageBox>([&](QMessageBox& box) {
            auto buttons = box.buttons();
            // The order in which Qt lists the buttons need not be the order on the screen, so they
            // are sorted by their left edge within the box.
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
        // The carriage return and line feed of the message reach the box as one line feed.
        EXPECT_EQ(shownText, QStringLiteral(u"Sei sicuro?\nLa caparra è di 100 €"));
        EXPECT_EQ(shownTitle, QStringLiteral("Cancella Caparre"));
        EXPECT_EQ(answer, c.answer);
    }
}

// "OK" gives what the field holds, even an empty text; "Annulla" and Escape
// give no answer, which a window that writes on the answer must tell apart.
TEST_F(QtDriverTest, InputBoxGivesTheTypedTextOrNothingOnAnnulla) {
    enum class Act { Ok, Annulla, Escape };
    // An empty answer and no answer are different results: "OK" on an empty field gives an empty
    // string, while "Annulla" and Escape give no value even though text was typed. The euro sign
    // comes back as the single byte 0x80, its place in Windows-1252.
    const struct {
        Act act;
        const char16_t* typed;
        std::optional<std::string> answer;
    } cases[] = {{Act::Ok, u"Città €", "Città \x80"},
                 {Act::Ok, u"", ""},
                 {Act::Annulla, u"Città €", std::nullopt},
                 {Act::Escape, u"Città €", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.act));
        QString shownDefault;
        OnNextModal<QDialog>([&](QDialog& dlg) {
            auto* edit = dlg.findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The proposal is read before the typed text replaces it, and is checked once the box
            // has closed.
            shownDefault = edit->text();
            // A box of fixed size, as the toolkit's: no resize handle for a window manager to
            // draw under the field.
            EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
            edit->setText(QString::fromUtf16(c.typed));
            if (c.act == Act::Escape) {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                // The button is found by its caption. If none matches, nothing is clicked and the
                // visibility check below reports it.
                for (QPushButton* b : dlg.findChildren<QPushButton*>())
                    if (b->text() == (c.act == Act::Ok ? QStringLiteral("OK") : QStringLiteral("Annulla")))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
            if (dlg.isVisible()) {
                ADD_FAILURE() << "the box stayed open";
                dlg.done(QDialog::Accepted);  // never leave the test hanging
            }
        });
        EXPECT_EQ(forms::InputBoxOrCancel("Località di nascita:", "Ospiti", "Roma"), c.answer);
        EXPECT_EQ(shownDefault, QStringLiteral("Roma"));
    }
}

// A small dialog: its button unloads it; the title bar's close box asks first.
class Conferma : public forms::Form {
public:
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    // The reasons for unloading, in order. The form object outlives its window, so the test can
    // read them after the dialog has gone.
    std::vector<int> queries;
    Conferma() : Form("Conferma") {
        SetCaption("Conferma");
        Move(0, 0, 3000, 1800);
        Add(Tasto, 0).Move(600, 400, 1200, 375);
        Tasto(0).SetCaption("&Chiudi");
        // Unloading from code passes through Form_QueryUnload like the close box, but with another
        // mode, so it is not refused.
        Tasto.Click = [this](int) { Unload(); };
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        // Noted before the decision, so refused attempts are in the list too.
        queries.push_back(UnloadMode);
        if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;  // not from the close box
    }
};

TEST_F(QtDriverTest, ModalDialogRunsUntilTheModelUnloadsIt) {
    auto& dlg = forms::App().Get<Conferma>();
    bool stillOpenAfterCloseBox = false;
    // A modal Show does not return until the dialog is gone, so what happens inside it is queued
    // first. The timer fires in the dialog's own event loop, when its window exists.
    QTimer::singleShot(0, [&] {
        QWidget* window = driver_->window(dlg);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isModal());
        // The close request is handled before this call returns, so the state read on the next
        // line is already the one after the refusal.
        window->close();  // the close box: QueryUnload refuses
        stillOpenAfterCloseBox = dlg.IsLoaded() && dlg.IsVisible() && window->isVisible();
        QTest::mouseClick(driver_->widget(dlg.Tasto(0)), Qt::LeftButton);
    });
    dlg.Show(forms::vbModal);  // returns once the button has unloaded the dialog
    EXPECT_TRUE(stillOpenAfterCloseBox);
    EXPECT_TRUE(dlg.WasUnloaded());
    // Two attempts, two entries: the close box, which was refused, then the button's Unload, which
    // went through. A repeated query for the same attempt would show here as a third.
    EXPECT_EQ(dlg.queries, (std::vector<int>{forms::vbFormControlMenu, forms::vbFormCode}));
    EXPECT_EQ(driver_->window(dlg), nullptr);
}

// A dialog with nothing to ask: it closes itself as soon as it becomes active.
class Passa : public forms::Form {
public:
    Passa() : Form("Passa") { Move(0, 0, 3000, 1800); }
    // This runs while Show is still opening the dialog, so the form can be unloaded before any
    // waiting starts.
    void Form_Activate() override { Unload(); }
};

TEST_F(QtDriverTest, DialogClosingItselfInActivateLeavesTheCallerRunning) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    auto& dlg = forms::App().Get<Passa>();
    // Nothing is queued here to close the dialog from outside: if Show waited for a dialog already
    // unloaded, the test would hang.
    dlg.Show(forms::vbModal);  // no event loop left waiting for it
    EXPECT_TRUE(dlg.WasUnloaded());
    EXPECT_EQ(driver_->window(dlg), nullptr);
    // With the dialog gone the screen must be the active form again, or the keys typed below would
    // have nowhere to go.
    EXPECT_EQ(forms::App().ActiveForm(), &screen);
    // The screen behind it still takes keys.
    auto* field = qobject_cast<QLineEdit*>(driver_->widget(screen.Text1(0)));
    ASSERT_NE(field, nullptr);
    screen.Text1(0).SetFocus();
    TypeInto(field, QStringLiteral("Bianchi"));
    EXPECT_EQ(text::UCase(screen.Text1(0).Text()), "BIANCHI");
}

TEST_F(QtDriverTest, AWindowBehindAModalDialogHearsNothingFromThePointer) {
    auto& screen = forms::App().Get<booking_screen::RIVizivNDT>();
    forms::App().SetMainForm(&screen);
    screen.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(screen)));
    int moves = 0;
    auto mouseMove = screen.Tasto.MouseMove;
    // This one replaces the screen's handler instead of calling it, and counts for any button of
    // the array. The original is put back at the end.
    screen.Tasto.MouseMove = [&](int, int, int, float, float) { ++moves; };
    QWidget* button = driver_->widget(screen.Tasto(4));
    ASSERT_NE(button, nullptr);
    auto enter = [&] {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        // The event is sent straight to the button and handled before the call returns, so the
        // count can be read at once.
        QCoreApplication::sendEvent(button, &e);
    };
    enter();
    // First without a dialog: the entering does raise MouseMove. Only this makes the unchanged
    // count further down a proof that it was held back.
    EXPECT_EQ(moves, 1);

    // Qt sends a window it blocks the pointer's entering as the dialog closes.
    auto& dlg = forms::App().Get<Conferma>();
    // The capture starts before the dialog opens and ends after it closes, so a complaint written
    // at any moment in between would be caught.
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, [&] {
        enter();
        // The field behind also gets a focus event, as a click would cause, and this too must pass
        // without a message.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(driver_->widget(screen.Text1(1)), &focus);
        // Unloaded by code, which Conferma accepts; the window's close box would be refused and
        // leave the dialog open.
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
    // Type, category and text all count. A warning of "qt.qpa.xcb" is noise but a critical message
    // of the same category is not; in "default" the text decides; and a null category must be
    // accepted.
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
        // The inner filter is destroyed first and hands back to the outer one, which hands back to
        // the recorder. Handlers restored in another order would leave a pointer to a filter
        // already gone.
        gui::ToolkitNoiseFilter inner;  // the program's and the driver's
        static const QLoggingCategory xcb("qt.qpa.xcb");
        qCWarning(xcb) << "XCB error";
        qWarning("This plugin does not support raise()");
        qWarning("a real warning");
    }
    qWarning("after");
    qInstallMessageHandler(before);
    // Of the three messages sent through the filters only the real warning comes out, and once,
    // though it passes two of them. "after" is sent when both are gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"a real warning", "after"}));
}

TEST(QtKeys, QtKeysBecomeTheToolkitsCodesAndWindows1252Characters) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, shift, ch;
    };
    // A 0 means no key code or no character. Ctrl+C has a key code but no character, though Qt
    // gives it the text 0x03, and "è" has a character but no key code. The keypad modifier adds
    // nothing to the shift state, but it turns the 5 into code 101.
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
        // The event is only built, never sent: the three conversions depend on nothing but its
        // key, modifiers and text.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(gui::VbKeyCode(e), c.code);
        EXPECT_EQ(gui::VbShift(e.modifiers()), c.shift);
        EXPECT_EQ(gui::VbKeyChar(e), c.ch);
    }
    // There and back gives the same bytes: 0xE9 is "é" and 0x80 the euro sign, which Latin-1 does
    // not have at that place.
    EXPECT_EQ(gui::ToQ("Perch\xE9 \x80"), QStringLiteral(u"Perché €"));
    EXPECT_EQ(gui::FromQ(QStringLiteral(u"Perché €")), "Perch\xE9 \x80");
}

}  // namespace
