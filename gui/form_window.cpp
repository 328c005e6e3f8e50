// The window of a form: making the widgets of its controls and connecting them.
#include "gui/form_window_interno.h"

namespace gui {

namespace {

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

// One style shared by the lists, made at the first call, when the application must already exist.
// QWidget::setStyle() does not take ownership, so qApp is made the parent and deletes it.
QStyle* listStyle() {
    static QStyle* style = [] {
        // Built from the style's name, which gives the proxy a base of its own; handed the
        // application's style itself, it would take ownership of it.
        auto* s = new ListStyle(QApplication::style()->name());
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// A field changes only by keys, which the model hears of: no context menu, no drag and drop.
void typingOnly(QWidget* edit) {
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setDragEnabled(false);
}

// Labels and pictures paint their own back colour.
QLabel* filledLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAutoFillBackground(true);
    return l;
}

}  // namespace

FormWindow::FormWindow(QtDriver& driver, forms::Form& form) : QWidget(nullptr), driver_(driver), form_(&form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
}

FormWindow::~FormWindow() = default;

// Gives nullptr for a timer, which has no widget, and for any control after detach(), which
// empties the map.
QWidget* FormWindow::widgetOf(const Control& c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::build() {
    if (built_) return;
    // Set before the rest because formChanged(), called at the end, does nothing while it is
    // false.
    built_ = true;
    Syncing s(*this);
    setWindowTitle(ToQ(form_->Caption()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(form_->BackColor()));
    setPalette(pal);
    // create() makes a missing container first, so a frame listed after its own label already has
    // its widget when the loop reaches it; making it again would leave two.
    for (Control* c : form_->Controls())
        if (!widgets_.count(c) && !timers_.count(c)) create(*c);
    // Pairing a list with its heading needs both widgets, so it waits until the loop is over.
    scrollHeadings();
    applyGeometry();
    formChanged(Prop::MousePointer);
}

void FormWindow::controlAdded(Control& c) {
    if (!built_ || detached_) return;
    Syncing s(*this);
    create(c);
}

// Gives the widget the control must be a child of: the window itself when it has no container,
// otherwise the container's, made on the spot if needed. Containers within containers are made
// outermost first, since create() comes back here for each parent.
QWidget* FormWindow::containerWidget(Control& c) {
    Control* box = c.Container();
    if (!box) return this;
    if (QWidget* w = widgetOf(*box)) return w;
    return create(*box);
}

// Makes, registers, connects and fills the widget of one control; a timer gets a QTimer and the
// result is nullptr. Callers hold a Syncing, because the signals are connected before applyAll()
// writes the values and those writes can set them off.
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
                e->setTabChangesFocus(false);
                w = e;
            } else {
                w = new FieldEdit(parent);
            }
            typingOnly(w);
            break;
        case Kind::Label: {
            auto* l = filledLabel(parent);
            l->setTextFormat(Qt::PlainText);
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
            // Used for single-choice lists too; applyListState() selects one line at most when the
            // model's MultiSelect is off.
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
            // Qt would otherwise add typed text as an item on Enter, and its indexes would no
            // longer match the model's.
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setMaxVisibleItems(16);
            if (c.kind() == Kind::ComboBox && c.Style() == 0) {
                cb->setEditable(true);
                cb->setLineEdit(new FieldEdit(cb));
                // setEditable() brings a completer along, which would fill in text that no key
                // typed.
                cb->setCompleter(nullptr);
                typingOnly(cb->lineEdit());
            }
            w = cb;
            break;
        }
        case Kind::CheckBox:
            w = new QCheckBox(parent);
            break;
        case Kind::OptionButton: {
            auto* r = new QRadioButton(parent);
            // Qt would uncheck the sibling buttons by itself; here each button shows its own Value
            // from the model.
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
            auto* l = filledLabel(parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case Kind::Line:
            w = new LineWidget(parent);
            break;
        case Kind::Timer:
            break;
    }
    // Picture boxes take the focus by click but not by Tab, the other focusable kinds by both.
    w->setFocusPolicy(forms::TakesFocus(c.kind()) && c.kind() != Kind::PictureBox ? Qt::StrongFocus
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

// Events of the object and of its inner parts reach eventFilter(), and owners_ tells whose they
// are. A scroll area gets its mouse events on the viewport and an editable combo box its typing in
// the line edit, so those are entered too. Watching the same object twice adds nothing: the hash
// entry is replaced and Qt keeps one filter.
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
                // The click may have unloaded the form or changed the widgets, so both are checked
                // before w is touched. If the model kept Value at 0 while Qt had ticked the box,
                // this unticks it.
                if (!detached_ && widgetOf(*cp) == w) {
                    Syncing s(*this);
                    apply(*cp, w, Prop::Value, -1, -1);
                }
            });
            break;
        case Kind::ComboBox: case Kind::DriveList: {
            auto* cb = static_cast<QComboBox*>(w);
            // activated comes for a user's choice, even of the item already shown, and not for
            // indexes set by code.
            QObject::connect(cb, &QComboBox::activated, this, [this, cp, w](int i) {
                if (syncing_) return;
                forward([cp, i] {
                    if (i >= 0 && i < cp->ListCount()) cp->select(i);
                });
                // Whatever was picked, the box goes back to the model's index and text, unless the
                // form went away meanwhile.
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
            // A value equal to TopIndex is the model's own scroll coming back, not the user's.
            QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, cp](int v) {
                if (!syncing_ && v != cp->TopIndex()) forward([cp, v] { cp->userScroll(v); });
            });
            // Sideways scrolling stays in the window: no syncing test, since the heading must
            // follow whoever moved the lines.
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

}  // namespace gui
