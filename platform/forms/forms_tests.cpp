/*
 * Drives the forms toolkit without a screen and checks what its windows do. A test starts a form
 * through a headless driver, plays the user's clicks and typing, and compares the order of events
 * the form's handlers wrote to its own log. Dialogs and message boxes run inside the action that
 * opens them, so their answers are scripted before that action. Dialogs pass results back through
 * one file-wide state, which has to be reset before a test relies on it. Later tests provoke the
 * driver's own failures and collect them as text, and the last one checks positions worked out by
 * the row layout.
 */
#include "platform/forms/forms.h"
#include "platform/forms/avvisi.h"
#include "platform/forms/headless.h"
#include "platform/forms/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

using namespace forms;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// What a dialog hands back to its caller, as the program's shared state does.
struct Shared {
    // Written by the dialogs before they unload and read by the caller after Show returns, when
    // the dialog's own fields can no longer be relied on.
    std::string result;
    // Counts constructions, which is how a test tells a fresh instance from the one it had before.
    int cardsBuilt = 0;
    int quickBuilt = 0;
    // Makes Quick unload from Form_Load, so that it ends before it is activated.
    bool closeInLoad = false;
} shared;

// The window most tests work on. Its handlers append to `events`, so a test clears that log and
// then compares it with the exact sequence it expects. Tasto.Click is left unset here; tests that
// need a button action assign their own.
class Card : public Form {
public:
    // Members made with Array are reached by index, as Text1(1); those made with Single hold one
    // control, added at index 0 and reached with ->.
    ControlArray& Text1 = Array("Text1", Kind::TextBox);
    ControlArray& Tasto = Array("Tasto", Kind::CommandButton);
    ControlArray& List1 = Single("List1", Kind::ListBox);
    ControlArray& Combo1 = Single("Combo1", Kind::ComboBox);
    std::vector<std::string> events;
    // Read when the form is asked to close: true vetoes the unload.
    bool refuseToClose = false;

    // Text1(0) is added first, and the tests count on it having the focus once the card has
    // started.
    Card() : Form("Card") {
        ++shared.cardsBuilt;
        for (int i = 0; i < 3; ++i) Add(Text1, i);
        Add(Tasto, 0);
        Add(Tasto, 1);
        Add(List1, 0);
        Add(Combo1, 0);
        // Holds a bare pointer to this card, and the handlers below hold copies of it, so none of
        // them may outlive the card.
        auto log = [this](std::string what) { events.push_back(std::move(what)); };
        Text1.GotFocus = [log](int i) { log("GotFocus " + std::to_string(i)); };
        Text1.LostFocus = [log](int i) { log("LostFocus " + std::to_string(i)); };
        Text1.Change = [log](int i) { log("Change " + std::to_string(i)); };
        // The key code comes by reference, so a handler could change it; this one just records it.
        Text1.KeyDown = [log](int i, int& k, int) { log("KeyDown " + std::to_string(i) + " " + std::to_string(k)); };
        Text1.KeyUp = [log](int i, int& k, int) { log("KeyUp " + std::to_string(i) + " " + std::to_string(k)); };
        // Logs the code before changing it, so the log shows what was typed and the field shows
        // what was accepted: 'a' is logged as 97, then 97 - 32 = 65 puts "A" in the field. A code
        // set to 0 enters no character.
        Text1.KeyPress = [this, log](int i, int& k) {
            log("KeyPress " + std::to_string(i) + " " + std::to_string(k));
            if (k == '#') k = 0;                      // swallowed
            if (k >= 'a' && k <= 'z') k -= 32;        // typed upper case
            // The bound keeps i + 1 within the three boxes: Enter in Text1(2) stays there, since
            // Text1(3) does not exist and asking for it would throw.
            if (k == vbKeyReturn && i < 2) Text1(i + 1).SetFocus();
        };
        List1.Click = [log](int) { log("List1_Click"); };
        Combo1.Click = [log](int) { log("Combo1_Click"); };
    }
    void Form_Load() override { events.push_back("Load"); }
    void Form_Activate() override { events.push_back("Activate"); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        // The mode tells who asked: the tests see 0 when the window is closed with close() and 1
        // when code calls Unload().
        events.push_back("QueryUnload " + std::to_string(UnloadMode));
        // A nonzero Cancel stops the unload here: Form_Unload does not run and the form stays
        // loaded.
        if (refuseToClose) Cancel = 1;
    }
    void Form_Unload(int&) override { events.push_back("Unload"); }
};

// A modal dialog: the caller reads its answer from the shared state.
class Ask : public Form {
public:
    ControlArray& Text1 = Array("Text1", Kind::TextBox);
    ControlArray& Tasto = Array("Tasto", Kind::CommandButton);
    Ask() : Form("Ask") {
        Add(Text1, 0);
        Add(Tasto, 0).SetCaption("OK");
        Tasto.Click = [this](int) {
            // The text must be copied out before Unload, because the next request for Ask gives a
            // new instance without it.
            shared.result = Text1(0).Text();
            Unload();
        };
    }
    void Form_Load() override { CentreOnScreen(); }
};

// A dialog that has nothing to ask and closes itself when it becomes active.
class Quick : public Form {
public:
    Quick() : Form("Quick") { ++shared.quickBuilt; }
    void Form_Load() override {
        // Unloading here skips Form_Activate, so shared.result keeps whatever it held before.
        if (shared.closeInLoad) Unload();
    }
    void Form_Activate() override {
        shared.result = "quick";
        Unload();
    }
};

// googletest builds a new fixture object for each test, so the driver starts afresh by itself.
// `shared` outlives the test and has to be reset by hand.
class Events : public ::testing::Test {
protected:
    void SetUp() override { shared = Shared{}; }
    HeadlessDriver ui;
};

// ---------------------------------------------------------------------------------------

TEST_F(Events, FocusMovesWithLostFocusThenGotFocus) {
    auto& card = ui.start<Card>();
    EXPECT_THAT(card.events, ElementsAre("Load", "Activate", "GotFocus 0"));  // first tab stop
    card.events.clear();

    // Text1(0) holds the focus from the start, so this one effective move accounts for both events
    // expected below.
    card.Text1(1).SetFocus();
    card.Text1(1).SetFocus();                  // already there: nothing
    card.Text1(2).SetEnabled(false);
    card.Text1(2).SetFocus();                  // disabled: nothing
    EXPECT_THAT(card.events, ElementsAre("LostFocus 0", "GotFocus 1"));
    EXPECT_EQ(card.ActiveControl(), &card.Text1(1));

    // A LostFocus handler that keeps the focus (a refused value): the control that was
    // about to get the focus never sees GotFocus or LostFocus.
    card.events.clear();
    card.Text1(2).SetEnabled(true);
    // Replaces the handler Card installed, so it has to do its own logging. Taking the focus back
    // happens inside the move to Text1(2), which is then dropped.
    card.Text1.LostFocus = [&](int i) {
        card.events.push_back("LostFocus " + std::to_string(i));
        if (i == 1) card.Text1(1).SetFocus();
    };
    card.Text1(2).click();
    EXPECT_THAT(card.events, ElementsAre("LostFocus 1", "GotFocus 1"));
    EXPECT_EQ(card.ActiveControl(), &card.Text1(1));
}

TEST_F(Events, TypingFiresKeyEventsAndChangeHonouringKeyPressAndMaxLength) {
    auto& card = ui.start<Card>();
    card.Text1(1).SetMaxLength(3);
    // Text1(1) does not have the focus yet; typing will move it there first, which is why the
    // expected events begin with LostFocus 0.
    card.Text1(1).SetText("");  // from code: no Change
    card.events.clear();

    // Five characters give five KeyPress events but three changes: a, b and c go in as ABC, '#' is
    // turned into 0, and d finds the field already at its limit of 3.
    card.Text1(1).type("a#bcd");
    EXPECT_EQ(card.Text1(1).Text(), "ABC");  // '#' swallowed, 'd' beyond MaxLength
    // KeyDown and KeyUp carry the key code, 65 for the A key, while KeyPress carries the character
    // typed, 97 for a small a.
    EXPECT_THAT(std::vector<std::string>(card.events.begin(), card.events.begin() + 6),
                ElementsAre("LostFocus 0", "GotFocus 1", "KeyDown 1 65", "KeyPress 1 97", "Change 1", "KeyUp 1 65"));
    // rfind with position 0 tests for a prefix. "KeyPress 1" cannot match another box by accident,
    // because the indexes stop at 2.
    auto count = [&](const std::string& prefix) {
        return std::count_if(card.events.begin(), card.events.end(),
                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("KeyPress 1"), 5);
    EXPECT_EQ(count("Change 1"), 3);

    // Enter makes no character; the key goes up on the field the focus moved to.
    card.events.clear();
    // Card's KeyPress handler moves the focus while the key is still being handled, so the focus
    // events fall between KeyPress and KeyUp.
    card.Text1(1).pressEnter();
    EXPECT_THAT(card.events, ElementsAre("KeyDown 1 13", "KeyPress 1 13", "LostFocus 1", "GotFocus 2", "KeyUp 2 13"));
    EXPECT_EQ(card.Text1(1).Text(), "ABC");

    // Backspace edits at the caret; a locked field takes no text.
    card.Text1(2).type("xy\b");
    // x and y go in as XY, then the backspace takes the Y off. Its code is outside a to z, so the
    // KeyPress handler passes it on unchanged.
    EXPECT_EQ(card.Text1(2).Text(), "X");
    card.Text1(2).SetLocked(true);
    card.Text1(2).type("z");
    EXPECT_EQ(card.Text1(2).Text(), "X");
}

TEST_F(Events, ListIndexFromCodeFiresClickOnceTextFiresNothing) {
    auto& card = ui.start<Card>();
    card.List1->AddItem("uno");
    card.List1->AddItem("due");
    card.Combo1->AddItem("Confermata");
    card.Combo1->AddItem("Opzionata");
    card.events.clear();

    // Setting an index from code does raise Click when the index changes, unlike setting a text,
    // which raises no event.
    card.List1->SetListIndex(1);
    card.List1->SetListIndex(1);  // unchanged: no Click
    card.Combo1->SetText("Opzionata");   // from code: picks the item, no event
    card.Text1(0).SetText("nuovo");      // from code: no Change
    // Combo1.Click and Text1.Change both have logging handlers, so their absence here shows that
    // neither was raised.
    EXPECT_THAT(card.events, ElementsAre("List1_Click"));
    EXPECT_EQ(card.Combo1->ListIndex(), 1);
    // A text that matches no item clears the choice, and the index becomes -1.
    card.Combo1->SetText("Altro");
    EXPECT_EQ(card.Combo1->ListIndex(), -1);

    // The user's pick focuses the list and clicks even the item already chosen.
    card.events.clear();
    card.List1->select(1);
    // The list gains the focus too, but List1 has no GotFocus handler, so that leaves no entry.
    EXPECT_THAT(card.events, ElementsAre("LostFocus 0", "List1_Click"));
    EXPECT_EQ(card.List1->Text(), "due");
}

TEST_F(Events, ModalDialogReturnsThroughSharedStateAndCallerIsActivatedAgain) {
    auto& card = ui.start<Card>();
    // Show(vbModal) returns after the dialog has been unloaded, so shared.result is already filled
    // in on the next line.
    card.Tasto.Click = [&](int) {
        App().Get<Ask>().Show(vbModal);
        card.events.push_back("answer " + shared.result);
    };
    card.events.clear();
    // The callback plays the user while the dialog is open. It has to be registered before the
    // click that opens the dialog, and it must end with the dialog closed, or Show would have
    // nothing to wait for.
    ui.expectDialog("Ask", [](Form& f) {
        auto& ask = static_cast<Ask&>(f);
        EXPECT_EQ(ask.Left(), (20490 - ask.Width()) / 2);  // centred on the default screen
        ask.Text1(0).type("Rossi");
        ask.Tasto(0).click();
    });
    card.Tasto(0).click();
    // LostFocus 0 comes from the click on the button. Activate precedes the answer because the
    // card becomes active again before Show returns to its handler.
    EXPECT_THAT(card.events, ElementsAre("LostFocus 0", "Activate", "answer Rossi"));
    EXPECT_EQ(App().ActiveForm(), &card);
    EXPECT_FALSE(App().Get<Ask>().IsLoaded());  // a fresh instance after the unload
}

// A failure the program has said to the user (a lost connection) is said by
// the outermost event of what the user did, whatever window it is in, a
// modal dialog's own included; one raised inside another event goes on to
// that event, which stops there; any other failure goes on as a fault.
TEST_F(Events, AFailureForTheUserIsSaidOnceByTheOutermostEventOfEachWindow) {
    // A type of its own lets the error handler pick out these failures with dynamic_cast and leave
    // the others alone.
    struct DaDire : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Returning true means the failure has been told to the user and stops there; false lets the
    // exception travel on to whoever performed the action. The active form's name serves as the
    // box title, which is how the test sees which window spoke.
    SetAvvisoErrori([](const std::exception& e) {
        if (!dynamic_cast<const DaDire*>(&e)) return false;
        MsgBox(e.what(), vbExclamation, App().ActiveForm() ? App().ActiveForm()->Name() : "");
        return true;
    });
    // The handler is not tied to the fixture's driver, so it must be removed on the way out. A
    // destructor does this also when the test leaves early through an exception.
    struct Togli {
        ~Togli() { SetAvvisoErrori(nullptr); }
    } togli;
    auto& card = ui.start<Card>();
    bool dopo = false;
    card.Text1.GotFocus = [](int i) {
        if (i == 2) throw DaDire("collegamento perso");
    };
    // With index 0 the failure starts in GotFocus, passes out of SetFocus and ends this handler
    // before `dopo` is set; the box then appears once, at the outer click. With index 1 the
    // logic_error is not recognised and reaches the caller of click().
    card.Tasto.Click = [&](int i) {
        if (i == 1) throw std::logic_error("guasto");
        card.Text1(2).SetFocus();  // raises GotFocus, which fails
        dopo = true;
    };
    ui.expectMsgBox("collegamento perso", "Card", vbOK, vbExclamation);
    card.Tasto(0).click();
    // Checked here as well as at the end, so that a box missing from the first part is not
    // confused with the dialog part below.
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(dopo);
    EXPECT_THROW(card.Tasto(1).click(), std::logic_error);

    // In a dialog opened by an event: said in the dialog, which goes on.
    card.Tasto.Click = [&](int) { App().Get<Ask>().Show(vbModal); };
    ui.expectDialog("Ask", [&](Form& f) {
        auto& ask = static_cast<Ask&>(f);
        // The failure now starts inside the dialog's own event, so the box carries the title "Ask"
        // and the error does not reach the card's Click, which is still waiting in Show.
        ask.Text1.Change = [](int) { throw DaDire("collegamento perso"); };
        ui.expectMsgBox("collegamento perso", "Ask", vbOK, vbExclamation);
        ask.Text1(0).type("R");
        EXPECT_TRUE(ask.IsLoaded());
        ask.Tasto(0).click();
    });
    card.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The letter was in the field before Change failed, and OK still hands it back.
    EXPECT_EQ(shared.result, "R");
}

TEST_F(Events, DialogClosingItselfLeavesTheCallerRunning) {
    auto& card = ui.start<Card>();
    // The first Show runs Quick through Form_Activate, which sets the result to "quick". The flag
    // is raised only after that, so it affects just the second instance.
    card.Tasto.Click = [&](int) {
        App().Get<Quick>().Show(vbModal);
        card.events.push_back("after " + shared.result);
        shared.closeInLoad = true;
        App().Get<Quick>().Show(vbModal);  // a new instance, closing itself before it shows
        card.events.push_back("again");
    };
    card.events.clear();
    // One expectation for each Show. Neither has a callback, which says that the dialog must close
    // without help from the user.
    ui.expectDialog("Quick");
    ui.expectDialog("Quick");
    card.Tasto(0).click();
    // The caller is activated again only after a dialog that did show.
    EXPECT_THAT(card.events, ElementsAre("LostFocus 0", "Activate", "after quick", "again"));
    // Both dialogs were unloaded, so the second Get had to build a new one.
    EXPECT_EQ(shared.quickBuilt, 2);
}

TEST_F(Events, QueryUnloadCancelKeepsTheForm) {
    auto& card = ui.start<Card>();
    card.refuseToClose = true;
    card.events.clear();
    card.close();
    EXPECT_TRUE(card.IsLoaded());
    // The log is not cleared after this, so the next check lists this refused attempt again before
    // the second one.
    EXPECT_THAT(card.events, ElementsAre("QueryUnload 0"));

    card.refuseToClose = false;
    EXPECT_TRUE(card.Unload());
    EXPECT_THAT(card.events, ElementsAre("QueryUnload 0", "QueryUnload 1", "Unload"));
    // `card` must be examined before the next line asks for a Card, since that puts a new instance
    // in its place and ends the use of this reference.
    EXPECT_FALSE(card.IsLoaded());
    EXPECT_FALSE(App().Get<Card>().IsLoaded());  // a fresh instance; `card` is gone now
    EXPECT_EQ(shared.cardsBuilt, 2);
}

TEST_F(Events, UserActionsOnUnreachableControlsAreTestErrors) {
    auto& card = ui.start<Card>();
    card.Tasto(1).SetEnabled(false);
    // Caught by hand, not with EXPECT_THROW, because the message is checked as well. FAIL ends the
    // test if nothing is thrown.
    try {
        card.Tasto(1).click();
        FAIL() << "no error";
    } catch (const UiError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Card.Tasto(1)"));
        EXPECT_THAT(e.what(), HasSubstr("disabled"));
    }
    try {
        card.Text1(33);
        FAIL() << "no error";
    } catch (const UiError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Card.Text1(33) does not exist"));
    }
    // While a dialog is open, the window behind it cannot be worked.
    card.Tasto.Click = [](int) { App().Get<Ask>().Show(vbModal); };
    // The exception is caught inside the callback, so the dialog is still open afterwards;
    // f.close() is what lets Show return.
    ui.expectDialog("Ask", [&](Form& f) {
        EXPECT_THROW(card.Text1(0).type("x"), UiError);
        f.close();
    });
    card.Tasto(0).click();
}

TEST_F(Events, OptionButtonsAndCheckBoxes) {
    struct Options : Form {
        ControlArray& Frame1 = Array("Frame1", Kind::Frame);
        ControlArray& Opt = Array("Opt", Kind::OptionButton);
        ControlArray& Chk = Single("Chk", Kind::CheckBox);
        std::vector<std::string> clicks;
        Options() : Form("Options") {
            Add(Frame1, 0);
            // The container passed to Add decides the group: options 0 and 1 share the frame and
            // exclude each other, while option 2 sits on the form and is independent of them.
            Add(Opt, 0, &Frame1(0));
            Add(Opt, 1, &Frame1(0));
            Add(Opt, 2);  // on the form: another group
            Add(Chk, 0);
            Opt.Click = [this](int i) { clicks.push_back("Opt " + std::to_string(i)); };
            // Reads the value after the change, so the entry shows the new state: click() takes 0
            // to 1, then SetValue(0) gives "Chk 0".
            Chk.Click = [this](int) { clicks.push_back("Chk " + std::to_string(Chk->Value())); };
        }
    };
    auto& f = ui.start<Options>();
    f.Opt(2).SetValue(true);
    f.Opt(0).SetValue(true);
    // Choosing option 1 turns option 0 off without a Click for the one turned off. Option 2 keeps
    // its value of 1.
    f.Opt(1).click();
    f.Opt(1).click();  // already chosen: no Click
    f.Chk->click();
    f.Chk->SetValue(0);
    EXPECT_THAT(f.clicks, ElementsAre("Opt 2", "Opt 0", "Opt 1", "Chk 1", "Chk 0"));
    EXPECT_EQ(f.Opt(0).Value(), 0);
    EXPECT_EQ(f.Opt(1).Value(), 1);
    EXPECT_EQ(f.Opt(2).Value(), 1);
}

TEST_F(Events, ListsKeepOrderDataAndSelection) {
    auto& card = ui.start<Card>();
    Control& list = *card.List1;
    list.SetSorted(true);
    // Sorting ignores case. beta lands at 0, Alfa goes before it at 0, gamma goes to 2, and ALFA
    // goes to 1, just after its equal. The list ends as Alfa, ALFA, beta, gamma.
    for (const char* s : {"beta", "Alfa", "gamma", "ALFA"}) {
        list.AddItem(s);
        // In a sorted list a new item need not be last, so its data is set through NewIndex. The
        // values come out as 100 for beta, 200 for Alfa, 302 for gamma and 401 for ALFA.
        list.SetItemData(list.NewIndex(), int(list.NewIndex()) + 100 * list.ListCount());
    }
    EXPECT_EQ(list.List(0), "Alfa");
    EXPECT_EQ(list.List(1), "ALFA");  // equal items keep their order of insertion
    EXPECT_EQ(list.List(3), "gamma");
    // Chooses beta. Removing an item above it shifts the index from 2 to 1; removing beta itself
    // leaves no choice, -1.
    list.SetListIndex(2);
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1);  // follows its item
    EXPECT_EQ(list.List(1), "beta");
    list.RemoveItem(1);
    EXPECT_EQ(list.ListIndex(), -1);
    // An index past the end of a list gives an empty string and does not throw, unlike a grid cell
    // out of range.
    EXPECT_EQ(list.List(7), "");

    // The keyboard moves the choice: each move is a Click.
    card.events.clear();
    // Two items are left and none is chosen, so the two presses go from -1 to 0 and then to 1.
    list.pressKey(vbKeyDown);
    list.pressKey(vbKeyDown);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(std::count(card.events.begin(), card.events.end(), "List1_Click"), 2);
}

TEST_F(Events, KeyPreviewLetsTheFormSeeKeysFirst) {
    // Inherits Card's logging handlers, so the form's entries and the control's share one log and
    // their order can be compared.
    struct Preview : Card {
        Preview() { SetKeyPreview(true); }
        void Form_KeyDown(int& KeyCode, int) override {
            events.push_back("Form_KeyDown " + std::to_string(KeyCode));
            // A code of 0 keeps KeyDown from the text box. The release is not affected: KeyUp
            // still arrives with 112.
            if (KeyCode == vbKeyF1) KeyCode = 0;
        }
        void Form_KeyPress(int& KeyAscii) override { events.push_back("Form_KeyPress " + std::to_string(KeyAscii)); }
    };
    auto& f = ui.start<Preview>();
    f.events.clear();
    f.Text1(0).pressKey(vbKeyF1);
    f.Text1(0).type("1");
    EXPECT_THAT(f.events, ElementsAre("Form_KeyDown 112", "KeyUp 0 112", "Form_KeyDown 49", "KeyDown 0 49",
                                      "Form_KeyPress 49", "KeyPress 0 49", "Change 0", "KeyUp 0 49"));
}

TEST_F(Events, GridRowsCellsAndClicks) {
    struct Chart : Form {
        ControlArray& Grid1 = Single("Grid1", Kind::Grid);
        std::vector<std::string> events;
        Chart() : Form("Chart") {
            Add(Grid1, 0);
            Grid1.RowColChange = [this](int) { events.push_back("RowColChange"); };
            // Reads the current cell from the grid, so the entry also proves that the cell had
            // moved before Click was raised.
            Grid1.Click = [this](int) {
                events.push_back("Click " + std::to_string(Grid1->Row()) + "," + std::to_string(Grid1->Col()));
            };
        }
    };
    auto& f = ui.start<Chart>();
    Control& g = *f.Grid1;
    g.SetCols(3);
    g.SetRows(3);
    g.SetTextMatrix(1, 0, "DBL");
    // Tabs separate the cells: column 0 stays empty, column 1 gets "ins" and column 2 gets "7".
    // The row takes index 2 and the former row 2 becomes row 3.
    g.AddItem("\tins\t7", 2);  // inserted above the last row
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), "ins");
    EXPECT_EQ(g.TextMatrix(2, 2), "7");
    // Removes the "DBL" row, and the inserted row moves up from 2 to 1.
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "ins");
    g.SetCellBackColor(1, 1, vbRed);
    EXPECT_EQ(g.CellBackColor(1, 1), vbRed);
    EXPECT_EQ(g.CellBackColor(1, 2), vbWhite);
    f.events.clear();
    // The first click moves the current cell and so raises RowColChange before Click; the second
    // finds it already there and raises Click alone.
    g.clickCell(1, 2);
    g.clickCell(1, 2);
    EXPECT_THAT(f.events, ElementsAre("RowColChange", "Click 1,2", "Click 1,2"));
    EXPECT_EQ(g.Text(), "7");
    g.Clear();
    // Clear empties the text but the cell can still be read, whereas a row beyond the grid throws.
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_THROW(g.TextMatrix(9, 0), UiError);
}

TEST_F(Events, TimersTickOnLoadedForms) {
    struct Poll : Form {
        ControlArray& Timer1 = Single("Timer1", Kind::Timer);
        int ticks = 0;
        Poll() : Form("Poll") {
            Add(Timer1, 0).SetInterval(1000);
            Timer1.Timer = [this](int) {
                // The form unloads itself from inside its own timer event; the driver has to cope
                // with that, and the third tick must not count.
                if (++ticks == 2) Unload();
            };
        }
    };
    // Get builds the form without loading it, which is the state the first tick needs.
    App().Get<Poll>();
    ui.tickTimers();  // not loaded yet
    auto& f = ui.start<Poll>();
    ui.tickTimers();
    ui.tickTimers();
    ui.tickTimers();  // unloaded by the second tick
    EXPECT_EQ(f.ticks, 2);
}

TEST_F(Events, FileListsFollowFolderAndPattern) {
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("forms_files_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sub");
    // The temporary stream is closed at the end of the statement, so the files are complete before
    // the list reads the folder.
    for (const char* n : {"b.TXT", "a.txt", "c.doc"}) std::ofstream(dir / n) << "x";
    struct Browse : Form {
        ControlArray& Dir1 = Single("Dir1", Kind::DirList);
        ControlArray& File1 = Single("File1", Kind::FileList);
        Browse() : Form("Browse") {
            Add(Dir1, 0);
            Add(File1, 0);
            // The link between the two lists is made here by the form. It serves both a path set
            // from code and a folder opened by the user.
            Dir1.Change = [this](int) { File1->SetPath(Dir1->Path()); };
        }
    };
    auto& f = ui.start<Browse>();
    f.Dir1->SetPath(dir.string());  // fires Change: the file list follows
    EXPECT_EQ(f.File1->ListCount(), 3);
    // The pattern ignores case, so b.TXT is kept and c.doc drops out, leaving two files in name
    // order.
    f.File1->SetPattern("*.txt");
    ASSERT_EQ(f.File1->ListCount(), 2);
    EXPECT_EQ(f.File1->List(0), "a.txt");
    EXPECT_EQ(f.File1->List(1), "b.TXT");
    EXPECT_EQ(f.Dir1->List(0), "..");
    EXPECT_EQ(f.Dir1->List(1), "Sub");
    // Opening "Sub" raises Change once more, so the file list moves to the empty folder while
    // keeping its pattern.
    f.Dir1->dblClickItem(1);
    EXPECT_EQ(f.File1->Path(), (dir / "Sub").string());
    EXPECT_EQ(f.File1->ListCount(), 0);
    fs::remove_all(dir);
}

// ---------------------------------------------------------------------------------------
// The headless driver's own failures, caught with a fake reporter.

std::vector<std::string> failuresOf(const std::function<void()>& run) {
    // Collects what googletest would otherwise report as failures of the running test.
    testing::TestPartResultArray results;
    {
        // Interception lasts until this object is destroyed, so the block must close before the
        // messages are read; from then on failures count against the real test again. Failures
        // raised on other threads are not collected.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
}

TEST(Headless, UnexpectedBoxesFailTheTestQuotingTextAndTitle) {
    // A box the test did not expect, even inside a window's catch-all.
    auto failures = failuresOf([] {
        // The driver lives inside the callback so that its destructor runs while failures are
        // still being collected. Expectations left over are reported at that moment.
        HeadlessDriver ui;
        auto& card = ui.start<Card>();
        bool thrown = false;
        card.Tasto.Click = [&](int) {
            try {
                // The driver records the failure and also throws. The catch-all swallows the
                // exception, but the recorded failure remains, so such a handler cannot hide an
                // unexpected box.
                MsgBox("Dati mancanti!", vbExclamation, "Controllo");
            } catch (...) {
                thrown = true;
            }
        };
        card.Tasto(0).click();
        // A failing check in here is collected too, and would show up as an extra entry in the
        // count below.
        EXPECT_TRUE(thrown);
    });
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("\"Dati mancanti!\" title \"Controllo\""));

    // A different title; then an expectation never met.
    failures = failuresOf([] {
        HeadlessDriver ui;
        ui.expectMsgBox("Sei sicuro?", "Cancella Caparre", vbYes, vbQuestion);
        ui.expectMsgBox("Operazione completata!", "", vbOK, SenzaIcona);
        // The wrong title gives the first failure and uses up the first expectation. The second is
        // still waiting when the driver is destroyed and gives the other, hence two.
        EXPECT_THROW(MsgBox("Sei sicuro?", vbYesNo + vbQuestion, "Cancella"), UnexpectedUi);
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("title \"Cancella\", but the test expected MsgBox \"Sei sicuro?\" "
                                       "title \"Cancella Caparre\""));
    EXPECT_THAT(failures[1], HasSubstr("never shown: MsgBox \"Operazione completata!\""));

    // An answer the box has no button for.
    failures = failuresOf([] {
        HeadlessDriver ui;
        // Any title is accepted, so the answer is all that can be wrong: a plain MsgBox has an OK
        // button and no Yes.
        ui.expectMsgBox("Fatto", AnyText(), vbYes, SenzaIcona);
        EXPECT_THROW(MsgBox("Fatto"), UnexpectedUi);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("answered Yes"));

    // The right text and answer, but the wrong button ready or the wrong icon:
    // a destructive question must not have Yes ready when the test says No.
    failures = failuresOf([] {
        HeadlessDriver ui;
        ui.expectMsgBox("Sei sicuro?", "Cancella", vbNo, vbQuestion | vbDefaultButton2);
        // Text, title and icon agree. Without vbDefaultButton2 the first button, Yes, is the one
        // ready, and that alone is the mismatch.
        EXPECT_THROW(MsgBox("Sei sicuro?", vbYesNo + vbQuestion, "Cancella"), UnexpectedUi);
        ui.expectMsgBox("Fatto", "Esito", vbOK, vbInformation);
        EXPECT_THROW(MsgBox("Fatto", vbOKOnly + vbExclamation, "Esito"), UnexpectedUi);
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("with vbQuestion, button 1 ready, but the test expected vbQuestion, button 2 ready"));
    EXPECT_THAT(failures[1], HasSubstr("with vbExclamation, button 1 ready, but the test expected vbInformation"));

    // A dialog expected to close itself that waits for the user instead.
    failures = failuresOf([] {
        HeadlessDriver ui;
        ui.expectDialog("Ask");
        // With no callback to close it, Ask would wait for good. The driver turns that into a
        // failure and an exception, and the dialog is not left loaded.
        EXPECT_THROW(App().Get<Ask>().Show(vbModal), UnexpectedUi);
        EXPECT_FALSE(App().Get<Ask>().IsLoaded());
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("dialog Ask stays open"));
}

TEST(Headless, BoxesMatchByPrefixOrPatternAndCallbacksScriptTheirOwnBoxes) {
    // This test does not use the fixture, so the shared state is reset here.
    shared = Shared{};
    HeadlessDriver ui;
    // This title is what boxes opened without one are expected to show further down.
    EXPECT_EQ(App().Title, "RIViziv");
    auto& card = ui.start<Card>();
    card.Tasto.Click = [&](int) {
        App().Get<Ask>().Show(vbModal);
        if (MsgBox("Numero assegnato : 1234", vbOKOnly) == vbOK) {
            std::string name = InputBox("Nome?", "Nuovo", "x");
            card.events.push_back(name + "|" + InputBox("Altro?"));
        }
    };
    ui.expectDialog("Ask", [&](Form& f) {
        // Scripted while the dialog is open: comes before the boxes that follow it.
        ui.expectMsgBox(MatchesRegex("Conferma .* cliente"), "Ask", vbNo, forms::SenzaIcona);
        // Replaces Ask's own OK handler: the dialog now unloads only if the box is answered No,
        // which is the answer scripted above.
        static_cast<Ask&>(f).Tasto.Click = [&f](int) {
            if (MsgBox("Conferma il cliente", vbYesNo, "Ask") == vbNo) f.Unload();
        };
        static_cast<Ask&>(f).Tasto(0).click();
    });
    ui.expectMsgBox(StartsWith("Numero assegnato : "), "RIViziv", vbOK, forms::SenzaIcona);
    ui.expectInputBox("Nome?", "Nuovo", "Bianchi");
    ui.expectInputBoxCancel("Altro?", "RIViziv");
    card.Tasto(0).click();
    // The part after the bar is empty because a cancelled InputBox returns "".
    EXPECT_EQ(card.events.back(), "Bianchi|");
    ui.verifyAllExpectationsMet();
    // The log follows the order in which things happened: the box raised inside the dialog stands
    // between its opening and its closing.
    EXPECT_THAT(ui.log(), ElementsAre("dialog Ask opens", "MsgBox \"Conferma il cliente\" title \"Ask\" -> No",
                                      "dialog Ask closed",
                                      "MsgBox \"Numero assegnato : 1234\" title \"RIViziv\" -> OK",
                                      "InputBox \"Nome?\" title \"Nuovo\" default \"x\" -> \"Bianchi\"",
                                      "InputBox \"Altro?\" title \"RIViziv\" default \"\" -> Cancel"));
}

// An input box that a write depends on tells "Annulla" from an empty "OK";
// the toolkit's InputBox gives "" for both.
TEST(Headless, AnInputBoxTellsAnnullaFromAnEmptyAnswer) {
    HeadlessDriver ui;
    // The four expectations are used in order by the four calls below, OK with an empty text
    // alternating with Cancel. The second expects the application's title because that call passes
    // none.
    ui.expectInputBox("Nome?", "Nuovo", "");
    ui.expectInputBoxCancel("Nome?", "RIViziv");
    ui.expectInputBox("Nome?", "Nuovo", "");
    ui.expectInputBoxCancel("Nome?", "Nuovo");
    EXPECT_EQ(InputBoxOrCancel("Nome?", "Nuovo", "x"), std::optional<std::string>(""));
    EXPECT_EQ(InputBoxOrCancel("Nome?"), std::nullopt);
    EXPECT_EQ(InputBox("Nome?", "Nuovo"), "");
    EXPECT_EQ(InputBox("Nome?", "Nuovo"), "");
    ui.verifyAllExpectationsMet();
}

TEST(Headless, CommonDialogsGiveTheScriptedAnswerOrCancel) {
    {
        // The inner block ends this driver before the next part creates its own.
        HeadlessDriver ui;
        // Each kind of dialog is scripted twice, first with an answer and then with nullopt, which
        // stands for Cancel.
        ui.expectFileDialog("/dati/lettera.txt");
        ui.expectFileDialog(std::nullopt);
        ui.expectColorDialog(RGB(255, 255, 192));
        ui.expectColorDialog(std::nullopt);
        ui.expectPrinterDialog("Ufficio");
        ui.expectPrinterDialog(std::nullopt);
        FileDialogRequest save{true, "Salva lettera", "Testo (*.txt)|*.txt", 1, "/dati", "lettera.txt"};
        EXPECT_EQ(FileDialog(save), "/dati/lettera.txt");
        // Gives back the request the program made, so a test can check the title and mode it asked
        // for. It is read before the next file dialog is opened.
        EXPECT_EQ(ui.lastFileDialog().title, "Salva lettera");
        EXPECT_TRUE(ui.lastFileDialog().save);
        EXPECT_EQ(FileDialog(FileDialogRequest{}), std::nullopt);
        EXPECT_EQ(ColorDialog(vbWhite), RGB(255, 255, 192));
        EXPECT_EQ(ColorDialog(vbWhite), std::nullopt);
        EXPECT_EQ(PrinterDialog({"Ufficio", "Reception"}, "Reception"), "Ufficio");
        EXPECT_EQ(PrinterDialog({"Ufficio"}, "Ufficio"), std::nullopt);
    }
    // One the test did not script fails it with its title.
    auto failures = failuresOf([] {
        HeadlessDriver ui;
        FileDialogRequest open;
        open.title = "Apri modello";
        EXPECT_THROW(FileDialog(open), UnexpectedUi);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("open file dialog \"Apri modello\""));
}

TEST(Headless, RecordsProgramsAndDocuments) {
    HeadlessDriver ui;
    std::string error;
    // While the driver is alive, the current launcher records requests, and the lists checked
    // below are filled from these two calls.
    process::CurrentLauncher().StartProgram("Diduro2", {"a"}, error);
    process::CurrentLauncher().OpenDocument("doc/lettera.txt", error);
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2");
    EXPECT_THAT(ui.documents(), ElementsAre("doc/lettera.txt"));
}

// ---------------------------------------------------------------------------------------

TEST(RowLayout, PlacesLabelsBesideFieldsWithoutOverlap) {
    struct Sheet : Form {
        ControlArray& Frame1 = Array("SSFrame1", Kind::Frame);
        ControlArray& Label1 = Array("Label1", Kind::Label);
        ControlArray& Text1 = Array("Text1", Kind::TextBox);
        ControlArray& Tasto = Array("Tasto", Kind::CommandButton);
        ControlArray& List1 = Array("List1", Kind::ListBox);
        Sheet() : Form("Sheet") {
            Add(Frame1, 0).Move(120, 0, 6900, 6915);
            // Start at 120 from the left and 240 from the top of the frame, with rows 300 high and
            // 60 apart.
            RowLayout rows(Frame1(0), 120, 240, 300, 60);
            // Set before the first row, since the height of the fields placed afterwards depends
            // on it.
            rows.fieldFont(forms::Font{"Arial", 7.5, true});
            // Calls on one row place their controls from left to right; the numbers are the
            // control's index and, last, its width.
            rows.next().label(Label1, 3, "Nome Cliente ...:", 1500).field(Text1, 0, 4400).button(Tasto, 9, "Sc.", 420);
            rows.next().label(Label1, 4, "N.Voucher:", 1000).field(Text1, 26, 1000)
                .label(Label1, 5, "N.Telef:", 700).field(Text1, 3, 1300);
            rows.next().label(Label1, 16, "Elenco Prenotazioni", 6735);
            // This row has its own height, 1530 in place of 300, and the list fills it.
            rows.next(1530).place(List1, 0, 6735);
        }
    };
    HeadlessDriver ui;
    auto& s = ui.start<Sheet>();
    std::vector<Control*> all;
    for (Control* c : s.Controls())
        if (c->Container() == &s.Frame1(0)) all.push_back(c);
    // Four labels, three fields, one button and one list. The frame itself is left out, since it
    // is not its own container.
    ASSERT_EQ(all.size(), 9u);
    // Two rectangles overlap when they cross both across and down. The comparisons are strict, so
    // controls that merely touch do not count: one ending at 150 and another starting at 150 are
    // apart.
    auto overlap = [](Control* a, Control* b) {
        return a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() &&
               a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
    };
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(all[i], all[j])) << all[i]->describe() << " and " << all[j]->describe();
    auto centre = [](Control& c) { return c.Top() + c.Height() / 2; };
    // Beside and aligned: the label ends before its field starts, on the same centre line.
    EXPECT_LT(s.Label1(3).Left() + s.Label1(3).Width(), s.Text1(0).Left());
    EXPECT_NEAR(centre(s.Label1(3)), centre(s.Text1(0)), 15);
    EXPECT_NEAR(centre(s.Label1(5)), centre(s.Text1(3)), 15);
    // The field is shorter than the button, so it is lowered by half the difference to sit at the
    // middle of the row.
    EXPECT_EQ(s.Text1(0).Top(), s.Tasto(9).Top() + (s.Tasto(9).Height() - s.Text1(0).Height()) / 2);
    // A field's height follows its font; rows go down by row height and gap.
    EXPECT_EQ(s.Text1(0).Height(), DefaultHeight(Kind::TextBox, Font{"Arial", 7.5, true}));
    EXPECT_LT(s.Text1(0).Height(), DefaultHeight(Kind::TextBox, Font{}));
    // One row height and one gap: 300 + 60 = 360.
    EXPECT_EQ(s.Text1(26).Top() - s.Text1(0).Top(), 360);
    EXPECT_EQ(s.List1(0).Height(), 1530);
    // Measured from the form, not the frame: 120 for the frame plus 120 for the layout's left
    // edge.
    EXPECT_EQ(s.List1(0).FormLeft(), 240);
}

}  // namespace
