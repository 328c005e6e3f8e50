#pragma once
// Small translations between the forms model and Qt: fonts, colours, key codes,
// and the two controls Qt has no widget for (spin button, line).
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QAbstractTableModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QWidget>

#include <functional>

#include "platform/forms/forms.h"

class QKeyEvent;
class QToolButton;

namespace gui {

// "Arial" -> "Liberation Sans", "Courier New" -> "Liberation Mono" (metric-compatible,
// so fixed-width list lines keep their columns); sizes in points.
QFont ToQFont(const forms::Font& f);
QColor ToQColor(forms::Color c);
forms::Color FromQColor(const QColor& c);

// The toolkit's key code for a Qt key (0 when it has none), its shift mask
// (vbShiftMask | vbCtrlMask | vbAltMask), and the 1252 character the key types
// (0 when it types none; Enter 13, Escape 27, Backspace 8 count as characters).
int VbKeyCode(const QKeyEvent& e);
int VbShift(Qt::KeyboardModifiers m);
int VbKeyChar(const QKeyEvent& e);
bool IsModifierKey(int qtKey);

// A caption with "&" mnemonics as a label shows it: "&&" is "&", a single "&" vanishes.
QString StripMnemonic(const QString& s);

// A title bar as desktops commonly draw it: its font (a fixed one, so that a width
// measured with it is the same everywhere), and what the bar takes beside the title: the
// icon, the three buttons and the margins, in pixels.
QFont TitleBarFont();
inline constexpr int kTitleBarExtra = 120;
// The outer width a window needs for its title bar to show `title` whole.
int TitleBarWidth(const QString& title);

// Two stacked arrow buttons; takes no focus, as the original spin button.
class SpinWidget : public QWidget {
public:
    explicit SpinWidget(QWidget* parent);
    std::function<void()> onUp, onDown;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// A frame as the original draws it: an etched border whose top line runs through the
// middle of the caption, so that controls placed just under the caption lie inside it.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QWidget* parent);
    void setTitle(const QString& title);
    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
};

// A one-line text field whose selected text keeps every stroke of its letters. The
// toolkit draws a selection clipped to the line's height, which the accents of capitals
// ("Ü", "É") and the tails below the baseline can pass at small sizes: they vanished
// while the text was selected. What lies outside that height is drawn again here, the
// selected part over the selection's colour.
class FieldEdit : public QLineEdit {
public:
    explicit FieldEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A drop-down box whose list, as it opens, is at least as wide as its widest item (the
// screen allowing), however narrow the box: no item is cut.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(QWidget* parent);
    void showPopup() override;
};

// A list box. Every line has the height of the first (long lists stay cheap), and the
// width of the widest, so that lines wider than the box scroll sideways instead of being
// cut; blanks at a line's end do not count. The arrows scroll by one character.
class ListWidget : public QListWidget {
public:
    explicit ListWidget(QWidget* parent);
    // The model outlives this part of the object: QListWidget's destructor
    // resets it, and the handlers below must not run on a half-destroyed list.
    ~ListWidget() override;
    // The width in pixels of the widest line, its trailing blanks left out.
    int widestLine() const;

protected:
    void changeEvent(QEvent* e) override;
    void updateGeometries() override;

private:
    void measure(int first, int last) const;
    mutable int widest_ = -1;  // -1: to be measured again
};

// The cells of a grid control, read from the control when a cell is painted: no item
// is kept per cell, so a season of days by hundreds of rooms costs only what is on screen.
// The fixed rows and columns look like headings.
class GridModel : public QAbstractTableModel {
public:
    GridModel(const forms::Control& grid, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes the control's row and column counts again (the views forget their state).
    void reshape();

private:
    const forms::Control& grid_;
    int rows_ = 0, cols_ = 0;
};

// A grid control's view. The fixed rows and columns stay in place, drawn over the
// scrolling cells by three small views on the same model (top, left, corner). Changes of
// the control's shape are applied once the current event is done, so that a fill that sets
// hundreds of widths and cells lays the grid out once; cell changes only repaint.
class GridView : public QTableView {
public:
    // `px` turns twips into pixels.
    GridView(const forms::Control& grid, std::function<int(int)> px, QWidget* parent);

    void shapeChanged();  // rows, columns, fixed ones, widths, alignment, font or colours
    void cellsChanged();  // a cell's text or colours
    void followCurrent();  // the control's current cell
    // Applies a pending shape change now.
    void flush();
    // The cell under a point of one of the grid's viewports (invalid elsewhere).
    QModelIndex cellAt(const QObject* viewport, QPoint pos) const;
    // The fixed-part views, whose viewports take the clicks on the headings.
    const std::vector<QTableView*>& headings() const { return fissi_; }
    GridModel* gridModel() const { return model_; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;

private:
    void applyShape();
    void placeHeadings();
    QTableView* heading();

    const forms::Control& grid_;
    std::function<int(int)> px_;
    GridModel* model_;
    QTableView* top_ = nullptr;
    QTableView* left_ = nullptr;
    QTableView* corner_ = nullptr;
    std::vector<QTableView*> fissi_;
    bool pending_ = false;
    int fixedWidth_ = 0, fixedHeight_ = 0;
};

// A straight line from (x1, y1) to (x2, y2) in the parent's pixels; lets the mouse through.
class LineWidget : public QWidget {
public:
    explicit LineWidget(QWidget* parent);
    void setLine(QPoint a, QPoint b, QColor color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint a_, b_;
    QColor color_;
};

}  // namespace gui
