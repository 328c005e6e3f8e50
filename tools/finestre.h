#pragma once
// Every window of the program, how to open it for a look, and the layout check
// that a window must pass under the Qt driver with the fonts the program uses.
// Shared by the layout test (gui/layout_tests.cpp) and the screenshot tool
// (tools/screenshots.cpp), so that both look at the same windows the same way.
#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "platform/forms/forms.h"

namespace finestre {

struct Window {
    std::string name;  // the form's name; a variant adds its case: "ArchCodici 3"
    std::string form;  // the form's name alone, as Form::Name() gives it
    // Sets what the window reads when it opens (shared values, hand-off files in
    // the current folder) and returns it, not yet shown. Runs after ResetGlobals.
    std::function<forms::Form&()> prepare;
};

// Every window class of the program, some more than once when the window lays
// itself out differently by case (the code archive by code type).
const std::vector<Window>& All();

// The Qt driver, except that nothing waits for the user: message boxes, input
// boxes and common dialogs are answered at once with the answer that changes
// least (Cancel, No, Ignore, else OK; no text, no file), and a modal dialog a
// window opens on its own closes as soon as it runs. Every such box or dialog
// is recorded, so that a caller can tell the user or fail.
class QuietDriver : public gui::QtDriver {
public:
    std::vector<std::string> shown;  // UTF-8: "MsgBox \"<title>\": <text>", "Dialog <form>"...

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& deflt,
                  std::string& answer) override;
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& request) override;
    std::optional<forms::Color> ColorDialog(forms::Color initial) override;
    std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                             const std::string& current) override;
    void RunModal(forms::Form& form) override;
};

// The screen every window must fit, in pixels.
inline constexpr int kScreenWidth = 1366, kScreenHeight = 768;
// A title bar's font, as desktops commonly draw it, and what the bar takes beside the
// title text (the driver's, which sizes message boxes by them).
inline QFont TitleFont() { return gui::TitleBarFont(); }
inline constexpr int kTitleBarExtra = gui::kTitleBarExtra;

// The layout faults of a shown form, one line each (empty when it reads well):
// - the window fits the screen, and its title fits its title bar;
// - no visible control lies outside its window's client area or its frame;
// - no two visible controls overlap, but for the few placed so on purpose;
// - every caption, heading and button text fits its control, measured with the
//   control's own font and the style's margins.
std::vector<std::string> LayoutFaults(const gui::QtDriver& driver, const forms::Form& form);

}  // namespace finestre
