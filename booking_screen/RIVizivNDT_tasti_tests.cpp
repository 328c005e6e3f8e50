// F1 and double click in the fields of the booking screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;

namespace {

// Unlike a fixture that opens the window at once, this one leaves it to Start(), so a test can
// store rows before the screen reads them.
class TastiFunzione : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        // Workstation 2 gives a new booking the working number -2, which the meal plan test relies
        // on.
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        // Clock and globals outlive the test object, so both are put back here; otherwise the next
        // test would inherit the August date and this test's values.
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    RIVizivNDT& Start() { return ui.start<RIVizivNDT>(); }
    void Parametro(int riga, const char* valore) {
        data.writeParametri({{riga, valore}});
    }
    // Copies the list into a vector, so one comparison covers the number of rows, their order and
    // their exact padding.
    static std::vector<std::string> Voci(const forms::Control& c) {
        std::vector<std::string> v;
        for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
        return v;
    }
    // Stores one day of a calendar, with the day as yyyymmdd text; a calendar of several days
    // takes several calls with the same code.
    void Calendario(int hotel, const char* sigla, const char* descrizione, const char* giorno) {
        data.add("Calendari.mdb", "Calendari",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}, {"Data", giorno}});
    }

    // Declared before ui and therefore destroyed after it, so the folder is still there while the
    // driver and its screens go away.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// F1 with any shift state, and the double click, list the hotel's calendars once each.
TEST_F(TastiFunzione, CalendarFieldListsTheCalendars) {
    // The two EST days must come out as one line, and the calendar of hotel 2 must not come out at
    // all.
    Calendario(1, "EST", "Estate", "20240701");
    Calendario(1, "EST", "Estate", "20240702");
    Calendario(1, "INV", "Inverno", "20241201");
    Calendario(2, "ALT", "Altro hotel", "20240701");
    RIVizivNDT& s = Start();
    // Each value cut to its width less one, padded, and followed by a blank.
    const std::vector<std::string> attesi = {"EST     Estate                         ",
                                             "INV     Inverno                        "};
    for (int shift : {0, forms::vbShiftMask, forms::vbCtrlMask, forms::vbAltMask}) {
        // Emptied before each key, so the lines left by the previous shift state cannot pass for
        // the answer to this one.
        s.List1(0).Clear();
        s.Text1(27).pressKey(forms::vbKeyF1, shift);
        EXPECT_EQ(Voci(s.List1(0)), attesi) << "shift " << shift;
    }
    s.List1(0).Clear();
    s.Text1(27).dblClick();
    EXPECT_EQ(Voci(s.List1(0)), attesi);
    // The code column is eight places wide: "Sigla" with three blanks stands over "EST" with five,
    // so heading and values line up.
    EXPECT_EQ(s.Label1(16).Caption(), "Sigla   Descrizione                    ");

    // Other keys do nothing.
    s.List1(0).Clear();
    s.Text1(27).pressKey(forms::vbKeyF2);
    EXPECT_EQ(s.List1(0).ListCount(), 0);
}

TEST_F(TastiFunzione, WithOptionLEveryStoredCalendarRowIsListed) {
    Calendario(1, "EST", "Estate", "20240701");
    Calendario(1, "EST", "Estate", "20240702");
    RIVizivNDT& s = Start();
    // The option switches off the merging by calendar: the same two EST rows that gave one line
    // above now give two.
    G().CodiceAssistenza = "L";
    s.Text1(27).pressKey(forms::vbKeyF1);
    EXPECT_EQ(s.List1(0).ListCount(), 2);
}

TEST_F(TastiFunzione, OtherFieldsIgnoreDoubleClickAndF1) {
    RIVizivNDT& s = Start();
    // This line and the 55 are markers. A refilled list would lose the first, and an opened meal
    // plan would replace the second with the booking's number.
    s.List1(0).AddItem("prima");
    G().NumeroPianoPasti = 55;
    for (int campo : {7, 9, 17}) {
        s.Text1(campo).dblClick();
        s.Text1(campo).pressKey(forms::vbKeyF1);
    }
    EXPECT_EQ(Voci(s.List1(0)), std::vector<std::string>{"prima"});
    EXPECT_EQ(G().NumeroPianoPasti, 55);
    EXPECT_EQ(G().ArrangiamentoPreno, "");
}

TEST_F(TastiFunzione, ArrivalHourOpensTheBookingsMealPlan) {
    RIVizivNDT& s = Start();
    // A new booking keeps its plan under the working number.
    ui.expectDialog("PPPasti", [](forms::Form& f) {
        EXPECT_EQ(f.Caption(), "Gestione Piano Pasti su Prenotazione n. -2");
        auto& t = f["Text1"];
        // The \r is the Enter that ends each entry. First and last day are 1 and 2 March, so the
        // plan gets two rows.
        t(0).type("01/03/2024\r");
        t(1).type("02/03/2024\r");
        t(3).type("2\r");
        f["T"](3).click();
        f["T"](0).click();
        f["T"](2).click();
    });
    s.Text1(8).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(G().NumeroPianoPasti, -2);
    EXPECT_EQ(G().TipoPianoPasti, "P");
    auto piano = data.rows("PPasti.mdb", "PPasti", "NumeroHotel = 1 and Tipo = 'P' and NumeroPrenotazione = -2");
    ASSERT_EQ(piano.size(), 2u);
    EXPECT_EQ(piano[0]["DataRif"].AsString(), "20240301");
    // The 2 typed in the dialog reaches the first day only; the second day is stored as well, but
    // with 0.
    EXPECT_DOUBLE_EQ(piano[0]["Colazione"].AsDouble(), 2);
    EXPECT_DOUBLE_EQ(piano[1]["Colazione"].AsDouble(), 0);
    // Booking 41 has no plan rows, so its dialog opens with an empty list. The rows under -2 must
    // not show up there.
    G().NumeroPrenotazione = 41;
    ui.expectDialog("PPPasti", [](forms::Form& f) {
        EXPECT_EQ(f["List1"]->ListCount(), 0);
        f.close();
    });
    s.Text1(8).dblClick();
    EXPECT_EQ(G().NumeroPianoPasti, 41);
}

TEST_F(TastiFunzione, ArrangementFieldHandsTheRoomLineToTheSheet) {
    RIVizivNDT& s = Start();
    // The blanks around calendar, tariff and arrangement are deliberate: the globals checked below
    // must hold the trimmed values.
    s.Text1(27).SetText(" EST ");
    s.Text1(6).SetText("BASE ");
    s.Text1(15).SetText("01/07/2024");
    s.Text1(16).SetText("08/07/2024");
    s.Text1(18).SetText("12");
    s.Text1(19).SetText("DBL");
    G().OffertaPrenotazione = "P7";
    // A single blank counts as no offer, so the booking's "P7" takes its place.
    G().OffertaCamera = " ";
    s.Text1(21).focus();
    s.Text1(21).SetText(" MP ");
    ui.expectDialog("ArranPreno", [](forms::Form& f) { f.close(); });
    s.Text1(21).dblClick();
    EXPECT_EQ(G().CalendarioPreno, "EST");
    EXPECT_EQ(G().ListinoPreno, "BASE");
    EXPECT_EQ(G().ArrangiamentoPreno, "MP");
    EXPECT_EQ(G().DataDalArrangiamento, "01/07/2024");
    EXPECT_EQ(G().DataAlArrangiamento, "08/07/2024");
    EXPECT_EQ(G().CameraPreno, "12");
    EXPECT_EQ(G().TipoCameraPreno, "DBL");
    EXPECT_EQ(G().OffertaCamera, "P7");  // the booking's offer for a line without one

    G().OffertaCamera = "LM";  // a line with an offer keeps it
    ui.expectDialog("ArranPreno", [](forms::Form& f) { f.close(); });
    s.Text1(21).pressKey(forms::vbKeyF1, forms::vbCtrlMask);
    EXPECT_EQ(G().OffertaCamera, "LM");
}

// Line 25 "S": Enter on the arrangement opens the sheet at once, then goes on.
TEST_F(TastiFunzione, EnterOnTheArrangementOpensTheSheetWithLine25) {
    RIVizivNDT& s = Start();
    for (const char* riga25 : {"N", "S"}) {
        SCOPED_TRACE(riga25);
        // The setting is rewritten while the screen is already open, so Enter has to go by the new
        // value and not by one kept from the start-up.
        Parametro(25, riga25);
        G().ArrangiamentoPreno = "";
        s.Text1(21).focus();
        s.Text1(21).SetText("mp");
        if (std::string(riga25) == "S") ui.expectDialog("ArranPreno", [](forms::Form& f) { f.close(); });
        s.Text1(21).pressEnter();
        // The dialog call is what fills this global, in capitals: "mp" arrives as "MP" with "S",
        // while "N" leaves it blank.
        EXPECT_EQ(G().ArrangiamentoPreno, std::string(riga25) == "S" ? "MP" : "");
        // The focus ends on Text1(28) with either setting, so opening the sheet does not swallow
        // the Enter.
        EXPECT_EQ(s.ActiveControl(), &s.Text1(28));
    }
}

// Sets up a small hotel in which each room is there for one reason to be listed or left out. The
// tests ask for 2 to 4 September 2024, and each hindrance below overlaps those days.
class CamereDisponibili : public TastiFunzione {
protected:
    void Camera(int hotel, const char* numero, const char* tipo, int letti, const char* attributi = "") {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", hotel}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", letti},
                  {"Attributi", attributi}});
    }
    // Books a room from 1 to 5 September. The status decides the outcome: "C" on room 16 takes it
    // off the list, "R" on room 17 leaves it on.
    void Occupa(int prenotazione, const char* camera, const char* stato) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", prenotazione}, {"NumeroCamera", camera},
                  {"TipoCamera", "DBL"}, {"DataArrivo", "20240901"}, {"DataPartenza", "20240905"},
                  {"NumeroPersone", 2}, {"TipoPrenotazione", stato}, {"QuantitàCamere", 1}});
    }
    void SetUp() override {
        // The base set-up comes first, since it resets the globals and fixes the workstation and
        // the clock.
        TastiFunzione::SetUp();
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 2}, {"Sigla", "SUI"}, {"Tipologia", "C"}});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SALA"}, {"Tipologia", "S"}});
        Camera(1, "14", "DBL", 2, "vista mare");
        Camera(1, "12", "DBL", 2);
        Camera(1, "101", "SUI", 4);    // a bedroom type of another hotel's table still counts
        Camera(1, "S1", "SALA", 0);    // not a bedroom
        Camera(2, "13", "DBL", 2);     // another hotel
        Camera(1, "15", "DBL", 2);     // out of service
        Camera(1, "16", "DBL", 2);     // another booking
        Camera(1, "17", "DBL", 2);     // an allotment block only
        Camera(1, "18", "DBL", 2);     // a guest in house
        data.add("Generico.mdb", "Camere_Inagibili",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "15"}, {"DataInizio", "20240801"}, {"DataFine", "20240930"}});
        Occupa(30, "16", "C");
        Occupa(31, "17", "R");
        // This guest leaves on 3 September, one day into the period asked for, and that is enough
        // to keep room 18 off the list.
        data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", 1}, {"NumeroProgressivo", 5}, {"NumeroCamera", "18"}, {"Partito", "N"},
                  {"DataArrivo", "20240830"}, {"DataPartenza", "20240903"}});
    }
};

TEST_F(CamereDisponibili, RoomNumberListsTheFreeBedroomsOfThePeriod) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("02/09/2024");
    s.Text1(16).SetText("04/09/2024");
    s.Text1(19).SetText("SUI");  // the type typed does not narrow the list
    s.List1(0).AddItem("vecchia riga");
    s.Text1(18).dblClick();
    EXPECT_EQ(s.Label1(16).Caption(), "Lista camere disponibili");
    // Numbers are set to the right in six places, yet 101 comes before 12: the order is that of
    // text, not of value. Room 14 was stored before 12, so it is not the order of storing either.
    EXPECT_EQ(Voci(s.List1(0)), (std::vector<std::string>{
                                    "   101 SUI     4 ",
                                    "    12 DBL     2 ",
                                    "    14 DBL     2 vista mare",
                                    "    17 DBL     2 ",
                                }));
}

// The booking on the screen does not hide its own room; a new booking drawn
// from an allotment passes over the block's rooms.
TEST_F(CamereDisponibili, TheBookingOnTheScreenIsPassedOver) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("02/09/2024");
    s.Text1(16).SetText("04/09/2024");
    // Booking 30 is the one that holds room 16. With it on the screen, the four free rooms become
    // five.
    G().NumeroPrenotazione = 30;
    s.Text1(18).pressKey(forms::vbKeyF1);
    EXPECT_EQ(s.List1(0).ListCount(), 5);
    // Room 16 takes fourth place, after 101, 12 and 14 and before 17.
    EXPECT_EQ(s.List1(0).List(3), "    16 DBL     2 ");
}

}  // namespace
