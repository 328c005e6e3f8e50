// The form window: what the user does on the widgets, passed on to the model of the form.
#include "gui/form_window_interno.h"

#include <optional>

namespace gui {

namespace {

bool isCaretKey(int k, bool multiLine) {
    return k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End ||
           (multiLine && (k == Qt::Key_Up || k == Qt::Key_Down));
}

}  // namespace

// ---- Widgets -> model ------------------------------------------------------------------

void FormWindow::forward(const std::function<void()>& action) {
    if (detached_) return;
    try {
        action();
    } catch (const forms::UiError& e) {
        // The model refused an action the window offered (a race with a closing form):
        // nothing for the user to do.
        std::fprintf(stderr, "riviziv: %s\n", text::ToUtf8(e.what()).c_str());
    } catch (const std::exception& e) {
        driver_.ReportFailure(e.what());
    }
}

void FormWindow::userSelection(Control& c, QWidget* w) {
    if (syncing_ || detached_) return;
    int start = 0, length = 0;
    if (QLineEdit* e = lineEditOf(w)) {
        if (e->hasSelectedText()) {
            start = int(e->selectionStart());
            length = int(e->selectedText().size());
        } else {
            start = int(e->cursorPosition());
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        const QTextCursor cur = p->textCursor();
        start = modelPos(c.Text(), cur.selectionStart());
        length = modelPos(c.Text(), cur.selectionEnd()) - start;
    }
    if (start != c.SelStart() || length != c.SelLength())
        forward([&c, start, length] { c.userSetSelection(start, length); });
}

void FormWindow::key(Control* c, QKeyEvent* e) {
    Control* target = form_->ActiveControl() ? form_->ActiveControl() : c;
    if (!target) return;
    const int code = VbKeyCode(*e), shift = VbShift(e->modifiers()), ch = VbKeyChar(*e);
    if (code == 0 && ch == 0) return;
    forward([target, code, shift, ch] { target->keystroke(code, shift, ch); });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (detached_) return false;
    auto it = owners_.constFind(watched);
    if (it == owners_.constEnd()) return false;
    Control& c = **it;
    QWidget* w = widgetOf(c);
    if (!w) return false;
    // Behind the model's modal dialog the controls take nothing from the user (the model
    // would refuse it): Qt may still send a window it blocks the pointer's comings and
    // goings, and a focus as the dialog closes.
    if (blocked()) {
        switch (event->type()) {
            case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::InputMethod: case QEvent::Wheel:
            case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                return true;
            case QEvent::FocusIn: case QEvent::Enter:
                return false;
            default:
                break;
        }
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (IsModifierKey(ke->key())) return true;
            QLineEdit* le = lineEditOf(w);
            auto* pe = qobject_cast<QPlainTextEdit*>(w);
            const bool editable = le || pe;
            // The model moves the caret but does not extend a selection: Qt does that part.
            if (editable && (ke->modifiers() & Qt::ShiftModifier) && isCaretKey(ke->key(), pe != nullptr))
                return false;
            // The clipboard belongs to the window; what it pastes is typed into the model.
            if (editable && c.PasswordChar().empty() &&
                (ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::Cut))) {
                QApplication::clipboard()->setText(ToQ(c.SelText()));
                if (ke->matches(QKeySequence::Cut) && c.SelLength() > 0 && !c.Locked())
                    forward([&c] { c.keystroke(forms::vbKeyDelete, 0, 0); });
                return true;
            }
            if (editable && ke->matches(QKeySequence::Paste)) {
                std::string s = FromQ(QApplication::clipboard()->text());
                s = s.substr(0, s.find_first_of("\r\n"));
                std::erase(s, '\t');
                Control* target = form_->ActiveControl() ? form_->ActiveControl() : &c;
                if (!s.empty()) forward([target, s] { target->type(s); });
                return true;
            }
            if (editable && ke->matches(QKeySequence::SelectAll)) {
                forward([&c] { c.userSetSelection(0, int(c.Text().size())); });
                return true;
            }
            // A combo opens its list with Alt+Down or F4, as on the original.
            if (auto* cb = qobject_cast<QComboBox*>(w)) {
                const bool altDown = ke->key() == Qt::Key_Down && (ke->modifiers() & Qt::AltModifier);
                if (altDown || ke->key() == Qt::Key_F4) {
                    if (!altDown) key(&c, ke);  // F4 is a key the form hears first
                    if (!detached_ && cb->isEnabled()) cb->showPopup();
                    return true;
                }
            }
            key(&c, ke);
            return true;
        }
        case QEvent::KeyRelease:
            return true;  // the model fired KeyUp with the key press
        case QEvent::InputMethod: {
            // Composed characters (dead keys) arrive as text, not as key presses.
            auto* ie = static_cast<QInputMethodEvent*>(event);
            const std::string s = FromQ(ie->commitString());
            Control* target = form_->ActiveControl() ? form_->ActiveControl() : &c;
            for (unsigned char ch : s) {
                if (detached_) break;
                forward([target, ch] { target->keystroke(0, 0, ch); });
            }
            return true;
        }
        case QEvent::FocusIn: {
            if (syncing_) return false;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                                reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
                                reason == Qt::OtherFocusReason;
            if (byUser && form_->ActiveControl() != &c && c.CanTakeFocus()) {
                // Given by a mouse press that has not reached the control yet: the
                // focus change's handlers must not let the release overtake it.
                std::optional<QtDriver::InputHeld> held;
                if (reason == Qt::MouseFocusReason) held.emplace(driver_);
                forward([&c] { c.focus(); });
            }
            // Keyboard focus follows the model's, whatever Qt chose.
            QTimer::singleShot(0, this, [this] { reconcileFocus(); });
            return false;
        }
        case QEvent::Enter:
            if (c.array().MouseMove && c.IsEffectivelyEnabled() && c.IsEffectivelyVisible() && !syncing_)
                forward([&c] { c.hover(); });
            return false;
        case QEvent::Wheel:
            return isCombo(c.kind());  // a wheel turn would change the pick behind the model's back
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(c, watched, event);
        default:
            return false;
    }
}

bool FormWindow::mouse(Control& c, QObject* watched, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    const auto type = event->type();
    QWidget* w = widgetOf(c);
    if (me->button() == Qt::MiddleButton) return true;  // no selection paste behind the model
    if (!c.IsEffectivelyEnabled()) return false;
    const bool left = me->button() == Qt::LeftButton;
    // A double click arrives as press, release, press, double click, release; the original
    // fires Click for the first click and DblClick for the second, and nothing more.
    const bool secondPress = type == QEvent::MouseButtonPress && left &&
                             (me->flags() & Qt::MouseEventCreatedDoubleClick);
    if (type == QEvent::MouseButtonPress && left) {
        skipRelease_ = secondPress;
        pressed_ = {};
    }
    // A line or cell pressed is picked as the button comes up: what the pick runs may open a
    // box or a dialog, which must not start inside the press, with the button still held
    // for the window behind it.
    const auto release = [&](const forms::Control& on) -> std::optional<std::pair<int, int>> {
        if (type != QEvent::MouseButtonRelease || !left || pressed_.control != &on) return std::nullopt;
        return std::exchange(pressed_, {}).cell;
    };
    switch (c.kind()) {
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: {
            auto* l = static_cast<QListWidget*>(w);
            if (watched != l->viewport()) return false;
            if (const auto at = release(c)) {
                const int row = at->first;
                if (row < c.ListCount()) forward([&c, row] { c.select(row); });
                return true;
            }
            if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) return true;
            const int row = l->indexAt(me->position().toPoint()).row();
            if (type == QEvent::MouseButtonPress) {
                if (secondPress) return true;  // the double click that follows acts for it
                if (left && row >= 0) pressed_ = {&c, {row, 0}};
                else forward([&c] { c.focus(); });
            } else if (left && row >= 0) {
                if (row == c.ListIndex()) forward([&c] { c.secondClick(); });
                else forward([&c, row] { c.dblClickItem(row); });
            }
            return true;
        }
        case Kind::Grid: {
            auto* t = static_cast<GridView*>(w);
            const QModelIndex at = t->cellAt(watched, me->position().toPoint());
            const auto& headings = t->headings();
            if (watched != t->viewport() &&
                std::find_if(headings.begin(), headings.end(), [watched](QTableView* v) {
                    return watched == v->viewport();
                }) == headings.end())
                return false;
            if (const auto cell = release(c)) {
                const auto [r, col] = *cell;
                if (r < c.Rows() && col < c.Cols()) forward([&c, r, col] { c.clickCell(r, col); });
                return true;
            }
            if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) return true;
            if (!at.isValid()) {
                if (type == QEvent::MouseButtonPress) forward([&c] { c.focus(); });
                return true;
            }
            const int r = at.row(), col = at.column();
            if (type == QEvent::MouseButtonPress && left && !secondPress)
                pressed_ = {&c, {r, col}};
            else if (type == QEvent::MouseButtonDblClick && left && r == c.Row() && col == c.Col())
                forward([&c] { c.secondClick(); });
            else if (type == QEvent::MouseButtonDblClick && left)
                forward([&c, r, col] { c.dblClickCell(r, col); });
            return true;
        }
        case Kind::TextBox: case Kind::ComboBox:
            // Qt places the caret and opens lists; the model hears the clicks it has handlers for.
            if (type == QEvent::MouseButtonRelease && left && c.array().Click && c.kind() == Kind::TextBox &&
                !std::exchange(skipRelease_, false))
                forward([&c] { c.click(); });
            else if (type == QEvent::MouseButtonDblClick && left && c.array().DblClick)
                forward([&c] { c.secondClick(); });
            return false;
        case Kind::CheckBox: case Kind::OptionButton:
            // The whole box answers a click, caption included, as on the original.
            if (type == QEvent::MouseButtonRelease && left && w->rect().contains(me->position().toPoint())) {
                forward([&c] { c.click(); });
                if (!detached_ && widgetOf(c) == w) {
                    Syncing s(*this);
                    apply(c, w, Prop::Value, -1, -1);
                }
            }
            return true;
        case Kind::Label: case Kind::Frame: case Kind::PictureBox: {
            if (watched != w) return false;
            if (type == QEvent::MouseButtonRelease && left && w->rect().contains(me->position().toPoint()) &&
                !std::exchange(skipRelease_, false))
                forward([&c] { c.click(); });
            else if (type == QEvent::MouseButtonDblClick && left)
                forward([&c] { c.secondClick(); });
            return true;
        }
        default:
            return false;
    }
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    // No control holds the keyboard (a form without focusable controls, or between two).
    if (detached_ || blocked() || IsModifierKey(e->key())) return;
    if (Control* active = form_->ActiveControl()) key(active, e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (detached_) {
        e->accept();
        return;
    }
    // The title bar's close box asks the form (QueryUnload may refuse); the model hides
    // or unloads the window itself when it agrees.
    e->ignore();
    if (form_->IsLoaded() && form_->IsVisible() && !blocked()) forward([this] { form_->close(); });
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    userPlaced(e->spontaneous());
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    userPlaced(e->spontaneous());
}

void FormWindow::userPlaced(bool spontaneous) {
    // Only what the user did with the window reaches the model, not our own placing.
    if (syncing_ || detached_ || !spontaneous || !form_->IsLoaded()) return;
    driver_.UserPlaced(*form_);
    const QPoint extra = driver_.frameExtra(*form_);
    const QPoint pos = frameGeometry().topLeft();
    form_->userMoved(driver_.twips(pos.x()), driver_.twips(pos.y()), driver_.twips(width() + extra.x()),
                     driver_.twips(height() + extra.y()));
}


}  // namespace gui
