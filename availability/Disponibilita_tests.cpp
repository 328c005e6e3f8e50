// The availability chart, worked as a clerk works it: opened from the
// booking screen, read against posted bookings, moved across month and year
// ends, switched between hotels, categories and views.
#include "availability/Disponibilita.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "availability/Disponibilita_griglie.h"
#include "availability/grafico_test_fixture.h"
#include "booking_screen/RIVizivNDT.h"
#include "occupancy/occupancy.h"

using availability::Disponibilita;
using core::G;

namespace {

using namespace availability::prova;

// ---- Opening and closing ------------------------------------------------------------

TEST_F(Grafico, OpensFromTheBookingScreenOnYesterdayInTheReducedView) {
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    // Set inside the handler and checked at the end, so the test cannot pass without the chart
    // having opened.
    bool visto = false;
    ui.expectDialog("Disponibilita", [&](forms::Form& form) {
        auto& f = static_cast<Disponibilita&>(form);
        visto = true;
        EXPECT_EQ(f.Caption(), "Disponibilità Camere ");
        EXPECT_EQ(f.Text1->Text(), "01/08/2024");
        EXPECT_EQ(Cella(f, 2, 2), "02/08/2024");  // the reduced view starts the day after
        EXPECT_EQ(Cella(f, 1, 2), "Venerdì");
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
        EXPECT_EQ(f.Combo1->List(f.Combo1->ListIndex()), "  1 - HOTEL MARE");
        EXPECT_EQ(f.NomeHotel, "HOTEL MARE");
        EXPECT_EQ(f.Tasto(6).Caption(), "&Macro categorie");
        // The chart is closed from within its own handler, after the checks that need it open.
        f.Tasto(2).click();
    });
    schermo.Tasto(13).click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(G().NumeroHotel, 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, OnNewYearsDayThePeriodStartsOnTheLastDayOfTheYearBefore) {
    // The clock and the program's own date are moved together, so that both name the same day.
    files::SetFixedNow(files::DateTime{2025, 1, 1, 8, 0, 0});
    G().DataOggi = "20250101";
    auto& f = Apri();
    // The start is the day before today, and the reduced view then begins on today itself.
    EXPECT_EQ(f.InizioPeriodo, "31/12/2024");
    EXPECT_EQ(Cella(f, 2, 2), "01/01/2025");
}

// ---- Reading the cells ------------------------------------------------------------

TEST_F(Grafico, ReducedViewCountsTheFreeRoomsLeftByBookingsOfEachStatus) {
    // The departure day is not a night: rooms taken on the 2nd, 3rd and 4th are free again on the
    // 5th.
    Prenotazione(42, "C", "DBL", "101", "20240802", "20240805");  // nights 2, 3, 4
    Prenotazione(46, "C", "DBL", "102", "20240802", "20240805");
    Prenotazione(43, "O", "DBL", "103", "20240803", "20240804");  // night 3
    Prenotazione(44, "C", "SGL", "201", "20240815", "20240818");  // nights 15, 16, 17
    // Only the first of these events should show. The second has its key padded with zeros instead
    // of blanks, the third belongs to hotel 2.
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 3"}, {"DescrEstesa", "sagra d'estate"}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "20240804"}, {"DescrEstesa", "zeri"}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 2}, {"AMC", "2024 8 5"}, {"DescrEstesa", "altro hotel"}});
    auto& f = Apri();

    EXPECT_EQ(f.Grid1->Cols(), 17);
    EXPECT_EQ(f.Grid1->Rows(), 200);
    EXPECT_EQ(f.Grid1->FixedRows(), 3);
    EXPECT_EQ(f.Grid1->FixedCols(), 2);
    EXPECT_EQ(Cella(f, 2, 0), "Tipo");
    EXPECT_EQ(Cella(f, 1, 1), "Data");
    EXPECT_EQ(Riga(f, 2, 2, 4), (Lista{"02/08/2024", "03/08/2024", "04/08/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "16/08/2024");
    // The text arrives in capitals and with its apostrophe replaced by an acute accent, the work
    // of FormattaCampo.
    EXPECT_EQ(Riga(f, 0, 2, 5), (Lista{"", "SAGRA D´ESTATE", "", ""}));
    // Bedroom types only, one empty row, then the totals.
    EXPECT_EQ(Colonna0(f, 3, 6), (Lista{"DBL|", "SGL|", "|", "|"}));
    // Ten doubles less two confirmed leave 8; the option on the night of the 3rd makes it 7.
    EXPECT_EQ(Riga(f, 3, 2, 5), (Lista{"8", "7", "8", "10"}));
    // Column numbers match the days of August here, so columns 13 to 16 are the 13th to the 16th.
    // The booking of one single starts on the 15th.
    EXPECT_EQ(Riga(f, 4, 13, 16), (Lista{"5", "5", "4", "4"}));
    // Two types put the totals on row 6. Each adds the five singles to the doubles above: 8 + 5 =
    // 13, 7 + 5 = 12.
    EXPECT_EQ(Riga(f, 6, 2, 5), (Lista{"13", "12", "13", "15"}));
    EXPECT_EQ(Cella(f, 7, 2), "");
    EXPECT_EQ(f.Grid1->ColWidth(2), 1050);
    EXPECT_EQ(f.Grid1->ColAlignment(16), 1);
}

TEST_F(Grafico, OptionLettersDecideWhichRoomsAreTaken) {
    // The figures for day 2 are occupied, confirmed, optioned, allotment and stored free rooms.
    // The first four add up to 10, as many as the hotel has doubles.
    Contatori(1, "202408DBL", {{2, {2, 3, 1, 4, 0}}});
    struct Caso {
        const char* lettere;
        const char* libere;
    };
    // The letters work in either order and among others, but only as capitals: "xAzY" frees both
    // kinds and leaves 10 - 5 = 5, while "ya" leaves 0.
    for (const Caso& c : {Caso{"", "0"}, Caso{"Y", "1"}, Caso{"A", "4"}, Caso{"xAzY", "5"}, Caso{"ya", "0"}}) {
        SCOPED_TRACE(c.lettere);
        G().CodiceAssistenza = c.lettere;
        auto& f = Apri();
        EXPECT_EQ(Cella(f, 3, 2), c.libere);  // reduced: 02/08 in column 2
        f.Tasto(0).click();                   // detailed: 02/08 in column 3
        EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"DBL|Occ", "|Con", "|Opz", "|All", "|Lib"}));
        // The letters change only the last row; the four counts are shown in full whatever they
        // are.
        Lista attese{"2", "3", "1", "4", c.libere};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Cella(f, 3 + i, 3), attese[i]);
        // Closed so that the next case opens a chart of its own, drawn with its own letters.
        f.Tasto(2).click();
    }
}

TEST_F(Grafico, DetailedViewStartsOnThePeriodStartWithAGroupPerType) {
    // The counters are put on the 1st, a day the reduced view would not show from this start.
    Contatori(1, "202408SGL", {{1, {1, 0, 0, 0, 0}}});
    auto& f = Apri();
    f.Tasto(0).click();
    EXPECT_EQ(f.VistaDettagliata, 1);
    EXPECT_EQ(Cella(f, 2, 1), "Uso");
    EXPECT_EQ(Cella(f, 2, 2), "01/08/2024");
    EXPECT_EQ(Cella(f, 2, 16), "15/08/2024");
    // Groups are six rows apart: doubles on 3 to 7, singles on 9 to 13. The totals on row 16 carry
    // no label.
    EXPECT_EQ(Colonna0(f, 8, 16), (Lista{"|", "SGL|Occ", "|Con", "|Opz", "|All", "|Lib", "|", "|", "|"}));
    // No counters for the doubles: zero counts, every room free.
    EXPECT_EQ(Riga(f, 3, 2, 3), (Lista{"0", "0"}));
    EXPECT_EQ(Cella(f, 7, 2), "10");
    EXPECT_EQ(Riga(f, 9, 2, 3), (Lista{"1", "0"}));
    EXPECT_EQ(Riga(f, 13, 2, 3), (Lista{"4", "5"}));
    // Totals add only the free rooms of the types: 10 + 4 on the 1st, 10 + 5 on the 2nd.
    EXPECT_EQ(Riga(f, 16, 2, 3), (Lista{"14", "15"}));
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
}

TEST_F(Grafico, OverbookingShowsANegativeFreeCount) {
    // Six confirmed and one optioned against five singles give -2. The total keeps the sign: 10 -
    // 2 = 8.
    Contatori(1, "202408SGL", {{2, {0, 6, 1, 0, 0}}});
    auto& f = Apri();
    EXPECT_EQ(Cella(f, 4, 2), "-2");
    EXPECT_EQ(Cella(f, 6, 2), "8");
}

// ---- Moving the period ------------------------------------------------------------

TEST_F(Grafico, ThePeriodMovesAcrossTheYearEndReadingEachMonthsCounters) {
    // Only January has counters, so a column read from the wrong month would show up as a wrong
    // free count.
    Contatori(1, "202501DBL", {{2, {0, 3, 0, 0, 0}}});
    auto& f = Apri();
    // Six digits without separators are accepted as day, month and two-digit year, and rewritten
    // in full in the box.
    Data(f, "241224");
    EXPECT_EQ(f.Text1->Text(), "24/12/2024");
    EXPECT_EQ(f.InizioPeriodo, "24/12/2024");
    EXPECT_EQ(Cella(f, 2, 2), "25/12/2024");
    EXPECT_EQ(Cella(f, 2, 10), "02/01/2025");
    EXPECT_EQ(Cella(f, 3, 8), "10");  // 31/12: no December counters, every room free
    // The three confirmed doubles of 02/01/2025 leave 7 of 10.
    EXPECT_EQ(Cella(f, 3, 10), "7");
    f.Tasto(0).click();
    EXPECT_EQ(Cella(f, 4, 11), "3");  // detailed: 02/01 one column further on, confirmed
    // The eight-digit form, with the year in full.
    Data(f, "01052024");
    EXPECT_EQ(f.InizioPeriodo, "01/05/2024");
    EXPECT_EQ(f.VistaDettagliata, 1);  // the view is kept
}

TEST_F(Grafico, SpinButtonsMoveTheBoxDateFifteenDays) {
    // Needed by the last step: the macro view writes its dates only when the hotel has a category.
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    struct Caso {
        const char* da;
        bool su;
        const char* a;
    };
    // The steps cross the end of a leap February (20 + 15 - 29 = 6 March) and the year end in both
    // directions. One date is typed in the short form.
    for (const Caso& c : {Caso{"20/02/2024", true, "06/03/2024"}, Caso{"10/01/2024", false, "26/12/2023"},
                          Caso{"200224", true, "06/03/2024"}, Caso{"20/12/2024", true, "04/01/2025"}}) {
        SCOPED_TRACE(c.da);
        f.Text1->SetText(c.da);  // typed, not confirmed: the spin moves it all the same
        c.su ? f.SpinButton1->spinUp() : f.SpinButton1->spinDown();
        EXPECT_EQ(f.Text1->Text(), c.a);
        // The spin moves the confirmed start along with the box, not the box alone.
        EXPECT_EQ(f.InizioPeriodo, c.a);
    }
    f.Tasto(6).click();
    // The last case left 04/01/2025 in the box, and fifteen days more give the 19th.
    f.SpinButton1->spinUp();
    EXPECT_EQ(Cella(f, 2, 2), "19/01/2025");  // the macro view drawn again from the new start
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
}

TEST_F(Grafico, ARefusedDateKeepsThePeriod) {
    auto& f = Apri();
    // A day the month does not have, a month 13, a year 1899 and a form with single digits are all
    // refused.
    for (const char* d : {"31/04/2024", "01/13/2024", "01/05/1899", "1/5/24"}) {
        SCOPED_TRACE(d);
        ui.expectMsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data sbagliata!", forms::vbOK,
                        forms::vbCritical);
        Data(f, d);
        // Neither the confirmed start nor the drawn columns change after the message.
        EXPECT_EQ(f.InizioPeriodo, "01/08/2024");
        EXPECT_EQ(Cella(f, 2, 2), "02/08/2024");
    }
    // A spin on a date that cannot be moved says so and moves nothing.
    ui.expectMsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data sbagliata!", forms::vbOK,
                    forms::vbCritical);
    // The box still holds the last refused text, "1/5/24".
    f.SpinButton1->spinUp();
    EXPECT_EQ(f.InizioPeriodo, "01/08/2024");
    ui.verifyAllExpectationsMet();
}

// ---- Hotels -----------------------------------------------------------------------

TEST_F(Grafico, PickingAnotherHotelKeepsTheViewAndClosingPutsTheFirstBack) {
    // One occupied room out of the other hotel's four leaves the 3 expected below.
    Contatori(2, "202408STE", {{1, {1, 0, 0, 0, 0}}});
    auto& f = Apri();
    f.Tasto(0).click();
    f.Combo1->select(1);
    EXPECT_EQ(G().NumeroHotel, 2);
    EXPECT_EQ(f.NomeHotel, "HOTEL MONTI");
    EXPECT_EQ(f.VistaDettagliata, 1);
    EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"STE|Occ", "|Con", "|Opz", "|All", "|Lib"}));
    EXPECT_EQ(Cella(f, 3, 2), "1");
    EXPECT_EQ(Cella(f, 7, 2), "3");
    f.Tasto(6).click();
    f.Combo1->select(0);
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");  // still the macro view
    f.Combo1->select(1);
    // Closed while hotel 2 is shown, to check that the number in use at opening comes back.
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 1);
    ASSERT_TRUE(G().RsDisponibilitaTipi);
    // The shared counters recordset must be back on hotel 1 as well. The search names no hotel, so
    // a recordset still on hotel 2 would find this record.
    EXPECT_FALSE(G().RsDisponibilitaTipi->FindFirst("AMT = ?", {"202408STE"}));
}

TEST_F(Grafico, AHotelMissingFromTheRegisterShowsTheFirstHotel) {
    // The chart falls back to the first hotel of the list while it is open, yet closing restores
    // the 7 it was opened with.
    G().NumeroHotel = 7;
    auto& f = Apri();
    EXPECT_EQ(f.Combo1->ListIndex(), 0);
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(Cella(f, 3, 0), "DBL");
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 7);
}

// ---- Macro categories -------------------------------------------------------------

TEST_F(Grafico, MacroViewSumsTheMembersOfEachCategory) {
    // Three TRP rooms join the ten doubles and five singles of hotel 1.
    Tipo(1, "TRP", 3);
    Categoria(1, "CAMERE", {"DBL", "SGL"});
    Categoria(1, "VUOTA", {});
    Categoria(1, "ALTRE", {"TRP"});
    // A category of another hotel, which must not appear among the rows.
    Categoria(2, "SUITE", {"STE"});
    // Day 1 serves the first drawing, day 31 the one after the period is moved.
    Contatori(1, "202408DBL", {{1, {4, 0, 0, 0, 0}}, {31, {1, 2, 3, 4, 0}}});
    Contatori(1, "202409TRP", {{1, {0, 0, 0, 5, 0}}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 2"}, {"DescrEstesa", "palio"}});
    auto& f = Apri();
    f.Tasto(6).click();
    EXPECT_EQ(Riga(f, 0, 2, 4), (Lista{"", "PALIO", ""}));  // the events as the other views key them
    EXPECT_EQ(f.Tasto(6).Caption(), "&Camere base");
    EXPECT_EQ(f.Grid1->Cols(), 32);
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
    EXPECT_EQ(Cella(f, 1, 1), "DATA");
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"01/08/2024", "02/08/2024"}));
    // Thirty columns from the start itself: column 31 is the 30th.
    EXPECT_EQ(Cella(f, 2, 31), "30/08/2024");
    EXPECT_EQ(f.Grid1->ColWidth(0), 900);
    // A category without members keeps its row. With three categories the totals begin on row 7,
    // after an empty one.
    EXPECT_EQ(Colonna0(f, 3, 12), (Lista{"CAMERE|", "VUOTA|", "ALTRE|", "|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All", "|"}));
    EXPECT_EQ(Cella(f, 3, 2), "11");  // 10 + 5 rooms, 4 doubles taken
    EXPECT_EQ(Cella(f, 4, 2), "0");
    EXPECT_EQ(Cella(f, 5, 2), "3");
    // The free rooms of all the categories: 11 + 0 + 3.
    EXPECT_EQ(Riga(f, 7, 2, 2), Lista{"14"});
    EXPECT_EQ(Cella(f, 8, 2), "4");
    Data(f, "31/08/2024");
    EXPECT_EQ(Cella(f, 3, 2), "5");  // 15 less 1 + 2 + 3 + 4
    // Three rooms less five in allotment.
    EXPECT_EQ(Cella(f, 5, 3), "-2");  // September's counters for 01/09
    // On 31/08 the categories give 5 + 0 + 3 = 8, on 01/09 they give 15 + 0 - 2 = 13.
    EXPECT_EQ(Riga(f, 7, 2, 3), (Lista{"8", "13"}));
    EXPECT_EQ(Riga(f, 10, 2, 3), (Lista{"3", "0"}));
    EXPECT_EQ(Riga(f, 11, 2, 3), (Lista{"4", "5"}));
    // Both letters leave only occupied and confirmed rooms as taken: 15 - (1 + 2) = 12. Button 1
    // draws the macro view again without leaving it.
    G().CodiceAssistenza = "YA";
    f.Tasto(1).click();
    EXPECT_EQ(Cella(f, 3, 2), "12");
    EXPECT_EQ(f.Tasto(6).Caption(), "&Camere base");
}

TEST_F(Grafico, AMacroCategoryOpensAndClosesInPlace) {
    Tipo(1, "TRP", 3);
    // "NOTYPE" has neither a type record nor counters, to check that such a member still gets a
    // row, filled with zeros.
    Categoria(1, "CAMERE", {"DBL", "SGL", "NOTYPE"});
    Categoria(1, "ALTRE", {"TRP"});
    // Only the fifth figure, the stored free rooms, is set. Its 7 on the 2nd can be told from the
    // 10 that a count from the quantity would give.
    Contatori(1, "202408DBL", {{1, {0, 0, 0, 0, 10}}, {2, {0, 0, 0, 0, 7}}, {3, {0, 0, 0, 0, 10}}});
    auto& f = Apri();
    f.Tasto(6).click();
    f.Grid1->clickCell(3, 3);
    // Members below the category, in the reverse of their order, with the stored free rooms.
    EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"CAMERE|", "|NOTYPE", "|SGL", "|DBL", "ALTRE|"}));
    EXPECT_EQ(Riga(f, 6, 2, 4), (Lista{"10", "7", "10"}));
    EXPECT_EQ(Riga(f, 4, 2, 3), (Lista{"0", "0"}));
    // The three member rows are inserted, so the grid grows from 200 to 203.
    EXPECT_EQ(f.Grid1->Rows(), 203);
    f.Grid1->clickCell(5, 2);  // a member row: nothing
    EXPECT_EQ(f.Grid1->Rows(), 203);
    f.Grid1->clickCell(7, 2);  // the last category, followed by the empty row
    EXPECT_EQ(Colonna0(f, 7, 9), (Lista{"ALTRE|", "|TRP", "|"}));
    // A second click closes the category. The one below stays open and moves up with its member.
    f.Grid1->clickCell(3, 0);
    EXPECT_EQ(Colonna0(f, 3, 6), (Lista{"CAMERE|", "ALTRE|", "|TRP", "|"}));
    // The label rows below "Totali" have an empty first cell, just as member rows do.
    f.Grid1->clickCell(7, 2);  // "Totali" loses its label rows, and does not open
    EXPECT_EQ(Colonna0(f, 7, 8), (Lista{"Totali|Lib", "|"}));
    f.Grid1->clickCell(7, 2);
    EXPECT_EQ(Colonna0(f, 7, 8), (Lista{"Totali|Lib", "|"}));
    f.Tasto(1).click();  // drawn again: everything closed
    EXPECT_EQ(Colonna0(f, 3, 10), (Lista{"CAMERE|", "ALTRE|", "|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All"}));
}

// The macro view of a hotel without categories keeps its labels and the
// events of its days, but writes no dates or weekdays: those go in with the
// first category.
TEST_F(Grafico, AHotelWithoutCategoriesShowsOnlyTheTotals) {
    Categoria(2, "SUITE", {"STE"});  // another hotel's
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 3"}, {"DescrEstesa", "palio"}});
    auto& f = Apri();
    f.Tasto(6).click();
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
    EXPECT_EQ(Cella(f, 1, 1), "DATA");
    // Column 4 is 03/08, since the macro view starts on the period start.
    EXPECT_EQ(Riga(f, 0, 2, 4), (Lista{"", "", "PALIO"}));
    EXPECT_EQ(Riga(f, 1, 2, 31), Lista(30, ""));
    EXPECT_EQ(Riga(f, 2, 2, 31), Lista(30, ""));
    EXPECT_EQ(Colonna0(f, 3, 9), (Lista{"|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All", "|"}));
    // With no categories the totals block starts on row 4 and shows zeros, not blanks.
    for (int r = 4; r <= 8; ++r) EXPECT_EQ(Riga(f, r, 2, 31), Lista(30, "0")) << r;
    EXPECT_EQ(f.Grid1->FixedRows(), 3);
    EXPECT_EQ(f.Grid1->FixedCols(), 2);
}

// ---- Views ------------------------------------------------------------------------

// One confirmed start, three views: the reduced view begins the day after
// it, the detailed and macro views on it; the events follow the days.
TEST_F(Grafico, ForTheSameStartTheReducedViewBeginsADayLater) {
    Categoria(1, "CAMERE", {"DBL"});
    Contatori(1, "202409DBL", {{10, {3, 0, 0, 0, 0}}});
    // The month is padded with a blank, while the two-digit day needs none.
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 910"}, {"DescrEstesa", "fiera"}});
    auto& f = Apri();
    Data(f, "10/09/2024");
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"11/09/2024", "12/09/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "25/09/2024");
    // The event falls on the 10th, the day the reduced view skips.
    EXPECT_EQ(Cella(f, 0, 2), "");
    f.Tasto(0).click();
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"10/09/2024", "11/09/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "24/09/2024");
    EXPECT_EQ(Cella(f, 1, 2), "Martedì");
    EXPECT_EQ(Cella(f, 0, 2), "FIERA");
    EXPECT_EQ(Riga(f, 3, 2, 3), (Lista{"3", "0"}));  // the 10th's counters stand under the 10th
    f.Tasto(6).click();
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"10/09/2024", "11/09/2024"}));
    EXPECT_EQ(Cella(f, 0, 2), "FIERA");
    // The macro view also starts on the 10th: 10 doubles less the 3 occupied.
    EXPECT_EQ(Cella(f, 3, 2), "7");
    f.Tasto(0).click();  // leaving the macro view gives the reduced one
    EXPECT_EQ(Cella(f, 2, 2), "11/09/2024");
    EXPECT_EQ(Cella(f, 3, 2), "10");
}

TEST_F(Grafico, ButtonsSwitchTheViewAsTheTableSays) {
    enum V { R, D, M };
    // Reads the view from the form's state, while the next helper reads it from the drawn cells.
    // Comparing both catches a button that changes one without the other.
    auto vista = [](Disponibilita& f) {
        if (f.Tasto(6).Caption() == "&Camere base") return M;
        return f.VistaDettagliata == 1 ? D : R;
    };
    auto disegnata = [&](Disponibilita& f) {
        if (Cella(f, 2, 0) == "TIPO") return M;
        return Cella(f, 2, 1) == "Uso" ? D : R;
    };
    struct Caso {
        V da;
        int tasto;
        V a;
    };
    // Each case is the view before, the button clicked and the view after. From the macro view
    // button 0 leads to the reduced view, not the detailed one, and button 1 stays in it; button 6
    // enters and leaves it.
    const Caso casi[] = {{R, 0, D}, {R, 1, R}, {R, 6, M}, {D, 0, D}, {D, 1, R},
                         {D, 6, M}, {M, 0, R}, {M, 1, M}, {M, 6, R}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.da) + " " + std::to_string(c.tasto));
        auto& f = Apri();
        if (c.da == D) f.Tasto(0).click();
        if (c.da == M) f.Tasto(6).click();
        ASSERT_EQ(vista(f), c.da);
        f.Tasto(c.tasto).click();
        EXPECT_EQ(vista(f), c.a);
        EXPECT_EQ(disegnata(f), c.a);
        f.Tasto(2).click();
    }
}

TEST_F(Grafico, ReducedAndDetailedButtonsPutTheConfirmedStartBackInTheBox) {
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    // Typed but not confirmed, so the chart's start is still 01/08/2024.
    f.Text1->SetText("15/08/2024");
    f.Tasto(6).click();  // the typed date stays, the grid is drawn from the confirmed start
    EXPECT_EQ(f.Text1->Text(), "15/08/2024");
    EXPECT_EQ(Cella(f, 2, 2), "01/08/2024");
    f.Tasto(0).click();
    EXPECT_EQ(f.Text1->Text(), "01/08/2024");
}

// ---- Engine pieces ----------------------------------------------------------------

TEST(GrigliaDisponibilita, EventKeysPadMonthAndDayWithBlanks) {
    // Single digits get a blank in front; the two-digit case below has no room for one.
    EXPECT_EQ(availability::ChiaveManifestazione("05/03/2024"), "2024 3 5");
    EXPECT_EQ(availability::ChiaveManifestazione("15/11/2024"), "20241115");
    // The same date in a leap and in a common year, then a step back over the year end.
    EXPECT_EQ(availability::GiornoPrecedente("01/03/2024"), "29/02/2024");
    EXPECT_EQ(availability::GiornoPrecedente("01/03/2025"), "28/02/2025");
    EXPECT_EQ(availability::GiornoPrecedente("01/01/2040"), "31/12/2039");
}

}  // namespace
