/*
 * Converts the forms model's fonts and colours to the toolkit's, key events to the model's
 * numbers, and draws the model's controls with widgets adapted from Qt's. The conversions are
 * stateless functions. The list caches the width of its widest line, which its delegate reads back
 * to size the lines. The grid is one table with three more tables laid over it for the fixed rows,
 * the fixed columns and their corner; all four share one model and one selection. The grid model
 * reads cells straight from the control, while changes of shape are gathered and applied later in
 * a single pass.
 */
#include "gui/qt_helpers.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "gui/qt_text.h"
#include "platform/text/text.h"

namespace gui {

// Maps the font names the model uses, in whatever case, to the Liberation family of the same kind;
// another name is passed on as it is, with a sans serif hint for when the system lacks it.
QFont ToQFont(const forms::Font& f) {
    const std::string name = text::UCase(f.Name);
    QString family;
    QFont::StyleHint hint = QFont::SansSerif;
    if (name == "ARIAL" || name == "MS SANS SERIF" || name == "TAHOMA" || name == "VERDANA") {
        family = QStringLiteral("Liberation Sans");
    } else if (name == "COURIER NEW" || name == "COURIER" || name == "FIXEDSYS" || name == "TERMINAL") {
        family = QStringLiteral("Liberation Mono");
        hint = QFont::Monospace;
    } else if (name == "TIMES NEW ROMAN" || name == "MS SERIF") {
        family = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    } else {
        family = ToQ(f.Name);
    }
    QFont q(family);
    q.setStyleHint(hint);
    if (hint == QFont::Monospace) q.setFixedPitch(true);
    // Qt refuses a point size of zero or less, so a font without a size gets 8.25.
    q.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

QColor ToQColor(forms::Color c) { return QColor(forms::RedOf(c), forms::GreenOf(c), forms::BlueOf(c)); }

// The model's colour has no alpha, so transparency is dropped here.
forms::Color FromQColor(const QColor& c) { return forms::RGB(c.red(), c.green(), c.blue()); }

// Gives the key code the model expects, or 0 for a key it has no code for. The keypad flag
// matters: 5 on the main row gives 53, while on the keypad it gives 96 + 5 = 101.
int VbKeyCode(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same codes as the toolkit's
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return forms::vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Return: case Qt::Key_Enter: return forms::vbKeyReturn;
        case Qt::Key_Escape: return forms::vbKeyEscape;
        case Qt::Key_Backspace: return forms::vbKeyBack;
        // Qt reports Shift+Tab as a key of its own; here both give the Tab code, and the Shift is
        // told apart through VbShift.
        case Qt::Key_Tab: case Qt::Key_Backtab: return forms::vbKeyTab;
        case Qt::Key_Space: return forms::vbKeySpace;
        case Qt::Key_PageUp: return forms::vbKeyPageUp;
        case Qt::Key_PageDown: return forms::vbKeyPageDown;
        case Qt::Key_End: return forms::vbKeyEnd;
        case Qt::Key_Home: return forms::vbKeyHome;
        case Qt::Key_Left: return forms::vbKeyLeft;
        case Qt::Key_Up: return forms::vbKeyUp;
        case Qt::Key_Right: return forms::vbKeyRight;
        case Qt::Key_Down: return forms::vbKeyDown;
        case Qt::Key_Insert: return forms::vbKeyInsert;
        case Qt::Key_Delete: return forms::vbKeyDelete;
        case Qt::Key_Shift: return forms::vbKeyShift;
        case Qt::Key_Control: return forms::vbKeyControl;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Plus: return keypad ? forms::vbKeyAdd : 187;
        case Qt::Key_Minus: return keypad ? forms::vbKeySubtract : 189;
        case Qt::Key_Asterisk: return keypad ? 106 : 0;
        case Qt::Key_Slash: return keypad ? 111 : 191;
        // A keypad's decimal key types a point or a comma depending on the keyboard layout, so
        // both give 110 there.
        case Qt::Key_Period: return keypad ? 110 : 190;
        case Qt::Key_Comma: return keypad ? 110 : 188;
        case Qt::Key_Equal: return 187;
        case Qt::Key_Semicolon: return 186;
        case Qt::Key_QuoteLeft: return 192;
        case Qt::Key_BracketLeft: return 219;
        case Qt::Key_Backslash: return 220;
        case Qt::Key_BracketRight: return 221;
        case Qt::Key_Apostrophe: return 222;
        default: return 0;
    }
}

int VbShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::vbShiftMask;
    if (m & Qt::ControlModifier) s |= forms::vbCtrlMask;
    if (m & Qt::AltModifier) s |= forms::vbAltMask;
    return s;
}

// Gives the single-byte character a key types, or 0 when it types none. Enter, Escape and
// Backspace are answered before the modifiers are looked at, so Ctrl+Enter still gives 13, while
// Ctrl or Alt with a letter gives 0.
int VbKeyChar(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 0;
        default: break;
    }
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const QString t = e.text();
    if (t.isEmpty()) return 0;
    // A character beyond U+FFFF arrives as two UTF-16 units, which must be joined before the
    // lookup. Just the first character of the event's text counts.
    const char32_t u = t.at(0).isHighSurrogate() && t.size() > 1
                           ? QChar::surrogateToUcs4(t.at(0), t.at(1))
                           : char32_t(t.at(0).unicode());
    if (u < 0x20 || u == 0x7F) return 0;
    const int b = text::FromUnicode(u);
    // A character the code page cannot hold becomes a question mark instead of being lost.
    return b < 0 ? '?' : b;
}

bool IsModifierKey(int k) {
    return k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta ||
           k == Qt::Key_AltGr || k == Qt::Key_CapsLock || k == Qt::Key_NumLock;
}

// Takes out the ampersands that mark access keys: "&File" gives "File", "A && B" gives "A & B",
// and a lone ampersand at the end is dropped.
QString StripMnemonic(const QString& s) {
    if (!s.contains(u'&')) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Skipping to the next character and copying it unseen is what makes a doubled ampersand
        // come out as one.
        if (s[i] == u'&' && i + 1 < s.size()) ++i;
        else if (s[i] == u'&') continue;
        out += s[i];
    }
    return out;
}

QFont TitleBarFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10);
    f.setBold(true);
    return f;
}

// The pixels a title needs, measured in TitleBarFont and not in the application's font, plus a
// fixed allowance. The driver's message box uses it as its least width.
int TitleBarWidth(const QString& title) {
    return QFontMetrics(TitleBarFont()).horizontalAdvance(title) + kTitleBarExtra;
}

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

// While text is selected, paints again the parts of letters that reach above or below the line's
// own box, such as accents on capitals. The base class paints first, and this adds just the thin
// strips outside the line.
void FieldEdit::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (!hasSelectedText()) return;
    // The displayed text, not the real one: in a password field they differ, and both the
    // positions and the ink must be those of what is on screen.
    const QString shown = displayText();
    QTextLayout layout(shown, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    // Where the toolkit laid the line: its cursor rectangle runs from the line's top, and
    // starts five pixels before the cursor's place on the line.
    const QRect cursor = cursorRect();
    // Works back from the cursor to the start of the text, which also accounts for horizontal
    // scrolling: with the cursor rectangle at x = 25 and the cursor 20 pixels along the line, the
    // text starts at 25 + 5 - 20 = 10.
    const qreal left = cursor.x() + 5 - qRound(line.cursorToX(cursorPosition()));
    const qreal top = cursor.top(), bottom = top + std::ceil(line.height());
    const qreal baseline = top + line.ascent();
    // The font metrics give the ink relative to a baseline at the origin, so it is moved to where
    // the line is drawn.
    const QRectF ink = QFontMetricsF(font()).boundingRect(shown).translated(left, baseline);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRectF area =
        QRectF(style()->subElementRect(QStyle::SE_LineEditContents, &option, this)).marginsRemoved(textMargins());
    QPainterPath outside, whole;
    whole.addRect(area);
    // Rounded outwards to whole pixels: with the line's top at 4 and ink from 2.3, the strip
    // covers 2 to 4.
    if (std::floor(ink.top()) < top) outside.addRect(area.left(), std::floor(ink.top()), area.width(), top - std::floor(ink.top()));
    if (std::ceil(ink.bottom()) > bottom) outside.addRect(area.left(), bottom, area.width(), std::ceil(ink.bottom()) - bottom);
    // Keeps the strips inside the field's contents, so that the frame is not painted over.
    outside &= whole;
    if (outside.isEmpty()) return;
    const int from = selectionStart(), to = from + int(selectedText().size());
    QPainterPath selected;
    selected.addRect(QRectF(QPointF(left + line.cursorToX(from), area.top()),
                            QPointF(left + line.cursorToX(to), area.bottom() + 1)));
    QPainter p(this);
    p.setFont(font());
    // The same text is drawn twice under complementary clips, first the unselected part in the
    // normal colour, then the selected part over the highlight, so a letter cut by the selection's
    // edge gets both colours.
    p.setClipPath(outside - selected);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QPointF(left, baseline), shown);
    p.setClipPath(outside & selected);
    // The clip confines this fill to the selected part of the strips.
    p.fillRect(rect(), palette().brush(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(QPointF(left, baseline), shown);
}

ComboWidget::ComboWidget(QWidget* parent) : QComboBox(parent) {}

// Widens the opened list until its longest item can be read in full. The base class must open it
// first, because the popup's geometry and its viewport are known just after that.
void ComboWidget::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* v = view();
    QWidget* popup = v->window();
    // The list may not have opened, or may not be in a window of its own; resizing would then act
    // on the wrong window.
    if (!popup->isVisible() || popup == window()) return;
    const QFontMetrics fm(v->font());
    // Starting below zero lets an item with empty text, of width 0, still be picked; the row stays
    // -1 just for a list without items.
    int widest = -1, row = -1;
    for (int i = 0; i < count(); ++i)
        if (const int w = fm.horizontalAdvance(itemText(i)); w > widest) {
            widest = w;
            row = i;
        }
    if (row < 0) return;
    // The widest item as the list draws it, margins included: as a menu entry where the
    // style shows the list as a menu, else as a list line.
    QStyleOptionMenuItem entry;
    entry.initFrom(v);
    entry.menuItemType = QStyleOptionMenuItem::Normal;
    entry.checkType = QStyleOptionMenuItem::NonExclusive;
    entry.text = itemText(row);
    entry.font = v->font();
    entry.fontMetrics = fm;
    const int asEntry =
        style()->sizeFromContents(QStyle::CT_MenuItem, &entry, QSize(widest, fm.height()), this).width();
    const int asLine = v->sizeHintForIndex(model()->index(row, modelColumn(), rootModelIndex())).width();
    // The difference between popup and viewport is what frame and scroll bar take up: an item of
    // 200 pixels in a popup of 120 with a viewport of 102 needs 218.
    const int need = std::max({widest, asEntry, asLine}) + popup->width() - v->viewport()->width();
    if (need <= popup->width()) return;
    QRect r = popup->geometry();
    r.setWidth(need);
    if (const QScreen* s = popup->screen()) {
        const QRect area = s->availableGeometry();
        // The width is limited to the screen before the popup is moved, so that after both moves
        // it fits; it shifts left when it would pass the right edge.
        r.setWidth(std::min(r.width(), area.width()));
        if (r.right() > area.right()) r.moveRight(area.right());
        if (r.left() < area.left()) r.moveLeft(area.left());
    }
    popup->setGeometry(r);
}

// Two arrow buttons that take no focus, so that a click leaves it on the field being edited.
// Auto-repeat makes a held button emit further clicks. The callbacks are looked up at each click,
// so they may be set or left empty after construction.
SpinWidget::SpinWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    QObject::connect(up_, &QToolButton::clicked, this, [this] { if (onUp) onUp(); });
    QObject::connect(down_, &QToolButton::clicked, this, [this] { if (onDown) onDown(); });
}

void SpinWidget::resizeEvent(QResizeEvent*) {
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    down_->setGeometry(0, h, width(), height() - h);
}

FrameWidget::FrameWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void FrameWidget::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    update();
}

// Draws an etched frame, a dark rectangle with a light one a pixel lower and to the right, and
// then the caption over its top edge.
void FrameWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    // The top edge runs through the middle of the caption's height. The 2 taken off right and
    // bottom leave room for both outlines: in a widget 100 wide the dark one ends at column 98 and
    // the light one at 99, the last.
    const QRect box = rect().adjusted(0, fm.height() / 2, -2, -2);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));
    const QString shown = StripMnemonic(title_);
    if (shown.isEmpty()) return;
    const QRect caption(8, 0, fm.horizontalAdvance(shown) + 4, fm.height());
    // Filling behind the caption breaks the frame's line, which would otherwise run through the
    // letters.
    p.fillRect(caption, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter, shown);
}

namespace {

// Lines padded with spaces to a fixed length would otherwise make the list scroll sideways over
// nothing.
QString withoutTrailingBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

// With uniform item sizes the view asks the size of the first line only, and makes every
// line as wide as that: the first line answers with the width of the widest.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    explicit WidestLineDelegate(ListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Swaps the line's own text width for the widest one and keeps the style's margins: a hint
        // of 58 for a text of 50, with a widest line of 120, gives 128.
        const int own = QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
        s.setWidth(std::max(1, s.width() - own + list_->widestLine()));
        return s;
    }

private:
    ListWidget* list_;
};

}  // namespace

// Keeps widest_ in step with the items: a negative value means unknown, and the next widestLine
// measures all lines again.
ListWidget::ListWidget(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setItemDelegate(new WidestLineDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QAbstractItemModel* m = model();
    QObject::connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // New lines can just raise a known maximum, so they alone are measured; an unknown one is
        // left for widestLine. Filling a long list thus never measures it anew for each line.
        if (widest_ >= 0) measure(first, last);
    });
    // The line removed may have been the widest, and nothing remembers the second widest.
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { widest_ = -1; });
    QObject::connect(m, &QAbstractItemModel::modelReset, this, [this] { widest_ = -1; });
    QObject::connect(m, &QAbstractItemModel::dataChanged, this, [this] {
        widest_ = -1;
        scheduleDelayedItemsLayout();  // a line's new text may widen or narrow them all
    });
}

// The model belongs to the base class and outlives this class's members; a signal it sends during
// its own teardown must not reach the lambdas that write widest_.
ListWidget::~ListWidget() { QObject::disconnect(model(), nullptr, this, nullptr); }

int ListWidget::widestLine() const {
    if (widest_ < 0) {
        // Zero must replace the negative mark before measuring, since measure just raises the
        // value. An empty list stays at 0, a known width.
        widest_ = 0;
        measure(0, count() - 1);
    }
    return widest_;
}

// Raises widest_ to cover the lines from first to last, both included. The range is clamped to the
// existing items, so an empty one such as 0 to -1 does nothing.
void ListWidget::measure(int first, int last) const {
    const QFontMetrics fm(font());
    // No letter is wider than maxWidth: a line that short cannot be the widest, and the
    // fixed-pitch lines of equal length are measured once.
    const int widestLetter = std::max(1, fm.maxWidth());
    for (int i = std::max(0, first); i <= last && i < count(); ++i) {
        const QString line = withoutTrailingBlanks(item(i)->text());
        if (line.size() * widestLetter > widest_) widest_ = std::max(widest_, fm.horizontalAdvance(line));
    }
}

void ListWidget::changeEvent(QEvent* e) {
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        widest_ = -1;
        scheduleDelayedItemsLayout();
    }
}

// The base class sets the scroll bar's step itself here, so the step of one average letter has to
// be set after it, at each update.
void ListWidget::updateGeometries() {
    QListWidget::updateGeometries();
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

// Mouse events pass through to what lies beneath, since the widget's rectangle covers much more
// than a slanted line does.
LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// Takes the end points in the parent's coordinates, makes the widget just large enough to hold
// them and keeps them relative to its corner. From (10, 20) to (30, 20) the widget is 22 by 2 at
// (10, 20), and the line runs from (0, 0) to (20, 0).
void LineWidget::setLine(QPoint a, QPoint b, QColor color) {
    const QRect box = QRect(a, b).normalized().adjusted(0, 0, 1, 1);
    setGeometry(box);
    a_ = a - box.topLeft();
    b_ = b - box.topLeft();
    color_ = color;
    update();
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(color_, 1));
    p.drawLine(a_, b_);
}

// ---- grid -------------------------------------------------------------------------

GridModel::GridModel(const forms::Control& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.Rows()), cols_(grid.Cols()) {}

// Answers with the stored counts and not the control's current ones: Qt's views require that a
// model's size change just between the begin and end of a reset, which reshape provides.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int r = index.row(), c = index.column();
    // Between a change of the control's shape and its application the counts may differ.
    if (!index.isValid() || r >= grid_.Rows() || c >= grid_.Cols()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQ(grid_.TextMatrix(r, c));
        case Qt::TextAlignmentRole: {
            const int a = grid_.ColAlignment(c);
            const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
            // Stored as Qt::Alignment itself, the type GridDelegate asks for when it reads the
            // value back.
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole: {
            forms::Color back = grid_.CellBackColor(r, c);
            const bool fixed = r < grid_.FixedRows() || c < grid_.FixedCols();
            // A fixed cell gets the heading colour just while its colour is the grid's ordinary
            // background; one coloured on its own keeps that colour.
            if (fixed && back == grid_.BackColor()) back = forms::kFaceColor;  // headings
            return QBrush(ToQColor(back));
        }
        case Qt::ForegroundRole:
            return QBrush(ToQColor(grid_.CellForeColor(r, c)));
        default:
            return {};
    }
}

// Fixed cells stay enabled but cannot be selected, so a click on a heading does not select it.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const bool fixed = index.row() < grid_.FixedRows() || index.column() < grid_.FixedCols();
    return fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Takes over the control's present size. The reset makes the views forget their current cell and
// selection, which applyShape restores through followCurrent.
void GridModel::reshape() {
    beginResetModel();
    rows_ = grid_.Rows();
    cols_ = grid_.Cols();
    endResetModel();
}

namespace {

// Paints a cell as the grid control does: its colour, its text cut at the cell's edge.
// Far cheaper than the style's item painting, which a screenful of cells would feel.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        const bool current = opt.state & QStyle::State_Selected;
        p->fillRect(opt.rect, current ? opt.palette.highlight() : i.data(Qt::BackgroundRole).value<QBrush>());
        const QString t = i.data(Qt::DisplayRole).toString();
        if (t.isEmpty()) return;
        p->setPen(current ? opt.palette.color(QPalette::HighlightedText)
                          : i.data(Qt::ForegroundRole).value<QBrush>().color());
        const auto align = i.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The text keeps 2 pixels free at each side, and drawText cuts what does not fit the
        // rectangle.
        p->drawText(opt.rect.adjusted(2, 0, -2, 0), int(align) | Qt::TextSingleLine, t);
    }
};

// Settings shared by the main table and its headings, whose rows and columns must line up pixel by
// pixel.
void PrepareTable(QTableView* v, QAbstractItemModel* model) {
    v->setModel(model);
    v->setItemDelegate(new GridDelegate(v));
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setWordWrap(false);
    v->setContextMenuPolicy(Qt::NoContextMenu);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One height for every row: no row is measured.
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setMinimumSectionSize(1);
    v->horizontalHeader()->setMinimumSectionSize(1);
}

}  // namespace

GridView::GridView(const forms::Control& grid, std::function<int(int)> px, QWidget* parent)
    : QTableView(parent), grid_(grid), px_(std::move(px)), model_(new GridModel(grid, this)) {
    // The model must be set before the headings are made: setting it creates the selection model
    // that heading hands to each of them.
    PrepareTable(this, model_);
    top_ = heading();
    left_ = heading();
    corner_ = heading();
    // The row headings follow sideways scrolling and the column ones vertical scrolling; the
    // corner follows neither. Their own scroll bars are hidden but still hold the position.
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);
    applyShape();
}

namespace {

// A fixed part of the grid: it scrolls only with the cells beside it, never to show a cell.
class HeadingView : public QTableView {
public:
    using QTableView::QTableView;
    void scrollTo(const QModelIndex&, ScrollHint) override {}
};

}  // namespace

QTableView* GridView::heading() {
    auto* v = new HeadingView(this);
    v->setAutoScroll(false);
    PrepareTable(v, model_);
    // Has to come after PrepareTable, because setting a model gives the view a new selection model
    // of its own.
    v->setSelectionModel(selectionModel());  // the current cell shows in the headings too
    v->setFocusPolicy(Qt::NoFocus);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->hide();
    fissi_.push_back(v);
    return v;
}

// Gathers a run of shape changes into one applyShape, run when control returns to the event loop.
// Until then pending_ makes cellsChanged and followCurrent do nothing, since model and control may
// disagree.
void GridView::shapeChanged() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { flush(); });
}

// Applies a waiting change at once, for callers that need the geometry up to date. The timer still
// fires later but finds nothing pending.
void GridView::flush() {
    if (pending_) applyShape();
}

void GridView::cellsChanged() {
    if (pending_) return;  // the shape's application repaints everything
    viewport()->update();
    for (QTableView* v : fissi_)
        if (v->isVisible()) v->viewport()->update();
}

// Moves the view's selection to the control's current cell. A cell outside the model, or a
// negative row or column, leaves the selection as it is.
void GridView::followCurrent() {
    if (pending_) return;
    const int r = grid_.Row(), c = grid_.Col();
    if (r < 0 || c < 0 || r >= model_->rowCount() || c >= model_->columnCount()) return;
    const QModelIndex i = model_->index(r, c);
    // Skipping an unchanged cell avoids needless selection signals.
    if (currentIndex() != i) selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void GridView::applyShape() {
    // Cleared first, because followCurrent below returns at once while a change is pending.
    pending_ = false;
    // Reset just when the counts differ: a change of column widths alone then keeps the selection.
    if (model_->rowCount() != grid_.Rows() || model_->columnCount() != grid_.Cols()) model_->reshape();
    const int rowHeight = QFontMetrics(font()).height() + 4;
    const int cols = grid_.Cols();
    std::vector<int> widths(cols);
    // A negative width from the control counts as 0.
    for (int c = 0; c < cols; ++c) widths[c] = std::max(0, px_(grid_.ColWidth(c)));
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) {
        v->verticalHeader()->setDefaultSectionSize(rowHeight);
        QHeaderView* h = v->horizontalHeader();
        for (int c = 0; c < cols; ++c)
            if (h->sectionSize(c) != widths[c]) h->resizeSection(c, widths[c]);
    }
    fixedWidth_ = 0;
    // The control may have more fixed columns than columns. With widths 60, 80 and 100 and two
    // fixed columns, the headings take 140 pixels.
    for (int c = 0; c < std::min(grid_.FixedCols(), cols); ++c) fixedWidth_ += widths[c];
    fixedHeight_ = std::min(grid_.FixedRows(), grid_.Rows()) * rowHeight;
    placeHeadings();
    followCurrent();
    viewport()->update();
    for (QTableView* v : fissi_) v->viewport()->update();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    placeHeadings();
}

// Lays the three headings over the main table's viewport, where the same cells lie beneath them,
// and hides those with no extent. Sizes are cut to the viewport, so large headings do not cover
// the scroll bars.
void GridView::placeHeadings() {
    if (!top_) return;  // while the base class is being built
    const QRect vp = viewport()->geometry();
    const int w = std::min(fixedWidth_, vp.width()), h = std::min(fixedHeight_, vp.height());
    top_->setGeometry(vp.x(), vp.y(), vp.width(), h);
    left_->setGeometry(vp.x(), vp.y(), w, vp.height());
    corner_->setGeometry(vp.x(), vp.y(), w, h);
    top_->setVisible(h > 0);
    left_->setVisible(w > 0);
    corner_->setVisible(w > 0 && h > 0);
    // The corner overlaps both other headings and has to stay above them.
    corner_->raise();
    // Set again here because a heading's scroll range may just have changed and cut its value,
    // while the main bar, unmoved, sends no signal.
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// Finds the cell under a position given in the coordinates of vp, which may be the viewport of any
// of the four tables. They share a model, so the index means the same wherever it was found;
// another object gives an invalid index.
QModelIndex GridView::cellAt(const QObject* vp, QPoint pos) const {
    if (vp == viewport()) return indexAt(pos);
    for (QTableView* v : fissi_)
        if (vp == v->viewport()) return v->indexAt(pos);
    return {};
}

// A cell is made visible beside the headings, not under them.
void GridView::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid()) return;
    const QRect area = viewport()->rect().adjusted(fixedWidth_, fixedHeight_, 0, 0);
    // Fixed columns are always in view, so they cause no sideways scrolling; the rows below are
    // treated alike.
    if (index.column() >= grid_.FixedCols()) {
        const int x = columnViewportPosition(index.column()), w = columnWidth(index.column());
        QScrollBar* b = horizontalScrollBar();
        // With 60 pixels of headings, a column at x = 20 scrolls back by 40 and lands right beside
        // them.
        if (x < area.left()) b->setValue(b->value() - (area.left() - x));
        else if (x + w > area.right() + 1) b->setValue(b->value() + std::min(x + w - area.right() - 1, x - area.left()));
    }
    if (index.row() >= grid_.FixedRows()) {
        const int y = rowViewportPosition(index.row()), h = rowHeight(index.row());
        QScrollBar* b = verticalScrollBar();
        if (y < area.top()) b->setValue(b->value() - (area.top() - y));
        else if (y + h > area.bottom() + 1) b->setValue(b->value() + std::min(y + h - area.bottom() - 1, y - area.top()));
    }
}

}  // namespace gui
