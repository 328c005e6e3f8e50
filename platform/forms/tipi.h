// The forms model's vocabulary: the toolkit's constants, colours and fonts, the errors
// the model throws, and the kinds of control and of change.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace forms {

// ---------------------------------------------------------------------------------------
// Constants with the toolkit's names and values.

inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
                     vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6,
                     vbNo = 7;
inline constexpr int vbModeless = 0, vbModal = 1;
// UnloadMode of Form_QueryUnload: the user closed the window / code called Unload.
inline constexpr int vbFormControlMenu = 0, vbFormCode = 1;

inline constexpr int vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16,
                     vbKeyControl = 17, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33,
                     vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37,
                     vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45,
                     vbKeyDelete = 46;
inline constexpr int vbKey0 = 48, vbKey1 = 49, vbKey2 = 50, vbKey3 = 51, vbKey4 = 52, vbKey5 = 53,
                     vbKey6 = 54, vbKey7 = 55, vbKey8 = 56, vbKey9 = 57;
inline constexpr int vbKeyA = 65, vbKeyB = 66, vbKeyC = 67, vbKeyD = 68, vbKeyE = 69, vbKeyF = 70,
                     vbKeyG = 71, vbKeyH = 72, vbKeyI = 73, vbKeyJ = 74, vbKeyK = 75, vbKeyL = 76,
                     vbKeyM = 77, vbKeyN = 78, vbKeyO = 79, vbKeyP = 80, vbKeyQ = 81, vbKeyR = 82,
                     vbKeyS = 83, vbKeyT = 84, vbKeyU = 85, vbKeyV = 86, vbKeyW = 87, vbKeyX = 88,
                     vbKeyY = 89, vbKeyZ = 90;
inline constexpr int vbKeyAdd = 107, vbKeySubtract = 109;
inline constexpr int vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116,
                     vbKeyF6 = 117, vbKeyF7 = 118, vbKeyF8 = 119, vbKeyF9 = 120, vbKeyF10 = 121,
                     vbKeyF11 = 122, vbKeyF12 = 123;
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;
// Mouse pointers of a form.
inline constexpr int vbDefault = 0, vbHourglass = 11;

// ---------------------------------------------------------------------------------------
// Colours and fonts.

// A colour in the toolkit's layout: red + 256 * green + 65536 * blue.
using Color = std::uint32_t;
constexpr Color RGB(int r, int g, int b) {
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return int(c & 0xFF); }
constexpr int GreenOf(Color c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return int((c >> 16) & 0xFF); }

inline constexpr Color vbBlack = 0x000000, vbRed = 0x0000FF, vbGreen = 0x00FF00,
                       vbYellow = 0x00FFFF, vbBlue = 0xFF0000, vbMagenta = 0xFF00FF,
                       vbCyan = 0xFFFF00, vbWhite = 0xFFFFFF;
// Default face of forms, labels, buttons and frames.
inline constexpr Color kFaceColor = RGB(240, 240, 240);

struct Font {
    std::string Name = "Arial";
    double Size = 8.25;  // points
    bool Bold = false, Italic = false, Underline = false;
    bool operator==(const Font&) const = default;
};

// ---------------------------------------------------------------------------------------
// Errors.

// A misuse of the model by code or by a test: a missing control index, an action on a
// disabled or invisible control, an action on a form behind an open modal dialog...
class UiError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Thrown by the headless driver when a box or dialog appears that the test did not expect
// (the failure is also recorded in the test, so a window's catch-all cannot hide it).
class UnexpectedUi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------

enum class Kind {
    TextBox, Label, CommandButton, ListBox, ComboBox, CheckBox, OptionButton, Frame,
    SpinButton, Grid, PictureBox, DriveList, DirList, FileList, Timer, Line
};
const char* KindName(Kind);
// Whether controls of the kind can take the focus (labels, frames, spin buttons, timers
// and lines cannot).
bool TakesFocus(Kind);

// What changed, for Driver::PropertyChanged / Driver::FormChanged. `index` and `col` say
// which list item or grid cell where that matters, else -1.
enum class Prop {
    Geometry,      // Left/Top/Width/Height, or X1..Y2 of a line
    Text,          // Text or Caption (one storage: a control shows whichever its kind has)
    Enabled, Visible, Locked, MaxLength, PasswordChar, BackColor, ForeColor, Font,
    ToolTipText, TabStop, Alignment, BorderStyle, MultiLine, Style,
    Selection,     // SelStart / SelLength of the text
    Items,         // the whole item list changed (Clear, Sorted, a file/folder refresh)
    ItemAdded,     // index = the new item
    ItemRemoved,   // index = the removed item
    ItemText,      // index = the item whose text changed
    ListIndex,
    ItemSelected,  // index = the item (multi-select lists)
    TopIndex,
    Value,         // check box / option button
    GridShape,     // Rows, Cols, FixedRows, FixedCols, ColWidth, ColAlignment, row insert/remove
    GridCell,      // index = row, col = column: text or colours of one cell
    GridCurrent,   // Row / Col
    Interval,      // timer
    Path,          // Path / Pattern / Drive of file, folder and drive lists
    Picture, Container, Default, Cancel,
    Caption,       // form caption (FormChanged only)
    MousePointer,  // form (FormChanged only)
};

}  // namespace forms
