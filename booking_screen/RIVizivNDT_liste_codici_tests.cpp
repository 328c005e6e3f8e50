// The code list under the card: it follows the focused field, and a pick
// goes back into the field and moves on; the booking list loads a booking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;

namespace {

// Rows come back in list order from index 0, so one comparison with a vector checks content, order
// and count together.
std::vector<std::string> Voci(const forms::Control& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
}

// Rebuilds a row of the code list: the code fills 7 columns and a blank follows, so the
// description starts at column 9, under "Descrizione" in the heading. "HB" gives HB, six blanks,
// then the padded description.
std::string Codice(const std::string& sigla, const std::string& descrizione) {
    return text::PadRight(sigla, 7) + " " + text::PadRight(descrizione, 30) + " ";
}

// Each test gets its own data folder, driver and form. The seeded rows include some that must stay
// out of the lists: XX belongs to hotel 2, and NO has Tipo 5 where the customer types have 6.
class ListeCodici : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        // Stored out of alphabetical order on purpose of the checks: the unfiltered list is
        // expected as HB, BB, FB, the order of these rows without hotel 2's.
        for (auto [hotel, sigla, descrizione] : {std::tuple{1, "HB", "MEZZA PENSIONE"}, std::tuple{1, "BB", "PERNOTTAMENTO"},
                                                 std::tuple{2, "XX", "ALTRO HOTEL"}, std::tuple{1, "FB", "PENSIONE COMPLETA"}})
            data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        // Price list L1 has an item of FB and one of BB; L2 of HB.
        for (auto [sigla, voce] : {std::tuple{"FB", 10}, std::tuple{"BB", 11}, std::tuple{"HB", 12}})
            data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"CodiceVoce", voce}});
        // CodiceVoce joins price list and arrangement: L1 holds items 10 and 11, which lead to FB
        // and BB, while L2 holds 12, which leads to HB.
        for (auto [sigla, voce] : {std::tuple{"L1", 10}, std::tuple{"L1", 11}, std::tuple{"L2", 12}})
            data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"CodiceVoce", voce}});
        for (auto [sigla, descrizione] : {std::tuple{"L1", "LISTINO UNO"}, std::tuple{"L2", "LISTINO DUE"}})
            data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        for (auto [tipo, sigla, descrizione] : {std::tuple{6, "BUS", "AFFARI"}, std::tuple{6, "LEI", "TURISMO"},
                                                std::tuple{5, "NO", "ALTRO TIPO"}})
            data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    }
    // Clock and globals are shared by the whole test process, so both are put back here or the
    // next fixture would inherit them.
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // "Parametri.txt" with line 58 (price-list filter) and line 25 (arrangement sheet).
    void Parametri(const char* riga58, const char* riga25 = "N") {
        // Each test writes the file before starting the form, so the settings are in place
        // whenever the form reads them.
        data.writeParametri({{58, riga58}, {25, riga25}});
    }
    RIVizivNDT& Avvia() { return ui.start<RIVizivNDT>(); }

    // Declared before the driver, so it is destroyed after it: the data folder outlives the driver
    // and its form.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(ListeCodici, ListFollowsTheFocusedFieldWithItsHeading) {
    Parametri("N");
    auto& s = Avvia();
    // Shown by hand first, so that the check below proves the focus hides it.
    s.List1(4).SetVisible(true);
    s.Text1(5).focus();
    EXPECT_FALSE(s.List1(4).Visible());
    // The mode is the index of the field the list serves, which is how a later pick knows where to
    // write.
    EXPECT_EQ(s.ModoListaCodici, 5);
    EXPECT_EQ(s.Label1(16).Caption(), "Sigla   Descrizione                    ");
    EXPECT_EQ(Voci(s.List1(0)), (std::vector<std::string>{Codice("HB", "MEZZA PENSIONE"), Codice("BB", "PERNOTTAMENTO"),
                                                         Codice("FB", "PENSIONE COMPLETA")}));
    // L9 is no stored price list, yet both lists are still offered: the field's text does not
    // narrow them. Its two characters also give the selection length checked below.
    s.Text1(6).SetText("L9");
    s.Text1(6).focus();
    EXPECT_EQ(s.ModoListaCodici, 6);
    EXPECT_EQ(Voci(s.List1(0)), (std::vector<std::string>{Codice("L1", "LISTINO UNO"), Codice("L2", "LISTINO DUE")}));
    EXPECT_EQ(s.Text1(6).SelStart(), 0);
    EXPECT_EQ(s.Text1(6).SelLength(), 2);
    s.Text1(34).focus();
    EXPECT_EQ(s.ModoListaCodici, 34);
    EXPECT_EQ(Voci(s.List1(0)), (std::vector<std::string>{Codice("BUS", "AFFARI"), Codice("LEI", "TURISMO")}));
    // A field without a list leaves list and mode; the room number sets the mode only.
    s.Text1(3).focus();
    EXPECT_EQ(s.ModoListaCodici, 34);
    s.Text1(18).focus();
    EXPECT_EQ(s.ModoListaCodici, 18);
    // Still the two customer types: after the room number takes the focus, the mode says 18 but
    // the rows belong to field 34.
    EXPECT_EQ(s.List1(0).ListCount(), 2);
}

TEST_F(ListeCodici, ArrangementsFilteredByThePriceList) {
    Parametri("S");
    auto& s = Avvia();
    s.Text1(6).SetText("L1");
    s.Text1(5).focus();
    // L1 reaches only items 10 and 11, so HB, whose item 12 is in L2, drops out.
    EXPECT_EQ(Voci(s.List1(0)), (std::vector<std::string>{Codice("BB", "PERNOTTAMENTO"), Codice("FB", "PENSIONE COMPLETA")}));
    // The room arrangement filters on the company field, still by the price list.
    s.Text1(1).SetText("ACME");
    // With a company entered and no price list, no item can match and the list comes out empty
    // rather than unfiltered.
    s.Text1(6).SetText("");
    s.Text1(21).focus();
    EXPECT_EQ(s.ModoListaCodici, 21);
    EXPECT_EQ(s.List1(0).ListCount(), 0);
    s.Text1(1).SetText("");
    s.Text1(6).SetText("L2");
    // Field 21 already has the focus, so it moves away and back to make the list fill again.
    s.Text1(20).focus();
    s.Text1(21).focus();
    // L2 alone would leave just HB. All three arrangements of the hotel appear because the company
    // field is empty, which turns the filter off for this field.
    EXPECT_EQ(s.List1(0).ListCount(), 3);
}

TEST_F(ListeCodici, RoomLineDefaults) {
    Parametri("N");
    // Gives estimate 77 a package of 7 days, used by the second case of the table below.
    data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
             {{"NumeroHotel", 1}, {"Preventivo", 77}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0}, {"Pacchetto", 7}});
    auto& s = Avvia();
    s.Text1(5).SetText("HB");
    s.Text1(7).SetText("95,00");
    s.Text1(21).SetText("");
    // An empty room arrangement takes the booking's, HB from field 5, and selects it. The room
    // price below does the same from field 7.
    s.Text1(21).focus();
    EXPECT_EQ(s.Text1(21).Text(), "HB");
    EXPECT_EQ(s.Text1(21).SelLength(), 2);
    s.Text1(22).SetText("");
    s.Text1(22).focus();
    EXPECT_EQ(s.Text1(22).Text(), "95,00");

    // Booking persons 4, two booked lines of 2 each.
    s.Text1(4).SetText("4");
    s.List1(2).Clear();
    // The persons of a line stand in columns 142 to 144, after 141 blanks; the trailing blanks
    // make up the rest of the row.
    for (int i = 0; i < 2; ++i) s.List1(2).AddItem(text::Space(141) + "002" + text::Space(150));
    s.Text1(20).SetText(" ");
    s.Text1(20).focus();
    // A lone blank counts as empty, so the persons still to be placed are filled in: 4 - (2 + 2) =
    // 0.
    EXPECT_EQ(s.Text1(20).Text(), "0");
    s.Text1(20).SetText("");
    s.Text1(4).SetText("3");
    s.Text1(22).focus();
    s.Text1(20).focus();
    // 3 - 4 = -1: the remainder is not held at zero when the lines carry more persons than the
    // booking.
    EXPECT_EQ(s.Text1(20).Text(), "-1");

    struct Caso {
        const char* giorni;
        const char* preventivo;
        int16_t giorniTariffa;
        const char* atteso;
    };
    // The sources in order: days already typed stay (3, not the estimate's 7); "0" counts as none,
    // so estimate 77 gives 7; 78 has no package row, so GiorniTariffa gives 4; with nothing set
    // the result is 1.
    for (const Caso& c : {Caso{"3", "77", 0, "3"}, Caso{"0", "77", 0, "7"}, Caso{"", "78", 4, "4"}, Caso{"", "0", 0, "1"}}) {
        // Leaves field 28 before each case, since the default is worked out when that field
        // receives the focus.
        s.Text1(22).focus();
        s.Text1(28).SetText(c.giorni);
        s.Text1(29).SetText(c.preventivo);
        G().GiorniTariffa = c.giorniTariffa;
        s.Text1(28).focus();
        EXPECT_EQ(s.Text1(28).Text(), c.atteso) << c.giorni << " " << c.preventivo;
    }
}

TEST_F(ListeCodici, PickFillsTheFieldAndMovesOn) {
    Parametri("N");
    auto& s = Avvia();
    s.Text1(5).focus();
    s.List1(0).select(2);  // FB
    // Six characters are taken from the row, so the code keeps its padding: FB and four blanks.
    EXPECT_EQ(s.Text1(5).Text(), "FB    ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(6));
    EXPECT_EQ(s.ModoListaCodici, 6);  // the price list took the list over
    // Row 1 is now L2, not BB, because the move to field 6 has refilled the list.
    s.List1(0).select(1);
    EXPECT_EQ(s.Text1(6).Text(), "L2    ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(7));
    EXPECT_EQ(s.ModoListaCodici, 6);  // the booking price has no list

    // The arrangement list still answers after the focus left for a field without a list.
    s.Text1(5).focus();
    s.Text1(3).focus();
    s.List1(0).select(0);
    // Field 3 left the mode at 5, so the pick still writes to field 5 and not to the focused one.
    EXPECT_EQ(s.Text1(5).Text(), "HB    ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(6));

    // The room arrangement goes on to the package days.
    s.Text1(21).focus();
    s.List1(0).select(1);
    EXPECT_EQ(s.Text1(21).Text(), "BB    ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(28));

    // Customer types add up.
    s.Text1(34).SetText("");
    s.Text1(34).focus();
    s.List1(0).select(1);
    // The pick appends a blank and the six-character code to the trimmed text. An empty field
    // therefore gains a leading blank, which the next pick trims away: "LEI" + " " + "BUS   ". The
    // focus stays, ready for another type.
    EXPECT_EQ(s.Text1(34).Text(), " LEI   ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(34));
    s.List1(0).select(0);
    EXPECT_EQ(s.Text1(34).Text(), "LEI BUS   ");

    // A room number picked runs the room checks at once: an arrangement
    // code left in the list is no room of the hotel, so it is cleared.
    s.Text1(5).focus();
    // Sets the mode to 18 but leaves the arrangements listed, so row 0 is HB.
    s.Text1(18).focus();
    s.List1(0).select(0);
    EXPECT_EQ(s.Text1(18).Text(), " ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));

    // A calendar picked goes on to the status box.
    s.Text1(27).focus();
    // SetUp stores no calendars, so a row is put in by hand after the focus has set the mode; the
    // pick takes its first six characters.
    s.List1(0).Clear();
    s.List1(0).AddItem("CAL1   CALENDARIO ESTATE");
    s.List1(0).select(0);
    EXPECT_EQ(s.Text1(27).Text(), "CAL1  ");
    EXPECT_EQ(s.ActiveControl(), &*s.Combo1);
    ui.verifyAllExpectationsMet();
}

TEST_F(ListeCodici, BookingListLoadsTheBookingPicked) {
    Parametri("N");
    for (auto [numero, nome] : {std::tuple{41, "BIANCHI"}, std::tuple{42, "ROSSI MARIO"}}) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"NomeCliente", nome}, {"TipoPrenotazione", "C"},
                  {"DataRegistrazione", "20240105"}, {"DataModifica", "20240105"}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", "12"}, {"DataArrivo", "20240810"}, {"DataPartenza", "20240812"}, {"Prezzo", 80},
                  {"NumeroPersone", 2}, {"GiorniTariffa", 1}});
    }
    auto& s = Avvia();
    // Matches the TipoPrenotazione of both stored bookings, so both are listed.
    G().CriteriRicerca.CercaTipo = "C";
    s.CreaListaPrenotazioni();
    // This mode makes the next pick load a booking instead of filling a field.
    EXPECT_EQ(s.ModoListaCodici, 30);
    EXPECT_EQ(s.Label1(16).Caption(), "Nome Cliente         Numero Arrivo     Partenza   T Prezzo");
    ASSERT_EQ(s.List1(0).ListCount(), 2);
    // The number is right-aligned under its heading, the stored 20240810 is shown as day, month
    // and year, and the price gets two decimals with a comma.
    EXPECT_EQ(s.List1(0).List(1), "ROSSI MARIO              42 10/08/2024 12/08/2024 C    80,00");
    // This name and the label below are leftovers of an unsaved entry; loading the booking must
    // replace both.
    s.Text1(0).type("NUOVO");
    s.Label2->SetCaption("(A)");
    s.List1(0).select(1);
    EXPECT_EQ(G().NumeroPrenotazione, 42);
    EXPECT_EQ(s.PrenotazioneCaricata, 1);
    EXPECT_EQ(s.Label2->Caption(), " ");
    EXPECT_EQ(text::Trim(s.Text1(0).Text()), "ROSSI MARIO");
    // The one stored room row of booking 42; booking 41's does not come along.
    EXPECT_EQ(s.List1(2).ListCount(), 1);
    ui.verifyAllExpectationsMet();
}

}  // namespace
