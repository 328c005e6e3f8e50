/*
 * Answers the program's message boxes, input boxes and dialogs from a scripted list, so tests run
 * without a user. The expect calls add entries to pending_, and take removes the first one when
 * the program shows something, so the script must follow the order of showing. A mismatch goes
 * through unexpected, which fails the test and throws. A modal dialog passes through
 * ModalStarting, RunModal and ModalEnded, which share its entry in running_, while insertAt_
 * decides where expectations added meanwhile go.
 */
#include "platform/forms/headless.h"

#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>

namespace forms {

// ---------------------------------------------------------------------------------------
// TextMatch

TextMatch::TextMatch(const char* exact) : mode_(Mode::Exact), text_(exact) {}
TextMatch::TextMatch(std::string exact) : mode_(Mode::Exact), text_(std::move(exact)) {}
TextMatch TextMatch::StartsWith(std::string prefix) { return TextMatch(Mode::Prefix, std::move(prefix)); }
TextMatch TextMatch::Regex(std::string pattern) { return TextMatch(Mode::Regex, std::move(pattern)); }
TextMatch TextMatch::Any() { return TextMatch(Mode::Any, ""); }

bool TextMatch::matches(const std::string& shown) const {
    switch (mode_) {
        case Mode::Exact: return shown == text_;
        // A shown text shorter than the prefix compares unequal rather than throwing, and an empty
        // prefix matches everything.
        case Mode::Prefix: return shown.compare(0, text_.size(), text_) == 0;
        // The whole text must match, so the pattern abc rejects "abcd". The pattern is compiled
        // here, so a malformed one throws std::regex_error when the box is shown, not when the
        // expectation is written.
        case Mode::Regex: return std::regex_match(shown, std::regex(text_));
        case Mode::Any: return true;
    }
    return false;
}

std::string TextMatch::describe() const {
    switch (mode_) {
        case Mode::Exact: return "\"" + text_ + "\"";
        case Mode::Prefix: return "starting with \"" + text_ + "\"";
        case Mode::Regex: return "matching /" + text_ + "/";
        case Mode::Any: return "any text";
    }
    return "";
}

// ---------------------------------------------------------------------------------------

namespace {

std::string quote(const std::string& s) { return "\"" + s + "\""; }

std::string answerName(int a) {
    switch (a) {
        case vbOK: return "OK";
        case vbCancel: return "Cancel";
        case vbAbort: return "Abort";
        case vbRetry: return "Retry";
        case vbIgnore: return "Ignore";
        case vbYes: return "Yes";
        case vbNo: return "No";
        default: return std::to_string(a);
    }
}

// The icon and the default button of a box, as a test states them.
std::string aspettoName(int buttons) {
    std::string out;
    // Each hexadecimal digit is read apart: with VB's values, vbYesNo (4), vbQuestion (32) and
    // vbDefaultButton2 (256) make 292, or 0x124, whose middle digit gives the icon here and whose
    // top digit gives the ready button below.
    switch (buttons & 0xF0) {
    case vbCritical: out = "vbCritical"; break;
    case vbQuestion: out = "vbQuestion"; break;
    case vbExclamation: out = "vbExclamation"; break;
    case vbInformation: out = "vbInformation"; break;
    default: out = "no icon"; break;
    }
    switch (buttons & 0xF00) {
    case vbDefaultButton2: return out + ", button 2 ready";
    case vbDefaultButton3: return out + ", button 3 ready";
    default: return out + ", button 1 ready";
    }
}

// Keeps a test from giving an answer the user could not, such as Yes to an OK/Cancel box. Only the
// low three bits of buttons count, and a set not listed here accepts no answer.
bool answerFits(int buttons, int answer) {
    switch (buttons & 7) {
        case vbOKOnly: return answer == vbOK;
        case vbOKCancel: return answer == vbOK || answer == vbCancel;
        case vbAbortRetryIgnore: return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
        case vbYesNoCancel: return answer == vbYes || answer == vbNo || answer == vbCancel;
        case vbYesNo: return answer == vbYes || answer == vbNo;
        case vbRetryCancel: return answer == vbRetry || answer == vbCancel;
        default: return false;
    }
}

}  // namespace

const char* HeadlessDriver::whatName(What w) {
    switch (w) {
        case What::MsgBox: return "MsgBox";
        case What::InputBox: return "InputBox";
        case What::Dialog: return "dialog";
        case What::FileDialog: return "file dialog";
        case What::ColorDialog: return "colour dialog";
        case What::PrinterDialog: return "printer dialog";
    }
    return "?";
}

// Builds the expected half of a failure message, such as MsgBox "Sure?" title any text, leaving
// out absent parts. The parts come separately because Expectation is private to the driver and a
// free function cannot name it.
static std::string describeExpectation(const char* what, const std::optional<TextMatch>& text,
                                       const std::optional<TextMatch>& title, const std::string& form) {
    std::string s = what;
    if (!form.empty()) s += " " + form;
    if (text) s += " " + text->describe();
    if (title) s += " title " + title->describe();
    return s;
}

// insertAt_ can be taken from pending_ because pending_ is declared, and so constructed, first.
// Existing forms are destroyed before this driver takes over.
HeadlessDriver::HeadlessDriver() : insertAt_(pending_.end()) {
    App().DestroyForms();
    previousDriver_ = App().SetDriver(this);
    previousLauncher_ = &process::CurrentLauncher();
    process::SetLauncher(&launcher_);
}

HeadlessDriver::~HeadlessDriver() {
    // Must come first: the failures it adds for unmet expectations make HasFailure true, so the
    // log is printed for them too.
    verifyAllExpectationsMet();
    if (::testing::Test::HasFailure() && !log_.empty()) {
        std::string all;
        for (auto& line : log_) all += "  " + line + "\n";
        std::cerr << "What the windows showed:\n" << text::ToUtf8(all);
    }
    // The forms go while this driver and its launcher are still installed, so nothing their
    // destruction shows or starts reaches the previous ones.
    App().DestroyForms();
    App().SetDriver(previousDriver_);
    process::SetLauncher(previousLauncher_);
}

// Inserting into a std::list leaves insertAt_ on the same element, so successive calls keep their
// order: with insertAt_ at A, adding X and then Y gives X, Y, A.
void HeadlessDriver::add(Expectation e) { pending_.insert(insertAt_, std::move(e)); }

// Removes and returns the next expectation, or fails when none waits or its kind differs. The
// entry is gone even on a mismatch, so it is not reported again as never shown.
HeadlessDriver::Expectation HeadlessDriver::take(What what, const std::string& shown) {
    if (pending_.empty()) unexpected(shown + ", but the test expected nothing more");
    auto first = pending_.begin();
    // Erasing the first element would leave an insertion point on it dangling, so the current one
    // and those saved in running_ step forward first. With A, B waiting and a callback inserting
    // before A, taking A moves the point to B.
    if (insertAt_ == first) ++insertAt_;
    for (auto& r : running_)
        if (r.insertAt == first) ++r.insertAt;
    Expectation e = std::move(*first);
    pending_.erase(first);
    if (e.what != what)
        unexpected(shown + ", but the test expected " +
                   describeExpectation(whatName(e.what), e.text, e.title, e.formName));
    return e;
}

// The test failure carries the log, the exception only the message. The log entry is added after
// the text is built, so the event is not listed as shown before itself. Callers rely on the throw:
// take reads the first element right after its empty check.
void HeadlessDriver::unexpected(const std::string& what) {
    std::string msg = "Unexpected " + what;
    std::string full = msg;
    if (!log_.empty()) {
        full += "\nShown before it:";
        for (auto& line : log_) full += "\n  " + line;
    }
    log_.push_back("UNEXPECTED " + what);
    ADD_FAILURE() << text::ToUtf8(full);
    throw UnexpectedUi(text::ToUtf8(msg));
}

void HeadlessDriver::expectMsgBox(TextMatch text, TextMatch title, int answer, int aspetto) {
    expectMsgBox(std::move(text), std::move(title), answer, aspetto, nullptr);
}

void HeadlessDriver::expectMsgBox(TextMatch text, TextMatch title, int answer, int aspetto,
                                  std::function<void()> whileShown) {
    Expectation e(What::MsgBox, std::move(text), std::move(title));
    e.answer = answer;
    e.aspetto = aspetto;
    e.whileShown = std::move(whileShown);
    add(std::move(e));
}

void HeadlessDriver::expectInputBox(TextMatch prompt, TextMatch title, std::string answer) {
    add(Expectation(What::InputBox, std::move(prompt), std::move(title), std::move(answer)));
}

// With no text answer stored, InputBox reports Cancel. An empty string given to expectInputBox is
// a stored answer and counts as OK.
void HeadlessDriver::expectInputBoxCancel(TextMatch prompt, TextMatch title) {
    add(Expectation(What::InputBox, std::move(prompt), std::move(title)));
}

void HeadlessDriver::expectInputBoxAccepted(TextMatch prompt, TextMatch title) {
    Expectation e(What::InputBox, std::move(prompt), std::move(title));
    // The proposed text is known only when the box is shown, so InputBox fills in the answer then.
    e.acceptDefault = true;
    add(std::move(e));
}

void HeadlessDriver::expectDialog(std::string formName, std::function<void(Form&)> drive) {
    Expectation e(What::Dialog);
    e.formName = std::move(formName);
    e.hasCallback = true;
    e.drive = std::move(drive);
    add(std::move(e));
}

// hasCallback stays false, so RunModal fails the test if the dialog gets as far as being run.
void HeadlessDriver::expectDialog(std::string formName) {
    Expectation e(What::Dialog);
    e.formName = std::move(formName);
    add(std::move(e));
}

void HeadlessDriver::expectFileDialog(std::optional<std::string> answer) {
    add(Expectation(What::FileDialog, {}, {}, std::move(answer)));
}

void HeadlessDriver::expectColorDialog(std::optional<Color> answer) {
    Expectation e(What::ColorDialog);
    e.color = answer;
    add(std::move(e));
}

void HeadlessDriver::expectPrinterDialog(std::optional<std::string> answer) {
    add(Expectation(What::PrinterDialog, {}, {}, std::move(answer)));
}

void HeadlessDriver::verifyAllExpectationsMet() {
    for (auto& e : pending_)
        ADD_FAILURE() << text::ToUtf8("Expected but never shown: " +
                                      describeExpectation(whatName(e.what), e.text, e.title, e.formName));
    // Clearing keeps a second call, such as the destructor's, from reporting the same entries. It
    // also invalidates iterators to them, so the current and saved insertion points are reset to
    // the end.
    pending_.clear();
    insertAt_ = pending_.end();
    for (auto& r : running_) r.insertAt = pending_.end();
}

std::vector<process::RecordingLauncher::Call> HeadlessDriver::started() const {
    std::vector<process::RecordingLauncher::Call> out;
    for (auto& c : launcher_.calls)
        if (c.kind != process::RecordingLauncher::Kind::Document) out.push_back(c);
    return out;
}

std::vector<std::string> HeadlessDriver::documents() const {
    std::vector<std::string> out;
    for (auto& c : launcher_.calls)
        if (c.kind == process::RecordingLauncher::Kind::Document) out.push_back(c.name);
    return out;
}

void HeadlessDriver::tickTimers() {
    Application::Busy busy;  // a tick that unloads its form must not destroy it under us
    // Timers are collected before the first one fires, because a handler may load or unload forms
    // while the lists are being walked. A timer added during the tick waits for the next call.
    std::vector<Control*> timers;
    for (Form* f : App().LoadedForms())
        for (Control* c : f->Controls())
            if (c->kind() == Kind::Timer) timers.push_back(c);
    for (Control* t : timers) t->fireTimer();
}

// ---- Driver

int HeadlessDriver::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    std::string shown = "MsgBox " + quote(prompt) + " title " + quote(title);
    Expectation e = take(What::MsgBox, shown);
    if (!e.text->matches(prompt) || !e.title->matches(title))
        unexpected(shown + ", but the test expected " +
                   describeExpectation("MsgBox", e.text, e.title, ""));
    if (!answerFits(buttons, e.answer))
        unexpected(shown + " answered " + answerName(e.answer) + ", a button it does not have (buttons " +
                   std::to_string(buttons & 7) + ")");
    // The mask covers the icon and the default button together and drops the button set, which
    // answerFits has already checked.
    if ((buttons & 0xFF0) != (e.aspetto & 0xFF0))
        unexpected(shown + " with " + aspettoName(buttons) + ", but the test expected " + aspettoName(e.aspetto));
    // Logged before whileShown runs, so boxes shown by that callback come after this one in the
    // log.
    log_.push_back(shown + " -> " + answerName(e.answer));
    if (e.whileShown) e.whileShown();
    return e.answer;
}

bool HeadlessDriver::InputBox(const std::string& prompt, const std::string& title,
                              const std::string& deflt, std::string& answer) {
    std::string shown = "InputBox " + quote(prompt) + " title " + quote(title);
    Expectation e = take(What::InputBox, shown);
    if (!e.text->matches(prompt) || !e.title->matches(title))
        unexpected(shown + ", but the test expected " +
                   describeExpectation("InputBox", e.text, e.title, ""));
    if (e.acceptDefault) e.textAnswer = deflt;
    log_.push_back(shown + " default " + quote(deflt) + " -> " +
                   (e.textAnswer ? quote(*e.textAnswer) : std::string("Cancel")));
    // On Cancel the caller's answer is left untouched.
    if (!e.textAnswer) return false;
    answer = *e.textAnswer;
    return true;
}

std::optional<std::string> HeadlessDriver::FileDialog(const FileDialogRequest& request) {
    std::string shown = std::string(request.save ? "save" : "open") + " file dialog " + quote(request.title);
    Expectation e = take(What::FileDialog, shown);
    // Stored only after take succeeds, so a rejected request does not replace the last accepted
    // one.
    lastFileDialog_ = request;
    log_.push_back(shown + " -> " + (e.textAnswer ? quote(*e.textAnswer) : std::string("Cancel")));
    return e.textAnswer;
}

std::optional<Color> HeadlessDriver::ColorDialog(Color initial) {
    Expectation e = take(What::ColorDialog, "colour dialog");
    log_.push_back("colour dialog -> " + (e.color ? std::to_string(*e.color) : std::string("Cancel")));
    return e.color;
}

std::optional<std::string> HeadlessDriver::PrinterDialog(const std::vector<std::string>& printers,
                                                         const std::string& current) {
    Expectation e = take(What::PrinterDialog, "printer dialog");
    log_.push_back("printer dialog -> " + (e.textAnswer ? quote(*e.textAnswer) : std::string("Cancel")));
    return e.textAnswer;
}

void HeadlessDriver::ModalStarting(Form& form) {
    std::string shown = "dialog " + form.Name();
    Expectation e = take(What::Dialog, shown);
    if (e.formName != form.Name()) unexpected(shown + ", but the test expected dialog " + e.formName);
    log_.push_back(shown + " opens");
    // Pushed only once the name has matched, so a rejected dialog has no entry here. The end
    // iterator is a placeholder until RunModal saves the real insertion point.
    running_.push_back(Running{&form, e.hasCallback, std::move(e.drive), false, pending_.end()});
}

void HeadlessDriver::RunModal(Form& form) {
    if (running_.empty() || running_.back().form != &form)
        unexpected("dialog " + form.Name() + " run without being opened");
    Running& r = running_.back();
    r.ran = true;
    if (!r.hasCallback)
        unexpected("dialog " + form.Name() +
                   " stays open, but the test expected it to close itself (give expectDialog a callback)");
    // Expectations the callback adds come before those still waiting from outside.
    r.insertAt = insertAt_;
    insertAt_ = pending_.begin();
    // Copied because the callback may open another dialog, which pushes onto running_ and can
    // reallocate it, leaving r dangling. The code below reads running_.back() afresh for the same
    // reason.
    auto drive = r.drive;
    try {
        drive(form);
    } catch (...) {
        insertAt_ = running_.back().insertAt;
        throw;
    }
    insertAt_ = running_.back().insertAt;
    // The callback must leave the dialog hidden or unloaded; returning with it still visible fails
    // the test.
    if (form.IsLoaded() && form.IsVisible()) {
        std::string name = form.Name();
        unexpected("dialog " + name + " still open after the test's callback returned");
    }
}

void HeadlessDriver::ModalEnded(Form& form) {
    // A dialog that ModalStarting rejected was never pushed, so its end is ignored instead of
    // popping the entry of an outer dialog.
    if (running_.empty() || running_.back().form != &form) return;
    Running r = std::move(running_.back());
    running_.pop_back();
    log_.push_back("dialog " + form.Name() + " closed");
    // The dialog has already ended, so the failure is recorded without throwing.
    if (r.hasCallback && !r.ran)
        ADD_FAILURE() << text::ToUtf8("Dialog " + form.Name() +
                                      " closed itself before the test's callback could drive it: "
                                      "expect it with expectDialog(\"" + form.Name() + "\")");
}

}  // namespace forms
