// Controls: construction, geometry, the common properties, text selection,
// check and option buttons, focus.
#include "platform/forms/control_interno.h"

namespace forms {

namespace {

// Kinds whose content sits on a white field; the constructor gives them vbWhite, and the others
// keep the face colour the member starts with.
bool isWhiteKind(Kind k) {
    switch (k) {
        case Kind::TextBox: case Kind::ListBox: case Kind::ComboBox: case Kind::Grid:
        case Kind::DriveList: case Kind::DirList: case Kind::FileList:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

Control::Control(Form& form, ControlArray& array, int index, Control* container, int seq)
    : form_(&form), array_(&array), index_(index), kind_(array.kind()), container_(container),
      seq_(seq), tabIndex_(seq) {
    // From here on the fields are written directly, not through the setters, so these defaults
    // raise no property notifications.
    font_ = form.Font();
    if (isWhiteKind(kind_)) backColor_ = vbWhite;
    tabStop_ = TakesFocus(kind_);
    // Default sizes in twips, which designer code usually overrides. A timer and a line stay at 0
    // by 0; for a line these fields are its end point, not a size.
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
    // The cell table and the two column vectors must agree with rows_ and cols_ from the start.
    // With the initial 2 and 2 this makes two rows of two empty cells and two columns 975 twips
    // wide.
    if (kind_ == Kind::Grid) {
        cells_.assign(rows_, std::vector<Cell>(cols_));
        colWidths_.assign(cols_, 975);
        colAlign_.assign(cols_, 0);
    }
    // The file system kinds start in the process's current folder and are filled at once, so they
    // have items before any path is set. With the error_code overload a current folder that cannot
    // be read gives an empty path instead of an exception.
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

// Until the form is loaded the driver hears nothing and a setter changes only the stored state.
// The index and column narrow the change to an item or cell; -1 means none was given.
void Control::notify(Prop p, int index, int col) {
    if (form_->IsLoaded()) App().driver().PropertyChanged(*this, p, index, col);
}

// One class serves every kind, so a property that suits only some kinds is guarded at run time: a
// kind outside the list throws, and the message names the property, the control and its kind.
void Control::requireKind(std::initializer_list<Kind> kinds, const char* what) const {
    for (Kind k : kinds)
        if (k == kind_) return;
    throw UiError(std::string(what) + " is not a property of " + describe() + " (" + KindName(kind_) + ")");
}

bool Control::isListKind() const {
    return kind_ == Kind::ListBox || kind_ == Kind::ComboBox || kind_ == Kind::FileList ||
           kind_ == Kind::DirList || kind_ == Kind::DriveList;
}

// A null container puts the control straight on the form. Left and Top are kept as they are, so
// the control shifts on screen: with Left 100 in a frame at 500, FormLeft drops from 600 to 100
// when the container is removed.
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

// The four single setters end here too, each passing the other three values unchanged. Changing
// several values in one call gives the driver one Geometry notification instead of up to four.
Control& Control::Move(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return *this;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Prop::Geometry);
    return *this;
}

// A line keeps its second end point in width_ and height_, so SetWidth on a line moves X2 rather
// than setting a length.
Control& Control::SetLine(int x1, int y1, int x2, int y2) { return Move(x1, y1, x2, y2); }

// Adds up the offsets through every enclosing container: a control at 120 in a frame at 300,
// itself in a picture at 1000, gives 1420.
int Control::FormLeft() const { return left_ + (container_ ? container_->FormLeft() : 0); }
int Control::FormTop() const { return top_ + (container_ ? container_->FormTop() : 0); }

// ---- Common properties

const std::string& Control::Text() const {
    switch (kind_) {
        case Kind::Grid:
            return TextMatrix(row_, col_);
        // With nothing chosen listIndex_ is -1, and List answers an out-of-range index with an
        // empty string.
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
            // The text only selects an item here; it is not stored. When no item equals it, the
            // index becomes -1 and the choice is cleared.
            int i = findItemExact(v);
            if (i != listIndex_) {
                listIndex_ = i;
                notify(Prop::ListIndex);
            }
            return *this;
        }
        case Kind::ComboBox: {
            int i = findItemExact(v);
            // A drop-down list (style 2) can show only its own items, so a text that matches none
            // becomes empty. With items A and B, setting C leaves index -1 and an empty text in
            // style 2, but index -1 and the text C in style 0.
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
            // The old selection could lie beyond the end of the new text. Resetting it keeps
            // selStart_ within the text, which SetSelLength and SetSelText depend on.
            selStart_ = selLength_ = 0;
            notify(Prop::Text);
            return *this;
    }
}

// Setters that compare, store and notify only on a change. decltype takes the parameter type from
// the member, so it must match the declaration in the header.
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
    // Stored without a notification, and the other controls are not renumbered, so two controls
    // can end up with the same index.
    tabIndex_ = v;
    return *this;
}

Control& Control::SetPasswordChar(std::string_view v) { return assign(passwordChar_, v, Prop::PasswordChar); }

Control& Control::SetFont(const forms::Font& v) { return assign(font_, v, Prop::Font); }

// Edits a copy and hands it to SetFont, so the comparison with the current font still decides
// whether the driver is told.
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

Control& Control::SetToolTipText(std::string_view v) { return assign(toolTip_, v, Prop::ToolTipText); }

Control& Control::SetPicture(std::string_view file) { return assign(picture_, file, Prop::Picture); }

// A form has one Default and one Cancel button: setting one clears the other holder.
Control& Control::setOnlyOne(bool Control::*flag, Prop p, bool v) {
    // The other holders are cleared first, so the driver never hears of two at once. Setting false
    // touches this control alone.
    if (v)
        for (Control* c : form_->Controls())
            if (c != this && c->*flag) c->assign(c->*flag, false, p);
    return assign(this->*flag, v, p);
}

Control& Control::SetDefault(bool v) { return setOnlyOne(&Control::default_, Prop::Default, v); }

Control& Control::SetCancel(bool v) { return setOnlyOne(&Control::cancel_, Prop::Cancel, v); }

// ---- Text selection

std::string Control::SelText() const { return text_.substr(std::min<size_t>(selStart_, text_.size()), selLength_); }

Control& Control::SetSelStart(int v) {
    v = std::clamp(v, 0, int(text_.size()));
    // A selection that is dropped counts as a change even when the caret stays where it was.
    if (v != selStart_ || selLength_ != 0) {
        selStart_ = v;
        selLength_ = 0;
        notify(Prop::Selection);
    }
    return *this;
}

Control& Control::SetSelLength(int v) {
    // The upper bound is what remains after the caret: in a text of 10 with SelStart 7, a length
    // of 5 becomes 3.
    v = std::clamp(v, 0, int(text_.size()) - selStart_);
    if (v != selLength_) {
        selLength_ = v;
        notify(Prop::Selection);
    }
    return *this;
}

// Replaces the selection and leaves the caret after the inserted text: "abcdef" with start 2 and
// length 3, given "XY", becomes "abXYf" with the caret at 4. With no selection it simply inserts.
// Neither MaxLength nor Locked is consulted.
Control& Control::SetSelText(std::string_view v) {
    text_.replace(selStart_, selLength_, v);
    selStart_ += int(v.size());
    selLength_ = 0;
    notify(Prop::Text);
    notify(Prop::Selection);
    return *this;
}

// ---- Check and option buttons

Control& Control::SetValue(int v) {
    // Any nonzero value means chosen for an option button, so 5 is stored as 1 and setting it
    // again is seen as no change.
    if (kind_ == Kind::OptionButton) v = v ? 1 : 0;
    if (kind_ == Kind::CheckBox && (v < 0 || v > 2))
        throw UiError(describe() + ".Value = " + std::to_string(v) + ": 0, 1 or 2");
    if (v == value_) return *this;
    value_ = v;
    notify(Prop::Value);
    // Buttons in the same container form one group, and those directly on the form form another.
    // The others are cleared by writing the field, not through SetValue, so they raise no Click.
    if (kind_ == Kind::OptionButton && v == 1) {
        for (Control* c : form_->Controls())
            if (c != this && c->kind_ == Kind::OptionButton && c->container_ == container_ && c->value_) {
                c->value_ = 0;
                c->notify(Prop::Value);
            }
    }
    // Click comes last, so its handler finds the new value stored and the rest of the group
    // already cleared. An option button set to 0 raises none.
    if (kind_ == Kind::CheckBox || (kind_ == Kind::OptionButton && v == 1)) fireClick();
    return *this;
}

// ---- Focus

bool Control::IsEffectivelyVisible() const {
    // Hiding a container hides what it holds without touching the visible_ flags inside, so each
    // control gets its own state back when the container is shown again.
    return visible_ && (!container_ || container_->IsEffectivelyVisible());
}

bool Control::IsEffectivelyEnabled() const {
    return enabled_ && (!container_ || container_->IsEffectivelyEnabled());
}

// This is stricter than Enabled and Visible: the kind must accept focus, each enclosing container
// must be enabled and visible, and the form must be loaded and showing.
bool Control::CanTakeFocus() const {
    return TakesFocus(kind_) && IsEffectivelyEnabled() && IsEffectivelyVisible() &&
           form_->IsLoaded() && form_->IsVisible();
}

bool Control::HasFocus() const { return form_->active_ == this; }

void Control::SetFocus() {
    // A request that cannot be met is ignored without an error, and the focus stays where it was.
    // Callers that need to know can ask HasFocus afterwards.
    if (CanTakeFocus()) form_->moveFocus(this);
}

}  // namespace forms
