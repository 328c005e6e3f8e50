// The headless driver for tests. Every message box, input box, modal dialog and common
// dialog must be expected by the test, in order, with its answer; anything else fails the
// test quoting its text and title, and throws UnexpectedUi so the handler stops.
//
//   forms::HeadlessDriver ui;
//   auto& screen = ui.start<RIVizivNDT>();           // Form_Load and the first Form_Activate
//   ui.expectMsgBox("Residenza non in archivio!", "C.A.P.", forms::vbOK);
//   ui.expectDialog("ArchCodici", [](forms::Form& f) { ...; f.close(); });
//   screen.Text1(12).type("00199\r");
//   ui.verifyAllExpectationsMet();
//
// Expectations added while a dialog's callback runs come before the ones that were still
// waiting when the dialog opened, so a callback scripts the boxes of its own dialog.
// Every box and dialog shown is logged with its answer; the log is printed when the test
// has failed.
#pragma once

#include "platform/forms/forms.h"
#include "platform/process/process.h"

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// How an expected text is compared with the shown one: exactly (the default, from any
// string), by its beginning, by a regular expression (whole text, ECMAScript), or not at all.
class TextMatch {
public:
    TextMatch(const char* exact);
    TextMatch(std::string exact);
    static TextMatch StartsWith(std::string prefix);
    static TextMatch Regex(std::string pattern);
    static TextMatch Any();
    bool matches(const std::string& shown) const;
    std::string describe() const;

private:
    enum class Mode { Exact, Prefix, Regex, Any };
    TextMatch(Mode m, std::string s) : mode_(m), text_(std::move(s)) {}
    Mode mode_;
    std::string text_;
};
inline TextMatch StartsWith(std::string prefix) { return TextMatch::StartsWith(std::move(prefix)); }
inline TextMatch MatchesRegex(std::string pattern) { return TextMatch::Regex(std::move(pattern)); }
inline TextMatch AnyText() { return TextMatch::Any(); }

// A message box with no icon and its first button ready.
inline constexpr int SenzaIcona = 0;

class HeadlessDriver : public Driver {
public:
    // Installs itself as the application's driver and a process::RecordingLauncher.
    HeadlessDriver();
    // Checks that every expectation was met (a test failure otherwise), destroys the forms
    // and restores the previous driver and launcher.
    ~HeadlessDriver() override;

    // Loads and shows window F as the program's main window (Form_Load, Form_Activate).
    template <class F>
    F& start() {
        F& f = App().Get<F>();
        App().SetMainForm(&f);
        f.Show(vbModeless);
        return f;
    }

    // `aspetto` is the icon and the default button the box must show
    // (forms::vbQuestion | forms::vbDefaultButton2; SenzaIcona for neither):
    // a box asking "Sei sicuro?" with the wrong button ready fails the test.
    void expectMsgBox(TextMatch text, TextMatch title, int answer, int aspetto);
    // As above; `whileShown` runs while the box is up (what another
    // workstation, or the user elsewhere, does meanwhile).
    void expectMsgBox(TextMatch text, TextMatch title, int answer, int aspetto, std::function<void()> whileShown);
    void expectInputBox(TextMatch prompt, TextMatch title, std::string answer);
    void expectInputBoxCancel(TextMatch prompt, TextMatch title);
    // The user presses OK on what the box proposes, unchanged.
    void expectInputBoxAccepted(TextMatch prompt, TextMatch title);
    // The modal dialog `formName` opens; `drive` types, clicks and closes it.
    void expectDialog(std::string formName, std::function<void(Form&)> drive);
    // The modal dialog `formName` opens and closes itself (in Form_Load, Form_Activate).
    void expectDialog(std::string formName);
    // nullopt answers Cancel. The request is kept for inspection (lastFileDialog()).
    void expectFileDialog(std::optional<std::string> answer);
    void expectColorDialog(std::optional<Color> answer);
    void expectPrinterDialog(std::optional<std::string> answer);

    // Fails the test for each expectation still waiting, and forgets them.
    void verifyAllExpectationsMet();
    int pendingExpectations() const { return int(pending_.size()); }

    // What the windows started: programs (and second copies of ourselves) and documents.
    process::RecordingLauncher& launcher() { return launcher_; }
    std::vector<process::RecordingLauncher::Call> started() const;
    std::vector<std::string> documents() const;

    // Fires once every enabled timer with an interval on a loaded form.
    void tickTimers();

    const FileDialogRequest& lastFileDialog() const { return lastFileDialog_; }
    const std::vector<std::string>& log() const { return log_; }
    void setScreenSize(Size twips) { screen_ = twips; }

    // Driver
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& deflt,
                  std::string& answer) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    std::optional<Color> ColorDialog(Color initial) override;
    std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                             const std::string& current) override;
    void ModalStarting(Form& form) override;
    void RunModal(Form& form) override;
    void ModalEnded(Form& form) override;
    Size ScreenSize() const override { return screen_; }

private:
    enum class What { MsgBox, InputBox, Dialog, FileDialog, ColorDialog, PrinterDialog };
    struct Expectation {
        // The kind of box or dialog, the texts it must show (absent: any) and the answer typed.
        explicit Expectation(What what, std::optional<TextMatch> text = {}, std::optional<TextMatch> title = {},
                             std::optional<std::string> textAnswer = {})
            : what(what), text(std::move(text)), title(std::move(title)), textAnswer(std::move(textAnswer)) {}
        What what = What::MsgBox;
        std::optional<TextMatch> text, title;
        std::string formName;
        int answer = 0;
        std::optional<std::string> textAnswer;  // input box, file and printer dialogs
        bool acceptDefault = false;              // input box: OK on the proposed text
        std::optional<Color> color;
        bool hasCallback = false;
        std::function<void(Form&)> drive;
        std::function<void()> whileShown;
        int aspetto = 0;  // icon and default button of a message box
    };
    void add(Expectation e);
    Expectation take(What what, const std::string& shown);
    [[noreturn]] void unexpected(const std::string& what);
    static const char* whatName(What w);

    std::list<Expectation> pending_;
    std::list<Expectation>::iterator insertAt_;
    struct Running {  // a modal dialog whose callback is being run or awaited
        Form* form;
        bool hasCallback;
        std::function<void(Form&)> drive;
        bool ran;
        std::list<Expectation>::iterator insertAt;  // the outer insertion point to restore
    };
    std::vector<Running> running_;
    std::vector<std::string> log_;
    process::RecordingLauncher launcher_;
    process::Launcher* previousLauncher_;
    Driver* previousDriver_;
    FileDialogRequest lastFileDialog_;
    Size screen_{20490, 11520};
};

}  // namespace forms
