// Controls: what the user does to them (typing, clicking, choosing, scrolling).
#include "platform/forms/control_interno.h"

namespace forms {

namespace {

// The key code that produces a character when typed, and the shift it needs.
int keyCodeFor(unsigned char ch, int& shift) {
    shift = 0;
    // A letter has one key code for both cases: 'a' gives vbKeyA with no shift, 'A' the same code
    // with vbShiftMask.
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
    // With Ctrl or Alt held the key makes no character, so pressKey sends no KeyPress for it.
    if (shift & (vbCtrlMask | vbAltMask)) return 0;
    // Letter codes equal the capitals; adding 32 gives the small letter, as in 65 to 97.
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

}  // namespace

// ---- User actions

void Control::requireActionable(const char* action) const {
    auto fail = [&](const std::string& why) {
        throw UiError(std::string(action) + " " + describe() + ": " + why);
    };
    // The checks go from the form to the control and the first that fails names the reason. A
    // modal dialog blocks the other forms but not its own controls.
    if (!form_->IsLoaded()) fail("the form is not loaded");
    if (!form_->IsVisible()) fail("the form is not shown");
    if (Form* m = App().ModalForm(); m && m != form_) fail("the modal dialog " + m->Name() + " is open");
    if (!IsEffectivelyVisible()) fail("the control is invisible");
    if (!IsEffectivelyEnabled()) fail("the control is disabled");
}

void Control::focus() {
    requireActionable("focus");
    if (!TakesFocus(kind_)) throw UiError("focus " + describe() + ": a " + KindName(kind_) + " takes no focus");
    Application::Busy busy;
    if (App().ActiveForm() != form_) form_->activate();
    // The form is tested again because it may no longer be loaded once another form has given way
    // to it.
    if (form_->IsLoaded()) form_->moveFocus(this);
}

void Control::type(std::string_view text) {
    requireActionable("type into");
    Application::Busy busy;
    focus();
    for (size_t i = 0; i < text.size(); ++i) {
        // Handlers run between characters and may close the form; the error quotes the part that
        // was not typed.
        if (!form_->IsLoaded() || !form_->IsVisible())
            throw UiError("type into " + describe() + ": the form closed before \"" +
                          std::string(text.substr(i)) + "\" was typed");
        // The target is looked up for each character, so a tab in the text, or a handler that
        // moves the focus, sends the rest to another control.
        Control* target = form_->active_ ? form_->active_ : this;
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\r') {
            // Return carries character 13 and so raises KeyPress, while Tab carries 0 and does
            // not. A '\n' has no key code and editing ignores it, so "\r\n" makes one line break
            // in a multi-line box.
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
    // A control that takes no focus is not an error here: the key then goes to the form's active
    // control, or to this one if there is none.
    if (TakesFocus(kind_)) focus();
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
        // Both directions wrap. With 3 controls, Tab from position 2 goes to 0 and Shift+Tab from
        // 0 goes to 2. A control outside the order has pos -1, so Tab reaches the first and
        // Shift+Tab the last.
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
                // The button is clicked without receiving the focus, and no key events follow. If
                // no button qualifies, the key goes on below as an ordinary one.
                c->fireClick();
                return;
            }
        }
    }

    int kc = keyCode;
    // Characters without a key code skip KeyDown and start at KeyPress. The form's preview comes
    // first, and a kc of 0 after it keeps the event from the control.
    if (kc != 0) {
        if (f.keyPreview_) f.Form_KeyDown(kc, shift);
        if (kc != 0 && f.IsLoaded()) fire(array_->KeyDown, index_, kc, shift);
        if (!f.IsLoaded()) return;
    }

    // What the key itself does, before any character.
    bool editable = kind_ == Kind::TextBox || (kind_ == Kind::ComboBox && style_ == 0);
    bool pickList = isListKind() && kind_ != Kind::DriveList;
    // In an editable combo Up and Down do not move the caret; they fall through to the list branch
    // and change the choice.
    if (editable && !(kind_ == Kind::ComboBox && (keyCode == vbKeyUp || keyCode == vbKeyDown))) {
        int len = int(text_.size());
        switch (keyCode) {
            case vbKeyLeft: userSetSelection(std::max(0, selStart_ - 1), 0); break;
            // With a selection, Right goes to its end, otherwise one character on: start 2 and
            // length 3 give 5, start 2 and length 0 give 3.
            case vbKeyRight: userSetSelection(std::min(len, selStart_ + selLength_ + (selLength_ ? 0 : 1)), 0); break;
            case vbKeyHome: userSetSelection(0, 0); break;
            case vbKeyEnd: userSetSelection(len, 0); break;
            case vbKeyDelete: editErase(false); break;
            default: break;
        }
    } else if (pickList) {
        int n = int(items_.size()), i = listIndex_;
        int to = i;
        switch (keyCode) {
            // With nothing chosen i is -1, and both Up and Down arrive at item 0.
            case vbKeyUp: to = std::max(0, i - 1); break;
            case vbKeyDown: to = std::min(n - 1, i + 1); break;
            case vbKeyHome: to = 0; break;
            case vbKeyEnd: to = n - 1; break;
            case vbKeyPageUp: to = std::max(0, i - 10); break;
            case vbKeyPageDown: to = std::min(n - 1, i + 10); break;
            default: break;
        }
        // An empty list has no item 0 to go to, hence the test on n. SetListIndex fires the Click,
        // as for a choice made in code.
        if (n > 0 && to != i) SetListIndex(to);
    } else if (kind_ == Kind::Grid) {
        int r = row_, c = col_;
        switch (keyCode) {
            // Up and Left stop at the first row and column that are not fixed.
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
    // The handlers run so far may have unloaded the form; nothing more must reach its controls.
    if (!f.IsLoaded()) return;

    if (ch != 0) {
        // The steps below use ka, not ch, so they act on the value left after the handlers. A 0
        // means that the character is dropped, with no editing, click or search.
        int ka = ch;
        if (f.keyPreview_) f.Form_KeyPress(ka);
        if (ka != 0 && f.IsLoaded()) fire(array_->KeyPress, index_, ka);
        if (ka != 0 && f.IsLoaded()) {
            if (editable) {
                if (ka == vbKeyBack) {
                    editErase(true);
                } else if (ka == vbKeyReturn) {
                    // A line break is two characters, both counted against maxLength_. In a
                    // single-line box or a combo, Return inserts nothing.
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
                    // The search begins after the chosen item, wraps round and tries the chosen
                    // one last, so repeating a letter walks through its items. Adding n keeps the
                    // sum from going negative: with no choice and 3 items, k = 1 gives (-1 + 1 +
                    // 3) % 3 = 0.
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
        // A handler may have moved the focus since KeyDown, so the two events can reach different
        // controls.
        Control* up = f.active_ ? f.active_ : this;
        if (ku != 0 && f.IsLoaded()) fire(up->array_->KeyUp, up->index_, ku, shift);
    }
}

void Control::editInsert(std::string_view s) {
    if (locked_) return;
    // Start and length are limited to the present text, so a selection reaching past its end
    // cannot make replace throw.
    int start = std::min(selStart_, int(text_.size()));
    int len = std::min(selLength_, int(text_.size()) - start);
    // The limit applies to the length after the selection is replaced: 5 characters with 2
    // selected may take one more under a limit of 5, giving 4. An insertion that does not fit is
    // refused whole.
    if (maxLength_ > 0 && int(text_.size()) - len + int(s.size()) > maxLength_) return;
    text_.replace(start, len, s);
    selStart_ = start + int(s.size());
    selLength_ = 0;
    typedChange();
}

// Backspace (back) or Delete: the selection, else the character before or after the caret.
void Control::editErase(bool back) {
    if (locked_) return;
    if (selLength_ > 0) {
        text_.erase(selStart_, selLength_);
    } else if (back && selStart_ > 0) {
        // The caret steps back first and the character now after it goes: from caret 3, index 2 is
        // erased.
        text_.erase(--selStart_, 1);
    } else if (!back && selStart_ < int(text_.size())) {
        text_.erase(selStart_, 1);
    } else {
        // With nothing to erase, as for Backspace at the start, Change must not fire.
        return;
    }
    selLength_ = 0;
    typedChange();
}

void Control::typedChange() {
    notify(Prop::Text);
    notify(Prop::Selection);
    if (kind_ == Kind::ComboBox) {
        // A combo's choice follows the typed text: an exact match becomes the chosen item and
        // anything else gives -1. No Click is fired, and the index is settled before Change runs.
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
        // Any value other than 1 becomes 1, so repeated clicks alternate between 1 and 0.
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
    if (TakesFocus(kind_)) focus();
    // Moving the focus may run handlers that unload the form; the click is then dropped without an
    // error.
    if (form_->IsLoaded()) clickEffect();
}

void Control::dblClick() {
    requireActionable("double-click");
    Application::Busy busy;
    // The first click has its full effect, Click event included; DblClick follows only if the form
    // outlived it.
    click();
    if (form_->IsLoaded()) fireDblClick();
}

void Control::secondClick() {
    requireActionable("double-click");
    // Only the double-click part: no focus change and no Click.
    fireDblClick();
}

void Control::fireDblClick() {
    Application::Busy busy;
    fire(array_->DblClick, index_);
    // A folder list opens the folder double-clicked.
    if (kind_ == Kind::DirList && form_->IsLoaded() && listIndex_ >= 0 && listIndex_ < int(items_.size())) {
        std::string item = items_[listIndex_].text;
        // "docs" inside "/home" leads to "/home/docs", and ".." from there back to "/home". The
        // root needs its own case, or the result would start with "//".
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
        // In mode 2 a pick deselects all the others, with a notification for each one that
        // changes; in mode 1 it toggles the picked item and leaves the rest alone.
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
    if (listIndex != listIndex_) chooseItem(listIndex);
    fireClick();
}

void Control::dblClickItem(int listIndex) {
    Application::Busy busy;
    // select makes all the checks and throws before any event if the item cannot be picked.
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
    // Row and column change together, so a diagonal move fires one RowColChange, where SetRow
    // followed by SetCol would fire two. Fixed cells can be clicked too.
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
    // A tick that arrives when the timer is disabled, has no interval or its form is unloaded is
    // ignored, not reported as an error.
    if (kind_ == Kind::Timer && enabled_ && interval_ > 0 && form_->IsLoaded()) fire(array_->Timer, index_);
}

void Control::userPaste(std::string_view text) {
    if (locked_) return;
    if (maxLength_ > 0) {
        // The selection will be replaced, so its length counts as free: limit 10, 8 characters and
        // 3 selected leave room for 5. Unlike typing, a paste that is too long is cut to fit.
        int room = maxLength_ - (int(text_.size()) - std::min(selLength_, int(text_.size())));
        text = text.substr(0, std::max(0, room));
    }
    // An empty paste over a selection still goes on, and deletes it.
    if (!text.empty() || selLength_ > 0) {
        Application::Busy busy;
        editInsert(text);
    }
}

void Control::userSetSelection(int start, int length) {
    start = std::clamp(start, 0, int(text_.size()));
    // The length is limited by what remains after the start: in a text of 5, start 4 with length 3
    // becomes length 1.
    length = std::clamp(length, 0, int(text_.size()) - start);
    if (start == selStart_ && length == selLength_) return;
    selStart_ = start;
    selLength_ = length;
    notify(Prop::Selection);
}

void Control::userScroll(int topIndex) { SetTopIndex(topIndex); }

}  // namespace forms
