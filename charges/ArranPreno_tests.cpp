// The arrangement sheet, worked as the operator works it.
#include "charges/ArranPreno.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/globals.h"
#include "core/versione.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "quotes/aperture.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// Drives the arrangement sheet through a headless form driver, with tables seeded in a test data
// folder in place of a real booking. A typical test adds rows, opens the sheet, types into boxes
// or clicks buttons, then checks three places: the controls, the stored rows and the shared values
// behind G(). The sheet reads its room, stay and codes from those shared values, so they must be
// set before it opens. A message box or dialog has to be announced to the driver before the action
// that raises it. Some tests start at the booking screen instead, to check what it hands over and
// takes back.
RIVIZIV_SERVER_TESTS("SchedaArrangiamento.TypedCountsAndAmountsAreChecked*");

using charges::ArranPreno;
using core::G;

namespace {

// Boxes are addressed by index throughout: 0 calendar, 1 price list, 2 arrangement, 3 item code, 4
// quantity, 5 unit price, 6 total, 7 account, 8 package days, 9 extras account, 10 food, 11
// beverage, 12 and 13 the period. Tasto 0 is Registra, 1 Cancella, 2 Esci and 3 Preventivo.
// List1(0) holds the room's charge lines and List1(1) the pick list.
class SchedaArrangiamento : public ::testing::Test {
protected:
    // Clears the shared values first and then describes one room line: booking 50, room 12, a
    // double, from 1 to 5 September 2024. That is four nights, the figure behind the expected
    // totals further down. A test that needs another booking or room overwrites these values
    // before it opens the sheet.
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        // The clock is pinned because results depend on it: a deletion is logged with the time
        // 0930, and an offer is listed when its period covers this day. DataOggi below must name
        // the same day.
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        auto& g = G();
        g.DataOggi = "20240802";
        g.NumeroPrenotazione = 50;
        g.CameraPreno = "12";
        g.TipoCameraPreno = "DBL";
        g.DataDalArrangiamento = "01/09/2024";
        g.DataAlArrangiamento = "05/09/2024";
        g.CalendarioPreno = "EST";
        g.ListinoPreno = "";
        g.ArrangiamentoPreno = "MP";
        data.writeText("opg3.txt", {"rossi"});  // the operator a deletion identifies
        // This is a static member, so it keeps its value from one test to the next in the same
        // process. Without the reset a test would start with the row chosen by the one before it.
        ArranPreno::RigaScelta = 0;
        charges::scheda::ApriFinestraPreventivi = quotes::ApriPreventivi;  // as the program does at start
    }
    // Releases the pinned clock and the shared values, both of which are process-wide and would
    // otherwise reach the next test.
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // Stores a charge line of booking 50 exactly as given. The total is not worked out from
    // quantity and price, so the caller must pass one that suits its test. The room is written in
    // its stored form, with a leading asterisk ("*12"), and the dates as year, month, day without
    // separators.
    void Riga(const char* camera, int voce, const char* descrizione, double qta, double unitario, double totale,
              int conto, const char* dal, const char* al = "20240905", const char* arr = "MP",
              const char* offerta = " ") {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 50}, {"NumeroCamera", camera}, {"Calendario", "EST"},
                  {"Tariffario", " "}, {"Arrangiamento", arr}, {"VoceAddebito", voce},
                  {"Descrizione", descrizione}, {"Quantità", qta}, {"ImportoUnitario", unitario},
                  {"ImportoTotale", totale}, {"NumeroConto", conto}, {"Pacchetto", 1}, {"DataInizio", dal},
                  {"DataFine", al}, {"OffertaS", offerta}, {"TipoArran", " "}});
    }
    // Stores the row that makes room 12 a saved room line: four nights, package days 3, beverage
    // 2, offer EARLY. Without this row the sheet treats the room line as new and hands its
    // settings to shared values. Food is a database value so that a test can store null.
    void CameraSalvata(const db::Value& food) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", "20240901"}, {"DataPartenza", "20240905"}, {"GiorniTariffa", 3},
                  {"Food", food}, {"Beverage", 2}, {"OffertaS", "EARLY"}});
    }
    // Adds an offer with the first and last day it is on sale. Against the pinned 2 August 2024, a
    // period of 20240101 to 20241231 is listed and one ending 20231231 is not.
    void Offerta(const char* sigla, const char* descrizione, const char* da, const char* a) {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", descrizione}, {"DataInizioA", da},
                  {"DataFineA", a}});
    }
    // Adds a charge item. With the default null pacchetto the item leaves the package days box
    // open to typing, while a number there fills the box and locks it. The default account 0
    // stands for no account of its own, and the sheet then shows account 1.
    void Voce(int codice, const char* descrizione, double importo, const char* tipo = " ",
              const db::Value& pacchetto = nullptr, int conto = 0) {
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"Descrizione", descrizione}, {"Importo", importo},
                  {"TipoVoce", tipo}, {"Pacchetto", pacchetto}, {"NConto", conto}, {"Reparto", "ARR"}});
    }
    ArranPreno& Apri() { return ui.start<ArranPreno>(); }
    // Counts booking 50's lines in the table itself, across its rooms, so the figure does not
    // depend on what the sheet's list shows.
    long Righe() { return data.count("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = 50"); }

    // Declared before the driver on purpose of order: members are destroyed in reverse, so the
    // driver goes first and the data folder is still there while it does.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// ---- Opening ------------------------------------------------------------------------------

TEST_F(SchedaArrangiamento, NewRoomLineShowsTheBookingsDefaults) {
    // A negative number is a working number, used while the booking has not been saved. No room
    // row exists here, so boxes 8 to 11 must fall back to 1 and the rest must come from the shared
    // values.
    G().NumeroPrenotazione = -3;
    ArranPreno& s = Apri();
    EXPECT_EQ(s.Caption(), "Inserimento / Modifica  Arrangiamento su Prenotazioni");
    EXPECT_EQ(s.SSFrame1->Caption(), "Scheda Arrangiamento Prenotazione n. -3");
    EXPECT_EQ(G().CameraArrangiamento, "12");
    EXPECT_EQ(G().TipoCameraArrangiamento, "DBL");
    const std::vector<std::pair<int, std::string>> attesi = {
        {0, "EST"}, {1, ""}, {2, "MP"}, {8, "1"}, {9, "1"}, {10, "1"}, {11, "1"}, {12, "01/09/2024"}, {13, "05/09/2024"}};
    for (const auto& [i, t] : attesi) EXPECT_EQ(s.Text1(i).Text(), t) << i;
    // With no offers stored the combo still has two fixed entries, the blank one at 0 and "<STAND"
    // at 1. Real offers therefore begin at index 2, which later tests rely on.
    EXPECT_EQ(s.Combo1->ListCount(), 2);
    EXPECT_EQ(s.ActiveControl(), &s.Text1(0));
    EXPECT_EQ(s.List1(0).ListCount(), 0);
    // The item's description sits in a frame as tall as the boxes beside it:
    // a label's own height leaves the frame over the lower part of its letters.
    EXPECT_EQ(s.Label1(3).BorderStyle(), 1);
    // The comparison is "at least as tall", so the label may grow with another font, but it may
    // not become shorter than its box.
    EXPECT_GE(s.Label1(3).Height(), s.Text1(3).Height());
    EXPECT_EQ(s.Label1(3).Top(), s.Text1(3).Top());
}

// The extras account depends on both the option letters and whether the booking has a company. One
// "@" moves extras to account 2 when a company is entered, "@@" does so without one, and with no
// letters a company changes nothing.
TEST_F(SchedaArrangiamento, ExtrasAccountFollowsTheOptionLetters) {
    struct Caso {
        const char* opzioni;
        bool ditta;
        const char* conto;
    };
    for (const Caso& c : {Caso{"", true, "1"}, Caso{"@", false, "1"}, Caso{"@", true, "2"}, Caso{"@@", false, "2"}}) {
        SCOPED_TRACE(c.opzioni + std::string(c.ditta ? " ditta" : ""));
        auto& schermo = ui.start<booking_screen::RIVizivNDT>();
        G().CodiceAssistenza = c.opzioni;
        schermo.Text1(1).SetText(c.ditta ? "ACME SPA" : "");
        ArranPreno* scheda = nullptr;
        // The handler runs while the sheet is open and the double click below has not yet
        // returned. It has to close the form itself, or the click would never come back to the
        // test.
        ui.expectDialog("ArranPreno", [&](forms::Form& f) {
            scheda = static_cast<ArranPreno*>(&f);
            EXPECT_EQ(scheda->Text1(9).Text(), c.conto);
            f.close();
        });
        schermo.Text1(21).dblClick();
        ui.verifyAllExpectationsMet();
        // Removes the booking screen and the sheet so that the next case starts with new forms
        // rather than the company name typed in this one.
        forms::App().DestroyForms();
    }
}

// Covers where each setting comes from when the room line is stored: package days 3 and beverage 2
// from its row, the extras account from the shared value, and a null food shown as 1. Room 14's
// line belongs to the same booking and must stay out of the list.
TEST_F(SchedaArrangiamento, SavedRoomLineShowsItsSettingsLinesAndOffer) {
    CameraSalvata(nullptr);
    G().ContoExtra = 2;
    Offerta("EARLY", "Prenota prima", "20240101", "20241231");
    Offerta("OLD", "Scaduta", "20230101", "20231231");
    Riga("*12", 1, "Mezza pensione", 2, 60, 120, 1, "20240902", "20240904");
    Riga("*12", 7, "Garage", 1, 10, 10, 2, "20240902", "20240904");
    Riga("*14", 1, "Altra camera", 1, 5, 5, 1, "20240902");
    ArranPreno& s = Apri();
    EXPECT_EQ(s.Text1(8).Text(), "3");
    EXPECT_EQ(s.Text1(9).Text(), "2");
    EXPECT_EQ(s.Text1(10).Text(), "1");  // stored empty
    EXPECT_EQ(s.Text1(11).Text(), "2");
    // The charge lines' own period replaces the room line's.
    EXPECT_EQ(s.Text1(12).Text(), "02/09/2024");
    EXPECT_EQ(s.Text1(13).Text(), "04/09/2024");
    EXPECT_EQ(G().OffertaPrenotazione, "EARLY");
    // Two fixed entries plus EARLY make three. OLD ended on 31 December 2023, before the pinned
    // day.
    ASSERT_EQ(s.Combo1->ListCount(), 3);  // the expired offer is not on sale today
    EXPECT_EQ(s.Combo1->List(2), "EARLY  Prenota prima");
    EXPECT_EQ(s.Combo1->ListIndex(), 2);
    ASSERT_EQ(s.List1(0).ListCount(), 2);
    const std::string riga = s.List1(0).List(0);
    // These offsets are the fixed columns of a list row: the item code right-aligned in five
    // places, the start date at 61, the calendar at 83 and the arrangement at 99. They hold while
    // the amounts fit their columns; a wider total shifts what follows it.
    EXPECT_EQ(riga.substr(0, 5), "    1");
    EXPECT_EQ(riga.substr(61, 10), "02/09/2024");
    EXPECT_EQ(riga.substr(83, 6), "EST   ");
    EXPECT_EQ(riga.substr(99, 6), "MP    ");
    // The total under the list is the sum of the two rows shown, 120 + 10. Had room 14's line been
    // counted, it would read 135,00.
    EXPECT_EQ(s.Label1(10).Caption().find("130,00") != std::string::npos, true);
}

// A room line without a number is keyed by its type; a numbered line of that
// type is not taken for it.
TEST_F(SchedaArrangiamento, UnnumberedRoomLineIsFoundByItsType) {
    auto riga = [&](const char* camera, int giorni) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"NumeroCamera", camera}, {"TipoCamera", "SUITE2"},
                  {"QuantitàCamere", 1}, {"DataArrivo", "20240901"}, {"DataPartenza", "20240905"},
                  {"GiorniTariffa", giorni}});
    };
    // The numbered room is stored first and has the same type, so a search by type alone would
    // stop at it and show 4. The expected 6 shows that the empty room number is part of the match.
    riga("30", 4);
    riga("", 6);
    // The stored key keeps five characters of the type after the asterisk, so lines for "SUITE2"
    // sit under "*SUITE". Seeding the full type would leave the list empty.
    Riga("*SUITE", 1, "Mezza pensione", 1, 60, 60, 1, "20240902");
    G().CameraPreno = " ";
    G().TipoCameraPreno = "SUITE2";
    ArranPreno& s = Apri();
    EXPECT_EQ(s.Text1(8).Text(), "6");
    EXPECT_EQ(s.List1(0).ListCount(), 1);
    s.Text1(8).SetText("2");
    // Saving must use the same match as loading: the unnumbered row changes from 6 to 2, and room
    // 30 keeps its 4.
    s.Tasto(0).click();
    auto r = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione");
    EXPECT_EQ(r[0]["GiorniTariffa"].AsLong(), 4);
    EXPECT_EQ(r[1]["GiorniTariffa"].AsLong(), 2);
}

// Enter on the arrangement code rebuilds the room's lines and brings up the first.
TEST_F(SchedaArrangiamento, EnterOnTheArrangementRebuildsTheLines) {
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"Descrizione", "Mezza"}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti",
             {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 1}, {"Quantita", 2}, {"Importo", 15}});
    Voce(1, "Mezza pensione", 0);
    // A line entered by hand under another arrangement. It must survive the rebuild for HB, which
    // is why two lines are expected afterwards, but it goes when the code is emptied.
    Riga("*12", 9, "A mano", 1, 5, 5, 1, "20240902", "20240905", "MP");
    ArranPreno& s = Apri();
    // A leftover index from an earlier pick. The rebuilt list has two rows, so the rebuild must
    // bring this back to 0 or it would point past the end.
    ArranPreno::RigaScelta = 3;
    s.Text1(2).SetText("");
    // Typed in lower case and stored as "HB", so the code is put in capitals before it is looked
    // up and written.
    s.Text1(2).type("hb\r");
    auto hb = data.rows("Arrangiamento.mdb", "Arrangiamento", "Arrangiamento = 'HB'");
    ASSERT_EQ(hb.size(), 1u);
    EXPECT_EQ(hb[0]["Quantità"].AsDouble(), 2);
    EXPECT_EQ(hb[0]["ImportoUnitario"].AsCurrency(), text::Currency(15));
    EXPECT_EQ(Righe(), 2);
    ASSERT_EQ(s.List1(0).ListCount(), 2);
    EXPECT_EQ(s.Text1(3).Text(), "9");  // the first row, loaded as a click does
    EXPECT_EQ(ArranPreno::RigaScelta, 0);
    EXPECT_EQ(s.ActiveControl(), &s.Text1(3));

    s.Text1(2).SetText("");
    s.Text1(2).type("\r");  // an empty code removes every line of the room
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(s.List1(0).ListCount(), 0);
}

// A saved room line charged every three days: the lines a build writes count
// the nights its stay total prices; new package days registered on a picked
// line count every line of the room again. The sheet's total, the lines and
// the stay total agree each time.
TEST_F(SchedaArrangiamento, TheLinesCountTheNightsTheRoomsPackageDaysCharge) {
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"Descrizione", "Mezza"}});
    // The board costs 2 x 15 + 1 x 4 = 34 a night. The room's own supplement, the garage at 10,
    // makes it 44 for a night on which everything is charged.
    for (const auto& [voce, quantita, importo] : {std::tuple{1, 2, 15}, std::tuple{2, 1, 4}})
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"CodiceVoce", voce}, {"Quantita", quantita}, {"Importo", importo}});
    Voce(1, "Mezza pensione", 0);
    Voce(2, "Acqua", 0);
    Voce(7, "Garage", 10);
    data.add("SupplCamere.mdb", "SupplCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"Codice", 7}});
    CameraSalvata(1);  // four nights from 01/09, package days 3
    ArranPreno& s = Apri();
    // Checks that three figures agree: the sum of the stored lines, the stay total computed
    // separately, and the total shown on the sheet. It returns the sum so that the caller can also
    // compare it with a fixed amount, since three equal figures could still be wrong together.
    const auto concordano = [&](int16_t giorni, const char* quando) {
        text::Currency righe;
        for (const auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = 50"))
            righe += r.at("ImportoTotale").AsCurrency();
        // Read back from the stored room row rather than taken from the argument, so the stay
        // total is priced with what Registra really saved.
        int16_t passo = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione")[0]["GiorniTariffa"].AsLong();
        EXPECT_EQ(passo, giorni) << quando;
        text::Currency prezzo;
        EXPECT_EQ(righe, charges::CalcolaTotaleSoggiorno("EST", " ", "MP", " ", 50, "01/09/2024", "05/09/2024", passo,
                                                         "12", prezzo))
            << quando;
        EXPECT_EQ(text::ParseItalianAmount(text::Trim(s.Label1(10).Caption())).value_or(text::Currency{}), righe)
            << quando;
        return righe;
    };
    s.Text1(2).focus();
    s.Text1(2).pressEnter();
    ASSERT_EQ(s.List1(0).ListCount(), 3);
    // Nights 01/09 and 04/09: 2 x 15, 1 x 4 and the garage's 10 on each. Then the
    // garage every second night, and every night (the board keeps its three days).
    EXPECT_EQ(concordano(3, "built"), text::Currency(88));

    // The amounts fit a night being charged when both the room's package days and the line's own
    // interval fall on it. With 2, the room charges nights 1 and 3; the board, every three days,
    // has 1 and 4, so it counts once: 34 + 2 x 10 = 54. With 1, every night is open to the garage
    // and the board counts twice: 2 x 34 + 4 x 10 = 108.
    for (const auto& [giorni, atteso] : {std::pair{"2", 54}, std::pair{"1", 108}}) {
        // The garage is looked up by the code in each row instead of by a fixed position, because
        // the list is loaded again after every save. The assertion that follows stops the test if
        // no row matched, before a row past the end is selected.
        int garage = 0;
        while (garage < s.List1(0).ListCount() && charges::foglio::CodiceVoce(s.List1(0).List(garage)) != 7) ++garage;
        ASSERT_LT(garage, s.List1(0).ListCount());
        s.List1(0).select(garage);
        s.Text1(8).focus();
        s.Text1(8).SetText(giorni);
        // Enter takes the new interval into the sheet, but the stored row changes with the
        // Registra click. Both steps are needed before the figures are compared.
        s.Text1(8).pressEnter();
        s.Tasto(0).click();
        EXPECT_EQ(concordano(static_cast<int16_t>(text::Val(giorni)), giorni), text::Currency(atteso)) << giorni;
    }
}

// ---- Lists --------------------------------------------------------------------------------

TEST_F(SchedaArrangiamento, PickingALineLoadsItIntoTheBoxes) {
    Offerta("EARLY", "Prenota prima", "20240101", "20241231");
    Riga("*12", 1, "Mezza pensione", 2, 60, 120, 1, "20240902", "20240904");
    Riga("*12", 7, "Garage", 1, 10.5, 10.5, 2, "20240903", "20240904", "MP", "EARLY");
    ArranPreno& s = Apri();
    // Picks the second row, whose values differ from the first row and from the opening defaults,
    // so a box left unfilled would show. The start date, for example, must become 3 September
    // although the stay begins on the 1st.
    s.List1(0).select(1);
    EXPECT_EQ(s.Text1(3).Text(), "7");
    EXPECT_EQ(s.Label1(3).Caption(), "Garage");
    EXPECT_EQ(s.Text1(5).Text(), "10,5");
    EXPECT_EQ(s.Text1(7).Text(), "2");
    EXPECT_EQ(s.Text1(12).Text(), "03/09/2024");
    EXPECT_EQ(s.Combo1->Text(), "EARLY  Prenota prima");
    EXPECT_EQ(ArranPreno::RigaScelta, 1);
    EXPECT_EQ(s.ActiveControl(), &s.Text1(3));
}

TEST_F(SchedaArrangiamento, PickListTakesACodeAsEnter) {
    Voce(7, "Garage", 12);
    ArranPreno& s = Apri();
    // The pick list depends on which box has the focus, so it has nothing to offer until the item
    // code box is entered.
    s.Text1(3).focus();  // loads the charge items
    ASSERT_EQ(s.List1(1).ListCount(), 1);
    // Picking from the list must do what typing the code and pressing Enter does: description,
    // quantity 1, price 12, total 1 x 12, and the focus moved on to the quantity.
    s.List1(1).select(0);
    EXPECT_EQ(s.Text1(3).Text(), "7");
    EXPECT_EQ(s.Label1(3).Caption(), "Garage");
    EXPECT_EQ(s.Text1(4).Text(), "1");
    EXPECT_EQ(s.Text1(5).Text(), "12");
    EXPECT_EQ(s.Text1(6).Text(), "12");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(4));
}

// ---- Field entry --------------------------------------------------------------------------

TEST_F(SchedaArrangiamento, ChargeItemFillsTheLineAndFixesItsPeriodicity) {
    // Item 7 brings its own interval (7) and its own account (3); item 8 brings neither and is of
    // kind "D". Entering one after the other shows that the second clears what the first imposed:
    // the package days box opens again and the account returns to 1.
    Voce(7, "Garage", 12, " ", 7, 3);
    Voce(8, "Sconto", 5, "D");
    ArranPreno& s = Apri();
    s.Text1(4).SetText("2");
    s.Text1(3).type("7\r");
    EXPECT_EQ(s.Text1(4).Text(), "2");  // typed quantity kept
    // Two at 12 each. The quantity typed before the item code was entered is kept and used for the
    // total.
    EXPECT_EQ(s.Text1(6).Text(), "24");
    EXPECT_EQ(s.Text1(7).Text(), "3");
    EXPECT_EQ(s.Text1(8).Text(), "7");
    EXPECT_FALSE(s.Text1(8).Enabled());

    s.Text1(5).SetText("0");
    s.Text1(6).SetText("0");
    s.Text1(3).type("8\r");
    EXPECT_TRUE(s.Text1(8).Enabled());
    EXPECT_EQ(s.Text1(7).Text(), "1");
    // Kind "D": the unit price turns negative on Enter, back again on a second Enter.
    s.Text1(5).type("10\r");
    EXPECT_EQ(s.Text1(5).Text(), "-10");
    // The sign passes from the price to the total, and the quantity is still the 2 typed at the
    // start: 2 x -10.
    EXPECT_EQ(s.Text1(6).Text(), "-20");
}

// What a clerk types for money on a picked line: a minus sign, an amount
// beyond the box, a third decimal or a fraction of a day is refused at
// Enter and, typed without Enter, at "&Registra", which then writes nothing
// (neither the line nor the room's package days); a quantity of 0 is taken.
TEST_F(SchedaArrangiamento, TypedCountsAndAmountsAreCheckedWhenTaken) {
    CameraSalvata(1);
    Voce(1, "Notte", 86);
    // The starting line is 86 for each of four nights, 344. The refusals below are checked against
    // these stored values, so a partial write of a quantity or price would be seen.
    Riga("*12", 1, "Notte", 1, 86, 344, 1, "20240901");
    ArranPreno& s = Apri();
    const std::string quantita = "Quantità: il valore deve essere un numero fra 0,00 e 9.999,00!";
    const std::string unitario = "Unitario: il valore deve essere un numero fra 0,00 e 9.999.999,99!";
    const std::string totale = "Totale: il valore deve essere un numero fra -9.999.999,99 e 9.999.999,99!";
    const std::string giorni = "Add. ogni: il valore deve essere un numero fra 0 e 999!";
    // A point that separates no thousands is named as the slip it is.
    auto punto = [](const std::string& m) {
        // Cuts the closing exclamation mark, adds the hint about the decimal point and puts the
        // mark back, which gives the longer message without writing it out for each box.
        return m.substr(0, m.size() - 1) + " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)!";
    };
    const std::string quantitaPunto = punto(quantita), unitarioPunto = punto(unitario), totalePunto = punto(totale),
                      giorniPunto = punto(giorni);
    // The whole numbers beside them: the item's code, the accounts, the room's food and beverage.
    // The code box names itself as every code box does.
    const std::string codice = "Il Campo 'Codice' accetta solo numeri interi da 0 a 9999!",
                      codiceNonNumero = "Il Campo 'Codice' non contiene un numero valido!",
                      codicePunto = "Il Campo 'Codice' non contiene un numero valido: il punto separa solo le "
                                    "migliaia, i decimali vanno dopo la virgola!",
                      conto = "N.Conto: il valore deve essere un numero fra 0 e 99!",
                      extra = "Extra su C.: il valore deve essere un numero fra 0 e 99!",
                      food = "Food: il valore deve essere un numero fra 0 e 9!",
                      bev = "Bev.: il valore deve essere un numero fra 0 e 9!";
    // The message is held by reference, so the texts above must be named variables that live as
    // long as the table of cases.
    struct Caso {
        int campo;
        const char* scritto;
        const std::string& messaggio;
    };
    // Points are read by position. "0.125" separates no thousands and gets the hint about points,
    // while "12.345" is a well-formed 12345 and fails the quantity's upper limit of 9999 instead.
    // In the same way "1.000" package days means one thousand, over the limit of 999. "2O" and
    // "1O" end in a letter O, not a zero.
    const Caso casi[] = {
        {4, "-5", quantita},     {4, "10000", quantita},        {4, "1,125", quantita},
        {5, "-10", unitario},    {5, "99999999999", unitario},  {5, "12,345", unitario},
        {6, "99999999999", totale},
        {8, "-1", giorni},       {8, "1000", giorni},           {8, "2,5", giorni},
        // Read as typed, before anything cleans them: no letter, no point but between thousands.
        {4, "1e9", quantita},    {4, "0.125", quantitaPunto},   {4, "12.345", quantita},  {4, "1 5", quantita},
        {5, "1e9", unitario},    {5, "0.125", unitarioPunto},   {5, "1.234.567.890,50", unitario},
        {6, "86 euro", totale},  {6, "3.44", totalePunto},
        {8, "2O", giorni},       {8, "0.125", giorniPunto},     {8, "1.000", giorni},
        {3, "2O", codiceNonNumero}, {3, "2,5", codice},         {3, "0.125", codicePunto}, {3, "-2", codice},
        {3, "1e9", codiceNonNumero}, {3, "2 1", codiceNonNumero},
        {7, "1O", conto},        {7, "-1", conto},              {7, "2,5", conto},
        {9, "abc", extra},       {9, "1e2", extra},             {9, "2,5", extra},             {10, "2,5", food},         {10, "x", food},
        {11, "-1", bev},         {11, "10", bev},
    };
    auto cameraPrima = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione")[0];
    const long long contoExtra = G().ContoExtra;
    // Run after every refusal, it checks the line, the room's row and the shared extras account
    // together. A command that saved the room's settings before checking the line would pass on
    // the line and fail here.
    auto invariata = [&] {
        auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["Quantità"].AsDouble(), 1);
        EXPECT_EQ(r[0]["ImportoUnitario"].AsCurrency(), text::Currency(86));
        EXPECT_EQ(r[0]["ImportoTotale"].AsCurrency(), text::Currency(344));
        EXPECT_EQ(r[0]["Pacchetto"].AsLong(), 1);
        auto camera = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione")[0];
        EXPECT_EQ(camera["GiorniTariffa"].AsLong(), 3);
        EXPECT_EQ(camera["Food"].AsString(), cameraPrima["Food"].AsString());
        EXPECT_EQ(camera["Beverage"].AsString(), cameraPrima["Beverage"].AsString());
        EXPECT_EQ(G().ContoExtra, contoExtra);
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
        // Loads the stored line again, so each case starts from good values and the box under test
        // holds the one bad entry.
        s.List1(0).select(0);
        const std::string prima = s.Text1(c.campo).Text();
        s.Text1(c.campo).focus();
        s.Text1(c.campo).SetText(c.scritto);
        ui.expectMsgBox(c.messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
        s.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.ActiveControl(), &s.Text1(c.campo));

        // The refused text is still in the box, so Registra meets it without a fresh Enter. It has
        // to repeat the same message and return the focus to that box.
        ui.expectMsgBox(c.messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.ActiveControl(), &s.Text1(c.campo));
        invariata();
        s.Text1(c.campo).SetText(prima);  // the boxes a line does not fill keep what was typed
    }

    // The total is the line's count whatever the box held: a sign (a reduction's
    // total has one) or a third decimal typed there does not reach the line.
    // The room keeps its package days of 3 (the line's own interval of 1 in
    // the box is not the room's): of the four nights the first and the
    // fourth are charged.
    for (const char* scritto : {"-20", "12,345"}) {
        SCOPED_TRACE(scritto);
        s.List1(0).select(0);
        s.Text1(6).focus();
        s.Text1(6).SetText(scritto);
        // Registra is clicked without Enter, so the line's count is the one Registra makes itself.
        // The second pass starts from a line already holding 172 and must arrive at 172 again,
        // which shows that saving twice does not reduce the amount further.
        s.Tasto(0).click();
        auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["ImportoTotale"].AsCurrency(), text::Currency(172));
        EXPECT_EQ(r[0]["ImportoUnitario"].AsCurrency(), text::Currency(86));
        EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione")[0]["GiorniTariffa"].AsLong(), 3);
    }

    // A quantity of 0 drops the charge.
    s.List1(0).select(0);
    s.Text1(4).focus();
    s.Text1(4).SetText("0");
    s.Text1(4).pressEnter();
    EXPECT_EQ(s.ActiveControl(), &s.Text1(5));
    s.Tasto(0).click();
    auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
    // The row stays in the table with quantity and total 0. Removing a line is Cancella's work,
    // not the effect of a zero quantity.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["Quantità"].AsDouble(), 0);
    EXPECT_EQ(r[0]["ImportoTotale"].AsCurrency(), text::Currency(0));
}

// A line typed under a price list that prices its item is counted at the
// list's price: that is the unit price stored with it, whatever the box held.
TEST_F(SchedaArrangiamento, TheStoredUnitPriceIsTheOneTheLineIsCountedWith) {
    // Three prices compete for the garage: 15 in the price list, 12 on the item and 20 in the box.
    // The differing figures make it clear which one was stored.
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 7}, {"Importo", 15}});
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"Descrizione", "Base"}});
    Voce(7, "Garage", 12);
    ArranPreno& s = Apri();
    s.Text1(1).SetText("BASE");
    s.Text1(3).SetText("7");
    s.Label1(3).SetCaption("Garage");
    s.Text1(4).SetText("1");
    // Set directly, without Enter, so the box is not corrected to the list price beforehand and
    // Registra receives the 20 as it stands.
    s.Text1(5).SetText("20");
    s.Text1(6).SetText("20");
    s.Text1(7).SetText("1");
    s.Tasto(0).click();
    auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["ImportoUnitario"].AsCurrency(), text::Currency(15));
    EXPECT_EQ(r[0]["ImportoTotale"].AsCurrency(), text::Currency(60));  // four nights at the list's 15
}

TEST_F(SchedaArrangiamento, PriceListLocksPricesThatWereSet) {
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 7}, {"Importo", 15}});
    Voce(7, "Garage", 12);
    ArranPreno& s = Apri();
    s.Text1(1).SetText("BASE");
    s.Text1(3).type("7\r");
    // The price list wins over the item's own 12 as soon as the code is entered.
    EXPECT_EQ(s.Text1(5).Text(), "15");
    s.Text1(4).type("\r");  // focus goes to the unit price
    ui.expectMsgBox("Importo non modificabile quando è impostato un Tariffario!", "Arrangiamento", forms::vbOK, forms::vbExclamation);
    // The refused price is put back to 15 and the focus stays, so the operator cannot leave the
    // box with 20 in it by pressing Enter.
    s.Text1(5).type("20\r");
    EXPECT_EQ(s.Text1(5).Text(), "15");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(5));
}

TEST_F(SchedaArrangiamento, DatesAreCompletedAndChecked) {
    ArranPreno& s = Apri();
    struct Caso {
        const char* scritto;
        const char* atteso;
    };
    // Six digits are completed to a full year, with 24 read as 2024 and 99 as 1999; eight digits
    // just receive their slashes. A day that does not exist, such as 31 February, empties the box.
    for (const Caso& c : {Caso{"010224", "01/02/2024"}, Caso{"010299", "01/02/1999"}, Caso{"01022024", "01/02/2024"},
                          Caso{"31/02/2024", ""}}) {
        s.Text1(12).SetText("");
        s.Text1(12).type(std::string(c.scritto) + "\r");
        EXPECT_EQ(s.Text1(12).Text(), c.atteso) << c.scritto;
    }
    // With the start on 10 September, an end on the 1st sends the focus back to the start box. An
    // end on the 12th is accepted, and the focus goes on to the item code.
    s.Text1(12).SetText("10/09/2024");
    s.Text1(13).SetText("");
    s.Text1(13).type("01092024\r");  // before the start: back to the start date
    EXPECT_EQ(s.ActiveControl(), &s.Text1(12));
    s.Text1(13).SetText("");
    s.Text1(13).type("12092024\r");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(3));
}

// ---- Commands -----------------------------------------------------------------------------

TEST_F(SchedaArrangiamento, RegistraOnANewRoomLineHandsTheSettingsBack) {
    Offerta("EARLY", "Prenota prima", "20240101", "20241231");
    ArranPreno& s = Apri();
    s.Text1(8).SetText("3");
    s.Text1(9).SetText("2");  // an account is whole: "2,5" is refused (TypedCountsAndAmountsAreCheckedWhenTaken)
    s.Text1(10).SetText("2");
    s.Combo1->SetListIndex(1);
    s.Tasto(0).click();
    EXPECT_EQ(G().GiorniTariffa, 3);
    EXPECT_EQ(G().Food, 2);
    EXPECT_EQ(G().Beverage, 1);
    EXPECT_EQ(G().ContoExtra, 2);
    EXPECT_EQ(G().OffertaPrenotazione, "<STAND");
    EXPECT_EQ(G().OffertaArrangiamento, "<STAND");
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione"), 0);
    EXPECT_EQ(s.ActiveControl(), &s.Text1(3));
}

TEST_F(SchedaArrangiamento, RegistraOnASavedRoomLineWritesItsRow) {
    CameraSalvata(1);
    // A marker value: once the room row exists, the settings go there and this shared value must
    // be left as it was. The 4 typed below would replace the 9 if both places were written.
    G().GiorniTariffa = 9;
    ArranPreno& s = Apri();
    s.Text1(8).SetText("4");
    s.Text1(11).SetText("3");
    s.Tasto(0).click();
    auto r = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["GiorniTariffa"].AsLong(), 4);
    EXPECT_EQ(r[0]["Beverage"].AsLong(), 3);
    // Its offer is not on sale today: the sheet shows, and stores, the blank item.
    EXPECT_EQ(text::Trim(r[0]["OffertaS"].AsString()), "");
    EXPECT_EQ(G().GiorniTariffa, 9);
}

TEST_F(SchedaArrangiamento, RegistraStoresALineOncePerKey) {
    ArranPreno& s = Apri();
    // Fills the boxes by hand, without a pick in the list, so Registra has no loaded line to move
    // and goes by the key alone. The price may change within a key; a different account makes a
    // different key.
    auto inserisci = [&](const char* conto, const char* unitario) {
        s.Text1(3).SetText("7");
        s.Label1(3).SetCaption("Garage");
        s.Text1(4).SetText("1");
        s.Text1(5).SetText(unitario);
        s.Text1(6).SetText(unitario);
        s.Text1(7).SetText(conto);
        s.Tasto(0).click();
    };
    inserisci("1", "10,00");
    EXPECT_EQ(Righe(), 1);
    // After a successful write the line boxes go back to their starting values, ready for the next
    // item. The refused account 0 further down leaves them filled, which is how the two outcomes
    // are told apart.
    EXPECT_EQ(s.Text1(3).Text(), "0");
    EXPECT_EQ(s.Text1(4).Text(), "1");
    EXPECT_EQ(s.Label1(3).Caption(), "");
    inserisci("1", "12,00");  // same key: updated
    ASSERT_EQ(Righe(), 1);
    // The line runs over the four nights of the stay: its amount counts each.
    EXPECT_EQ(data.rows("Arrangiamento.mdb", "Arrangiamento")[0]["ImportoTotale"].AsCurrency(), text::Currency(48));
    inserisci("2", "12,00");  // another account: a second line
    EXPECT_EQ(Righe(), 2);
    inserisci("0", "12,00");  // no account: nothing written, boxes kept
    EXPECT_EQ(Righe(), 2);
    EXPECT_EQ(s.Text1(3).Text(), "7");
    auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
    EXPECT_EQ(r[0]["NumeroCamera"].AsString(), "*12");
    EXPECT_EQ(r[0]["DataInizio"].AsString(), "20240901");
    EXPECT_EQ(r[0]["Arrangiamento"].AsString(), "MP");
    EXPECT_EQ(s.List1(0).ListCount(), 2);
}

// The first two lines differ in nothing but the account, so a deletion keyed by item and date
// would remove both. Answering No must leave three lines and keep the selection, since the second
// click picks nothing again.
TEST_F(SchedaArrangiamento, CancellaDeletesTheSelectedLinesWithALogRow) {
    Riga("*12", 1, "Mezza pensione", 1, 60, 60, 1, "20240902");
    Riga("*12", 1, "Mezza pensione", 1, 60, 60, 2, "20240902");  // same item and date, other account
    Riga("*12", 7, "Garage", 1, 10, 10, 1, "20240903");
    ArranPreno& s = Apri();
    s.List1(0).select(1);
    ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(1).click();
    EXPECT_EQ(Righe(), 3);

    ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(1).click();
    auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["NumeroConto"].AsLong(), 1);  // exactly the selected line went
    EXPECT_EQ(r[1]["VoceAddebito"].AsLong(), 7);
    // One deleted line gives one log row. It names the room without its asterisk, the operator
    // from the text file in capitals, and the pinned time as hours and minutes.
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"].AsString(), "Cancellato Arrangiamento su Prenot. n. 50 della Camera n. 12");
    EXPECT_EQ(log[0]["Operatore"].AsString(), "ROSSI");
    EXPECT_EQ(log[0]["TipoOp"].AsString(), "PR");
    EXPECT_EQ(log[0]["OraOp"].AsString(), "0930");
    EXPECT_EQ(s.List1(0).ListCount(), 2);
}

// A total of 10.000,00 or more is wider than its column and pushes the rest
// of its row right: the line is still picked and deleted by its own codes.
TEST_F(SchedaArrangiamento, LineWithAWideTotalIsPickedAndDeletedByItsOwnCodes) {
    Riga("*12", 1, "Mezza pensione", 1, 60, 60, 1, "20240901");
    Riga("*12", 4, "Pensione lunga", 100, 120, 12000, 2, "20240902", "20240905", "PC");
    ArranPreno& s = Apri();
    ASSERT_EQ(s.List1(0).ListCount(), 2);
    // Confirms that the wide amount is really in the row. If it were shortened or shown
    // differently, the rest of the test would pass without meeting the shifted columns.
    ASSERT_NE(s.List1(0).List(1).find("12.000,00"), std::string::npos) << s.List1(0).List(1);

    s.List1(0).select(1);
    EXPECT_EQ(s.Text1(3).Text(), "4");
    EXPECT_EQ(text::Trim(s.Text1(0).Text()), "EST");
    EXPECT_EQ(text::Trim(s.Text1(2).Text()), "PC");
    EXPECT_EQ(s.Text1(12).Text(), "02/09/2024");
    EXPECT_EQ(s.Text1(13).Text(), "05/09/2024");
    EXPECT_EQ(s.Label1(3).Caption(), "Pensione lunga");
    EXPECT_EQ(s.Text1(7).Text(), "2");

    // Deletion has to find the line through the same shifted row. The other line differs in item,
    // account, start date and arrangement, so codes read from the wrong place would not match the
    // selected one.
    ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(1).click();
    auto r = data.rows("Arrangiamento.mdb", "Arrangiamento");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["VoceAddebito"].AsLong(), 1);
    EXPECT_EQ(s.List1(0).ListCount(), 1);
}

TEST_F(SchedaArrangiamento, EsciWithoutArrangementOffersToDeleteTheRoomsLines) {
    // The order of the answers matters, because the table is kept between passes. After No, one
    // line per room remains; the second pass adds another, so Yes has two lines of room 12 to
    // delete and must leave two for room 14.
    for (int risposta : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(risposta);
        Riga("*12", 1, "Mezza pensione", 1, 60, 60, 1, "20240902", "20240905", "BB");
        Riga("*14", 1, "Altra camera", 1, 60, 60, 1, "20240902");
        ArranPreno& s = Apri();
        // A single space counts as no arrangement. The stored line carries "BB", so the deletion
        // goes by room and not by the code in the box.
        s.Text1(2).SetText(" ");
        ui.expectMsgBox(forms::StartsWith("Uscire senza aver compilato"), "Uscita senza arrangiamento", risposta, forms::vbQuestion | forms::vbDefaultButton2);
        s.Text1(3).pressKey(forms::vbKeyEscape);  // Esc in the code box is Esci
        EXPECT_TRUE(s.WasUnloaded());
        // No: the room keeps its line. Yes: the room's two lines go, the other room's stay.
        const bool si = risposta == forms::vbYes;
        EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*12'"), si ? 0 : 1);
        EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*14'"), si ? 2 : 1);
        forms::App().DestroyForms();
    }
}

// Every command that writes the stored booking's rows gives the booking a
// new change stamp; a booking not saved yet (working number) gets none.
TEST_F(SchedaArrangiamento, EveryWriteToAStoredBookingRenewsItsStamp) {
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"Descrizione", "Mezza"}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti",
             {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 1}, {"Quantita", 2}, {"Importo", 15}});
    Voce(1, "Mezza pensione", 0);
    CameraSalvata(1);
    // The cases share one open sheet and run in this order, each working on what the one before
    // left: Enter builds the lines, Cancella needs a line to select, and Esci clears the rest and
    // closes the sheet. The functions capture nothing, so they fit a plain function pointer and
    // are given the sheet and the driver as arguments.
    const struct {
        const char* caso;
        void (*fai)(ArranPreno&, forms::HeadlessDriver&);
    } casi[] = {
        {"Registra, the room's settings", [](ArranPreno& s, forms::HeadlessDriver&) { s.Tasto(0).click(); }},
        {"Enter in the arrangement", [](ArranPreno& s, forms::HeadlessDriver&) { s.Text1(2).SetText(""); s.Text1(2).type("hb\r"); }},
        {"Registra, a line",
         [](ArranPreno& s, forms::HeadlessDriver&) {
             s.Text1(3).SetText("1");
             s.Text1(7).SetText("2");
             s.Tasto(0).click();
         }},
        {"Cancella",
         [](ArranPreno& s, forms::HeadlessDriver& ui) {
             s.List1(0).SetSelected(0, true);
             ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             s.Tasto(1).click();
         }},
        {"Esci, the room's lines deleted",
         [](ArranPreno& s, forms::HeadlessDriver& ui) {
             s.Text1(2).SetText(" ");
             ui.expectMsgBox(forms::StartsWith("Uscire senza aver compilato"), "Uscita senza arrangiamento",
                             forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
             s.Tasto(2).click();
         }},
    };
    ArranPreno& s = Apri();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The stamp is read just before each command, so a change made by an earlier case cannot
        // hide a command that leaves it alone.
        const std::string prima = core::VersionePrenotazione(1, 50);
        c.fai(s, ui);
        ui.verifyAllExpectationsMet();
        EXPECT_NE(core::VersionePrenotazione(1, 50), prima);
    }
    EXPECT_EQ(Righe(), 0);

    G().NumeroPrenotazione = -3;
    ArranPreno& nuova = Apri();
    nuova.Text1(2).SetText("");
    nuova.Text1(2).type("hb\r");
    // The line itself is written under the working number, so the missing stamp below is not
    // simply the result of nothing having been stored.
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = -3"), 1);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Versioni_Prenotazione", "NumeroPrenotazione = -3"), 0);
}

TEST_F(SchedaArrangiamento, RefusedAccessCodeLeavesTheCommandUndone) {
    // An access code is tied to the form's name and the button's caption, here Esci. The later
    // reply in lower case is accepted, so the comparison ignores case.
    data.add("CodIns.mdb", "CodIns", {{"NomeFrm", "ArranPreno"}, {"TitoloFrm", "&Esci"}, {"Codice", "XYZ"}});
    ArranPreno& s = Apri();
    // The shared value still says MP, so if the sheet filled its boxes again when the prompt
    // closed, this code would be lost and the check would show it.
    s.Text1(2).SetText("BB");
    ui.expectDialog("CodIns", [](forms::Form& f) { f["Text1"](0).type("nope\r"); });
    s.Tasto(2).click();
    EXPECT_FALSE(s.WasUnloaded());
    EXPECT_EQ(s.Text1(2).Text(), "BB");  // the prompt's closing reloads nothing
    ui.expectDialog("CodIns", [](forms::Form& f) { f["Text1"](0).type("xyz\r"); });
    s.Tasto(2).click();
    EXPECT_TRUE(s.WasUnloaded());
}

TEST_F(SchedaArrangiamento, PreventivoHandsTheBookingsQuoteOver) {
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"Progressivo", 8}, {"Descrizione", "Famiglia"}});
    ArranPreno& s = Apri();
    // The quote window opens as a dialog inside the click on Preventivo, and its own button 3
    // closes it so that the click can return.
    const auto esci = [](forms::Form& f) { f["Tasto"](3).click(); };  // the quote window, closed at once
    ui.expectDialog("Preventivi", esci);
    s.Tasto(3).click();
    EXPECT_EQ(G().NumeroPreventivo, 8);
    EXPECT_EQ(G().NomePreventivo, "Famiglia");
    EXPECT_EQ(G().NumeroPrenotazionePreventivo, 50);
    // The booking number is changed while the sheet stays open. Booking 51 has no quote, so the
    // three shared values must be cleared, or booking 50's quote would appear to belong to it.
    G().NumeroPrenotazione = 51;
    ui.expectDialog("Preventivi", esci);
    s.Tasto(3).click();
    EXPECT_EQ(G().NumeroPreventivo, 0);
    EXPECT_EQ(G().NomePreventivo, "");
    EXPECT_EQ(G().NumeroPrenotazionePreventivo, 0);
}

// ---- From the booking screen ------------------------------------------------------------------

// A stored half-board room line whose room type's default is bed and
// breakfast: F1 in "Arrang." opens the sheet on half board; Enter there
// builds the half-board lines, each over the whole stay, which total their
// price times their quantity for every night, as the booking's stay total
// counts them.
TEST_F(SchedaArrangiamento, AStoredRoomLineOpensOnItsArrangementAndItsBuiltLinesTotalTheStay) {
    for (const char* sigla : {"HB", "BB"})
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", sigla}});
    // The room type's default differs from the arrangement stored with the room, so opening on the
    // default would show BB. Its lines would also come to another amount, 2 x 4 a night instead of
    // 34.
    data.add("Arrangiamenti.mdb", "ArrPerTipoCamera", {{"NumeroHotel", 1}, {"TipoCamera", "DBL"}, {"SiglaArr", "BB"}});
    for (const auto& [arr, voce, quantita, importo] :
         {std::tuple{"HB", 1, 2, 15}, std::tuple{"HB", 2, 1, 4}, std::tuple{"BB", 2, 2, 4}})
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", arr}, {"CodiceVoce", voce}, {"Quantita", quantita}, {"Importo", importo}});
    Voce(1, "Mezza pensione", 0);
    Voce(2, "Acqua", 0);
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}});
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"},
              {"NumeroPersone", 2}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "12"}, {"DataArrivo", "20240901"}, {"DataPartenza", "20240905"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"GiorniTariffa", 1}, {"Food", 1}, {"Beverage", 1},
              {"OffertaS", " "}, {"Trattamento", "HB"}});
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    G().NumeroPrenotazione = 50;
    schermo.RecuperaPrenotazione();
    ASSERT_EQ(schermo.List1(2).ListCount(), 1);
    // The room line must be selected on the booking screen before F1, because that selection
    // decides which room the sheet is opened for.
    schermo.List1(2).SetListIndex(0);
    text::Currency lista;
    ui.expectDialog("ArranPreno", [&](forms::Form& f) {
        auto& s = static_cast<ArranPreno&>(f);
        EXPECT_EQ(text::Trim(s.Text1(2).Text()), "HB");
        s.Text1(2).focus();
        s.Text1(2).pressEnter();
        EXPECT_EQ(s.List1(0).ListCount(), 2);
        // Taken while the sheet is still open, since the Esci click that follows closes it and its
        // label could no longer be read.
        lista = text::ParseItalianAmount(text::Trim(s.Label1(10).Caption())).value_or(text::Currency{});
        s.Tasto(2).click();
    });
    schermo.Text1(21).focus();
    schermo.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();

    // Four nights of 2 x 15 and 1 x 4.
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "Arrangiamento = 'BB'"), 0);
    text::Currency somma;
    for (const auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = 50"))
        somma += r.at("ImportoTotale").AsCurrency();
    // Four nights of 30 + 4. The same 136 is then expected from the stored lines and from the
    // booking's own total after it is saved, so the sheet and the booking screen must price the
    // stay alike.
    EXPECT_EQ(lista, text::Currency(136));
    EXPECT_EQ(somma, lista);
    // The booking saved again from the screen: its stay total is the sheet's.
    schermo.Tasto(10).click();
    ui.expectMsgBox("Numero assegnato : 50", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    schermo.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 50");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0].at("Totale").AsCurrency(), lista);
    EXPECT_EQ(text::Trim(camere[0].at("Trattamento").AsString()), "HB");
}

TEST_F(SchedaArrangiamento, BookingScreenOpensTheSheetOnTheRoomLine) {
    // Works with values typed on the booking screen that differ from those of the fixture: room 21
    // instead of 12, "bb" instead of MP. The sheet can show them only if the screen replaces the
    // shared values before opening it.
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    schermo.Text1(27).SetText("EST");
    schermo.Text1(15).SetText("01/09/2024");
    schermo.Text1(16).SetText("05/09/2024");
    schermo.Text1(18).SetText("21");
    schermo.Text1(19).SetText("SGL");
    schermo.Text1(21).SetText("bb");
    // The first pass opens the sheet with F1 and the second with a double click; both must hand
    // over the same room line. The code arrives as typed, in lower case, and since it is not empty
    // Esci closes the sheet without asking anything.
    for (int volta = 0; volta < 2; ++volta) {
        ui.expectDialog("ArranPreno", [](forms::Form& f) {
            auto& s = static_cast<ArranPreno&>(f);
            EXPECT_EQ(s.Text1(0).Text(), "EST");
            EXPECT_EQ(s.Text1(2).Text(), "bb");
            EXPECT_EQ(s.Text1(12).Text(), "01/09/2024");
            EXPECT_EQ(G().CameraArrangiamento, "21");
            s.Tasto(2).click();
        });
        if (volta == 0)
            schermo.Text1(21).pressKey(forms::vbKeyF1);
        else
            schermo.Text1(21).dblClick();
        ui.verifyAllExpectationsMet();
    }
}

}  // namespace
