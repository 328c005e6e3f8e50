// The forms model: forms, controls in indexed arrays, events, focus, modal dialogs,
// message and input boxes. Windows are written against this model the way they were
// written against the original toolkit; a Driver (Qt for users, headless for tests)
// renders the model and answers boxes and dialogs.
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

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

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

class Form;
class ControlArray;
class Application;
class Driver;

// ---------------------------------------------------------------------------------------
// One control. A single class for every kind: the kind decides which properties matter.
// Geometry is in twips, relative to the container (a frame or picture, or the form).
// Setters return the control so that designer code can chain them.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Identity
    Kind kind() const { return kind_; }
    const std::string& Name() const;  // the array's name, e.g. "Text1"
    int Index() const { return index_; }
    Form& form() const { return *form_; }
    ControlArray& array() const { return *array_; }
    Control* Container() const { return container_; }
    Control& SetContainer(Control* frame);  // a Frame or PictureBox of the same form, or nullptr
    std::string describe() const;  // "RIVizivNDT.Text1(12)" for messages

    // Geometry
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Control& SetLeft(int v);
    Control& SetTop(int v);
    Control& SetWidth(int v);
    Control& SetHeight(int v);
    Control& Move(int left, int top, int width, int height);
    int FormLeft() const;  // position relative to the form's client area (containers added)
    int FormTop() const;

    // Common properties
    // Text box: the caret goes to 0, MaxLength does not cut, no Change. Combo: see Style.
    // List: List(ListIndex); setting chooses the equal item, no Click. Grid: the current
    // cell (Row, Col). Other kinds: the caption.
    const std::string& Text() const;
    Control& SetText(std::string_view v);
    const std::string& Caption() const { return Text(); }
    Control& SetCaption(std::string_view v) { return SetText(v); }
    bool Enabled() const { return enabled_; }
    Control& SetEnabled(bool v);
    bool Visible() const { return visible_; }
    Control& SetVisible(bool v);
    bool Locked() const { return locked_; }
    Control& SetLocked(bool v);
    int MaxLength() const { return maxLength_; }  // 0 = no limit
    Control& SetMaxLength(int v);
    const std::string& PasswordChar() const { return passwordChar_; }
    Control& SetPasswordChar(std::string_view v);
    Color BackColor() const { return backColor_; }
    Control& SetBackColor(Color v);
    Color ForeColor() const { return foreColor_; }  // also the colour of a line
    Control& SetForeColor(Color v);
    const forms::Font& Font() const { return font_; }
    Control& SetFont(const forms::Font& v);
    Control& SetFontBold(bool v);
    Control& SetFontSize(double v);
    const std::string& ToolTipText() const { return toolTip_; }
    Control& SetToolTipText(std::string_view v);
    bool TabStop() const { return tabStop_; }
    Control& SetTabStop(bool v);
    int TabIndex() const { return tabIndex_; }  // default: creation order
    Control& SetTabIndex(int v);
    int Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
    Control& SetAlignment(int v);
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single
    Control& SetBorderStyle(int v);
    const std::string& Tag() const { return tag_; }
    Control& SetTag(std::string_view v) { tag_ = v; return *this; }

    // Text box (and the edit part of a combo)
    bool MultiLine() const { return multiLine_; }
    Control& SetMultiLine(bool v);
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    std::string SelText() const;
    Control& SetSelStart(int v);   // clamps to the text; clears SelLength
    Control& SetSelLength(int v);  // clamps to the text after SelStart
    Control& SetSelText(std::string_view v);  // replaces the selection; no event

    // List box and combo box (AddItem/RemoveItem/Clear also serve the grid)
    Control& AddItem(std::string_view text, int index = -1);  // grid: a row of tab-separated cells
    Control& RemoveItem(int index);                             // grid: the row
    Control& Clear();                                           // grid: every cell's text
    const std::string& List(int i) const;                       // "" out of range, as the toolkit
    Control& SetList(int i, std::string_view text);
    int ListCount() const { return int(items_.size()); }
    int ListIndex() const { return listIndex_; }
    Control& SetListIndex(int i);  // -1..ListCount-1; fires Click once when the value changes
    int ItemData(int i) const;
    Control& SetItemData(int i, int v);
    int NewIndex() const { return newIndex_; }
    bool Selected(int i) const;
    Control& SetSelected(int i, bool v);  // fires Click when it changes the selection
    int MultiSelect() const { return multiSelect_; }  // 0 none, 1 simple, 2 extended
    Control& SetMultiSelect(int v);
    int SelCount() const;
    int TopIndex() const { return topIndex_; }
    Control& SetTopIndex(int v);
    bool Sorted() const { return sorted_; }
    Control& SetSorted(bool v);  // items inserted in order, letter case ignored
    // Combo: 0 drop-down combo with an edit part, 2 drop-down list. Setting Text on a combo
    // takes the index of an exactly equal item, or -1; no event.
    int Style() const { return style_; }
    Control& SetStyle(int v);

    // Check box: 0 unchecked, 1 checked, 2 grayed. Option button: 0 or 1 (1 = chosen).
    // Setting from code fires Click when the value changes; choosing an option button
    // clears the other option buttons of the same container.
    int Value() const { return value_; }
    Control& SetValue(int v);
    Control& SetValue(bool v) { return SetValue(v ? 1 : 0); }
    // Command button: Enter anywhere on the form clicks the Default button (unless another
    // command button has the focus); Escape clicks the Cancel button.
    bool Default() const { return default_; }
    Control& SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    Control& SetCancel(bool v);

    // Grid. Rows and columns count from 0; fixed rows/cols come first.
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    Control& SetRows(int v);
    Control& SetCols(int v);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    Control& SetFixedRows(int v);
    Control& SetFixedCols(int v);
    int Row() const { return row_; }
    int Col() const { return col_; }
    Control& SetRow(int v);  // fires RowColChange when it changes
    Control& SetCol(int v);
    const std::string& TextMatrix(int r, int c) const;
    Control& SetTextMatrix(int r, int c, std::string_view v);
    int ColWidth(int c) const;
    Control& SetColWidth(int c, int twips);
    int ColAlignment(int c) const;  // 0 left, 1 right, 2 centre
    Control& SetColAlignment(int c, int v);
    Color CellBackColor(int r, int c) const;  // the grid's BackColor unless set
    Control& SetCellBackColor(int r, int c, Color v);
    Color CellForeColor(int r, int c) const;
    Control& SetCellForeColor(int r, int c, Color v);

    // Timer
    int Interval() const { return interval_; }  // milliseconds; 0 = stopped
    Control& SetInterval(int v);

    // Drive, folder and file lists. The items are refreshed from the file system when the
    // path or pattern is set. Folder list items are the subfolder names (sorted; preceded
    // by ".." below the root); file list items the matching file names (sorted). Patterns
    // are "*.*", "*.txt", "a?c.doc", several separated by ";"; letter case is ignored.
    const std::string& Path() const { return path_; }
    Control& SetPath(std::string_view v);  // folder list: fires Change when it changes
    const std::string& Pattern() const { return pattern_; }
    Control& SetPattern(std::string_view v);
    // File list: names matching these patterns are left out whatever the pattern lets in ("" none).
    const std::string& Exclude() const { return exclude_; }
    Control& SetExclude(std::string_view v);
    std::string FileName() const;  // the chosen file (List(ListIndex)) or ""
    Control& SetFileName(std::string_view v);
    const std::string& Drive() const { return drive_; }
    Control& SetDrive(std::string_view v);  // fires Change when it changes

    // Picture box: the picture file shown, if any.
    const std::string& Picture() const { return picture_; }
    Control& SetPicture(std::string_view file);

    // Line
    int X1() const { return left_; }
    int Y1() const { return top_; }
    int X2() const { return width_; }
    int Y2() const { return height_; }
    Control& SetLine(int x1, int y1, int x2, int y2);

    // Focus
    bool CanTakeFocus() const;  // a focusable kind, enabled and visible up to the form
    bool IsEffectivelyVisible() const;  // visible, and every container visible
    bool IsEffectivelyEnabled() const;
    bool HasFocus() const;
    void SetFocus();  // see the header comment

    // ---- User actions: what a user does, with the events in the toolkit's order. Used by
    // both drivers and by tests. Acting on a disabled or invisible control, or on a form
    // that is not loaded and visible or lies behind an open modal dialog, throws UiError.
    //
    // type: focus the control as a user would, then per character: KeyDown, KeyPress (the
    // handler may change the code, 0 swallows it), the edit at the caret (replacing the
    // selection, within MaxLength, not when Locked), Change, KeyUp. "\r" is the Enter key and
    // "\t" the Tab key. Each character goes to the control that has the focus at that
    // moment, as keys do.
    void type(std::string_view text);
    // One key: KeyDown; KeyPress when the key makes a character (letters, digits, space,
    // Enter 13, Escape 27, Backspace 8); the key's own effect (editing, moving in a list,
    // Tab to the next control, Enter/Space on a button clicks it); KeyUp to whichever
    // control has the focus afterwards. Focuses the control first.
    void pressKey(int keyCode, int shift = 0);
    void pressEnter() { pressKey(vbKeyReturn); }
    // The primitive both of the above use, for a driver that knows both the key code and
    // the 1252 character (0 when the key makes none). Acts on this control, no focus move.
    void keystroke(int keyCode, int shift, int ch);
    // A click: focus moves here when the control can take it, then the control's own effect
    // (a check box toggles, an option button is chosen) and Click.
    void click();
    void dblClick();                  // click, then DblClick
    void select(int listIndex);       // focus, then the item is picked: ListIndex -> Click
    void dblClickItem(int listIndex); // select, then DblClick (a folder list opens the folder)
    void clickCell(int row, int col); // grid: focus, current cell (RowColChange), Click
    void dblClickCell(int row, int col);
    // The second press of a double click, whose first click (click, select or clickCell)
    // has run: DblClick only, as the original fires no second Click (a folder list opens
    // the chosen folder). For drivers that see the two clicks apart.
    void secondClick();
    void spinUp();                    // SpinUp (the spin button takes no focus)
    void spinDown();
    void focus();                     // the user tabs or clicks into the control
    void hover();                     // the mouse moves over the control: MouseMove
    void fireTimer();                 // a timer's interval elapsed: Timer
    // The user pastes text over the selection: cut to MaxLength, nothing when Locked, Change.
    void userPaste(std::string_view text);
    // Driver-side edits that fire nothing: the user moved the caret or scrolled a list.
    void userSetSelection(int start, int length);
    void userScroll(int topIndex);

    // Internal: used by Form. Windows use Form::Add.
    Control(Form& form, ControlArray& array, int index, Control* container, int seq);
    ~Control();

private:
    friend class Form;
    friend class ControlArray;
    struct Item {
        std::string text;
        int data = 0;
        bool selected = false;
    };
    struct Cell {
        std::string text;
        Color back = kUnset, fore = kUnset;
    };
    static constexpr Color kUnset = 0xFFFFFFFFu;

    void notify(Prop p, int index = -1, int col = -1);
    void requireActionable(const char* action) const;
    void requireKind(std::initializer_list<Kind> kinds, const char* what) const;
    bool isListKind() const;
    void editInsert(std::string_view s);
    void editErase(bool back);
    void typedChange();
    void insertItem(std::string_view text, int index);
    int findItemExact(std::string_view text) const;
    void chooseItem(int i);
    Control& setOnlyOne(bool Control::*flag, Prop p, bool v);
    void gridIndex(const char* what, int v, int last) const;
    Control& gridMoveTo(int& current, int v);
    Color cellColor(int r, int c, Color Cell::*which, Color whole, const char* what) const;
    Control& setCellColor(int r, int c, Color Cell::*which, Color v);
    // Stores a property's new value; the driver hears of it only when it changed.
    template <class T, class V>
    Control& assign(T& member, const V& v, Prop p) {
        if (!(member == v)) {
            member = v;
            notify(p);
        }
        return *this;
    }
    void refreshFileSystem();
    void gridResize(int rows, int cols);
    Cell& cell(int r, int c);
    const Cell* cellIf(int r, int c) const;
    void clickEffect();
    void fireClick();
    void fireDblClick();

    Form* form_;
    ControlArray* array_;
    int index_;
    Kind kind_;
    Control* container_;
    int seq_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string text_, passwordChar_, toolTip_, tag_;
    bool enabled_ = true, visible_ = true, locked_ = false, tabStop_ = true, multiLine_ = false;
    int maxLength_ = 0, alignment_ = 0, borderStyle_ = 0, tabIndex_ = 0;
    Color backColor_ = kFaceColor, foreColor_ = vbBlack;
    forms::Font font_;
    int selStart_ = 0, selLength_ = 0;
    std::vector<Item> items_;
    int listIndex_ = -1, newIndex_ = -1, multiSelect_ = 0, topIndex_ = 0, style_ = 0;
    bool sorted_ = false;
    int value_ = 0;
    bool default_ = false, cancel_ = false;
    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1, row_ = 1, col_ = 1;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colWidths_, colAlign_;
    int interval_ = 0;
    std::string path_, pattern_ = "*.*", drive_, picture_;
    std::string exclude_;
};

// ---------------------------------------------------------------------------------------
// The controls of one name, with sparse indexes (Text1(33) need not exist), and the event
// slots: one handler per event and array, receiving the index, as the toolkit has it.
// A single control (Combo1, Label2) is an array holding only index 0 with IsArray() false,
// so a window writes Combo1->ListIndex() or Combo1(0).
class ControlArray {
public:
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }
    Kind kind() const { return kind_; }
    bool IsArray() const { return isArray_; }
    Form& form() const { return *form_; }

    Control& operator()(int index) const;  // UiError naming the array and index when missing
    Control* operator->() const { return &(*this)(0); }
    Control& operator*() const { return (*this)(0); }
    bool Exists(int index) const { return controls_.count(index) != 0; }
    std::vector<int> Indexes() const;        // ascending
    std::vector<Control*> Controls() const;  // ascending by index
    int Count() const { return int(controls_.size()); }
    int LBound() const;  // UiError when empty
    int UBound() const;

    std::function<void(int Index)> Click, DblClick, GotFocus, LostFocus, Change, SpinUp, SpinDown,
        Timer, RowColChange;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int& KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseMove;

    // Internal: used by Form.
    ControlArray(Form& form, std::string name, Kind kind, bool isArray);

private:
    friend class Form;
    Form* form_;
    std::string name_;
    Kind kind_;
    bool isArray_;
    std::map<int, Control*> controls_;
};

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
// "" on Cancel, as the toolkit.
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& deflt = "");
void DoEvents();
std::optional<std::string> FileDialog(const FileDialogRequest& request);
std::optional<Color> ColorDialog(Color initial = vbWhite);
std::optional<std::string> PrinterDialog(const std::vector<std::string>& printers,
                                         const std::string& current);

}  // namespace forms
