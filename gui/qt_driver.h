#pragma once
// The Qt 6 Widgets driver of the forms model: renders every form as a window,
// forwards keys, clicks and focus to the model, runs modal dialogs in nested
// event loops, and answers message boxes, input boxes and common dialogs with
// Italian buttons. Needs a QApplication; install it with App().SetDriver(&driver).
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/non_copiabile.h"

class QEventLoop;
class QWidget;

namespace gui {

class FormWindow;

// Keeps the toolkit's notes about itself (platform plug-in, pointer dispatch, a missing
// runtime folder, features the platform lacks...) off standard error while alive: they are
// not the user's business. Every other message goes on to the handler installed before.
// RIVIZIV_QT_WARNINGS=1 lets everything through. The driver holds one; the program also
// makes one before the application object, whose start prints some of them. Instances
// nest: the last made must be the first destroyed.
class ToolkitNoiseFilter : NonCopiabile {
public:
    ToolkitNoiseFilter();
    ~ToolkitNoiseFilter();

    // Whether a message of this type, logging category and text is the toolkit's noise.
    static bool IsNoise(QtMsgType type, const char* category, const QString& message);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler previous_;
    ToolkitNoiseFilter* outer_;
};

class QtDriver : public forms::Driver {
public:
    QtDriver();
    ~QtDriver() override;

    // The window of a shown form, or nullptr.
    QWidget* window(const forms::Form& form) const;
    // The widget of a control of a shown form, or nullptr.
    QWidget* widget(const forms::Control& control) const;

    // Twips <-> pixels of the primary screen (15 twips a pixel at 96 dpi).
    int px(int twips) const;
    int twips(int px) const;
    // What the window frame adds around the client area of a form, in pixels: a form's
    // Width and Height are its outer size, frame and title bar included.
    QPoint frameExtra(const forms::Form& form) const;
    // Called when the application's main form has unloaded: the program sets it to end
    // its event loop (tests leave it empty, since QCoreApplication::exit outside
    // exec() would make every later event loop return at once).
    std::function<void()> MainFormUnloaded;

    // The user moved or resized a form's window: shown again, it opens where it is now.
    void UserPlaced(const forms::Form& form);

    // Tells the user of a failure that escaped a window's handler.
    void ReportFailure(const std::string& what);

    // While alive, DoEvents leaves the user's input queued. A mouse press gives its control
    // the focus before the press itself reaches the control, and the model runs the focus
    // change's handlers (LostFocus, GotFocus) in between: input taken in by a DoEvents of
    // theirs (a list filled) would deliver the press's release before the press, and the
    // button would never see its click.
    class InputHeld {
    public:
        explicit InputHeld(QtDriver& d) : d_(d) { ++d_.inputHeld_; }
        ~InputHeld() { --d_.inputHeld_; }
        InputHeld(const InputHeld&) = delete;
        InputHeld& operator=(const InputHeld&) = delete;

    private:
        QtDriver& d_;
    };

    // Driver
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& deflt,
                  std::string& answer) override;
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& request) override;
    std::optional<forms::Color> ColorDialog(forms::Color initial) override;
    std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                             const std::string& current) override;
    void RunModal(forms::Form& form) override;
    void FormLoaded(forms::Form& form) override;
    void DoEvents() override;
    void FormShown(forms::Form& form) override;
    void FormHidden(forms::Form& form) override;
    void FormUnloaded(forms::Form& form) override;
    void FormChanged(forms::Form& form, forms::Prop p) override;
    void ControlAdded(forms::Control& c) override;
    void PropertyChanged(forms::Control& c, forms::Prop p, int index, int col) override;
    void FocusChanged(forms::Form& form, forms::Control* from, forms::Control* to) override;
    forms::Size ScreenSize() const override;

private:
    FormWindow* find(const forms::Form& form) const;
    QWidget* dialogParent() const;  // the window of the active form, for boxes
    // The window a form opens over: the active form's (the one that opened it), else the
    // main form's; nullptr when neither shows.
    FormWindow* ownerOf(const forms::Form& form) const;
    // Where a window opens, decided as it is shown: where its code put it (Left and Top set
    // once it was loading), or where the user or an earlier showing left it; else, when its
    // form asks to be centred on the screen or never said (the designer's Left and Top, which
    // ask for no place), centred over its owner, or on the screen when it has none. Always
    // whole on the screen when it fits.
    void place(forms::Form& form, FormWindow* owner);

    struct Place {
        int left = 0, top = 0;  // as the form began to load: the designer's, which ask for none
        bool chosen = false;    // set by its code since, by the user, or by an earlier showing
    };
    std::unordered_map<const forms::Form*, Place> places_;

    ToolkitNoiseFilter quiet_;

    double twipsPerPixel_;
    std::unordered_map<const forms::Form*, FormWindow*> windows_;
    struct Modal {
        const forms::Form* form;
        QEventLoop* loop;
    };
    std::vector<Modal> modals_;
    int inputHeld_ = 0;
};

}  // namespace gui
