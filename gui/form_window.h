#pragma once
// One top-level window showing one form of the model. The model holds every value;
// the window mirrors it (PropertyChanged notifications update single widgets) and
// forwards what the user does to the model's user actions, in the model's order.
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/forms/forms.h"

class QTimer;

namespace gui {

class QtDriver;

class FormWindow : public QWidget {
public:
    FormWindow(QtDriver& driver, forms::Form& form);
    ~FormWindow() override;

    forms::Form& form() const { return *form_; }
    QWidget* widgetOf(const forms::Control& c) const;

    // Creates the widgets of every control from the model (once, before the first show).
    void build();
    void controlAdded(forms::Control& c);
    void propertyChanged(forms::Control& c, forms::Prop p, int index, int col);
    void formChanged(forms::Prop p);
    void focusChanged(forms::Control* to);
    void applyGeometry();
    // The form was unloaded: forward nothing more; the window goes away with deleteLater.
    void detach();
    bool detached() const { return detached_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // While alive, widget signals caused by writing the model's values are not forwarded.
    struct Syncing {
        explicit Syncing(FormWindow& w) : w(w) { ++w.syncing_; }
        ~Syncing() { --w.syncing_; }
        FormWindow& w;
    };

    QWidget* create(forms::Control& c);
    QWidget* containerWidget(forms::Control& c);
    void connectSignals(forms::Control& c, QWidget* w);
    void watch(QObject* o, forms::Control& c);
    void applyAll(forms::Control& c, QWidget* w);
    void apply(forms::Control& c, QWidget* w, forms::Prop p, int index, int col);
    void applyPlace(forms::Control& c, QWidget* w);
    void applyColors(forms::Control& c, QWidget* w);
    void applyText(forms::Control& c, QWidget* w);
    void applySelection(forms::Control& c, QWidget* w);
    void applyItems(forms::Control& c, QWidget* w);
    void applyListState(forms::Control& c, QWidget* w);
    void applyGrid(forms::Control& c, QWidget* w);
    void applyGridCell(forms::Control& c, QWidget* w, int row, int col);
    void applyTimer(forms::Control& c);
    // A list's heading: the label lying just above it, as wide as it and aligned with its left
    // edge; nullptr when there is none. The heading scrolls sideways with the list's lines.
    forms::Control* headingOf(const forms::Control& list) const;
    void scrollHeading(const forms::Control& list);
    void scrollHeadings();
    // A modal dialog of the model other than this form is open: this window takes no input.
    bool blocked() const;

    // Runs a user action on the model; failures are reported, never thrown into Qt.
    void forward(const std::function<void()>& action);
    void key(forms::Control* c, QKeyEvent* e);
    bool mouse(forms::Control& c, QObject* watched, QEvent* e);
    void userSelection(forms::Control& c, QWidget* w);
    void reconcileFocus();
    // The window was moved or resized: the model learns the new outer geometry.
    void userPlaced(bool spontaneous);

    QtDriver& driver_;
    forms::Form* form_;
    std::unordered_map<const forms::Control*, QWidget*> widgets_;
    std::unordered_map<const forms::Control*, QTimer*> timers_;
    QHash<QObject*, forms::Control*> owners_;  // widgets and their inner parts
    std::unordered_map<const forms::Control*, QPointer<QWidget>> headings_;  // list -> scrolled heading
    int syncing_ = 0;
    bool skipRelease_ = false;  // the release ending a double click clicks nothing
    // The list line or grid cell (row, column) the left button went down on, picked when
    // it comes up.
    struct Pressed {
        const forms::Control* control = nullptr;
        std::pair<int, int> cell;
    } pressed_;
    bool detached_ = false;
    bool built_ = false;
};

}  // namespace gui
