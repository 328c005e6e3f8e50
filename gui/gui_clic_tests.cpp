// The Qt driver, run offscreen: clicks on lists, combos, boxes and grids, and the first
// clicks on windows the window manager activates.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLoggingCategory>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "booking_records/CambioCamera.h"
#include "booking_records/CosaCercare.h"
#include "companies/ArchDitte.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "gui/qt_prova.h"
#include "gui/qt_text.h"
#include "gui/stagione_prova.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "printing/Stampa.h"
#include "quotes/Preventivi.h"
#include "settings/ArchListini.h"

namespace {

namespace fs = std::filesystem;
using namespace gui::prova;

// One control of each kind a user clicks: the mouse reaches the model, and the
// model's values reach the widgets.
class Prova : public forms::Form {
public:
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Chk = Single("Chk", forms::Kind::CheckBox);
    forms::ControlArray& Sp1 = Single("Sp1", forms::Kind::SpinButton);
    std::vector<std::string> heard;
    Prova() : Form("Prova") {
        Move(0, 0, 5000, 4000);
        Add(List1, 0).Move(120, 120, 2400, 1200);
        for (const char* s : {"BB  Bed & Breakfast", "HB  Mezza pensione", "FB  Pensione completa"}) List1->AddItem(s);
        Add(Combo1, 0).Move(2700, 120, 1500, 315);
        Combo1->AddItem("Sì");
        Add(Combo2, 0).Move(2700, 600, 1500, 315);
        Combo2->SetStyle(2);
        Combo2->AddItem("Confermata");
        Combo2->AddItem("Opzionata");
        Add(Chk, 0).Move(120, 1500, 2000, 255);
        Chk->SetCaption("Spunta");
        Add(Sp1, 0).Move(2700, 1500, 255, 375);
        auto log = [this](std::string what) { return [this, what](int) { heard.push_back(what); }; };
        List1.Click = log("List1_Click");
        List1.DblClick = log("List1_DblClick");
        Combo1.Change = log("Combo1_Change");
        Combo2.Click = log("Combo2_Click");
        Chk.Click = log("Chk_Click");
        Sp1.SpinUp = log("Sp1_SpinUp");
    }
};

TEST_F(QtDriverTest, ClicksOnListsCombosChecksAndSpinsReachTheModel) {
    auto& f = forms::App().Get<Prova>();
    f.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver_->window(f)));

    auto* list = qobject_cast<QListWidget*>(driver_->widget(f.List1(0)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("BB  Bed & Breakfast"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(f.List1->ListIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
    // A double click as the system delivers it (press, release, press, double click,
    // release): one Click, then DblClick, as on the original.
    f.heard.clear();
    QWindow* win = driver_->window(f)->windowHandle();
    const QPoint at = list->viewport()->mapTo(driver_->window(f), list->visualItemRect(list->item(2)).center());
    QTest::mouseDClick(win, Qt::LeftButton, {}, at);
    EXPECT_EQ(f.List1->ListIndex(), 2);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"List1_Click", "List1_DblClick"}));
    f.List1->SetListIndex(0);  // from code: the widget follows
    f.List1->AddItem("RO  Solo pernottamento");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->count(), 4);

    f.heard.clear();
    auto* combo = qobject_cast<QComboBox*>(driver_->widget(f.Combo1(0)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), S(u"Sì"));
    EXPECT_EQ(combo->currentText(), QString());  // no pick yet, as in the model
    f.Combo1->SetFocus();
    TypeInto(combo->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(f.Combo1->Text(), "abc");
    EXPECT_EQ(combo->currentText(), QStringLiteral("abc"));
    EXPECT_EQ(f.heard, (std::vector<std::string>(3, "Combo1_Change")));

    f.heard.clear();
    auto* pick = qobject_cast<QComboBox*>(driver_->widget(f.Combo2(0)));
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->isEditable());
    pick->setCurrentIndex(1);  // what the drop-down list does before it reports the pick
    emit pick->activated(1);
    EXPECT_EQ(f.Combo2->ListIndex(), 1);
    EXPECT_EQ(f.Combo2->Text(), "Opzionata");

    auto* check = qobject_cast<QCheckBox*>(driver_->widget(f.Chk(0)));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(f.Chk->Value(), 1);
    EXPECT_TRUE(check->isChecked());

    const auto arrows = driver_->widget(f.Sp1(0))->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QTest::mouseClick(arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1], Qt::LeftButton);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"Combo2_Click", "Chk_Click", "Sp1_SpinUp"}));
}

// Counts the cells a view paints, and paints them as the view's own delegate does.
class ContaCelle : public QStyledItemDelegate {
public:
    explicit ContaCelle(QAbstractItemDelegate* d) : originale(d) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        ++celle;
        originale->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return originale->sizeHint(o, i);
    }
    QAbstractItemDelegate* originale;
    mutable int celle = 0;
};

// A season's chart: 300 rooms by 365 days, two fixed rows and two fixed columns.
class Stagione : public forms::Form {
public:
    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);
    std::vector<std::string> heard;
    Stagione() : Form("Stagione") {
        Move(0, 0, 15000, 9000);
        Add(Grid1, 0).Move(120, 120, 14500, 8000);
        auto log = [this](std::string what) {
            return [this, what](int) {
                heard.push_back(what + " " + std::to_string(Grid1->Row()) + "," + std::to_string(Grid1->Col()));
            };
        };
        Grid1.Click = log("Click");
        Grid1.DblClick = log("DblClick");
    }
    void Riempi() { gui::prova::RiempiStagione(*Grid1); }
};

TEST_F(QtDriverTest, ASeasonGridPaintsOnlyWhatShowsAndClicksReachTheModel) {
    auto& f = forms::App().Get<Stagione>();
    f.Show(forms::vbModeless);
    QWidget* finestra = driver_->window(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra));
    auto* view = dynamic_cast<gui::GridView*>(driver_->widget(f.Grid1(0)));
    ASSERT_NE(view, nullptr);

    f.Riempi();
    QCoreApplication::processEvents();
    view->flush();
    // A paint draws the cells that show, not the season's 110,000: count what the view
    // asks its delegate for. (How long a paint takes is measured in bench/griglia_bench.cpp.)
    ContaCelle conta(view->itemDelegate());
    view->setItemDelegate(&conta);
    finestra->grab();
    const int primo = conta.celle;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    conta.celle = 0;
    finestra->grab();
    const int dopo = conta.celle;
    const int vedibili = (view->viewport()->height() / view->rowHeight(10) + 2) *
                         (view->viewport()->width() / view->columnWidth(20) + 2);
    EXPECT_GT(primo, 0);
    EXPECT_LE(primo, vedibili);
    EXPECT_GT(dopo, 0);
    EXPECT_LE(dopo, vedibili);
    view->setItemDelegate(conta.originale);

    // The view reads the control's cells through its model: no item per cell.
    QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->rowCount(), 302);
    ASSERT_EQ(m->columnCount(), 367);
    EXPECT_EQ(m->data(m->index(7, 20), Qt::DisplayRole).toString(), QString::number((7 * 20) % 9));
    EXPECT_EQ(m->data(m->index(7, 20), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m->data(m->index(7, 20), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(0, 20), Qt::BackgroundRole).value<QBrush>().color(), gui::ToQColor(forms::kFaceColor))
        << "fixed cells look like headings";
    EXPECT_EQ(view->columnWidth(0), driver_->px(900));
    EXPECT_EQ(view->columnWidth(20), driver_->px(600));

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(m->index(10, 20)).center());
    EXPECT_EQ(f.heard, std::vector<std::string>{"Click 10,20"});

    // To the season's end: the fixed rows and columns stay in place over the scrolled cells.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect ultima = view->visualRect(m->index(301, 366));
    ASSERT_TRUE(view->viewport()->rect().contains(ultima.center()));
    const auto& testate = view->headings();
    ASSERT_EQ(testate.size(), 3u);
    EXPECT_EQ(view->cellAt(testate[0]->viewport(), QPoint(ultima.center().x(), 2)), m->index(0, 366))
        << "the top heading scrolls sideways with the cells";
    EXPECT_EQ(view->cellAt(testate[1]->viewport(), QPoint(2, ultima.center().y())), m->index(301, 0))
        << "the left heading scrolls up and down with the cells";
    f.heard.clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ultima.center());
    const QPoint at = view->viewport()->mapTo(finestra, view->visualRect(m->index(300, 365)).center());
    QTest::mouseDClick(finestra->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"Click 301,366", "Click 300,365", "DblClick 300,365"}));

    // A click on a heading reaches the model as a click on that cell.
    f.heard.clear();
    QTest::mouseClick(testate[1]->viewport(), Qt::LeftButton, {}, QPoint(2, ultima.center().y()));
    ASSERT_EQ(f.heard.size(), 1u);
    EXPECT_EQ(f.heard[0].substr(0, 5), "Click");

    // The current cell set in code shows in the view.
    f.Grid1->SetRow(50);
    f.Grid1->SetCol(60);
    EXPECT_EQ(view->currentIndex(), m->index(50, 60));
    const QRect corrente = view->visualRect(m->index(50, 60));
    EXPECT_TRUE(view->viewport()->rect().contains(corrente.center()));
    EXPECT_GE(corrente.left(), testate[1]->width()) << "made visible beside the headings, not under them";

    // The arrow keys move the current cell, as on any grid.
    view->setFocus();
    f.Grid1->SetFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(f.Grid1->Row(), 51);
    EXPECT_EQ(f.Grid1->Col(), 61);
    EXPECT_EQ(view->currentIndex(), m->index(51, 61));
}

}  // namespace

// A click on a window the window manager activates only as the click reaches it: the
// press, then the activation, then the release.
void ClickActivating(QWidget& window, QWidget* button) {
    QTest::mousePress(button, Qt::LeftButton);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(50);  // what the activation set going runs before the release
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The price lists opened through F1 in a company's price-list field: the first click on
// "&Stampa" opens the listing dialog, and once that closes the first click on "&Esci"
// closes the price lists, though each window is activated only by that click.
TEST_F(QtDriverTest, ThePriceListsFirstClicksReachTheirButtons) {
    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    std::ofstream("Tariffari.stp") << "0,Listini,Tariffari.mdb,Tariffari,\r\n1,Sigla,,,Sigla,6,N,S,\r\n";
    auto& ditte = forms::App().Get<companies::ArchDitte>();
    forms::App().SetMainForm(&ditte);
    ditte.Show(forms::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowActive(driver_->window(ditte)));
    ditte.Text1(13).SetFocus();
    ditte.Text1(13).SetText("BB");
    QCoreApplication::processEvents();

    auto& f = forms::App().Get<settings::ArchListini>();
    bool elenco = false, chiusa = false;
    WhenActive(*driver_, f, [&](QWidget& finestra) {
        auto& stampa = forms::App().Get<printing::Stampa>();
        WhenActive(*driver_, stampa, [&](QWidget&) {
            elenco = true;
            QTest::mouseClick(driver_->widget(stampa.Tasto(1)), Qt::LeftButton);  // its "&Esci"
            if (stampa.IsLoaded()) stampa.Unload();
            WhenTopModal(f, [&] {
                ClickActivating(*driver_->window(f), driver_->widget(f.Tasto(3)));  // "&Esci"
                chiusa = !f.IsLoaded();
                if (f.IsLoaded()) f.Unload();
            });
        });
        QApplication::setActiveWindow(nullptr);  // opened without the window manager's focus
        ClickActivating(finestra, driver_->widget(f.Tasto(2)));  // "&Stampa"
        if (!elenco && f.IsLoaded()) f.Unload();
    });
    QTest::keyClick(driver_->widget(ditte.Text1(13)), Qt::Key_F1);
    EXPECT_TRUE(elenco) << "the first click on Stampa was lost";
    EXPECT_TRUE(chiusa) << "the first click on Esci was lost";
    EXPECT_FALSE(f.IsLoaded());
    core::ResetGlobals();
}
