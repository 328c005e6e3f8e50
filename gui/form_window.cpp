#include "gui/form_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "gui/qt_text.h"
#include "platform/forms/layout.h"
#include "platform/text/text.h"

namespace gui {

using forms::Control;
using forms::Kind;
using forms::Prop;

namespace {

bool isListView(Kind k) { return k == Kind::ListBox || k == Kind::FileList || k == Kind::DirList; }
bool isCombo(Kind k) { return k == Kind::ComboBox || k == Kind::DriveList; }
bool isFocusable(Kind k) {
    return !(k == Kind::Label || k == Kind::Frame || k == Kind::SpinButton || k == Kind::Timer ||
             k == Kind::Line);
}

// The text box's text as shown: a password field shows its mask character instead.
QString shownText(const Control& c) {
    if (!c.PasswordChar().empty())
        return QString(qsizetype(c.Text().size()), ToQ(c.PasswordChar().substr(0, 1)).at(0));
    return ToQ(c.Text());
}

// A multi-line field holds "\r\n" line ends; Qt shows "\n". Positions differ by the CRs.
QString toPlain(const std::string& s) {
    QString q = ToQ(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}
int plainPos(const std::string& s, int pos) {
    int crs = 0;
    for (int i = 0; i < pos && i < int(s.size()); ++i)
        if (s[i] == '\r' && i + 1 < int(s.size()) && s[i + 1] == '\n') ++crs;
    return pos - crs;
}
int modelPos(const std::string& s, int plain) {
    int i = 0;
    for (int q = 0; q < plain && i < int(s.size()); ++q)
        i += s[i] == '\r' && i + 1 < int(s.size()) && s[i + 1] == '\n' ? 2 : 1;
    return i;
}

Qt::Alignment hAlign(int a) {
    return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

QLineEdit* lineEditOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return nullptr;
}

// List lines start at the list's border, as on the original, so that a heading label
// above a fixed-pitch list lines up with its columns.
class ListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_FocusFrameHMargin) return 0;
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

QStyle* listStyle() {
    static QStyle* style = [] {
        auto* s = new ListStyle(QApplication::style()->name());
        s->setParent(qApp);
        return s;
    }();
    return style;
}

bool isCaretKey(int k, bool multiLine) {
    return k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End ||
           (multiLine && (k == Qt::Key_Up || k == Qt::Key_Down));
}

}  // namespace

FormWindow::FormWindow(QtDriver& driver, forms::Form& form) : QWidget(nullptr), driver_(driver), form_(&form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::widgetOf(const Control& c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::build() {
    if (built_) return;
    built_ = true;
    Syncing s(*this);
    setWindowTitle(ToQ(form_->Caption()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(form_->BackColor()));
    setPalette(pal);
    for (Control* c : form_->Controls())
        if (!widgets_.count(c) && !timers_.count(c)) create(*c);
    scrollHeadings();
    applyGeometry();
    formChanged(Prop::MousePointer);
}

void FormWindow::controlAdded(Control& c) {
    if (!built_ || detached_) return;
    Syncing s(*this);
    create(c);
}

QWidget* FormWindow::containerWidget(Control& c) {
    Control* box = c.Container();
    if (!box) return this;
    if (QWidget* w = widgetOf(*box)) return w;
    return create(*box);
}

QWidget* FormWindow::create(Control& c) {
    if (c.kind() == Kind::Timer) {
        auto* t = new QTimer(this);
        timers_[&c] = t;
        QObject::connect(t, &QTimer::timeout, this, [this, &c] {
            if (detached_ || !form_->IsLoaded()) return;
            // A timer on a form behind a modal dialog waits for the next tick.
            if (blocked()) return;
            forward([&c] { c.fireTimer(); });
        });
        applyTimer(c);
        return nullptr;
    }
    QWidget* parent = containerWidget(c);
    QWidget* w = nullptr;
    switch (c.kind()) {
        case Kind::TextBox:
            if (c.MultiLine()) {
                auto* e = new QPlainTextEdit(parent);
                e->setContextMenuPolicy(Qt::NoContextMenu);
                e->setAcceptDrops(false);
                e->setTabChangesFocus(false);
                w = e;
            } else {
                auto* e = new QLineEdit(parent);
                e->setContextMenuPolicy(Qt::NoContextMenu);
                e->setDragEnabled(false);
                e->setAcceptDrops(false);
                w = e;
            }
            break;
        case Kind::Label: {
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            l->setAutoFillBackground(true);
            w = l;
            break;
        }
        case Kind::CommandButton: {
            auto* b = new QPushButton(parent);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: {
            auto* l = new ListWidget(parent);
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
            l->setEditTriggers(QAbstractItemView::NoEditTriggers);
            l->setTextElideMode(Qt::ElideNone);
            l->setContextMenuPolicy(Qt::NoContextMenu);
            l->setStyle(listStyle());
            w = l;
            break;
        }
        case Kind::ComboBox: case Kind::DriveList: {
            auto* cb = new ComboWidget(parent);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setMaxVisibleItems(16);
            if (c.kind() == Kind::ComboBox && c.Style() == 0) {
                cb->setEditable(true);
                cb->setCompleter(nullptr);
                cb->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
                cb->lineEdit()->setDragEnabled(false);
                cb->lineEdit()->setAcceptDrops(false);
            }
            w = cb;
            break;
        }
        case Kind::CheckBox:
            w = new QCheckBox(parent);
            break;
        case Kind::OptionButton: {
            auto* r = new QRadioButton(parent);
            r->setAutoExclusive(false);
            w = r;
            break;
        }
        case Kind::Frame:
            w = new FrameWidget(parent);
            break;
        case Kind::SpinButton:
            w = new SpinWidget(parent);
            break;
        case Kind::Grid:
            w = new GridView(c, [this](int twips) { return driver_.px(twips); }, parent);
            break;
        case Kind::PictureBox: {
            auto* l = new QLabel(parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setAutoFillBackground(true);
            w = l;
            break;
        }
        case Kind::Line:
            w = new LineWidget(parent);
            break;
        case Kind::Timer:
            break;
    }
    w->setFocusPolicy(isFocusable(c.kind()) && c.kind() != Kind::PictureBox ? Qt::StrongFocus
                      : c.kind() == Kind::PictureBox                       ? Qt::ClickFocus
                                                                           : Qt::NoFocus);
    widgets_[&c] = w;
    watch(w, c);
    if (auto* g = dynamic_cast<GridView*>(w))
        for (QTableView* heading : g->headings()) watch(heading, c);  // clicks on the fixed cells
    connectSignals(c, w);
    applyAll(c, w);
    // Frames and pictures lie under the controls placed beside them.
    if (c.kind() == Kind::Frame || c.kind() == Kind::PictureBox) w->lower();
    return w;
}

void FormWindow::watch(QObject* o, Control& c) {
    owners_.insert(o, &c);
    o->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(o)) {
        owners_.insert(view->viewport(), &c);
        view->viewport()->installEventFilter(this);
    }
    if (auto* cb = qobject_cast<QComboBox*>(o); cb && cb->lineEdit()) {
        owners_.insert(cb->lineEdit(), &c);
        cb->lineEdit()->installEventFilter(this);
    }
}

void FormWindow::connectSignals(Control& c, QWidget* w) {
    Control* cp = &c;
    switch (c.kind()) {
        case Kind::TextBox:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                auto sel = [this, cp, w] { userSelection(*cp, w); };
                QObject::connect(e, &QLineEdit::cursorPositionChanged, this, sel);
                QObject::connect(e, &QLineEdit::selectionChanged, this, sel);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                auto sel = [this, cp, w] { userSelection(*cp, w); };
                QObject::connect(p, &QPlainTextEdit::cursorPositionChanged, this, sel);
                QObject::connect(p, &QPlainTextEdit::selectionChanged, this, sel);
            }
            break;
        case Kind::CommandButton:
            QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, [this, cp] {
                if (!syncing_) forward([cp] { cp->click(); });
            });
            break;
        case Kind::CheckBox: case Kind::OptionButton:
            // Mouse clicks come through mouse(); this is the caption's Alt+letter. Qt has
            // toggled the box already: the model decides, and the box shows its verdict.
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, cp, w] {
                if (syncing_) return;
                forward([cp] { cp->click(); });
                if (!detached_ && widgetOf(*cp) == w) {
                    Syncing s(*this);
                    apply(*cp, w, Prop::Value, -1, -1);
                }
            });
            break;
        case Kind::ComboBox: case Kind::DriveList: {
            auto* cb = static_cast<QComboBox*>(w);
            QObject::connect(cb, &QComboBox::activated, this, [this, cp, w](int i) {
                if (syncing_) return;
                forward([cp, i] {
                    if (i >= 0 && i < cp->ListCount()) cp->select(i);
                });
                if (!detached_ && widgetOf(*cp) == w) {
                    Syncing s(*this);
                    applyListState(*cp, w);
                    applyText(*cp, w);
                }
            });
            if (QLineEdit* e = cb->lineEdit()) {
                auto sel = [this, cp, w] { userSelection(*cp, w); };
                QObject::connect(e, &QLineEdit::cursorPositionChanged, this, sel);
                QObject::connect(e, &QLineEdit::selectionChanged, this, sel);
            }
            break;
        }
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: {
            auto* l = static_cast<QListWidget*>(w);
            QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, cp](int v) {
                if (!syncing_ && v != cp->TopIndex()) forward([cp, v] { cp->userScroll(v); });
            });
            QObject::connect(l->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                             [this, cp] { scrollHeading(*cp); });
            break;
        }
        case Kind::SpinButton: {
            auto* s = static_cast<SpinWidget*>(w);
            s->onUp = [this, cp] { forward([cp] { cp->spinUp(); }); };
            s->onDown = [this, cp] { forward([cp] { cp->spinDown(); }); };
            break;
        }
        default:
            break;
    }
}

// ---- Model -> widgets ------------------------------------------------------------------

void FormWindow::applyAll(Control& c, QWidget* w) {
    w->setFont(ToQFont(c.Font()));
    applyColors(c, w);
    applyPlace(c, w);
    w->setToolTip(ToQ(c.ToolTipText()));
    for (Prop p : {Prop::Alignment, Prop::BorderStyle, Prop::Locked, Prop::Default, Prop::Picture, Prop::Style})
        apply(c, w, p, -1, -1);
    if (isListView(c.kind()) || isCombo(c.kind())) applyItems(c, w);
    if (c.kind() == Kind::Grid) applyGrid(c, w);
    if (c.kind() == Kind::CheckBox || c.kind() == Kind::OptionButton) apply(c, w, Prop::Value, -1, -1);
    applyText(c, w);
}

void FormWindow::applyPlace(Control& c, QWidget* w) {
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
                if (e->text() != t) e->setText(t);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                const QString t = toPlain(c.Text());
                if (p->toPlainText() != t) p->setPlainText(t);
            }
            applySelection(c, w);
            break;
        case Kind::Label: {
            auto* l = static_cast<QLabel*>(w);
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

void FormWindow::applySelection(Control& c, QWidget* w) {
    if (QLineEdit* e = lineEditOf(w)) {
        if (c.SelLength() > 0) e->setSelection(c.SelStart(), c.SelLength());
        else e->setCursorPosition(c.SelStart());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cur = p->textCursor();
        cur.setPosition(plainPos(c.Text(), c.SelStart()));
        if (c.SelLength() > 0)
            cur.setPosition(plainPos(c.Text(), c.SelStart() + c.SelLength()), QTextCursor::KeepAnchor);
        p->setTextCursor(cur);
    }
}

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

void FormWindow::applyListState(Control& c, QWidget* w) {
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const int n = l->count();
        if (c.MultiSelect()) {
            for (int i = 0; i < n; ++i) l->item(i)->setSelected(c.Selected(i));
            if (c.ListIndex() >= 0 && c.ListIndex() < n)
                l->setCurrentRow(c.ListIndex(), QItemSelectionModel::NoUpdate);
        } else if (c.ListIndex() >= 0 && c.ListIndex() < n) {
            l->setCurrentRow(c.ListIndex(), QItemSelectionModel::ClearAndSelect);
        } else {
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

void FormWindow::applyGrid(Control&, QWidget* w) { static_cast<GridView*>(w)->shapeChanged(); }

void FormWindow::applyGridCell(Control&, QWidget* w, int, int) { static_cast<GridView*>(w)->cellsChanged(); }

void FormWindow::applyTimer(Control& c) {
    QTimer* t = timers_[&c];
    if (c.Enabled() && c.Interval() > 0) {
        if (!t->isActive() || t->interval() != c.Interval()) t->start(c.Interval());
    } else {
        t->stop();
    }
}

Control* FormWindow::headingOf(const Control& list) const {
    // In twips: the designer leaves at most a row's gap between a heading and its list.
    constexpr int kSlack = 30, kMaxGap = 150;
    Control* best = nullptr;
    int bestGap = 0;
    for (Control* c : form_->Controls()) {
        if (c->kind() != Kind::Label || c->Container() != list.Container() || c->Alignment() != 0) continue;
        const int gap = list.Top() - (c->Top() + c->Height());
        if (gap < -kSlack || gap > kMaxGap || std::abs(c->Left() - list.Left()) > kSlack) continue;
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
    if (was && was != label) was->setContentsMargins(0, 0, 0, 0);
    was = label;
    // The label's text starts left of the label by as much as the lines have scrolled (a
    // margin that counts the screen's safe area cannot be negative).
    if (label) {
        label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        label->setContentsMargins(-l->horizontalScrollBar()->value(), 0, 0, 0);
    }
}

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
                if (cb->isEditable() != editable) {
                    cb->setEditable(editable);
                    if (editable) {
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
                if (p == Prop::ItemAdded) l->insertItem(index, ToQ(c.List(index)));
                else delete l->takeItem(index);
                if (l->currentRow() != c.ListIndex()) applyListState(c, w);
            } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                if (p == Prop::ItemAdded) cb->insertItem(index, ToQ(c.List(index)));
                else cb->removeItem(index);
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
                std::string file = c.Picture();
                for (char& ch : file)
                    if (ch == '\\') ch = '/';
                static_cast<QLabel*>(w)->setPixmap(file.empty() ? QPixmap() : QPixmap(ToQ(file)));
            }
            break;
        case Prop::Container: {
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
    const QPoint extra = driver_.frameExtra(*form_);
    const int w = std::max(1, driver_.px(form_->Width()) - extra.x());
    const int h = std::max(1, driver_.px(form_->Height()) - extra.y());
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

void FormWindow::reconcileFocus() {
    if (detached_) return;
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
    for (auto it = owners_.begin(); it != owners_.end(); ++it) it.key()->removeEventFilter(this);
    owners_.clear();
    headings_.clear();
    widgets_.clear();
    timers_.clear();
}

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
            if (byUser && form_->ActiveControl() != &c && c.CanTakeFocus())
                forward([&c] { c.focus(); });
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
    if (type == QEvent::MouseButtonPress && left) skipRelease_ = secondPress;
    switch (c.kind()) {
        case Kind::ListBox: case Kind::FileList: case Kind::DirList: {
            auto* l = static_cast<QListWidget*>(w);
            if (watched != l->viewport()) return false;
            if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) return true;
            const int row = l->indexAt(me->position().toPoint()).row();
            if (type == QEvent::MouseButtonPress) {
                if (secondPress) return true;  // the double click that follows acts for it
                if (left && row >= 0) forward([&c, row] { c.select(row); });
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
            if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) return true;
            if (!at.isValid()) {
                if (type == QEvent::MouseButtonPress) forward([&c] { c.focus(); });
                return true;
            }
            const int r = at.row(), col = at.column();
            if (type == QEvent::MouseButtonPress && left && !secondPress)
                forward([&c, r, col] { c.clickCell(r, col); });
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
    if (syncing_ || detached_ || !e->spontaneous() || !form_->IsLoaded()) return;
    driver_.UserPlaced(*form_);
    const QPoint extra = driver_.frameExtra(*form_);
    const QPoint pos = frameGeometry().topLeft();
    form_->userMoved(driver_.twips(pos.x()), driver_.twips(pos.y()), driver_.twips(width() + extra.x()),
                     driver_.twips(height() + extra.y()));
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (syncing_ || detached_ || !e->spontaneous() || !form_->IsLoaded()) return;
    driver_.UserPlaced(*form_);
    const QPoint extra = driver_.frameExtra(*form_);
    const QPoint pos = frameGeometry().topLeft();
    form_->userMoved(driver_.twips(pos.x()), driver_.twips(pos.y()), driver_.twips(width() + extra.x()),
                     driver_.twips(height() + extra.y()));
}

}  // namespace gui
