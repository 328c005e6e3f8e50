#pragma once
// Small translations between the forms model and Qt: fonts, colours, key codes,
// and the two controls Qt has no widget for (spin button, line).
#include <QColor>
#include <QFont>
#include <QListWidget>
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

// A list box. Every line has the height of the first (long lists stay cheap), and the
// width of the widest, so that lines wider than the box scroll sideways instead of being
// cut; blanks at a line's end do not count. The arrows scroll by one character.
class ListWidget : public QListWidget {
public:
    explicit ListWidget(QWidget* parent);
    // The width in pixels of the widest line, its trailing blanks left out.
    int widestLine() const;

protected:
    void changeEvent(QEvent* e) override;
    void updateGeometries() override;

private:
    void measure(int first, int last) const;
    mutable int widest_ = -1;  // -1: to be measured again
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
