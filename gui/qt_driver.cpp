#include "gui/qt_driver.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "gui/form_window.h"
#include "gui/qt_helpers.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

// The buttons' texts: these are UTF-16 literals, untouched by the 1252 execution charset.
const QString kOK = QStringLiteral("OK");
const QString kAnnulla = QStringLiteral("Annulla");

QString boxText(const std::string& s) {
    QString q = ToQ(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(u'\r', u'\n');
    return q;
}

// "Testo (*.txt)|*.txt|Tutti (*.*)|*.*" -> {"Testo (*.txt)", "Tutti (*)"}
QStringList nameFilters(const std::string& filter) {
    QStringList parts = ToQ(filter).split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        if (desc.endsWith(u')') && desc.contains(u'(')) desc = desc.left(desc.lastIndexOf(u'(')).trimmed();
        out << desc + QStringLiteral(" (") + patterns + u')';
    }
    return out;
}

ToolkitNoiseFilter* innermost = nullptr;
thread_local ToolkitNoiseFilter* passing = nullptr;  // the filter whose next handler is running

bool showEveryMessage() {
    static const bool all = qEnvironmentVariableIntValue("RIVIZIV_QT_WARNINGS") != 0;
    return all;
}

}  // namespace

ToolkitNoiseFilter::ToolkitNoiseFilter() : previous_(qInstallMessageHandler(&handle)), outer_(innermost) {
    innermost = this;
}

ToolkitNoiseFilter::~ToolkitNoiseFilter() {
    innermost = outer_;
    qInstallMessageHandler(previous_);
}

bool ToolkitNoiseFilter::IsNoise(QtMsgType type, const char* category, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) return false;
    const QLatin1StringView cat(category ? category : "");
    // Qt's own logging categories, but for the plug-in loader's: when the display's plug-in
    // cannot load, its notes tell what is missing.
    if (cat.startsWith(QLatin1StringView("qt.")) && !cat.startsWith(QLatin1StringView("qt.qpa.plugin")))
        return true;
    static const char* const notes[] = {
        "QStandardPaths: ",                      // runtime folder missing or with loose permissions
        "This plugin does not support",          // a platform without raise(), size hints...
        "Warning: Ignoring XDG_SESSION_TYPE",    // a Wayland session: X11 through XWayland
        "Qt: Session management error",          // no session manager to talk to
        "QSocketNotifier: Can only be used with threads started with QThread",  // accessibility bus
        "libpng warning: ",                      // a picture file's harmless colour profile
    };
    for (const char* n : notes)
        if (message.startsWith(QLatin1StringView(n))) return true;
    return false;
}

void ToolkitNoiseFilter::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A handler installed between two filters may hand the message back to this function:
    // it then goes on below the filter that passed it on, and is not judged twice.
    if (!passing && !showEveryMessage() && IsNoise(type, context.category, message)) return;
    ToolkitNoiseFilter* f = passing ? passing->outer_ : innermost;
    while (f && f->previous_ == &handle) f = f->outer_;
    if (!f || !f->previous_) return;
    ToolkitNoiseFilter* const saved = passing;
    passing = f;
    f->previous_(type, context, message);
    passing = saved;
}

QtDriver::QtDriver() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    twipsPerPixel_ = 1440.0 / (dpi > 0 ? dpi : 96.0);
}

QtDriver::~QtDriver() {
    for (auto& [form, w] : windows_) {
        w->detach();
        delete w;
    }
}

int QtDriver::px(int twips) const { return int(std::lround(twips / twipsPerPixel_)); }
int QtDriver::twips(int px) const { return int(std::lround(px * twipsPerPixel_)); }

QPoint QtDriver::frameExtra(const forms::Form& form) const {
    // The designer's sizes count 60 twips of border on each side and 450 twips of
    // title bar and borders in the height.
    return form.BorderStyle() == 0 ? QPoint(0, 0) : QPoint(px(120), px(450));
}

FormWindow* QtDriver::find(const forms::Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtDriver::window(const forms::Form& form) const { return find(form); }

QWidget* QtDriver::widget(const forms::Control& control) const {
    FormWindow* w = find(control.form());
    return w ? w->widgetOf(control) : nullptr;
}

QWidget* QtDriver::dialogParent() const {
    if (forms::Form* f = forms::App().ActiveForm())
        if (FormWindow* w = find(*f); w && w->isVisible()) return w;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return QApplication::activeWindow();
}

void QtDriver::ReportFailure(const std::string& what) {
    QMessageBox box(dialogParent());
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Errore"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral(u"Si è verificato un errore imprevisto:\n\n") + boxText(what));
    box.addButton(kOK, QMessageBox::AcceptRole);
    box.exec();
}

// ---- Forms ------------------------------------------------------------------------------

void QtDriver::FormShown(forms::Form& form) {
    FormWindow* w = find(form);
    if (!w) {
        w = new FormWindow(*this, form);
        windows_[&form] = w;
        w->build();
    }
    FormWindow* owner = ownerOf(form);
    const bool dialog = form.IsModal() || form.BorderStyle() == 3;
    Qt::WindowFlags flags = dialog ? Qt::Dialog : Qt::Window;
    if (form.BorderStyle() == 0) flags |= Qt::FramelessWindowHint;
    if (dialog)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (w->windowFlags() != flags) w->setWindowFlags(flags);
    w->setWindowModality(form.IsModal() ? Qt::ApplicationModal : Qt::NonModal);
    // A dialog stays above the window that opened it.
    if (form.IsModal()) {
        w->winId();
        if (owner && owner != w && owner->windowHandle() && w->windowHandle())
            w->windowHandle()->setTransientParent(owner->windowHandle());
    }
    place(form, owner);
    w->applyGeometry();
    w->show();
    w->raise();
    w->activateWindow();
}

FormWindow* QtDriver::ownerOf(const forms::Form& form) const {
    for (const forms::Form* f : {forms::App().ActiveForm(), forms::App().MainForm()})
        if (f && f != &form)
            if (FormWindow* w = find(*f); w && w->isVisible()) return w;
    return nullptr;
}

void QtDriver::place(forms::Form& form, FormWindow* owner) {
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const int left = form.Left(), top = form.Top();
    const forms::Size s = ScreenSize();
    const bool centred = left == std::max(0, (s.width - form.Width()) / 2) &&
                         top == std::max(0, (s.height - form.Height()) / 2);
    Place& was = places_[&form];
    const bool chosen = was.chosen || left != was.left || top != was.top;
    was.chosen = true;  // shown again, the window opens where it opens now
    // Centred on the screen without an owner: where its form put it.
    if (centred && !owner) return;
    // The outer size, with the frame the window manager gives the owner (none, when it gives
    // none; the designer's frame when there is no owner to learn from).
    const QPoint extra = frameExtra(form);
    QSize outer(std::max(1, px(form.Width()) - extra.x()), std::max(1, px(form.Height()) - extra.y()));
    if (form.BorderStyle() != 0) {
        const QRect frame = owner ? owner->frameGeometry() : QRect(), inner = owner ? owner->geometry() : QRect();
        const QSize margins = owner ? frame.size() - inner.size() : QSize(extra.x(), extra.y());
        outer += margins;
    }
    const QRect area = screen->availableGeometry();
    QRect r(QPoint(px(left), px(top)), outer);
    if (centred || !chosen) r.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    // Whole on the screen when it fits; its top left corner on it when it does not.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    if (r.topLeft() != QPoint(px(left), px(top)))
        form.userMoved(twips(r.left()), twips(r.top()), form.Width(), form.Height());
}

void QtDriver::FormLoaded(forms::Form& form) { places_[&form] = {form.Left(), form.Top(), false}; }

void QtDriver::UserPlaced(const forms::Form& form) { places_[&form].chosen = true; }

void QtDriver::FormHidden(forms::Form& form) {
    for (Modal& m : modals_)
        if (m.form == &form) m.loop->quit();
    if (FormWindow* w = find(form)) w->hide();
}

void QtDriver::FormUnloaded(forms::Form& form) {
    for (Modal& m : modals_)
        if (m.form == &form) m.loop->quit();
    places_.erase(&form);
    if (FormWindow* w = find(form)) {
        windows_.erase(&form);
        w->detach();
        w->hide();
        w->deleteLater();  // a handler of one of its widgets may still be on the stack
    }
    if (forms::App().MainForm() == &form && MainFormUnloaded) MainFormUnloaded();
}

void QtDriver::RunModal(forms::Form& form) {
    if (!find(form) || !form.IsLoaded() || !form.IsVisible()) return;
    QEventLoop loop;
    modals_.push_back({&form, &loop});
    loop.exec(QEventLoop::DialogExec);
    std::erase_if(modals_, [&](const Modal& m) { return m.loop == &loop; });
}

void QtDriver::DoEvents() {
    QCoreApplication::processEvents(inputHeld_ > 0 ? QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents
                                                   : QEventLoop::AllEvents);
}

void QtDriver::FormChanged(forms::Form& form, forms::Prop p) {
    if (FormWindow* w = find(form)) w->formChanged(p);
}

void QtDriver::ControlAdded(forms::Control& c) {
    if (FormWindow* w = find(c.form())) w->controlAdded(c);
}

void QtDriver::PropertyChanged(forms::Control& c, forms::Prop p, int index, int col) {
    if (FormWindow* w = find(c.form())) w->propertyChanged(c, p, index, col);
}

void QtDriver::FocusChanged(forms::Form& form, forms::Control*, forms::Control* to) {
    if (FormWindow* w = find(form)) w->focusChanged(to);
}

forms::Size QtDriver::ScreenSize() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return Driver::ScreenSize();
    const QSize size = s->geometry().size();
    return {twips(size.width()), twips(size.height())};
}

// ---- Boxes and common dialogs ----------------------------------------------------------------

int QtDriver::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    struct Choice {
        QString text;
        int answer;
    };
    std::vector<Choice> choices;
    int escape = 0;  // the answer of Escape and of the close box; 0 = they do nothing
    switch (buttons & 7) {
        case forms::vbOKCancel:
            choices = {{kOK, forms::vbOK}, {kAnnulla, forms::vbCancel}};
            escape = forms::vbCancel;
            break;
        case forms::vbAbortRetryIgnore:
            choices = {{QStringLiteral("&Interrompi"), forms::vbAbort},
                       {QStringLiteral("&Riprova"), forms::vbRetry},
                       {QStringLiteral("&Ignora"), forms::vbIgnore}};
            break;
        case forms::vbYesNoCancel:
            choices = {{QStringLiteral(u"&Sì"), forms::vbYes}, {QStringLiteral("&No"), forms::vbNo},
                       {kAnnulla, forms::vbCancel}};
            escape = forms::vbCancel;
            break;
        case forms::vbYesNo:
            choices = {{QStringLiteral(u"&Sì"), forms::vbYes}, {QStringLiteral("&No"), forms::vbNo}};
            break;
        case forms::vbRetryCancel:
            choices = {{QStringLiteral("&Riprova"), forms::vbRetry}, {kAnnulla, forms::vbCancel}};
            escape = forms::vbCancel;
            break;
        default:
            choices = {{kOK, forms::vbOK}};
            escape = forms::vbOK;
            break;
    }
    QMessageBox box(dialogParent());
    box.setWindowTitle(ToQ(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(prompt));
    switch (buttons & 0x70) {
        case forms::vbCritical: box.setIcon(QMessageBox::Critical); break;
        case forms::vbQuestion: box.setIcon(QMessageBox::Question); break;
        case forms::vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case forms::vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // One role for all keeps the buttons in the original's order.
    std::vector<QPushButton*> made;
    for (const Choice& ch : choices) made.push_back(box.addButton(ch.text, QMessageBox::ActionRole));
    size_t def = size_t((buttons >> 8) & 3);
    if (def >= made.size()) def = 0;
    box.setDefaultButton(made[def]);
    for (size_t i = 0; i < made.size(); ++i)
        if (choices[i].answer == escape) box.setEscapeButton(made[i]);
    // The desktop cuts a title its bar cannot hold, and the toolkit sizes a box for a
    // narrower bar than desktops draw: a blank row as wide as the title needs keeps it whole.
    // Added last, since the box lays itself out anew as its parts are set.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()) - m.left() - m.right(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return choices[i].answer;
    return escape ? escape : choices[def].answer;
}

bool QtDriver::InputBox(const std::string& prompt, const std::string& title, const std::string& deflt,
                        std::string& answer) {
    QDialog dlg(dialogParent());
    dlg.setWindowTitle(ToQ(title));
    auto* grid = new QGridLayout(&dlg);
    // A box of fixed size: a resizable window gets a resize handle from the window manager,
    // a strip under the field.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(boxText(prompt));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumWidth(260);
    auto* ok = new QPushButton(kOK);
    auto* cancel = new QPushButton(kAnnulla);
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* edit = new FieldEdit;
    edit->setText(ToQ(deflt));
    edit->selectAll();
    grid->addWidget(label, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(edit, 1, 0, 1, 2);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    edit->setFocus();
    if (dlg.exec() != QDialog::Accepted) return false;
    answer = FromQ(edit->text());
    return true;
}

namespace {

// Icons and types by name only. Qt's own provider reads a file's first bytes
// to guess its type when the name says nothing, as with the journals of the
// data folder's databases ("-wal", "-shm"); closing that read would drop this
// process's database locks on them, and another workstation could then
// delete a journal still in use.
class IconeSenzaLettura : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType t) const override { return QAbstractFileIconProvider::icon(t); }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Cartella");
        return info.suffix().isEmpty() ? QStringLiteral("File") : QStringLiteral("File ") + info.suffix().toUpper();
    }
};

}  // namespace

std::optional<std::string> QtDriver::FileDialog(const forms::FileDialogRequest& r) {
    IconeSenzaLettura icone;  // outlives the dialog, which does not own it
    QFileDialog dlg(dialogParent(), ToQ(r.title), ToQ(r.initialFolder));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&icone);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(std::clamp(r.filterIndex, 1, int(filters.size())) - 1));
    }
    if (!r.fileName.empty()) dlg.selectFile(ToQ(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(dlg.selectedFiles().first());
}

std::optional<forms::Color> QtDriver::ColorDialog(forms::Color initial) {
    const QColor c = QColorDialog::getColor(ToQColor(initial), dialogParent(), QString(),
                                            QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return std::nullopt;
    return FromQColor(c);
}

std::optional<std::string> QtDriver::PrinterDialog(const std::vector<std::string>& printers,
                                                   const std::string& current) {
    QDialog dlg(dialogParent());
    dlg.setWindowTitle(QStringLiteral("Imposta stampante"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(QStringLiteral("Stampante:")));
    auto* names = new QComboBox;
    for (const std::string& p : printers) names->addItem(ToQ(p));
    names->setCurrentIndex(std::max(0, names->findText(ToQ(current))));
    names->setMinimumWidth(280);
    layout->addWidget(names);
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(kOK, QDialogButtonBox::AcceptRole);
    box->addButton(kAnnulla, QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    ok->setEnabled(!printers.empty());
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(box);
    if (dlg.exec() != QDialog::Accepted || names->currentIndex() < 0) return std::nullopt;
    return FromQ(names->currentText());
}

}  // namespace gui
