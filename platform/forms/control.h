// The controls of the forms model: one control, and the array of the controls of one
// name with its event slots. Include platform/forms/forms.h, which brings the form and the
// application that the controls work with.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/tipi.h"

namespace forms {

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

}  // namespace forms
