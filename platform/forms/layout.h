// Row layout: a window's designer code places its controls row by row instead of by
// hand-written coordinates.
//
//   forms::RowLayout rows(SSFrame1(0), /*left*/ 120, /*top*/ 240, /*rowHeight*/ 300, /*gap*/ 60);
//   rows.next().label(Label1, 3, "Nome Cliente ...:", 1500).field(Text1, 0, 4400).button(Tasto, 9, "Sc.", 420);
//   rows.next().label(Label1, 4, "N. Voucher .....:", 1500).field(Text1, 26, 1000)
//              .label(Label1, 5, "N.Telef:", 700).field(Text1, 3, 1300);
//   rows.next().label(Label1, 16, "Elenco Prenotazioni", 6735);   // a heading
//   rows.next(1530).place(List1, 0, 6735);                       // a taller row
//
// Each call creates the control when it does not exist yet (inside the layout's container)
// and gives it its place; a control that exists is only placed. Controls are placed left to
// right from the row's left edge with `spacing` twips between them, and centred vertically
// in the row, so a label and its field line up. A field's or label's height follows its
// font; a button, a list and other controls fill the row's height unless given one. A
// control taller than its row is put at the row's top and makes the row taller.
#pragma once

#include "platform/forms/forms.h"

#include <optional>
#include <string_view>

namespace forms {

// The height in twips of one line of text in this font.
int LineHeight(const Font& font);
// The natural height in twips of a control of this kind showing this font: text boxes and
// combos fit one line with their border, labels and check/option buttons one line; 0 for
// the other kinds (they take the height they are given).
int DefaultHeight(Kind kind, const Font& font);

class RowLayout {
public:
    // Controls created by the layout go into `container` (a frame or picture).
    RowLayout(Control& container, int left, int top, int rowHeight, int gap, int spacing = 60);
    // Controls created by the layout go straight onto the form.
    RowLayout(Form& form, int left, int top, int rowHeight, int gap, int spacing = 60);

    // Starts the next row (the first call starts the first row at `top`); a row of its own
    // height when given. The cursor goes back to `left`.
    RowLayout& next(int rowHeight = 0);
    RowLayout& at(int x);     // moves the cursor to x (aligns columns across rows)
    RowLayout& skip(int dx);  // leaves dx twips empty

    // Fonts given to the controls that the following calls place (a control keeps its own
    // font otherwise).
    RowLayout& labelFont(const Font& f);
    RowLayout& fieldFont(const Font& f);

    // height 0: the natural height of labels, fields, check and option buttons; the row's
    // height for the others.
    RowLayout& label(ControlArray& a, int index, std::string_view caption, int width, int height = 0);
    RowLayout& field(ControlArray& a, int index, int width, int height = 0);  // text box or combo
    RowLayout& button(ControlArray& a, int index, std::string_view caption, int width, int height = 0);
    RowLayout& place(ControlArray& a, int index, int width, int height = 0);  // any control

    int left() const { return left_; }
    int x() const { return x_; }                   // the cursor
    int rowTop() const { return rowTop_; }         // top of the current row
    int rowHeight() const { return curHeight_; }
    int bottom() const { return rowTop_ + curHeight_; }  // bottom of the current row
    Control* last() const { return last_; }        // the control placed last

private:
    Control& obtain(ControlArray& a, int index);
    RowLayout& put(Control& c, int width, int height);

    Form& form_;
    Control* container_;
    int left_, top_, rowHeight_, gap_, spacing_;
    int x_, rowTop_, curHeight_ = 0;
    bool started_ = false;
    std::optional<Font> labelFont_, fieldFont_;
    Control* last_ = nullptr;
};

}  // namespace forms
