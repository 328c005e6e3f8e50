// The forms model: forms, controls in indexed arrays, events, focus, modal dialogs,
// message and input boxes. Windows are written against this model the way they were
// written against the original toolkit; a Driver (Qt for users, headless for tests)
// renders the model and answers boxes and dialogs. The controls are declared in
// control.h, the constants, colours and kinds in tipi.h; windows include this header.
//
// Rules worth knowing before writing a window:
// - Everything runs on one thread, synchronously: an event handler runs to its end,
//   boxes and modal dialogs included, before the next event.
// - Setting a property from code fires no event, except where the original toolkit did:
//   SetListIndex / SetSelected on lists and combos fire Click; SetValue on check boxes
//   and option buttons fires Click; SetPath of a folder list and SetDrive of a drive
//   list fire Change. SetText never fires Change (Change comes only from typing).
// - SetFocus is synchronous: LostFocus of the form's active control, then GotFocus of the
//   new one. It does nothing when the control already has the focus, cannot take the
//   focus (labels, frames, timers...), is disabled or invisible (itself or a container),
//   or its form is not loaded and visible.
// - Reading or writing a control of a form that is not loaded does not load the form;
//   call Load() first when Form_Load must run before the caller writes inputs.
// - Texts are Windows-1252 std::string, as everywhere in the program.
#pragma once


#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/tipi.h"

namespace forms {

// ---------------------------------------------------------------------------------------
// A window. Subclass it, declare the arrays as members and create the controls in the
// constructor (the designer part), override the lifecycle events you need:
//
//   class Operatore : public forms::Form {
//   public:
//       forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
//       forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
//       Operatore() : Form("Operatore") { ...Add(Text1, 0)...; Tasto.Click = [this](int i) { Tasto_Click(i); }; }
//       void Form_Load() override;
//   };
//
// Get the single instance with App().Get<Operatore>(), open it with Show(vbModal).
// Inside a window class `Font` names the member function: write forms::Font for the type.
class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    // Properties
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view v);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }  // outer size, twips
    int Height() const { return height_; }
    void SetLeft(int v) { Move(v, top_, width_, height_); }
    void SetTop(int v) { Move(left_, v, width_, height_); }
    void SetWidth(int v) { Move(left_, top_, v, height_); }
    void SetHeight(int v) { Move(left_, top_, width_, v); }
    void Move(int left, int top, int width, int height);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color v);
    const forms::Font& Font() const { return font_; }  // default font of controls added later
    void SetFont(const forms::Font& v);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog
    void SetBorderStyle(int v) { borderStyle_ = v; }
    int MousePointer() const { return mousePointer_; }  // vbDefault, vbHourglass
    void SetMousePointer(int v);

    // Designer helpers. Array/Single create (or return) the array of that name; Add creates
    // one control of it, optionally inside a frame or picture of this form. Controls take
    // the form's font; text boxes, lists and combos are white.
    // A fixed dialog (border style 3) of this caption and outer size in twips, placed at
    // 0,0 until it is centred: how most windows start their design.
    void Dialogo(std::string_view caption, int width, int height);
    ControlArray& Array(std::string name, Kind kind);
    ControlArray& Single(std::string name, Kind kind);
    Control& Add(ControlArray& array, int index, Control* container = nullptr);
    ControlArray& operator[](std::string_view name) const;  // UiError when missing
    ControlArray* Find(std::string_view name) const;
    const std::vector<Control*>& Controls() const { return controls_; }  // creation order
    std::vector<Control*> TabOrder() const;  // focusable kinds by TabIndex

    // Lifecycle events a window overrides.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}  // first, when KeyPreview
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}

    // Operations.
    void Load();  // loads without showing (Form_Load) unless loaded
    // vbModeless / vbModal. Loads the form if needed, shows it and fires Form_Activate. A
    // modal Show returns when the form is hidden or unloaded; then the form that was active
    // before becomes active again and its Form_Activate fires. A form may hide or unload
    // itself in its Form_Load, Form_Activate or any handler: the caller just continues.
    void Show(int modal = vbModeless);
    void Hide();
    // Form_QueryUnload (vbFormCode), Form_Unload, then the form is gone: App().Get<F>()
    // returns a fresh instance. Returns false when either event cancelled.
    bool Unload();
    void CentreOnScreen();
    Control* ActiveControl() const { return active_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsVisible() const { return visible_; }
    bool IsModal() const { return modal_; }
    bool WasUnloaded() const { return state_ == State::Unloaded; }

    // User actions (both drivers and tests).
    void close();  // the user closes the window: QueryUnload (vbFormControlMenu), Unload
    // The user moved or resized the window: geometry updated, no event.
    void userMoved(int left, int top, int width, int height);

private:
    friend class Control;
    friend class Application;
    enum class State { Created, Loaded, Unloaded };

    bool unloadWith(int mode);
    void activate();  // becomes the active form; Form_Activate
    void moveFocus(Control* to);
    void focusFirst();
    void discard();   // hidden and unloaded without events (teardown, failed tests)
    template <class T, class V>
    void assign(T& member, const V& v, Prop p);

    std::string name_, caption_;
    int left_ = 0, top_ = 0, width_ = 6000, height_ = 4500;
    Color backColor_ = kFaceColor;
    forms::Font font_;
    bool keyPreview_ = false;
    int borderStyle_ = 2, mousePointer_ = vbDefault;
    State state_ = State::Created;
    bool visible_ = false, modal_ = false;
    Control* active_ = nullptr;
    Control* entering_ = nullptr;  // focus on its way in: GotFocus not fired yet
    std::vector<std::unique_ptr<ControlArray>> arrays_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> controls_;
};

// ---------------------------------------------------------------------------------------
// Common dialogs.

struct FileDialogRequest {
    bool save = false;           // false: open
    std::string title;
    std::string filter;          // "Testo (*.txt)|*.txt|Tutti (*.*)|*.*"
    int filterIndex = 1;         // 1-based
    std::string initialFolder;
    std::string fileName;        // proposed file name
};

struct Size {
    int width = 0, height = 0;
};

// ---------------------------------------------------------------------------------------
// What renders the model and answers the user's side. Notifications have empty defaults.
class Driver {
public:
    virtual ~Driver() = default;

    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // false on Cancel
    virtual bool InputBox(const std::string& prompt, const std::string& title,
                          const std::string& deflt, std::string& answer) = 0;
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<Color> ColorDialog(Color initial) = 0;
    virtual std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                                     const std::string& current) = 0;

    // Show(vbModal) calls ModalStarting before the form loads, then (when the form is still
    // shown after Form_Load and Form_Activate) RunModal, which returns when the form is
    // hidden or unloaded, and ModalEnded last.
    // Control and form notifications come only while the form is loaded: on FormLoaded a
    // driver reads the whole form from the model. Timers: a driver runs the Timer kind
    // controls of loaded forms that are Enabled with an Interval > 0 (PropertyChanged
    // Enabled / Interval tell when that changes) and calls fireTimer() on each tick.
    virtual void ModalStarting(Form&) {}
    virtual void RunModal(Form& form) = 0;
    virtual void ModalEnded(Form&) {}  // Show(vbModal) returns (also when it throws)
    virtual void DoEvents() {}

    virtual void FormLoaded(Form&) {}
    virtual void FormShown(Form&) {}     // became visible (modal or not: see IsModal())
    virtual void FormHidden(Form&) {}
    virtual void FormUnloaded(Form&) {}  // after Form_Unload; the instance is stale from now on
    virtual void FormChanged(Form&, Prop) {}
    virtual void ControlAdded(Control&) {}
    virtual void PropertyChanged(Control&, Prop, int index, int col) {}
    virtual void FocusChanged(Form&, Control* from, Control* to) {}

    // Twips; the default is 1366 x 768 pixels at 15 twips per pixel.
    virtual Size ScreenSize() const { return {20490, 11520}; }
};

// ---------------------------------------------------------------------------------------
// One per run: the driver and the single instance of each window.
class Application {
public:
    Application();
    ~Application();

    // The driver in use; nullptr restores the default one, which ignores notifications and
    // throws UiError for any box or dialog. Returns the previous driver (nullptr if default).
    Driver* SetDriver(Driver* driver);
    Driver& driver() const;

    // The one instance of window class F, created on first use; after F was unloaded the
    // next Get creates a fresh instance (the old one is destroyed once nothing runs in it).
    // To read a closed dialog's members, keep the reference taken before Show:
    //   auto& dlg = App().Get<Operatore>(); dlg.Show(vbModal); use(dlg.Nome);
    template <class F>
    F& Get() {
        Form* f = find(typeid(F));
        if (!f) f = &install(typeid(F), std::make_unique<F>());
        return static_cast<F&>(*f);
    }
    // The instance of F if one is loaded, else nullptr. Never creates.
    template <class F>
    F* IfLoaded() {
        auto it = instances_.find(typeid(F));
        return it != instances_.end() && it->second->IsLoaded() ? static_cast<F*>(it->second.get())
                                                                 : nullptr;
    }

    Form* ActiveForm() const { return activeForm_; }
    Form* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }  // topmost
    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* f) { mainForm_ = f; }
    std::vector<Form*> LoadedForms() const;
    Size ScreenSize() const { return driver().ScreenSize(); }

    std::string Title = "RIViziv";  // the default title of message boxes

    // Unloads every form without events and destroys all instances (end of run or test).
    void DestroyForms();

    // Internal bookkeeping used by the model.
    struct Busy {  // while alive, no stale form instance is destroyed
        Busy();
        ~Busy();
    };

private:
    friend class Form;
    Form* find(std::type_index type);
    Form& install(std::type_index type, std::unique_ptr<Form> f);
    void purge();

    Driver* driver_ = nullptr;
    std::map<std::type_index, std::unique_ptr<Form>> instances_;
    std::vector<std::unique_ptr<Form>> stale_;
    std::vector<Form*> modal_;
    Form* activeForm_ = nullptr;
    Form* mainForm_ = nullptr;
    int busy_ = 0;
};

Application& App();

// ---------------------------------------------------------------------------------------
// Free functions for windows, answered by the driver.

// An empty title shows the application's title "RIViziv". Returns vbOK, vbYes, vbNo...
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");
// "" on Cancel, as the toolkit: only for a box where "Annulla" and an empty
// answer mean the same (a search given up is no search).
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& deflt = "");
// The answer, or nothing on "Annulla" (or the box closed): for a box whose
// answer a write or a start depends on, where "Annulla" gives the action up
// and an empty answer may still be a choice.
std::optional<std::string> InputBoxOrCancel(const std::string& prompt, const std::string& title = "",
                                            const std::string& deflt = "");
void DoEvents();
std::optional<std::string> FileDialog(const FileDialogRequest& request);
std::optional<Color> ColorDialog(Color initial = vbWhite);
std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                         const std::string& current);

}  // namespace forms
