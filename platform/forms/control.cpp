#include "platform/forms/forms.h"

#include "platform/text/text.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace forms {

namespace fs = std::filesystem;

namespace {

template <class Fn, class... Args>
void fire(const Fn& handler, Args&&... args) {
    if (!handler) return;
    Application::Busy busy;
    Fn copy = handler;  // the handler may replace itself while it runs
    copy(std::forward<Args>(args)...);
}

const std::string& emptyString() {
    static const std::string e;
    return e;
}

bool isFocusable(Kind k) {
    switch (k) {
        case Kind::Label: case Kind::Frame: case Kind::SpinButton: case Kind::Timer: case Kind::Line:
            return false;
        default:
            return true;
    }
}

bool isWhiteKind(Kind k) {
    switch (k) {
        case Kind::TextBox: case Kind::ListBox: case Kind::ComboBox: case Kind::Grid:
        case Kind::DriveList: case Kind::DirList: case Kind::FileList:
            return true;
        default:
            return false;
    }
}

// The key code that produces a character when typed, and the shift it needs.
int keyCodeFor(unsigned char ch, int& shift) {
    shift = 0;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + vbKeyA;
    if (ch >= 'A' && ch <= 'Z') {
        shift = vbShiftMask;
        return ch;
    }
    if (ch >= '0' && ch <= '9') return ch;
    switch (ch) {
        case ' ': return vbKeySpace;
        case '+': return vbKeyAdd;
        case '-': return vbKeySubtract;
        case '*': return 106;
        case '/': return 111;
        case '.': return 190;
        case ',': return 188;
        case 8: return vbKeyBack;
        case 13: return vbKeyReturn;
        case 27: return vbKeyEscape;
        default: return 0;  // no key of its own: KeyPress only
    }
}

// The character a key makes, 0 for keys that make none.
int charFor(int keyCode, int shift) {
    if (shift & (vbCtrlMask | vbAltMask)) return 0;
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ) return (shift & vbShiftMask) ? keyCode : keyCode + 32;
    if (keyCode >= vbKey0 && keyCode <= vbKey9) return keyCode;
    if (keyCode >= 96 && keyCode <= 105) return '0' + keyCode - 96;  // numeric pad
    switch (keyCode) {
        case vbKeyBack: case vbKeyReturn: case vbKeyEscape: case vbKeySpace: return keyCode;
        case vbKeyAdd: return '+';
        case vbKeySubtract: return '-';
        case 106: return '*';
        case 111: return '/';
        default: return 0;
    }
}

// "*.*" and "*" match every name; several patterns may be separated by ";".
bool patternMatch(std::string_view patterns, std::string_view name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string p = text::Trim(patterns.substr(start, end - start));
        if (p == "*.*" || p == "*" || (!p.empty() && text::MatchesPattern(name, p))) return true;
        start = end + 1;
    }
    return false;
}

bool lessNoCase(const std::string& a, const std::string& b) { return text::CompareNoCase(a, b) < 0; }

}  // namespace

// ---------------------------------------------------------------------------------------

Control::Control(Form& form, ControlArray& array, int index, Control* container, int seq)
    : form_(&form), array_(&array), index_(index), kind_(array.kind()), container_(container),
      seq_(seq), tabIndex_(seq) {
    font_ = form.Font();
    if (isWhiteKind(kind_)) backColor_ = vbWhite;
    tabStop_ = isFocusable(kind_);
    switch (kind_) {
        case Kind::TextBox: width_ = 1215; height_ = 285; break;
        case Kind::Label: width_ = 1215; height_ = 255; break;
        case Kind::CommandButton: width_ = 1215; height_ = 375; break;
        case Kind::ComboBox: width_ = 1215; height_ = 315; break;
        case Kind::CheckBox: case Kind::OptionButton: width_ = 1215; height_ = 255; break;
        case Kind::SpinButton: width_ = 255; height_ = 375; break;
        case Kind::Frame: case Kind::Grid: case Kind::PictureBox: width_ = 3000; height_ = 2000; break;
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: width_ = 1215; height_ = 1035; break;
        case Kind::DriveList: width_ = 1215; height_ = 315; break;
        case Kind::Timer: case Kind::Line: break;
    }
    if (kind_ == Kind::Grid) {
        cells_.assign(rows_, std::vector<Cell>(cols_));
        colWidths_.assign(cols_, 975);
        colAlign_.assign(cols_, 0);
    }
    if (kind_ == Kind::DriveList || kind_ == Kind::DirList || kind_ == Kind::FileList) {
        drive_ = "/";
        std::error_code ec;
        path_ = text::FromUtf8(fs::current_path(ec).string());
        refreshFileSystem();
    }
}

Control::~Control() = default;

const std::string& Control::Name() const { return array_->Name(); }

std::string Control::describe() const {
    std::string s = form_->Name() + "." + Name();
    if (array_->IsArray()) s += "(" + std::to_string(index_) + ")";
    return s;
}

void Control::notify(Prop p, int index, int col) {
    if (form_->IsLoaded()) App().driver().PropertyChanged(*this, p, index, col);
}

void Control::requireKind(std::initializer_list<Kind> kinds, const char* what) const {
    for (Kind k : kinds)
        if (k == kind_) return;
    throw UiError(std::string(what) + " is not a property of " + describe() + " (" + KindName(kind_) + ")");
}

bool Control::isListKind() const {
    return kind_ == Kind::ListBox || kind_ == Kind::ComboBox || kind_ == Kind::FileList ||
           kind_ == Kind::DirList || kind_ == Kind::DriveList;
}

Control& Control::SetContainer(Control* frame) {
    if (frame && (&frame->form() != form_ ||
                  (frame->kind() != Kind::Frame && frame->kind() != Kind::PictureBox)))
        throw UiError(describe() + ": a container must be a frame or picture of the form");
    if (container_ != frame) {
        container_ = frame;
        notify(Prop::Container);
    }
    return *this;
}

// ---- Geometry

Control& Control::SetLeft(int v) { return Move(v, top_, width_, height_); }
Control& Control::SetTop(int v) { return Move(left_, v, width_, height_); }
Control& Control::SetWidth(int v) { return Move(left_, top_, v, height_); }
Control& Control::SetHeight(int v) { return Move(left_, top_, width_, v); }

Control& Control::Move(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return *this;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Prop::Geometry);
    return *this;
}

Control& Control::SetLine(int x1, int y1, int x2, int y2) { return Move(x1, y1, x2, y2); }

int Control::FormLeft() const { return left_ + (container_ ? container_->FormLeft() : 0); }
int Control::FormTop() const { return top_ + (container_ ? container_->FormTop() : 0); }

// ---- Common properties

const std::string& Control::Text() const {
    switch (kind_) {
        case Kind::Grid:
            return TextMatrix(row_, col_);
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: case Kind::DriveList:
            return List(listIndex_);
        default:
            return text_;
    }
}

Control& Control::SetText(std::string_view v) {
    switch (kind_) {
        case Kind::Grid:
            return SetTextMatrix(row_, col_, v);
        case Kind::ListBox: case Kind::FileList: {
            int i = findItemExact(v);
            if (i != listIndex_) {
                listIndex_ = i;
                notify(Prop::ListIndex);
            }
            return *this;
        }
        case Kind::ComboBox: {
            int i = findItemExact(v);
            std::string t(i < 0 && style_ == 2 ? std::string_view() : v);
            if (i != listIndex_) {
                listIndex_ = i;
                notify(Prop::ListIndex);
            }
            if (t != text_) {
                text_ = std::move(t);
                selStart_ = selLength_ = 0;
                notify(Prop::Text);
            }
            return *this;
        }
        default:
            if (v == text_) return *this;
            text_ = v;
            selStart_ = selLength_ = 0;
            notify(Prop::Text);
            return *this;
    }
}

#define FORMS_SETTER(Name, member, prop)         \
    Control& Control::Name(decltype(member) v) { \
        if (member != v) {                       \
            member = v;                          \
            notify(prop);                        \
        }                                        \
        return *this;                            \
    }

FORMS_SETTER(SetEnabled, enabled_, Prop::Enabled)
FORMS_SETTER(SetVisible, visible_, Prop::Visible)
FORMS_SETTER(SetLocked, locked_, Prop::Locked)
FORMS_SETTER(SetMaxLength, maxLength_, Prop::MaxLength)
FORMS_SETTER(SetBackColor, backColor_, Prop::BackColor)
FORMS_SETTER(SetForeColor, foreColor_, Prop::ForeColor)
FORMS_SETTER(SetTabStop, tabStop_, Prop::TabStop)
FORMS_SETTER(SetAlignment, alignment_, Prop::Alignment)
FORMS_SETTER(SetBorderStyle, borderStyle_, Prop::BorderStyle)
FORMS_SETTER(SetMultiLine, multiLine_, Prop::MultiLine)
FORMS_SETTER(SetStyle, style_, Prop::Style)
FORMS_SETTER(SetInterval, interval_, Prop::Interval)
#undef FORMS_SETTER

Control& Control::SetTabIndex(int v) {
    tabIndex_ = v;
    return *this;
}

Control& Control::SetPasswordChar(std::string_view v) {
    if (passwordChar_ != v) {
        passwordChar_ = v;
        notify(Prop::PasswordChar);
    }
    return *this;
}

Control& Control::SetFont(const forms::Font& v) {
    if (!(font_ == v)) {
        font_ = v;
        notify(Prop::Font);
    }
    return *this;
}

Control& Control::SetFontBold(bool v) {
    forms::Font f = font_;
    f.Bold = v;
    return SetFont(f);
}

Control& Control::SetFontSize(double v) {
    forms::Font f = font_;
    f.Size = v;
    return SetFont(f);
}

Control& Control::SetToolTipText(std::string_view v) {
    if (toolTip_ != v) {
        toolTip_ = v;
        notify(Prop::ToolTipText);
    }
    return *this;
}

Control& Control::SetPicture(std::string_view file) {
    if (picture_ != file) {
        picture_ = file;
        notify(Prop::Picture);
    }
    return *this;
}

Control& Control::SetDefault(bool v) {
    if (v)
        for (Control* c : form_->Controls())
            if (c != this && c->default_) {
                c->default_ = false;
                c->notify(Prop::Default);
            }
    if (default_ != v) {
        default_ = v;
        notify(Prop::Default);
    }
    return *this;
}

Control& Control::SetCancel(bool v) {
    if (v)
        for (Control* c : form_->Controls())
            if (c != this && c->cancel_) {
                c->cancel_ = false;
                c->notify(Prop::Cancel);
            }
    if (cancel_ != v) {
        cancel_ = v;
        notify(Prop::Cancel);
    }
    return *this;
}

// ---- Text selection

std::string Control::SelText() const { return text_.substr(std::min<size_t>(selStart_, text_.size()), selLength_); }

Control& Control::SetSelStart(int v) {
    v = std::clamp(v, 0, int(text_.size()));
    if (v != selStart_ || selLength_ != 0) {
        selStart_ = v;
        selLength_ = 0;
        notify(Prop::Selection);
    }
    return *this;
}

Control& Control::SetSelLength(int v) {
    v = std::clamp(v, 0, int(text_.size()) - selStart_);
    if (v != selLength_) {
        selLength_ = v;
        notify(Prop::Selection);
    }
    return *this;
}

Control& Control::SetSelText(std::string_view v) {
    text_.replace(selStart_, selLength_, v);
    selStart_ += int(v.size());
    selLength_ = 0;
    notify(Prop::Text);
    notify(Prop::Selection);
    return *this;
}

// ---- Lists

int Control::findItemExact(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text == text) return int(i);
    return -1;
}

void Control::insertItem(std::string_view text, int index) {
    int n = int(items_.size());
    if (index < -1 || index > n)
        throw UiError(describe() + ".AddItem: index " + std::to_string(index) + " out of range");
    if (index == -1) {
        if (sorted_) {
            std::string t(text);
            index = int(std::upper_bound(items_.begin(), items_.end(), t,
                                         [](const std::string& a, const Item& b) {
                                             return text::CompareNoCase(a, b.text) < 0;
                                         }) - items_.begin());
        } else {
            index = n;
        }
    }
    items_.insert(items_.begin() + index, Item{std::string(text)});
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
    notify(Prop::ItemAdded, index);
}

Control& Control::AddItem(std::string_view text, int index) {
    if (kind_ == Kind::Grid) {
        int at = index < 0 ? rows_ : index;
        if (at > rows_) throw UiError(describe() + ".AddItem: row " + std::to_string(at) + " out of range");
        std::vector<Cell> row(cols_);
        size_t start = 0;
        for (int c = 0; c < cols_ && start <= text.size(); ++c) {
            size_t tab = text.find('\t', start);
            if (tab == std::string_view::npos) tab = text.size();
            row[c].text = text.substr(start, tab - start);
            start = tab + 1;
        }
        cells_.insert(cells_.begin() + at, std::move(row));
        ++rows_;
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "AddItem");
    insertItem(text, index);
    return *this;
}

Control& Control::RemoveItem(int index) {
    if (kind_ == Kind::Grid) {
        if (index < fixedRows_ || index >= rows_ || rows_ - 1 <= fixedRows_)
            throw UiError(describe() + ".RemoveItem: row " + std::to_string(index) + " cannot be removed");
        cells_.erase(cells_.begin() + index);
        --rows_;
        if (row_ >= rows_) row_ = rows_ - 1;
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "RemoveItem");
    if (index < 0 || index >= int(items_.size()))
        throw UiError(describe() + ".RemoveItem: index " + std::to_string(index) + " out of range");
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        if (kind_ == Kind::ComboBox && style_ == 2) text_.clear();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    if (topIndex_ >= int(items_.size())) topIndex_ = std::max(0, int(items_.size()) - 1);
    notify(Prop::ItemRemoved, index);
    return *this;
}

Control& Control::Clear() {
    if (kind_ == Kind::Grid) {
        for (auto& row : cells_)
            for (auto& c : row) c.text.clear();
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "Clear");
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    if (kind_ == Kind::ComboBox) {
        text_.clear();
        selStart_ = selLength_ = 0;
    }
    notify(Prop::Items);
    return *this;
}

const std::string& Control::List(int i) const {
    if (i < 0 || i >= int(items_.size())) return emptyString();
    return items_[i].text;
}

Control& Control::SetList(int i, std::string_view text) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".List(" + std::to_string(i) + ") out of range");
    items_[i].text = text;
    notify(Prop::ItemText, i);
    if (kind_ == Kind::ComboBox && i == listIndex_) {
        text_ = text;
        notify(Prop::Text);
    }
    return *this;
}

void Control::fireClick() { fire(array_->Click, index_); }

Control& Control::SetListIndex(int i) {
    if (!isListKind()) requireKind({Kind::ListBox, Kind::ComboBox}, "ListIndex");
    if (i < -1 || i >= int(items_.size()))
        throw UiError(describe() + ".ListIndex = " + std::to_string(i) + ": out of range");
    if (i == listIndex_) return *this;
    listIndex_ = i;
    if (kind_ == Kind::ComboBox) {
        text_ = List(i);
        selStart_ = selLength_ = 0;
        notify(Prop::Text);
    }
    notify(Prop::ListIndex);
    fireClick();
    return *this;
}

int Control::ItemData(int i) const {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".ItemData(" + std::to_string(i) + ") out of range");
    return items_[i].data;
}

Control& Control::SetItemData(int i, int v) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".ItemData(" + std::to_string(i) + ") out of range");
    items_[i].data = v;
    return *this;
}

bool Control::Selected(int i) const {
    if (i < 0 || i >= int(items_.size())) return false;
    return multiSelect_ ? items_[i].selected : i == listIndex_;
}

Control& Control::SetSelected(int i, bool v) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".Selected(" + std::to_string(i) + ") out of range");
    if (!multiSelect_) {
        if (v) return SetListIndex(i);
        if (listIndex_ == i) return SetListIndex(-1);
        return *this;
    }
    if (items_[i].selected == v) return *this;
    items_[i].selected = v;
    listIndex_ = i;
    notify(Prop::ItemSelected, i);
    notify(Prop::ListIndex);
    fireClick();
    return *this;
}

Control& Control::SetMultiSelect(int v) {
    if (multiSelect_ != v) {
        multiSelect_ = v;
        notify(Prop::Style);
    }
    return *this;
}

int Control::SelCount() const {
    if (!multiSelect_) return listIndex_ >= 0 ? 1 : 0;
    return int(std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; }));
}

Control& Control::SetTopIndex(int v) {
    v = std::clamp(v, 0, std::max(0, int(items_.size()) - 1));
    if (v != topIndex_) {
        topIndex_ = v;
        notify(Prop::TopIndex);
    }
    return *this;
}

Control& Control::SetSorted(bool v) {
    if (sorted_ == v) return *this;
    sorted_ = v;
    if (v && !items_.empty()) {
        std::vector<int> order(items_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return text::CompareNoCase(items_[a].text, items_[b].text) < 0;
        });
        std::vector<Item> sorted;
        int newListIndex = -1;
        for (int k = 0; k < int(order.size()); ++k) {
            sorted.push_back(std::move(items_[order[k]]));
            if (order[k] == listIndex_) newListIndex = k;
        }
        items_ = std::move(sorted);
        listIndex_ = newListIndex;
        notify(Prop::Items);
    }
    return *this;
}

// ---- Check and option buttons

Control& Control::SetValue(int v) {
    if (kind_ == Kind::OptionButton) v = v ? 1 : 0;
    if (kind_ == Kind::CheckBox && (v < 0 || v > 2))
        throw UiError(describe() + ".Value = " + std::to_string(v) + ": 0, 1 or 2");
    if (v == value_) return *this;
    value_ = v;
    notify(Prop::Value);
    if (kind_ == Kind::OptionButton && v == 1) {
        for (Control* c : form_->Controls())
            if (c != this && c->kind_ == Kind::OptionButton && c->container_ == container_ && c->value_) {
                c->value_ = 0;
                c->notify(Prop::Value);
            }
    }
    if (kind_ == Kind::CheckBox || (kind_ == Kind::OptionButton && v == 1)) fireClick();
    return *this;
}

// ---- Grid

void Control::gridResize(int rows, int cols) {
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    cells_.resize(rows);
    for (auto& r : cells_) r.resize(cols);
    colWidths_.resize(cols, 975);
    colAlign_.resize(cols, 0);
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
    row_ = std::clamp(row_, 0, std::max(0, rows_ - 1));
    col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
    notify(Prop::GridShape);
}

Control& Control::SetRows(int v) {
    requireKind({Kind::Grid}, "Rows");
    gridResize(v, cols_);
    return *this;
}

Control& Control::SetCols(int v) {
    requireKind({Kind::Grid}, "Cols");
    gridResize(rows_, v);
    return *this;
}

Control& Control::SetFixedRows(int v) {
    requireKind({Kind::Grid}, "FixedRows");
    if (v < 0 || v > rows_) throw UiError(describe() + ".FixedRows = " + std::to_string(v) + ": out of range");
    fixedRows_ = v;
    notify(Prop::GridShape);
    return *this;
}

Control& Control::SetFixedCols(int v) {
    requireKind({Kind::Grid}, "FixedCols");
    if (v < 0 || v > cols_) throw UiError(describe() + ".FixedCols = " + std::to_string(v) + ": out of range");
    fixedCols_ = v;
    notify(Prop::GridShape);
    return *this;
}

Control& Control::SetRow(int v) {
    requireKind({Kind::Grid}, "Row");
    if (v < 0 || v >= rows_) throw UiError(describe() + ".Row = " + std::to_string(v) + ": out of range");
    if (v == row_) return *this;
    row_ = v;
    notify(Prop::GridCurrent);
    fire(array_->RowColChange, index_);
    return *this;
}

Control& Control::SetCol(int v) {
    requireKind({Kind::Grid}, "Col");
    if (v < 0 || v >= cols_) throw UiError(describe() + ".Col = " + std::to_string(v) + ": out of range");
    if (v == col_) return *this;
    col_ = v;
    notify(Prop::GridCurrent);
    fire(array_->RowColChange, index_);
    return *this;
}

const Control::Cell* Control::cellIf(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return nullptr;
    return &cells_[r][c];
}

Control::Cell& Control::cell(int r, int c) {
    if (kind_ != Kind::Grid || r < 0 || r >= rows_ || c < 0 || c >= cols_)
        throw UiError(describe() + ": cell (" + std::to_string(r) + ", " + std::to_string(c) +
                      ") out of range");
    return cells_[r][c];
}

const std::string& Control::TextMatrix(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl)
        throw UiError(describe() + ".TextMatrix(" + std::to_string(r) + ", " + std::to_string(c) +
                      ") out of range");
    return cl->text;
}

Control& Control::SetTextMatrix(int r, int c, std::string_view v) {
    Cell& cl = cell(r, c);
    if (cl.text != v) {
        cl.text = v;
        notify(Prop::GridCell, r, c);
    }
    return *this;
}

int Control::ColWidth(int c) const {
    if (c < 0 || c >= int(colWidths_.size())) throw UiError(describe() + ".ColWidth: column out of range");
    return colWidths_[c];
}

Control& Control::SetColWidth(int c, int twips) {
    if (c < 0 || c >= int(colWidths_.size())) throw UiError(describe() + ".ColWidth: column out of range");
    colWidths_[c] = twips;
    notify(Prop::GridShape);
    return *this;
}

int Control::ColAlignment(int c) const {
    if (c < 0 || c >= int(colAlign_.size())) throw UiError(describe() + ".ColAlignment: column out of range");
    return colAlign_[c];
}

Control& Control::SetColAlignment(int c, int v) {
    if (c < 0 || c >= int(colAlign_.size())) throw UiError(describe() + ".ColAlignment: column out of range");
    colAlign_[c] = v;
    notify(Prop::GridShape);
    return *this;
}

Color Control::CellBackColor(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl) throw UiError(describe() + ".CellBackColor: cell out of range");
    return cl->back == kUnset ? backColor_ : cl->back;
}

Control& Control::SetCellBackColor(int r, int c, Color v) {
    cell(r, c).back = v;
    notify(Prop::GridCell, r, c);
    return *this;
}

Color Control::CellForeColor(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl) throw UiError(describe() + ".CellForeColor: cell out of range");
    return cl->fore == kUnset ? foreColor_ : cl->fore;
}

Control& Control::SetCellForeColor(int r, int c, Color v) {
    cell(r, c).fore = v;
    notify(Prop::GridCell, r, c);
    return *this;
}

// ---- Drive, folder and file lists

void Control::refreshFileSystem() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    if (kind_ == Kind::DriveList) {
        items_.push_back(Item{"/"});
        listIndex_ = 0;
        return;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(text::ToUtf8(path_)), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = text::FromUtf8(it->path().filename().string());
        if (name.empty() || name[0] == '.') continue;
        std::error_code ec2;
        bool dir = it->is_directory(ec2);
        const bool listed = kind_ == Kind::DirList
                                ? dir
                                : !dir && patternMatch(pattern_, name) && (exclude_.empty() || !patternMatch(exclude_, name));
        if (listed) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    if (kind_ == Kind::DirList && path_ != "/") items_.push_back(Item{".."});
    for (auto& n : names) items_.push_back(Item{std::move(n)});
}

Control& Control::SetPath(std::string_view v) {
    requireKind({Kind::DirList, Kind::FileList}, "Path");
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(text::ToUtf8(v)), ec), ec);
    std::error_code ec2;
    if (ec || !fs::is_directory(p, ec2))
        throw std::runtime_error("Percorso non trovato: " + std::string(v));
    std::string np = text::FromUtf8(p.string());
    if (np.size() > 1 && np.back() == '/') np.pop_back();
    bool changed = np != path_;
    path_ = np;
    refreshFileSystem();
    notify(Prop::Path);
    notify(Prop::Items);
    if (changed && kind_ == Kind::DirList) fire(array_->Change, index_);
    return *this;
}

Control& Control::SetPattern(std::string_view v) {
    requireKind({Kind::FileList}, "Pattern");
    pattern_ = v;
    refreshFileSystem();
    notify(Prop::Path);
    notify(Prop::Items);
    return *this;
}

Control& Control::SetExclude(std::string_view v) {
    requireKind({Kind::FileList}, "Exclude");
    if (v == exclude_) return *this;
    exclude_ = v;
    refreshFileSystem();
    notify(Prop::Items);
    return *this;
}

std::string Control::FileName() const { return List(listIndex_); }

Control& Control::SetFileName(std::string_view v) {
    requireKind({Kind::FileList}, "FileName");
    int i = findItemExact(v);
    if (i != listIndex_) {
        listIndex_ = i;
        notify(Prop::ListIndex);
    }
    return *this;
}

Control& Control::SetDrive(std::string_view v) {
    requireKind({Kind::DriveList}, "Drive");
    if (v == drive_) return *this;
    drive_ = v;
    notify(Prop::Path);
    fire(array_->Change, index_);
    return *this;
}

// ---- Focus

bool Control::IsEffectivelyVisible() const {
    return visible_ && (!container_ || container_->IsEffectivelyVisible());
}

bool Control::IsEffectivelyEnabled() const {
    return enabled_ && (!container_ || container_->IsEffectivelyEnabled());
}

bool Control::CanTakeFocus() const {
    return isFocusable(kind_) && IsEffectivelyEnabled() && IsEffectivelyVisible() &&
           form_->IsLoaded() && form_->IsVisible();
}

bool Control::HasFocus() const { return form_->active_ == this; }

void Control::SetFocus() {
    if (CanTakeFocus()) form_->moveFocus(this);
}

// ---- User actions

void Control::requireActionable(const char* action) const {
    auto fail = [&](const std::string& why) {
        throw UiError(std::string(action) + " " + describe() + ": " + why);
    };
    if (!form_->IsLoaded()) fail("the form is not loaded");
    if (!form_->IsVisible()) fail("the form is not shown");
    if (Form* m = App().ModalForm(); m && m != form_) fail("the modal dialog " + m->Name() + " is open");
    if (!IsEffectivelyVisible()) fail("the control is invisible");
    if (!IsEffectivelyEnabled()) fail("the control is disabled");
}

void Control::focus() {
    requireActionable("focus");
    if (!isFocusable(kind_)) throw UiError("focus " + describe() + ": a " + KindName(kind_) + " takes no focus");
    Application::Busy busy;
    if (App().ActiveForm() != form_) form_->activate();
    if (form_->IsLoaded()) form_->moveFocus(this);
}

void Control::type(std::string_view text) {
    requireActionable("type into");
    Application::Busy busy;
    focus();
    for (size_t i = 0; i < text.size(); ++i) {
        if (!form_->IsLoaded() || !form_->IsVisible())
            throw UiError("type into " + describe() + ": the form closed before \"" +
                          std::string(text.substr(i)) + "\" was typed");
        Control* target = form_->active_ ? form_->active_ : this;
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\r') {
            target->keystroke(vbKeyReturn, 0, 13);
        } else if (ch == '\t') {
            target->keystroke(vbKeyTab, 0, 0);
        } else {
            int shift = 0;
            int code = keyCodeFor(ch, shift);
            target->keystroke(code, shift, ch);
        }
    }
}

void Control::pressKey(int keyCode, int shift) {
    requireActionable("press a key on");
    Application::Busy busy;
    if (isFocusable(kind_)) focus();
    if (!form_->IsLoaded()) return;
    Control* target = form_->active_ ? form_->active_ : this;
    target->keystroke(keyCode, shift, charFor(keyCode, shift));
}

void Control::keystroke(int keyCode, int shift, int ch) {
    Form& f = *form_;
    Application::Busy busy;

    // Tab belongs to the form's navigation: the controls see no key events for it.
    if (keyCode == vbKeyTab && !(kind_ == Kind::TextBox && multiLine_ && !(shift & vbCtrlMask))) {
        std::vector<Control*> order;
        for (Control* c : f.TabOrder())
            if (c->TabStop() && c->CanTakeFocus()) order.push_back(c);
        if (order.empty()) return;
        auto it = std::find(order.begin(), order.end(), this);
        int n = int(order.size());
        int pos = it == order.end() ? -1 : int(it - order.begin());
        int next = (shift & vbShiftMask) ? (pos <= 0 ? n - 1 : pos - 1) : (pos + 1) % n;
        f.moveFocus(order[next]);
        return;
    }
    // Enter and Escape go to the form's Default and Cancel buttons when it has them.
    if ((keyCode == vbKeyReturn && kind_ != Kind::CommandButton && !(kind_ == Kind::TextBox && multiLine_)) ||
        keyCode == vbKeyEscape) {
        for (Control* c : f.Controls()) {
            bool match = keyCode == vbKeyReturn ? c->default_ : c->cancel_;
            if (match && c->kind_ == Kind::CommandButton && c->IsEffectivelyVisible() &&
                c->IsEffectivelyEnabled()) {
                c->fireClick();
                return;
            }
        }
    }

    int kc = keyCode;
    if (kc != 0) {
        if (f.keyPreview_) f.Form_KeyDown(kc, shift);
        if (kc != 0 && f.IsLoaded()) fire(array_->KeyDown, index_, kc, shift);
        if (!f.IsLoaded()) return;
    }

    // What the key itself does, before any character.
    bool editable = kind_ == Kind::TextBox || (kind_ == Kind::ComboBox && style_ == 0);
    bool pickList = isListKind() && kind_ != Kind::DriveList;
    if (editable && !(kind_ == Kind::ComboBox && (keyCode == vbKeyUp || keyCode == vbKeyDown))) {
        int len = int(text_.size());
        switch (keyCode) {
            case vbKeyLeft: userSetSelection(std::max(0, selStart_ - 1), 0); break;
            case vbKeyRight: userSetSelection(std::min(len, selStart_ + selLength_ + (selLength_ ? 0 : 1)), 0); break;
            case vbKeyHome: userSetSelection(0, 0); break;
            case vbKeyEnd: userSetSelection(len, 0); break;
            case vbKeyDelete: editDelete(); break;
            default: break;
        }
    } else if (pickList) {
        int n = int(items_.size()), i = listIndex_;
        int to = i;
        switch (keyCode) {
            case vbKeyUp: to = std::max(0, i - 1); break;
            case vbKeyDown: to = std::min(n - 1, i + 1); break;
            case vbKeyHome: to = 0; break;
            case vbKeyEnd: to = n - 1; break;
            case vbKeyPageUp: to = std::max(0, i - 10); break;
            case vbKeyPageDown: to = std::min(n - 1, i + 10); break;
            default: break;
        }
        if (n > 0 && to != i) SetListIndex(to);
    } else if (kind_ == Kind::Grid) {
        int r = row_, c = col_;
        switch (keyCode) {
            case vbKeyUp: r = std::max(fixedRows_, r - 1); break;
            case vbKeyDown: r = std::min(rows_ - 1, r + 1); break;
            case vbKeyLeft: c = std::max(fixedCols_, c - 1); break;
            case vbKeyRight: c = std::min(cols_ - 1, c + 1); break;
            default: break;
        }
        if (r != row_ || c != col_) {
            row_ = r;
            col_ = c;
            notify(Prop::GridCurrent);
            fire(array_->RowColChange, index_);
        }
    }
    if (!f.IsLoaded()) return;

    if (ch != 0) {
        int ka = ch;
        if (f.keyPreview_) f.Form_KeyPress(ka);
        if (ka != 0 && f.IsLoaded()) fire(array_->KeyPress, index_, ka);
        if (ka != 0 && f.IsLoaded()) {
            if (editable) {
                if (ka == vbKeyBack) {
                    editBackspace();
                } else if (ka == vbKeyReturn) {
                    if (multiLine_ && kind_ == Kind::TextBox) editInsert("\r\n");
                } else if (ka >= 32) {
                    char c = static_cast<char>(ka);
                    editInsert(std::string_view(&c, 1));
                }
            } else if (kind_ == Kind::CommandButton && (ka == vbKeyReturn || ka == vbKeySpace)) {
                fireClick();
            } else if ((kind_ == Kind::CheckBox || kind_ == Kind::OptionButton) && ka == vbKeySpace) {
                clickEffect();
            } else if (pickList && ka > 32) {
                // A letter picks the next item that begins with it.
                int n = int(items_.size());
                for (int k = 1; k <= n; ++k) {
                    int j = (listIndex_ + k + n) % n;
                    if (!items_[j].text.empty() &&
                        text::FoldCase(items_[j].text[0]) == text::FoldCase(static_cast<unsigned char>(ka))) {
                        SetListIndex(j);
                        break;
                    }
                }
            }
        }
    }

    // The key goes up on whichever control has the focus now.
    if (keyCode != 0 && f.IsLoaded()) {
        int ku = keyCode;
        if (f.keyPreview_) f.Form_KeyUp(ku, shift);
        Control* up = f.active_ ? f.active_ : this;
        if (ku != 0 && f.IsLoaded()) fire(up->array_->KeyUp, up->index_, ku, shift);
    }
}

void Control::editInsert(std::string_view s) {
    if (locked_) return;
    int start = std::min(selStart_, int(text_.size()));
    int len = std::min(selLength_, int(text_.size()) - start);
    if (maxLength_ > 0 && int(text_.size()) - len + int(s.size()) > maxLength_) return;
    text_.replace(start, len, s);
    selStart_ = start + int(s.size());
    selLength_ = 0;
    typedChange();
}

void Control::editBackspace() {
    if (locked_) return;
    if (selLength_ > 0) {
        text_.erase(selStart_, selLength_);
    } else if (selStart_ > 0) {
        text_.erase(--selStart_, 1);
    } else {
        return;
    }
    selLength_ = 0;
    typedChange();
}

void Control::editDelete() {
    if (locked_) return;
    if (selLength_ > 0) {
        text_.erase(selStart_, selLength_);
    } else if (selStart_ < int(text_.size())) {
        text_.erase(selStart_, 1);
    } else {
        return;
    }
    selLength_ = 0;
    typedChange();
}

void Control::typedChange() {
    notify(Prop::Text);
    notify(Prop::Selection);
    if (kind_ == Kind::ComboBox) {
        int i = findItemExact(text_);
        if (i != listIndex_) {
            listIndex_ = i;
            notify(Prop::ListIndex);
        }
    }
    fire(array_->Change, index_);
}

void Control::clickEffect() {
    if (kind_ == Kind::CheckBox) {
        value_ = value_ == 1 ? 0 : 1;
        notify(Prop::Value);
        fireClick();
    } else if (kind_ == Kind::OptionButton) {
        SetValue(1);  // Click when it was not chosen yet
    } else {
        fireClick();
    }
}

void Control::click() {
    requireActionable("click");
    Application::Busy busy;
    if (isFocusable(kind_)) focus();
    if (form_->IsLoaded()) clickEffect();
}

void Control::dblClick() {
    requireActionable("double-click");
    Application::Busy busy;
    click();
    if (form_->IsLoaded()) fireDblClick();
}

void Control::secondClick() {
    requireActionable("double-click");
    fireDblClick();
}

void Control::fireDblClick() {
    Application::Busy busy;
    fire(array_->DblClick, index_);
    // A folder list opens the folder double-clicked.
    if (kind_ == Kind::DirList && form_->IsLoaded() && listIndex_ >= 0 && listIndex_ < int(items_.size())) {
        std::string item = items_[listIndex_].text;
        std::string target = item == ".." ? text::FromUtf8(fs::path(text::ToUtf8(path_)).parent_path().string())
                                          : (path_ == "/" ? "/" + item : path_ + "/" + item);
        SetPath(target);
    }
}

void Control::select(int listIndex) {
    requireActionable("select an item of");
    if (!isListKind()) throw UiError("select an item of " + describe() + ": not a list");
    if (listIndex < 0 || listIndex >= int(items_.size()))
        throw UiError("select item " + std::to_string(listIndex) + " of " + describe() + ": it has " +
                      std::to_string(items_.size()) + " items");
    Application::Busy busy;
    focus();
    if (!form_->IsLoaded()) return;
    if (multiSelect_) {
        if (multiSelect_ == 2)
            for (int i = 0; i < int(items_.size()); ++i)
                if (items_[i].selected && i != listIndex) {
                    items_[i].selected = false;
                    notify(Prop::ItemSelected, i);
                }
        items_[listIndex].selected = multiSelect_ == 1 ? !items_[listIndex].selected : true;
        notify(Prop::ItemSelected, listIndex);
    }
    // A pick is a pick even of the item already chosen: Click once either way.
    if (listIndex != listIndex_) {
        listIndex_ = listIndex;
        if (kind_ == Kind::ComboBox) {
            text_ = List(listIndex);
            selStart_ = selLength_ = 0;
            notify(Prop::Text);
        }
        notify(Prop::ListIndex);
    }
    fireClick();
}

void Control::dblClickItem(int listIndex) {
    Application::Busy busy;
    select(listIndex);
    if (form_->IsLoaded()) fireDblClick();
}

void Control::clickCell(int row, int col) {
    requireActionable("click a cell of");
    requireKind({Kind::Grid}, "clickCell");
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw UiError("click cell (" + std::to_string(row) + ", " + std::to_string(col) + ") of " +
                      describe() + ": out of range");
    Application::Busy busy;
    focus();
    if (!form_->IsLoaded()) return;
    if (row != row_ || col != col_) {
        row_ = row;
        col_ = col;
        notify(Prop::GridCurrent);
        fire(array_->RowColChange, index_);
    }
    if (form_->IsLoaded()) fireClick();
}

void Control::dblClickCell(int row, int col) {
    Application::Busy busy;
    clickCell(row, col);
    if (form_->IsLoaded()) fireDblClick();
}

void Control::spinUp() {
    requireActionable("spin up");
    fire(array_->SpinUp, index_);
}

void Control::spinDown() {
    requireActionable("spin down");
    fire(array_->SpinDown, index_);
}

void Control::hover() {
    requireActionable("move the mouse over");
    fire(array_->MouseMove, index_, 0, 0, 0.0f, 0.0f);
}

void Control::fireTimer() {
    if (kind_ == Kind::Timer && enabled_ && interval_ > 0 && form_->IsLoaded()) fire(array_->Timer, index_);
}

void Control::userPaste(std::string_view text) {
    if (locked_) return;
    if (maxLength_ > 0) {
        int room = maxLength_ - (int(text_.size()) - std::min(selLength_, int(text_.size())));
        text = text.substr(0, std::max(0, room));
    }
    if (!text.empty() || selLength_ > 0) {
        Application::Busy busy;
        editInsert(text);
    }
}

void Control::userSetSelection(int start, int length) {
    start = std::clamp(start, 0, int(text_.size()));
    length = std::clamp(length, 0, int(text_.size()) - start);
    if (start == selStart_ && length == selLength_) return;
    selStart_ = start;
    selLength_ = length;
    notify(Prop::Selection);
}

void Control::userScroll(int topIndex) { SetTopIndex(topIndex); }

}  // namespace forms
