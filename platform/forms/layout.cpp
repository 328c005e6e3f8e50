/*
 * Places controls in rows from a moving cursor, in twips. The next call opens a row, and label,
 * field, button and place each get their control from obtain, choose a height and hand it to put,
 * which positions it and moves the cursor. Because put can make the current row taller, the
 * following row's top is worked out only when next is called.
 */
#include "platform/forms/layout.h"

#include <algorithm>
#include <cmath>

namespace forms {

// The font's size in twips (20 per point) plus leading.
int LineHeight(const Font& font) { return int(std::lround(font.Size * 20 * 1.2)); }

int DefaultHeight(Kind kind, const Font& font) {
    int line = LineHeight(font);
    switch (kind) {
        case Kind::TextBox: return line + 90;  // border and inner margin: 285 for 8.25 points
        case Kind::ComboBox: case Kind::DriveList: return line + 120;
        case Kind::Label: return line + 15;
        // Small fonts still get at least 195 twips: at 8 points the line is 192, so the height is
        // 195 + 30 = 225.
        case Kind::CheckBox: case Kind::OptionButton: return std::max(line, 195) + 30;
        default: return 0;
    }
}

RowLayout::RowLayout(Control& container, int left, int top, int rowHeight, int gap, int spacing)
    : form_(container.form()), container_(&container), left_(left), top_(top), rowHeight_(rowHeight),
      gap_(gap), spacing_(spacing), x_(left), rowTop_(top) {}

RowLayout::RowLayout(Form& form, int left, int top, int rowHeight, int gap, int spacing)
    : form_(form), container_(nullptr), left_(left), top_(top), rowHeight_(rowHeight), gap_(gap),
      spacing_(spacing), x_(left), rowTop_(top) {}

RowLayout& RowLayout::next(int rowHeight) {
    // Uses the height the row has grown to: a row at 240 holding a control 400 high, with a gap of
    // 60, puts the next at 700. The first row gets no gap.
    if (started_) rowTop_ += curHeight_ + gap_;
    started_ = true;
    curHeight_ = rowHeight > 0 ? rowHeight : rowHeight_;
    x_ = left_;
    return *this;
}

RowLayout& RowLayout::at(int x) {
    x_ = x;
    return *this;
}

RowLayout& RowLayout::skip(int dx) {
    x_ += dx;
    return *this;
}

RowLayout& RowLayout::labelFont(const Font& f) {
    labelFont_ = f;
    return *this;
}

RowLayout& RowLayout::fieldFont(const Font& f) {
    fieldFont_ = f;
    return *this;
}

Control& RowLayout::obtain(ControlArray& a, int index) {
    // Placing a control without calling next first opens a row of the default height.
    if (!started_) next();
    if (!a.Exists(index)) return form_.Add(a, index, container_);
    Control& c = a(index);
    c.SetContainer(container_);
    return c;
}

RowLayout& RowLayout::put(Control& c, int width, int height) {
    int rowH = curHeight_;
    // In a row of 300, a control 225 high sits 37 below the row's top. A taller one starts at the
    // top and stretches the row, but controls already placed are not centred again.
    int top = height >= rowH ? rowTop_ : rowTop_ + (rowH - height) / 2;
    c.Move(x_, top, width, height);
    curHeight_ = std::max(curHeight_, top - rowTop_ + height);
    x_ += width + spacing_;
    last_ = &c;
    return *this;
}

RowLayout& RowLayout::label(ControlArray& a, int index, std::string_view caption, int width, int height) {
    Control& c = obtain(a, index);
    // The font is set first because the default height is computed from it.
    if (labelFont_) c.SetFont(*labelFont_);
    c.SetCaption(caption);
    return put(c, width, height ? height : DefaultHeight(Kind::Label, c.Font()));
}

RowLayout& RowLayout::field(ControlArray& a, int index, int width, int height) {
    Control& c = obtain(a, index);
    if (fieldFont_) c.SetFont(*fieldFont_);
    int h = height ? height : DefaultHeight(c.kind(), c.Font());
    // Kinds without a natural height report 0 and fill the row.
    return put(c, width, h ? h : curHeight_);
}

RowLayout& RowLayout::button(ControlArray& a, int index, std::string_view caption, int width, int height) {
    Control& c = obtain(a, index);
    c.SetCaption(caption);
    return put(c, width, height ? height : curHeight_);
}

RowLayout& RowLayout::place(ControlArray& a, int index, int width, int height) {
    Control& c = obtain(a, index);
    int h = height ? height : DefaultHeight(c.kind(), c.Font());
    return put(c, width, h ? h : curHeight_);
}

}  // namespace forms
