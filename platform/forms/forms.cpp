/*
 * Keeps the state of windows, controls and focus, fires the lifecycle events and hands what must
 * be drawn or asked to the current Driver. A form moves one way, from Created through Loaded to
 * Unloaded, and the next lookup by class replaces an unloaded instance instead of reviving it.
 * Handlers may hide or unload the very form they run in, so Load, Show, unloading and focus moves
 * hold a Busy, which delays the purge of old instances, and state is read again after handlers
 * return. The forms share one Application, with its active form and modal stack, and one counter
 * of nested user events.
 */
#include "platform/forms/forms.h"

#include "platform/forms/avvisi.h"

#include <algorithm>
#include <utility>

namespace forms {

namespace {

// Stands in until a real driver is installed: engines and their tests never show UI, so
// any box or dialog here is a fault worth a loud error.
class DefaultDriver : public Driver {
public:
    int MsgBox(const std::string& prompt, int, const std::string& title) override {
        throw UiError("MsgBox \"" + prompt + "\" (title \"" + title + "\") shown without a forms driver");
    }
    bool InputBox(const std::string& prompt, const std::string& title, const std::string&,
                  std::string&) override {
        throw UiError("InputBox \"" + prompt + "\" (title \"" + title + "\") shown without a forms driver");
    }
    std::optional<std::string> FileDialog(const FileDialogRequest& r) override {
        throw UiError("file dialog \"" + r.title + "\" shown without a forms driver");
    }
    std::optional<Color> ColorDialog(Color) override {
        throw UiError("colour dialog shown without a forms driver");
    }
    std::optional<std::string> PrinterDialog(const std::vector<std::string>&, const std::string&) override {
        throw UiError("printer dialog shown without a forms driver");
    }
    // Reached only after Form_Load and Form_Activate have run; the throw lands in the catch of
    // Form::Show, which discards the form before passing the error on.
    void RunModal(Form& f) override {
        throw UiError("modal dialog " + f.Name() + " shown without a forms driver");
    }
};

DefaultDriver& defaultDriver() {
    static DefaultDriver d;
    return d;
}

}  // namespace

const char* KindName(Kind k) {
    switch (k) {
        case Kind::TextBox: return "TextBox";
        case Kind::Label: return "Label";
        case Kind::CommandButton: return "CommandButton";
        case Kind::ListBox: return "ListBox";
        case Kind::ComboBox: return "ComboBox";
        case Kind::CheckBox: return "CheckBox";
        case Kind::OptionButton: return "OptionButton";
        case Kind::Frame: return "Frame";
        case Kind::SpinButton: return "SpinButton";
        case Kind::Grid: return "Grid";
        case Kind::PictureBox: return "PictureBox";
        case Kind::DriveList: return "DriveList";
        case Kind::DirList: return "DirList";
        case Kind::FileList: return "FileList";
        case Kind::Timer: return "Timer";
        case Kind::Line: return "Line";
    }
    // Only a value outside the listed kinds gets here. With no default in the switch, a compiler
    // can warn when a new kind has no name.
    return "?";
}

// A kind not listed here counts as focusable, so a new passive kind must be added or TabOrder will
// include it.
bool TakesFocus(Kind k) {
    switch (k) {
        case Kind::Label: case Kind::Frame: case Kind::SpinButton: case Kind::Timer: case Kind::Line:
            return false;
        default:
            return true;
    }
}

// ---------------------------------------------------------------------------------------
// Application

Application::Application() = default;
// Form destructors read App(), so the forms must go while the members they touch still exist.
Application::~Application() { DestroyForms(); }

Application& App() {
    static Application app;
    return app;
}

// The driver is borrowed: it must outlive its use here, and the returned pointer lets the caller
// put the previous one back. Forms loaded already are not announced to the new driver.
Driver* Application::SetDriver(Driver* driver) {
    Driver* previous = driver_;
    driver_ = driver;
    return previous;
}

Driver& Application::driver() const { return driver_ ? *driver_ : defaultDriver(); }

namespace {
std::function<bool(const std::exception&)>& Avviso() {
    static std::function<bool(const std::exception&)> avviso;
    return avviso;
}
// How many EventoUtente objects are alive, one inside the other; DialogoUtente sets the count
// aside while a modal dialog runs.
int& EventiUtente() {
    static int n = 0;
    return n;
}
}  // namespace

void SetAvvisoErrori(std::function<bool(const std::exception&)> avviso) { Avviso() = std::move(avviso); }
// False when no handler is installed; otherwise the handler's own answer.
bool AvvisaErrore(const std::exception& e) { return Avviso() && Avviso()(e); }

namespace {
std::function<std::shared_ptr<void>()>& AmbitoAzione() {
    static std::function<std::shared_ptr<void>()> crea;
    return crea;
}
}  // namespace

void SetAmbitoAzione(std::function<std::shared_ptr<void>()> crea) { AmbitoAzione() = std::move(crea); }

// Only the outermost event finds the count at 0 and opens a scope. If Form_Load shows a second
// form, the first event takes the count from 0 to 1, and the second form's event finds 1, so its
// esterno is false and it creates no scope.
EventoUtente::EventoUtente() : esterno(EventiUtente()++ == 0) {
    if (esterno && AmbitoAzione()) ambito_ = AmbitoAzione()();
}
EventoUtente::~EventoUtente() { --EventiUtente(); }
// Restarts the count at 0 for the dialog's loop, so an event in the dialog is outermost although
// its opener's handler is still running. Opened at depth 2, the dialog's first event goes from 0
// to 1 and back, then the destructor restores 2.
DialogoUtente::DialogoUtente() : eventi_(std::exchange(EventiUtente(), 0)) {}
DialogoUtente::~DialogoUtente() { EventiUtente() = eventi_; }

Application::Busy::Busy() { ++App().busy_; }
// Only the last Busy to end purges: an outer operation may still be running in a stale form.
Application::Busy::~Busy() {
    Application& a = App();
    if (--a.busy_ == 0) a.purge();
}

// Null both for a class never created and for one whose instance was unloaded, so Get builds a new
// one in either case.
Form* Application::find(std::type_index type) {
    auto it = instances_.find(type);
    if (it == instances_.end()) return nullptr;
    if (it->second->WasUnloaded()) {
        // A fresh instance replaces it; the old one may still be running a handler.
        stale_.push_back(std::move(it->second));
        instances_.erase(it);
        // With no Busy alive the old instance is destroyed right here; otherwise it waits in
        // stale_ until the last Busy ends.
        purge();
        return nullptr;
    }
    return it->second.get();
}

Form& Application::install(std::type_index type, std::unique_ptr<Form> f) {
    Form& ref = *f;
    instances_[type] = std::move(f);
    return ref;
}

void Application::purge() {
    if (busy_ == 0) stale_.clear();
}

// The order is that of the map's type keys, not the order of loading or showing.
std::vector<Form*> Application::LoadedForms() const {
    std::vector<Form*> out;
    for (auto& [type, f] : instances_)
        if (f->IsLoaded()) out.push_back(f.get());
    return out;
}

void Application::DestroyForms() {
    // Each current instance is discarded before any is destroyed, so a driver handling
    // FormUnloaded still finds the other forms alive.
    for (auto& [type, f] : instances_) f->discard();
    modal_.clear();
    activeForm_ = nullptr;
    mainForm_ = nullptr;
    auto instances = std::move(instances_);
    auto stale = std::move(stale_);
    instances_.clear();
    stale_.clear();
    // destroyed here, after the bookkeeping no longer points at them
}

// ---------------------------------------------------------------------------------------
// ControlArray

ControlArray::ControlArray(Form& form, std::string name, Kind kind, bool isArray)
    : form_(&form), name_(std::move(name)), kind_(kind), isArray_(isArray) {}

Control& ControlArray::operator()(int index) const {
    auto it = controls_.find(index);
    if (it == controls_.end())
        throw UiError(form_->Name() + "." + name_ + "(" + std::to_string(index) +
                      ") does not exist");
    return *it->second;
}

// Returned by value, so a caller can add controls while looping over the result.
std::vector<int> ControlArray::Indexes() const {
    std::vector<int> out;
    for (auto& [i, c] : controls_) out.push_back(i);
    return out;
}

std::vector<Control*> ControlArray::Controls() const {
    std::vector<Control*> out;
    for (auto& [i, c] : controls_) out.push_back(c);
    return out;
}

// The bounds are the first and last keys, and indexes may have gaps: with controls 1 and 4, LBound
// is 1 and UBound is 4, yet asking for 2 throws. A loop between them must check Exists.
int ControlArray::LBound() const {
    if (controls_.empty()) throw UiError(form_->Name() + "." + name_ + " has no control");
    return controls_.begin()->first;
}

int ControlArray::UBound() const {
    if (controls_.empty()) throw UiError(form_->Name() + "." + name_ + " has no control");
    return controls_.rbegin()->first;
}

// ---------------------------------------------------------------------------------------
// Form

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {}

// The Application holds raw pointers to forms. Each is cleared only if it points at this instance,
// because a stale form can die after a fresh one has taken its place.
Form::~Form() {
    Application& a = App();
    if (a.mainForm_ == this) a.mainForm_ = nullptr;
    if (a.activeForm_ == this) a.activeForm_ = nullptr;
    std::erase(a.modal_, this);
}

// Stores a property's new value; a loaded form's driver hears of it when it changed.
template <class T, class V>
void Form::assign(T& member, const V& v, Prop p) {
    if (member == v) return;
    member = v;
    if (IsLoaded()) App().driver().FormChanged(*this, p);
}

void Form::SetCaption(std::string_view v) { assign(caption_, v, Prop::Caption); }

void Form::Dialogo(std::string_view caption, int width, int height) {
    SetCaption(caption);
    // The border style is stored without a notice to the driver, so call this before the form
    // loads.
    SetBorderStyle(3);
    Move(0, 0, width, height);
}

void Form::Move(int left, int top, int width, int height) {
    // SetLeft, SetTop, SetWidth and SetHeight all come through here, so a real change gives one
    // Geometry notice and an unchanged value gives none.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (IsLoaded()) App().driver().FormChanged(*this, Prop::Geometry);
}

void Form::SetBackColor(Color v) { assign(backColor_, v, Prop::BackColor); }

void Form::SetFont(const forms::Font& v) { assign(font_, v, Prop::Font); }

void Form::SetMousePointer(int v) { assign(mousePointer_, v, Prop::MousePointer); }

// Declaring the same name again with the same kind and form returns the existing array. The arrays
// sit behind unique_ptr, so references held by window classes stay valid as the vector grows.
static ControlArray& makeArray(Form& form, std::vector<std::unique_ptr<ControlArray>>& arrays,
                               std::string name, Kind kind, bool isArray) {
    for (auto& a : arrays) {
        if (a->Name() != name) continue;
        if (a->kind() != kind || a->IsArray() != isArray)
            throw UiError(form.Name() + "." + name + " is declared twice with different kinds");
        return *a;
    }
    arrays.push_back(std::make_unique<ControlArray>(form, std::move(name), kind, isArray));
    return *arrays.back();
}

ControlArray& Form::Array(std::string name, Kind kind) {
    return makeArray(*this, arrays_, std::move(name), kind, true);
}

ControlArray& Form::Single(std::string name, Kind kind) {
    return makeArray(*this, arrays_, std::move(name), kind, false);
}

// All checks come before the first change, so a refused control leaves the form and the array as
// they were.
Control& Form::Add(ControlArray& array, int index, Control* container) {
    if (&array.form() != this)
        throw UiError(array.Name() + " does not belong to " + name_);
    if (!array.IsArray() && index != 0)
        throw UiError(name_ + "." + array.Name() + " is a single control: only index 0");
    if (array.Exists(index))
        throw UiError(name_ + "." + array.Name() + "(" + std::to_string(index) + ") exists already");
    if (container && (&container->form() != this ||
                      (container->kind() != Kind::Frame && container->kind() != Kind::PictureBox)))
        throw UiError(name_ + "." + array.Name() + ": a container must be a frame or picture of the form");
    // owned_ keeps the control alive; controls_ and the array hold plain pointers to it. The last
    // argument is the count before this one is listed: 0 for the first control, 1 for the second.
    owned_.push_back(std::make_unique<Control>(*this, array, index, container, int(controls_.size())));
    Control& c = *owned_.back();
    controls_.push_back(&c);
    array.controls_[index] = &c;
    // Told last, when the control can already be found through both the form and its array.
    if (IsLoaded()) App().driver().ControlAdded(c);
    return c;
}

ControlArray* Form::Find(std::string_view name) const {
    for (auto& a : arrays_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

ControlArray& Form::operator[](std::string_view name) const {
    if (ControlArray* a = Find(name)) return *a;
    throw UiError(name_ + " has no control named " + std::string(name));
}

// Filters by kind only: disabled or hidden controls are included, and the caller must test them as
// focusFirst does.
std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> out;
    for (Control* c : controls_)
        if (TakesFocus(c->kind())) out.push_back(c);
    // Stable, so equal indexes keep creation order: A, B, C with TabIndex 2, 1, 1 come out as B,
    // C, A.
    std::stable_sort(out.begin(), out.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    return out;
}

void Form::Load() {
    if (state_ == State::Unloaded)
        throw UiError(name_ + " was unloaded: App().Get gives a fresh instance");
    if (state_ == State::Loaded) return;
    Application::Busy busy;
    // Set before Form_Load runs, so a Load or Show called from that handler does not start it
    // again, and properties it changes reach the driver.
    state_ = State::Loaded;
    App().driver().FormLoaded(*this);
    // Its failure goes to whoever loads the form, as an event's goes to the
    // event that raised it.
    const EventoUtente evento;
    Form_Load();
}

void Form::Show(int modal) {
    if (state_ == State::Unloaded)
        throw UiError(name_ + " was unloaded: App().Get gives a fresh instance");
    // Keeps this instance from being purged if a handler unloads it and a fresh one takes its
    // place while Show is still running.
    Application::Busy busy;
    Application& app = App();
    if (modal == vbModeless) {
        Load();
        if (!IsLoaded()) return;
        if (!visible_) {
            visible_ = true;
            app.driver().FormShown(*this);
        }
        // Showing the form that is already active fires no second Form_Activate.
        if (app.activeForm_ != this) activate();
        return;
    }
    // A loaded but hidden form passes: it can be shown modally again, and Form_Load does not run a
    // second time.
    if (visible_) throw UiError(name_ + " is shown already: it cannot be shown modally");
    app.driver().ModalStarting(*this);
    // Taken before Load and activate(), which can change the active form. The Busy above also
    // keeps an unloaded opener from being purged, so its state can still be read below.
    Form* opener = app.activeForm_;
    bool shown = false;
    try {
        Load();
        if (IsLoaded() && !visible_) {  // else it unloaded itself in Form_Load
            shown = true;
            // Set before FormShown, where a driver may ask IsModal().
            modal_ = true;
            visible_ = true;
            app.modal_.push_back(this);
            app.driver().FormShown(*this);
            activate();
            // Form_Activate may have hidden or unloaded the form; the loop would then wait for an
            // end that has already come.
            if (IsLoaded() && visible_) {
                const DialogoUtente dialogo;
                app.driver().RunModal(*this);
            }
        }
    } catch (...) {
        // A failure inside the dialog must not leave it half open: the next opening
        // starts from a fresh instance, and the opener is active again.
        discard();
        // Set directly, not through activate(), so no Form_Activate handler runs while the failure
        // is on its way out.
        if (opener && opener != this && opener->IsLoaded() && opener->visible_)
            app.activeForm_ = opener;
        app.driver().ModalEnded(*this);
        throw;
    }
    // Neither Hide nor unloadWith touches the modal flag or the modal stack, so both are undone
    // here.
    modal_ = false;
    std::erase(app.modal_, this);
    if (visible_) {  // the driver returned while the form still shows: close it for good
        visible_ = false;
        app.driver().FormHidden(*this);
    }
    if (app.activeForm_ == this) app.activeForm_ = nullptr;
    app.driver().ModalEnded(*this);
    // A dialog that unloaded itself in Form_Load leaves shown false, so the opener gets no extra
    // Form_Activate.
    if (shown && opener && opener != this && opener->IsLoaded() && opener->visible_) opener->activate();
}

void Form::activate() {
    Application& app = App();
    app.activeForm_ = this;
    {
        // The block ends this event before focusFirst runs, so a GotFocus handler is not nested in
        // it.
        const EventoUtente evento;
        Form_Activate();
    }
    // The handler may have closed this form or activated another. A control it focused, or one
    // kept from an earlier activation, stays the active one.
    if (IsLoaded() && visible_ && app.activeForm_ == this && !active_) focusFirst();
}

void Form::focusFirst() {
    for (Control* c : TabOrder())
        if (c->TabStop() && c->CanTakeFocus()) {
            moveFocus(c);
            return;
        }
}

void Form::Hide() {
    // A form never loaded gets its Form_Load even though it will not be shown; an unloaded one is
    // left alone without an error.
    if (state_ == State::Created) Load();
    if (!IsLoaded() || !visible_) return;
    visible_ = false;
    Application& app = App();
    app.driver().FormHidden(*this);
    if (app.activeForm_ == this) app.activeForm_ = nullptr;
}

bool Form::Unload() { return unloadWith(vbFormCode); }

// True means the form is not loaded at the end, even if it never was; false means a handler
// cancelled and it stays open.
bool Form::unloadWith(int mode) {
    if (state_ != State::Loaded) return true;
    Application::Busy busy;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    // The handler may itself have called Unload. That inner call has already told the driver, so
    // this one stops here.
    if (state_ != State::Loaded) return true;
    Form_Unload(cancel);
    if (cancel) return false;
    if (state_ != State::Loaded) return true;
    Application& app = App();
    // Read after both events, since either handler may have hidden the form.
    bool wasVisible = visible_;
    state_ = State::Unloaded;
    visible_ = false;
    if (app.activeForm_ == this) app.activeForm_ = nullptr;
    if (wasVisible) app.driver().FormHidden(*this);
    app.driver().FormUnloaded(*this);
    return true;
}

void Form::discard() {
    Application& app = App();
    bool wasLoaded = IsLoaded();
    // A form still in Created keeps that state and can be loaded later.
    if (state_ == State::Loaded) state_ = State::Unloaded;
    modal_ = false;
    visible_ = false;
    std::erase(app.modal_, this);
    if (app.activeForm_ == this) app.activeForm_ = nullptr;
    if (wasLoaded) app.driver().FormUnloaded(*this);
}

void Form::CentreOnScreen() {
    Size s = App().ScreenSize();
    // On a 20490 x 11520 screen a 6000 x 4500 form goes to (20490 - 6000) / 2 = 7245 and (11520 -
    // 4500) / 2 = 3510. The floor of 0 keeps the top left corner of an oversized form on screen.
    Move(std::max(0, (s.width - width_) / 2), std::max(0, (s.height - height_) / 2), width_, height_);
}

void Form::close() {
    if (!IsLoaded() || !visible_) throw UiError("close " + name_ + ": the form is not shown");
    if (Form* m = App().ModalForm(); m && m != this)
        throw UiError("close " + name_ + ": the modal dialog " + m->Name() + " is open");
    unloadWith(vbFormControlMenu);
}

// Unlike Move it sends no FormChanged, which would only return to the driver a change that came
// from the window.
void Form::userMoved(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Say A has the focus and B is the target. If A's LostFocus handler moves on to C, the inner call
// skips B's LostFocus, as B was never entered, and completes C; the outer call then finds C active
// and skips B's GotFocus. The driver still hears A to B, then B to C.
void Form::moveFocus(Control* to) {
    Control* from = active_;
    if (from == to) return;
    Application::Busy busy;
    bool fromNeverEntered = from && from == entering_;
    active_ = to;
    entering_ = to;
    App().driver().FocusChanged(*this, from, to);
    if (from && !fromNeverEntered) {
        // h is a copy, so a handler that replaces the array's LostFocus does not destroy the
        // function being run.
        if (auto h = from->array().LostFocus) h(from->Index());
    }
    if (active_ != to || !IsLoaded()) return;  // the LostFocus handler moved the focus on
    // Cleared before GotFocus, so if that handler moves the focus away, this control counts as
    // entered and its LostFocus fires.
    entering_ = nullptr;
    if (to) {
        if (auto h = to->array().GotFocus) h(to->Index());
    }
}

// ---------------------------------------------------------------------------------------
// Free functions

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    Application& a = App();
    return a.driver().MsgBox(prompt, buttons, title.empty() ? a.Title : title);
}

std::optional<std::string> InputBoxOrCancel(const std::string& prompt, const std::string& title,
                                            const std::string& deflt) {
    Application& a = App();
    std::string answer;
    // The driver's result decides, not the text: an accepted empty answer comes back as an empty
    // string.
    if (!a.driver().InputBox(prompt, title.empty() ? a.Title : title, deflt, answer)) return std::nullopt;
    return answer;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& deflt) {
    return InputBoxOrCancel(prompt, title, deflt).value_or("");
}

void DoEvents() { App().driver().DoEvents(); }

std::optional<std::string> FileDialog(const FileDialogRequest& request) {
    return App().driver().FileDialog(request);
}

std::optional<Color> ColorDialog(Color initial) { return App().driver().ColorDialog(initial); }

std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                         const std::string& current) {
    return App().driver().PrinterDialog(printers, current);
}

}  // namespace forms
