// The meal plan: day filling, line editing and the stored plan.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "guests/PPPasti.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("PianoPasti.CountersAreReadWholeBeforeAnythingCleansThem");

using forms::Control;
using guests::PPPasti;

namespace {

const std::string Zeri = "  0   0   0   0   0   0   0   0 ";

class PianoPasti : public ::testing::Test {
protected:
    PianoPasti() {
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        core::G().NumeroPianoPasti = 40;
        core::G().TipoPianoPasti = "P";
    }
    ~PianoPasti() override { core::ResetGlobals(); }
    static void Invio(PPPasti& d, int i, const std::string& testo) {
        d.Text1(i).focus();
        d.Text1(i).type(testo);
        d.Text1(i).pressEnter();
    }
    static std::vector<std::string> Righe(PPPasti& d) {
        std::vector<std::string> v;
        for (int i = 0; i < d.List1->ListCount(); ++i) v.push_back(d.List1->List(i));
        return v;
    }
    void Riga(int numero, const char* data, double colazione, const char* tipo = "P") {
        this->data.add("PPasti.mdb", "PPasti",
                       {{"NumeroHotel", 1}, {"Tipo", tipo}, {"NumeroPrenotazione", numero}, {"CodiceCliente", 0},
                        {"DataRif", data}, {"Colazione", colazione}, {"Pranzo", 0}, {"Cena", 0}, {"PacketLunch", 0},
                        {"Adulti", 7}, {"Ragazzi", 0}, {"Bambini", 0}, {"Gratis", 0}});
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(PianoPasti, LoadsStoredPlanInDayOrder) {
    Riga(40, "20240302", 1.5);
    Riga(40, "20240301", 2);
    Riga(40, "20240301", 3, "X");  // another kind is never read
    Riga(41, "20240301", 3);
    PPPasti& d = ui.start<PPPasti>();
    EXPECT_EQ(d.Caption(), "Gestione Piano Pasti su Prenotazione n. 40");
    EXPECT_EQ(Righe(d), (std::vector<std::string>{"01/03/2024   2   0   0   0   7   0   0   0 ",
                                                   "02/03/2024 1.5   0   0   0   7   0   0   0 "}));
    EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
}

TEST_F(PianoPasti, DayFillingAddsMissingDaysOnly) {
    PPPasti& d = ui.start<PPPasti>();
    Invio(d, 2, "31122024");
    Invio(d, 3, "5");
    d.T(3).click();
    EXPECT_EQ(Righe(d), (std::vector<std::string>{"31/12/2024   5   0   0   0   0   0   0   0"}));
    Invio(d, 0, "301224");
    EXPECT_EQ(d.Text1(0).Text(), "30/12/2024");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(1));
    Invio(d, 1, "02/01/2025");
    EXPECT_EQ(Righe(d), (std::vector<std::string>{"31/12/2024   5   0   0   0   0   0   0   0", "30/12/2024 " + Zeri,
                                                   "01/01/2025 " + Zeri, "02/01/2025 " + Zeri}));
    // The first line is loaded for editing.
    EXPECT_EQ(d.Text1(2).Text(), "31/12/2024");
    EXPECT_EQ(d.Text1(3).Text(), "  5");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
    // "Al" before "Dal" adds nothing and goes back to "Dal".
    Invio(d, 1, "01/12/2024");
    EXPECT_EQ(d.List1->ListCount(), 4);
    EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
    // Invalid dates are emptied.
    Invio(d, 1, "31/02/2024");
    EXPECT_EQ(d.Text1(1).Text(), "");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(1));
    d.Text1(0).SetText("");
    Invio(d, 0, "");
    EXPECT_EQ(d.Text1(0).Text(), "");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(2));
}

TEST_F(PianoPasti, ConfermaEditsAndMovesToNextLine) {
    PPPasti& d = ui.start<PPPasti>();
    Invio(d, 0, "01/03/2024");
    Invio(d, 1, "02/03/2024");
    Invio(d, 3, "1.5");
    for (int i = 4; i <= 10; ++i) Invio(d, i, "");
    EXPECT_EQ(d.ActiveControl(), &d.T(3));
    d.T(3).click();
    EXPECT_EQ(d.List1->List(0), "01/03/2024 1.5   0   0   0   0   0   0   0");
    EXPECT_EQ(d.Text1(2).Text(), "02/03/2024");  // the next line is loaded
    d.T(3).click();
    EXPECT_EQ(d.ActiveControl(), &d.Text1(2));
    EXPECT_EQ(d.Text1(2).Text(), "");
    // A new line with an invalid day adds nothing but still clears.
    d.Text1(2).SetText("32/01/2024");
    d.Text1(5).SetText("4");
    d.T(3).click();
    EXPECT_EQ(d.List1->ListCount(), 2);
    EXPECT_EQ(d.Text1(5).Text(), "0");
}

TEST_F(PianoPasti, RegistraReplacesStoredPlanCancellaOnlyTheList) {
    Riga(40, "20240101", 9);
    Riga(41, "20240101", 9);
    PPPasti& d = ui.start<PPPasti>();
    d.List1->select(0);
    ui.expectMsgBox("Sei sicuro?", "Cancella Piano Pasti", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    d.T(1).click();
    EXPECT_EQ(d.List1->ListCount(), 1);
    EXPECT_EQ(d.Text1(3).Text(), "0");
    d.List1->select(0);
    ui.expectMsgBox("Sei sicuro?", "Cancella Piano Pasti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    d.T(1).click();
    EXPECT_EQ(d.List1->ListCount(), 0);
    EXPECT_EQ(data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 40").size(), 1u);
    // Two lines of one day give two rows.
    for (int n = 0; n < 2; ++n) {
        Invio(d, 2, "05/05/2024");
        Invio(d, 3, "2");
        d.T(3).click();
    }
    d.T(0).click();
    auto righe = data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 40");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1]["DataRif"].AsString(), "20240505");
    EXPECT_DOUBLE_EQ(righe[1]["Colazione"].AsDouble(), 2);
    EXPECT_EQ(righe[1]["Tipo"].AsString(), "P");
    EXPECT_EQ(data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 41").size(), 1u);
    ui.verifyAllExpectationsMet();
}

// A counter keeps its value from the box to the table: .25 and -.5 fit their
// three characters; what cannot be shown there is refused, never cut.
TEST_F(PianoPasti, CountersAreStoredWholeOrRefused) {
    PPPasti& d = ui.start<PPPasti>();
    Invio(d, 2, "05/05/2024");
    Invio(d, 3, ".25");
    Invio(d, 4, "-.5");
    Invio(d, 5, "5");
    d.T(3).click();
    ASSERT_EQ(d.List1->ListCount(), 1);
    EXPECT_EQ(d.List1->List(0), "05/05/2024 .25 -.5   5   0   0   0   0   0");
    // The value is named as the box was read: a point before exactly three
    // digits separates thousands ("1.000" is a thousand, never 1), any other
    // lone point is the decimal sign the plan's lines write.
    for (auto [largo, letto] : {std::pair{"1000", "1000"}, {"12.5", "12.5"}, {"1.000", "1000"}, {"12,5", "12.5"},
                                {"0,125", ".125"}, {"-100", "-100"}}) {
        Invio(d, 2, "06/05/2024");
        d.Text1(6).SetText(largo);
        ui.expectMsgBox(std::string("Il valore ") + letto +
                            " non sta nella colonna: al massimo 3 caratteri (da -99 a 999, o come 1.5 e .25).",
                        "Piano Pasti", forms::vbOK, forms::vbExclamation);
        d.T(3).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(d.List1->ListCount(), 1) << largo;
        EXPECT_EQ(d.ActiveControl(), &d.Text1(6));
        EXPECT_EQ(d.Text1(6).Text(), largo);
    }
    d.T(0).click();
    auto righe = data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 40");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0]["Colazione"].AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(righe[0]["Pranzo"].AsDouble(), -0.5);
    EXPECT_DOUBLE_EQ(righe[0]["Cena"].AsDouble(), 5);
    // Reopened, the line reads back the same.
    d.Unload();
    PPPasti& e = ui.start<PPPasti>();
    EXPECT_EQ(e.List1->List(0), "05/05/2024 .25 -.5   5   0   0   0   0   0 ");
    e.List1->select(0);
    EXPECT_EQ(e.Text1(3).Text(), ".25");
}

// A counter box is read whole, before anything cleans it: a text that is no
// number is refused naming the box, at Enter and at "C&onferma"; the plan's
// own point ("1.5", ".25") and the decimal comma both read as decimals.
TEST_F(PianoPasti, CountersAreReadWholeBeforeAnythingCleansThem) {
    PPPasti& d = ui.start<PPPasti>();
    const char* nomi[] = {"Col.", "Pra.", "Cena", "P.L", "Ad.", "Rg.", "Ba.", "Gr."};
    for (int k = 0; k < 8; ++k) {
        for (const char* scritto : {"abc", "1O", "1e2", "2 1", "+-1", "1x"}) {
            SCOPED_TRACE(std::string(nomi[k]) + " " + scritto);
            const std::string messaggio = std::string("Il Campo '") + nomi[k] + "' non contiene un numero valido!";
            Control& casella = d.Text1(3 + k);
            casella.focus();
            casella.SetText(scritto);
            ui.expectMsgBox(messaggio, "Piano Pasti", forms::vbOK, forms::vbExclamation);
            casella.pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(casella.Text(), scritto);
            EXPECT_EQ(d.ActiveControl(), &casella);

            d.Text1(2).SetText("05/05/2024");
            ui.expectMsgBox(messaggio, "Piano Pasti", forms::vbOK, forms::vbExclamation);
            d.T(3).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(d.List1->ListCount(), 0);
            EXPECT_EQ(d.ActiveControl(), &casella);
            casella.SetText("0");
        }
    }
    // A point that is neither the decimal sign nor between thousands says
    // nothing sure about the number meant.
    for (const char* scritto : {"0.125", "1.2.3", "1.5,0", ".5,0"}) {
        SCOPED_TRACE(scritto);
        Control& casella = d.Text1(4);
        casella.focus();
        casella.SetText(scritto);
        ui.expectMsgBox("Il Campo 'Pra.' non contiene un numero valido: il punto separa solo le migliaia, i decimali "
                        "vanno dopo la virgola!",
                        "Piano Pasti", forms::vbOK, forms::vbExclamation);
        casella.pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(casella.Text(), scritto);
        casella.SetText("0");
    }
    // Taken: the plan's point, the decimal comma, a sign, a blank box.
    const std::pair<int, const char*> presi[] = {{3, "1,5"}, {4, ".25"}, {5, "-2"}, {6, " "}, {7, "12"}, {8, "2.5"}};
    d.Text1(2).focus();
    d.Text1(2).SetText("05/05/2024");
    d.Text1(2).pressEnter();
    for (auto [i, scritto] : presi) {
        d.Text1(i).focus();
        d.Text1(i).SetText(scritto);
        d.Text1(i).pressEnter();
    }
    d.T(3).click();
    ASSERT_EQ(d.List1->ListCount(), 1);
    EXPECT_EQ(d.List1->List(0), "05/05/2024 1.5 .25  -2   0  12 2.5   0   0");
    d.T(0).click();
    auto righe = data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 40");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0]["Colazione"].AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(righe[0]["Pranzo"].AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(righe[0]["Cena"].AsDouble(), -2);
    EXPECT_DOUBLE_EQ(righe[0]["PacketLunch"].AsDouble(), 0);
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 12);
    EXPECT_DOUBLE_EQ(righe[0]["Ragazzi"].AsDouble(), 2.5);
}

// A stored counter too wide for its column (written elsewhere) is shown whole;
// the line is neither edited nor stored again with cut counters.
TEST_F(PianoPasti, AStoredCounterTooWideIsNeverCut) {
    Riga(40, "20240301", 1000);
    PPPasti& d = ui.start<PPPasti>();
    ASSERT_EQ(d.List1->ListCount(), 1);
    const std::string avviso =
        "Le quantità del 01/03/2024 non stanno nelle colonne (al massimo 3 caratteri): cancellare la riga e "
        "reinserirla.";
    ui.expectMsgBox(avviso, "Piano Pasti", forms::vbOK, forms::vbExclamation);
    d.List1->select(0);
    EXPECT_EQ(d.Text1(2).Text(), "");  // not loaded for editing
    ui.expectMsgBox(avviso, "Piano Pasti", forms::vbOK, forms::vbExclamation);
    d.T(0).click();
    ui.verifyAllExpectationsMet();
    auto righe = data.rows("PPasti.mdb", "PPasti", "NumeroPrenotazione = 40");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0]["Colazione"].AsDouble(), 1000);
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 7);
}

TEST_F(PianoPasti, BookingZeroDeletesItsRows) {
    Riga(0, "20240101", 1);
    Riga(40, "20240101", 1);
    core::G().NumeroPianoPasti = 0;
    PPPasti& d = ui.start<PPPasti>();
    EXPECT_EQ(d.List1->ListCount(), 0);
    EXPECT_EQ(data.rows("PPasti.mdb", "PPasti", "").size(), 1u);
}

}  // namespace
