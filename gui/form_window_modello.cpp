// The form window: showing on its widgets what the model of the form holds.
#include "gui/form_window_interno.h"

namespace gui {

namespace {

bool isListView(Kind k) { return k == Kind::ListBox || k == Kind::FileList || k == Kind::DirList; }

// The text box's text as shown: a password field shows its mask character instead.
QString shownText(const Control& c) {
    // One mask for each character of the string, and just the first character of PasswordChar: a
    // text of 5 with "*#" shows "*****".
    if (!c.PasswordChar().empty())
        return QString(qsizetype(c.Text().size()), ToQ(c.PasswordChar().substr(0, 1)).at(0));
    return ToQ(c.Text());
}

Qt::Alignment hAlign(int a) {
    return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

// ---- Model -> widgets ------------------------------------------------------------------

void FormWindow::applyAll(Control& c, QWidget* w) {
    w->setFont(ToQFont(c.Font()));
    applyColors(c, w);
    applyPlace(c, w);
    w->setToolTip(ToQ(c.ToolTipText()));
    // None of these reads the index or column, hence the -1s. Enabled and Visible are missing
    // because applyPlace() has just set them.
    for (Prop p : {Prop::Alignment, Prop::BorderStyle, Prop::Locked, Prop::Default, Prop::Picture, Prop::Style})
        apply(c, w, p, -1, -1);
    // Items go in before the text: filling an editable combo box makes Qt change what its field
    // shows.
    if (isListView(c.kind()) || isCombo(c.kind())) applyItems(c, w);
    if (c.kind() == Kind::Grid) applyGrid(c, w);
    if (c.kind() == Kind::CheckBox || c.kind() == Kind::OptionButton) apply(c, w, Prop::Value, -1, -1);
    applyText(c, w);
}

void FormWindow::applyPlace(Control& c, QWidget* w) {
    // A line is placed by its two ends and gets its colour in the same call, which is why
    // applyColors() comes here for it.
    if (c.kind() == Kind::Line) {
        static_cast<LineWidget*>(w)->setLine(QPoint(driver_.px(c.X1()), driver_.px(c.Y1())),
                                             QPoint(driver_.px(c.X2()), driver_.px(c.Y2())),
                                             ToQColor(c.ForeColor()));
    } else {
        w->setGeometry(driver_.px(c.Left()), driver_.px(c.Top()), std::max(1, driver_.px(c.Width())),
                       std::max(1, driver_.px(c.Height())));
    }
    w->setEnabled(c.Enabled());
    w->setVisible(c.Visible());
}

void FormWindow::applyColors(Control& c, QWidget* w) {
    QPalette pal = w->palette();
    const QColor back = ToQColor(c.BackColor()), fore = ToQColor(c.ForeColor());
    // A control's colours hold while it is enabled; disabled, its text greys as every
    // disabled control's does, whatever colour the form gave it.
    const QPalette standard = QApplication::palette(w);
    auto text = [&](QPalette::ColorRole role) {
        pal.setColor(QPalette::Active, role, fore);
        pal.setColor(QPalette::Inactive, role, fore);
        pal.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
    };
    // The back colour goes to the palette role the kind paints with: Base for fields, lists and
    // grids, Button for command buttons, both for combo boxes, Window for the others except lines.
    switch (c.kind()) {
        case Kind::TextBox: case Kind::ListBox: case Kind::FileList: case Kind::DirList: case Kind::Grid:
            pal.setColor(QPalette::Base, back);
            text(QPalette::Text);
            break;
        case Kind::ComboBox: case Kind::DriveList:
            pal.setColor(QPalette::Base, back);
            pal.setColor(QPalette::Button, back);
            text(QPalette::Text);
            text(QPalette::ButtonText);
            break;
        case Kind::CommandButton:
            pal.setColor(QPalette::Button, back);
            text(QPalette::ButtonText);
            break;
        case Kind::Line:
            applyPlace(c, w);
            return;
        default:
            pal.setColor(QPalette::Window, back);
            text(QPalette::WindowText);
            break;
    }
    w->setPalette(pal);
}

void FormWindow::applyText(Control& c, QWidget* w) {
    switch (c.kind()) {
        case Kind::TextBox:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                const QString t = shownText(c);
                // Writing an equal text is avoided because setText() moves the cursor to the end,
                // drops the selection and empties the undo history.
                if (e->text() != t) e->setText(t);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                const QString t = toPlain(c.Text());
                if (p->toPlainText() != t) p->setPlainText(t);
            }
            applySelection(c, w);
            break;
        case Kind::Label: {
            auto* l = static_cast<QLabel*>(w);
            // Labels lose the mnemonic mark here, while the buttons below keep theirs, which Qt
            // turns into Alt+letter.
            l->setText(StripMnemonic(ToQ(c.Caption())));
            // The original wraps a caption at word ends only when the label is tall enough.
            l->setWordWrap(c.Height() >= 2 * forms::DefaultHeight(Kind::Label, c.Font()));
            break;
        }
        case Kind::CommandButton: case Kind::CheckBox: case Kind::OptionButton:
            static_cast<QAbstractButton*>(w)->setText(ToQ(c.Caption()));
            break;
        case Kind::Frame:
            static_cast<FrameWidget*>(w)->setTitle(ToQ(c.Caption()));
            break;
        case Kind::ComboBox:
            if (QLineEdit* e = static_cast<QComboBox*>(w)->lineEdit()) {
                const QString t = ToQ(c.Text());
                if (e->text() != t) e->setText(t);
                applySelection(c, w);
            }
            break;
        default:
            break;
    }
}

// Writes the model's selection, or just the cursor when SelLength is 0. The text must already be
// in place, since the positions refer to it.
void FormWindow::applySelection(Control& c, QWidget* w) {
    if (QLineEdit* e = lineEditOf(w)) {
        if (c.SelLength() > 0) e->setSelection(c.SelStart(), c.SelLength());
        else e->setCursorPosition(c.SelStart());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cur = p->textCursor();
        // The first setPosition() moves the anchor too, the second leaves it there. In "ab\r\ncd"
        // with SelStart 4 and SelLength 2 they go to 3 and 5, which selects cd.
        cur.setPosition(plainPos(c.Text(), c.SelStart()));
        if (c.SelLength() > 0)
            cur.setPosition(plainPos(c.Text(), c.SelStart() + c.SelLength()), QTextCursor::KeepAnchor);
        p->setTextCursor(cur);
    }
}

// Fills the widget anew. Clearing it loses the selection, the current line and the scroll
// position, so applyListState() has to follow.
void FormWindow::applyItems(Control& c, QWidget* w) {
    QStringList items;
    items.reserve(c.ListCount());
    for (int i = 0; i < c.ListCount(); ++i) items << ToQ(c.List(i));
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clear();
        l->addItems(items);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->clear();
        cb->addItems(items);
    }
    applyListState(c, w);
}

// Puts the model's selection, current line and top line on a list, or its index and text on a
// combo box. The items must be in already: a single-choice list treats an index at or past its
// count as no choice.
void FormWindow::applyListState(Control& c, QWidget* w) {
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const int n = l->count();
        // Each line has its own flag; NoUpdate moves the current line without touching those just
        // set.
        if (c.MultiSelect()) {
            for (int i = 0; i < n; ++i) l->item(i)->setSelected(c.Selected(i));
            if (c.ListIndex() >= 0 && c.ListIndex() < n)
                l->setCurrentRow(c.ListIndex(), QItemSelectionModel::NoUpdate);
        } else if (c.ListIndex() >= 0 && c.ListIndex() < n) {
            l->setCurrentRow(c.ListIndex(), QItemSelectionModel::ClearAndSelect);
        } else {
            // clearSelection() alone would keep a current line, so that goes to -1 as well.
            l->clearSelection();
            l->setCurrentRow(-1, QItemSelectionModel::Clear);
        }
        l->verticalScrollBar()->setValue(c.TopIndex());
        if (c.ListIndex() >= 0 && c.ListIndex() < n) {
            l->scrollToItem(l->item(c.ListIndex()));
            // The list scrolled to show the chosen item: the model learns its new top.
            const int top = l->verticalScrollBar()->value();
            if (top != c.TopIndex()) {
                Control* cp = &c;
                // Deferred because this runs while the model's own change is being shown, with
                // syncing_ held. From top 0 with 10 whole lines in view and ListIndex 14, the list
                // moves to top 5, and the model hears userScroll(5) from the event loop. By then
                // the control may be gone, hence the checks.
                QTimer::singleShot(0, this, [this, cp, top] {
                    if (!detached_ && widgets_.count(cp)) forward([cp, top] { cp->userScroll(top); });
                });
            }
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->currentIndex() != c.ListIndex()) cb->setCurrentIndex(c.ListIndex());
        if (cb->isEditable()) applyText(c, w);  // the box's text need not be an item's
    }
}

// GridView got the control when create() made it, so it is told that something changed, not what.
void FormWindow::applyGrid(Control&, QWidget* w) { static_cast<GridView*>(w)->shapeChanged(); }

void FormWindow::applyGridCell(Control&, QWidget* w, int, int) { static_cast<GridView*>(w)->cellsChanged(); }

void FormWindow::applyTimer(Control& c) {
    QTimer* t = timers_[&c];
    if (c.Enabled() && c.Interval() > 0) {
        // start() on a running timer begins the wait again, so a timer already running at this
        // interval is left alone. An interval of 0 stops it, where Qt would fire without pause.
        if (!t->isActive() || t->interval() != c.Interval()) t->start(c.Interval());
    } else {
        t->stop();
    }
}

// Searches the labels of the list's own container that are left-aligned, and keeps the one whose
// gap is nearest to zero; of two equal ones the first stays.
Control* FormWindow::headingOf(const Control& list) const {
    // In twips: the designer leaves at most a row's gap between a heading and its list.
    constexpr int kSlack = 30, kMaxGap = 150;
    Control* best = nullptr;
    int bestGap = 0;
    for (Control* c : form_->Controls()) {
        if (c->kind() != Kind::Label || c->Container() != list.Container() || c->Alignment() != 0) continue;
        // Distance from the label's bottom to the list's top, negative when they overlap. A label
        // at 740, 240 high, over a list at 1000 has a gap of 20, within the -30 to 150 allowed.
        const int gap = list.Top() - (c->Top() + c->Height());
        if (gap < -kSlack || gap > kMaxGap || std::abs(c->Left() - list.Left()) > kSlack) continue;
        // At least half the list's width and at most 30 more: for a list of 3000, from 1500 to
        // 3030.
        if (2 * c->Width() < list.Width() || c->Width() > list.Width() + kSlack) continue;
        if (!best || std::abs(gap) < bestGap) {
            best = c;
            bestGap = std::abs(gap);
        }
    }
    return best;
}

void FormWindow::scrollHeading(const Control& list) {
    auto* l = qobject_cast<QListWidget*>(widgetOf(list));
    if (!l) return;
    Control* heading = headingOf(list);
    QWidget* label = heading ? widgetOf(*heading) : nullptr;
    QPointer<QWidget>& was = headings_[&list];
    // The list had another label as heading before: its text goes back to its place. The QPointer
    // is null if that label has been deleted.
    if (was && was != label) was->setContentsMargins(0, 0, 0, 0);
    was = label;
    // The label's text starts left of the label by as much as the lines have scrolled (a
    // margin that counts the screen's safe area cannot be negative).
    if (label) {
        label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        // Scrolled by 40 pixels, the label gets a left margin of -40 and its text starts 40 pixels
        // to the left.
        label->setContentsMargins(-l->horizontalScrollBar()->value(), 0, 0, 0);
    }
}

// Goes through every list, since one label moved can become or stop being the heading of any of
// them.
void FormWindow::scrollHeadings() {
    for (Control* c : form_->Controls())
        if (isListView(c->kind())) scrollHeading(*c);
}

bool FormWindow::blocked() const {
    forms::Form* m = forms::App().ModalForm();
    return m && m != form_;
}

void FormWindow::propertyChanged(Control& c, Prop p, int index, int col) {
    if (!built_ || detached_) return;
    if (c.kind() == Kind::Timer) {
        if (p == Prop::Enabled || p == Prop::Interval) applyTimer(c);
        return;
    }
    QWidget* w = widgetOf(c);
    if (!w) return;
    Syncing s(*this);
    apply(c, w, p, index, col);
}

// Brings one property of the model to the widget. index is an item's, or the row for GridCell,
// where col is the column; the other properties ignore both. Callers hold a Syncing.
void FormWindow::apply(Control& c, QWidget* w, Prop p, int index, int col) {
    switch (p) {
        case Prop::Geometry:
            applyPlace(c, w);
            if (c.kind() == Kind::Label || isListView(c.kind())) scrollHeadings();
            break;
        case Prop::Text: case Prop::PasswordChar:
            if (c.kind() == Kind::Grid) applyGridCell(c, w, c.Row(), c.Col());
            else applyText(c, w);
            break;
        case Prop::Selection:
            applySelection(c, w);
            break;
        case Prop::Enabled:
            w->setEnabled(c.Enabled());
            break;
        case Prop::Visible:
            w->setVisible(c.Visible());
            break;
        case Prop::Locked:
            if (auto* e = lineEditOf(w)) e->setReadOnly(c.Locked());
            else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) pt->setReadOnly(c.Locked());
            break;
        case Prop::BackColor: case Prop::ForeColor:
            applyColors(c, w);
            if (c.kind() == Kind::Grid) applyGrid(c, w);
            break;
        case Prop::Font:
            w->setFont(ToQFont(c.Font()));
            if (c.kind() == Kind::Grid) applyGrid(c, w);
            // The label's wrapping depends on the default height for its font, so applyText()
            // decides it again.
            if (c.kind() == Kind::Label) applyText(c, w);
            break;
        case Prop::ToolTipText:
            w->setToolTip(ToQ(c.ToolTipText()));
            break;
        case Prop::Alignment:
            if (auto* e = lineEditOf(w)) e->setAlignment(hAlign(c.Alignment()) | Qt::AlignVCenter);
            else if (c.kind() == Kind::Label)
                static_cast<QLabel*>(w)->setAlignment(hAlign(c.Alignment()) | Qt::AlignTop);
            break;
        case Prop::BorderStyle:
            if (c.kind() == Kind::Label || c.kind() == Kind::PictureBox) {
                auto* l = static_cast<QLabel*>(w);
                l->setFrameStyle(c.BorderStyle() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            }  // text boxes keep their frame: the designer code never asks otherwise
            break;
        case Prop::Style:
            if (c.kind() == Kind::ComboBox) {
                auto* cb = static_cast<QComboBox*>(w);
                const bool editable = c.Style() == 0;
                // When the box becomes editable its field is a new object, so watch() and the
                // selection signals have to be set up for it here.
                if (cb->isEditable() != editable) {
                    cb->setEditable(editable);
                    if (editable) {
                        cb->setLineEdit(new FieldEdit(cb));
                        cb->setCompleter(nullptr);
                        watch(cb, c);
                        auto sel = [this, cp = &c, w] { userSelection(*cp, w); };
                        QObject::connect(cb->lineEdit(), &QLineEdit::cursorPositionChanged, this, sel);
                        QObject::connect(cb->lineEdit(), &QLineEdit::selectionChanged, this, sel);
                    }
                    applyListState(c, w);
                }
            } else if (isListView(c.kind())) {
                applyListState(c, w);
            }
            break;
        case Prop::Items:
            applyItems(c, w);
            if (c.kind() == Kind::ComboBox) applyText(c, w);
            break;
        case Prop::ItemAdded: case Prop::ItemRemoved:
            // One item in or out: long lists filled line by line stay cheap.
            if (auto* l = qobject_cast<QListWidget*>(w)) {
                // The model's list has changed already: List(index) is the new item, while a
                // removed index is the place it had.
                if (p == Prop::ItemAdded) l->insertItem(index, ToQ(c.List(index)));
                else delete l->takeItem(index);
                // Qt shifts its current row by itself: with row 3 current, an insertion at 1 makes
                // it 4. If the model says 4 too, nothing more is done.
                if (l->currentRow() != c.ListIndex()) applyListState(c, w);
            } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                if (p == Prop::ItemAdded) cb->insertItem(index, ToQ(c.List(index)));
                else cb->removeItem(index);
                // An editable box is done again each time, because Qt may have changed its field
                // along with the items.
                if (cb->currentIndex() != c.ListIndex() || cb->isEditable()) applyListState(c, w);
            }
            break;
        case Prop::ItemText:
            if (auto* l = qobject_cast<QListWidget*>(w)) {
                if (QListWidgetItem* it = l->item(index)) it->setText(ToQ(c.List(index)));
            } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                cb->setItemText(index, ToQ(c.List(index)));
            }
            break;
        case Prop::ListIndex:
            applyListState(c, w);
            break;
        case Prop::ItemSelected:
            if (auto* l = qobject_cast<QListWidget*>(w)) {
                if (QListWidgetItem* it = l->item(index)) it->setSelected(c.Selected(index));
            }
            break;
        case Prop::TopIndex:
            if (auto* l = qobject_cast<QListWidget*>(w)) l->verticalScrollBar()->setValue(c.TopIndex());
            break;
        case Prop::Value:
            if (auto* cb = qobject_cast<QCheckBox*>(w)) {
                // Three states are on just while Value is 2; otherwise Qt's own toggling on a
                // click could pass through the partly checked one.
                cb->setTristate(c.Value() == 2);
                cb->setCheckState(c.Value() == 1 ? Qt::Checked : c.Value() == 2 ? Qt::PartiallyChecked
                                                                                 : Qt::Unchecked);
            } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
                r->setChecked(c.Value() == 1);
            }
            break;
        case Prop::GridShape:
            applyGrid(c, w);
            break;
        case Prop::GridCell:
            applyGridCell(c, w, index, col);
            break;
        case Prop::GridCurrent:
            if (c.kind() == Kind::Grid) static_cast<GridView*>(w)->followCurrent();
            break;
        case Prop::Picture:
            if (c.kind() == Kind::PictureBox) {
                // Works on a copy, turning img\logo.bmp into img/logo.bmp; an empty name clears
                // the picture.
                std::string file = c.Picture();
                for (char& ch : file)
                    if (ch == '\\') ch = '/';
                static_cast<QLabel*>(w)->setPixmap(file.empty() ? QPixmap() : QPixmap(ToQ(file)));
            }
            break;
        case Prop::Container: {
            // The new container's widget is made if it has none yet. setParent() hides the widget
            // and moves it to the corner, so applyPlace() must follow to place and show it.
            w->setParent(containerWidget(c));
            applyPlace(c, w);
            break;
        }
        case Prop::Default:
            if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault(c.Default());
            break;
        default:  // MaxLength, TabStop, Cancel, Path, MultiLine...: the model alone uses them
            break;
    }
}

void FormWindow::formChanged(Prop p) {
    if (!built_ || detached_) return;
    Syncing s(*this);
    switch (p) {
        case Prop::Caption:
            setWindowTitle(ToQ(form_->Caption()));
            break;
        case Prop::Geometry:
            applyGeometry();
            break;
        case Prop::BackColor: {
            QPalette pal = palette();
            pal.setColor(QPalette::Window, ToQColor(form_->BackColor()));
            setPalette(pal);
            break;
        }
        case Prop::MousePointer:
            if (form_->MousePointer() == forms::vbHourglass) setCursor(Qt::WaitCursor);
            else unsetCursor();
            break;
        default:
            break;
    }
}

void FormWindow::applyGeometry() {
    Syncing s(*this);
    // The model's size includes the window frame, while Qt's resize() and setFixedSize() leave it
    // out: 400 pixels with 8 of frame give 392. The position needs no such step, as move() places
    // the frame's corner.
    const QPoint extra = driver_.frameExtra(*form_);
    const int w = std::max(1, driver_.px(form_->Width()) - extra.x());
    const int h = std::max(1, driver_.px(form_->Height()) - extra.y());
    // Style 2 can be resized by the user. Limits left by an earlier setFixedSize() must go first,
    // or resize() would be held to them.
    if (form_->BorderStyle() == 2) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(w, h);
    } else {
        setFixedSize(w, h);
    }
    move(driver_.px(form_->Left()), driver_.px(form_->Top()));
}

void FormWindow::focusChanged(Control* to) {
    if (!built_ || detached_ || !to) return;
    // The model moves the focus along the form's path as keys are typed: a focused button
    // or drop-down box shows its focus as a field does, as after a Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* w = widgetOf(*to);
    if (!w || w->hasFocus()) return;
    Syncing s(*this);
    w->setFocus(Qt::OtherFocusReason);
    applySelection(*to, w);
}

// Gives Qt's focus back to the control the model calls active, provided this window is the active
// one.
void FormWindow::reconcileFocus() {
    if (detached_) return;
    // A button held down is a click under way: taking the focus from it now would cancel
    // the click (a button lets go of its press when it loses the focus), as when the
    // window manager activates the window between the press and the release. The model
    // hears of the click at the release and moves its own focus then; look again after it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Looks again every 20 ms until no button is down; tied to this, the call is dropped if
        // the window is destroyed.
        QTimer::singleShot(20, this, [this] { reconcileFocus(); });
        return;
    }
    Control* active = form_->ActiveControl();
    QWidget* w = active ? widgetOf(*active) : nullptr;
    if (w && !w->hasFocus() && isActiveWindow()) {
        Syncing s(*this);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::detach() {
    detached_ = true;
    for (auto& [c, t] : timers_) t->stop();
    // The filters come off while owners_ still lists the objects. With the maps empty, widgetOf()
    // finds nothing; the widgets themselves remain the window's children until it is deleted.
    for (auto it = owners_.begin(); it != owners_.end(); ++it) it.key()->removeEventFilter(this);
    owners_.clear();
    headings_.clear();
    widgets_.clear();
    timers_.clear();
}

}  // namespace gui
