// The extra booking data: the shared record in, edits, the record out.
#include <gtest/gtest.h>

#include "booking_records/AltreInfoPreno.h"
#include "booking_records/AltriDati.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using namespace booking_records;
using core::G;

namespace {

// Starts each test from reset globals with hotel 1 and booking 5, and drives the real windows
// through the headless driver. Edits are made in the callback given to Apri; the shared record is
// checked once the dialogs have closed.
class AltriDatiTest : public ::testing::Test {
protected:
    AltriDatiTest() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = 5;
    }
    ~AltriDatiTest() override { core::ResetGlobals(); }
    // Opens the window from the hub, as the user does.
    void Apri(std::function<void(AltriDati&)> drive) {
        // Button 7 of the hub opens the window under test, so both dialogs are expected, and the
        // final check fails if either did not appear.
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](7).click(); });
        ui.expectDialog("AltriDati", [drive](forms::Form& f) { drive(static_cast<AltriDati&>(f)); });
        forms::App().Get<AltreInfoPreno>().Show(forms::vbModal);
        ui.verifyAllExpectationsMet();
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Goes through the boxes with Enter and then leaves with "&Esci", checking both the shown text and
// the focus after each kind of field.
TEST_F(AltriDatiTest, EnterNormalisesEachKindOfFieldAndMovesOnInOrder) {
    Apri([](AltriDati& w) {
        EXPECT_EQ(w.Caption(), "Altre Informazioni");
        EXPECT_TRUE(w.Text1(0).HasFocus());
        for (int i : {0, 1, 2, 15, 3, 5, 6, 8, 9, 11}) EXPECT_EQ(w.Text1(i).Text(), "") << i;
        // Document numbers and amounts start as "0" in a reset record, unlike the texts and dates,
        // which start empty.
        for (int i : {4, 7, 10, 12, 13, 14}) EXPECT_EQ(w.Text1(i).Text(), "0") << i;
        w.Text1(0).type("\r");
        EXPECT_TRUE(w.Text1(1).HasFocus());
        w.Text1(2).type("mario.d'oro@x.it\r");
        // Cleaning raises the text to capitals and turns the apostrophe into an acute accent.
        EXPECT_EQ(w.Text1(2).Text(), "MARIO.D´ORO@X.IT");
        EXPECT_TRUE(w.Text1(15).HasFocus());
        // The two-digit year 24 becomes 2024 but 36 becomes 1936. The impossible date 31/02/2024
        // passes unchanged: Enter completes a date without rejecting it.
        const struct { int box; const char *typed, *shown; } casi[] = {
            {12, "1234.50", "1.234,50"}, {13, "1.234,5", "1.234,50"}, {14, "abc", "0,00"},
            {5, "150724", "15/07/2024"}, {8, "150736", "15/07/1936"}, {11, "31/02/2024", "31/02/2024"}};
        for (auto c : casi) {
            // Emptied so that the result depends on the typed text alone; the amount boxes start
            // with "0".
            w.Text1(c.box).SetText("");
            w.Text1(c.box).type(std::string(c.typed) + "\r");
            EXPECT_EQ(w.Text1(c.box).Text(), c.shown) << c.typed;
        }
        EXPECT_TRUE(w.Text1(14).HasFocus());  // the third date leads to the third amount
        w.Text1(14).type("\r");
        EXPECT_TRUE(w.T(0).HasFocus());
        // The first date leads to the first amount, not to the next box by number.
        w.Text1(5).type("\r");
        EXPECT_TRUE(w.Text1(12).HasFocus());
        w.T(1).click();
    });
    // "&Esci" keeps the record as it was.
    EXPECT_EQ(G().AltriDatiPreno.EMail, "");
    // Box 12 showed "1.234,50" after Enter, yet the record still holds its "0".
    EXPECT_EQ(G().AltriDatiPreno.ImpoDoc1, "0");
}

// Seeds one text and one number to prove the loading, saves a mix of edited and untouched boxes,
// then reopens the window on the saved record.
TEST_F(AltriDatiTest, RegistraWritesTheWholeRecordAndTheNextOpeningShowsIt) {
    G().AltriDatiPreno.Referente = "BIANCHI";
    G().AltriDatiPreno.NumeDoc2 = 77;
    Apri([](AltriDati& w) {
        EXPECT_EQ(w.Text1(15).Text(), "BIANCHI");
        EXPECT_EQ(w.Text1(7).Text(), "77");
        w.Text1(0).type("333 1234");
        w.Text1(3).type("fattura");
        w.Text1(4).type("A 0042");
        w.Text1(5).type("150724");  // no Enter: stays unexpanded
        w.Text1(7).SetText("");
        w.Text1(10).type("12,5");
        w.T(0).click();
    });
    const auto& a = G().AltriDatiPreno;
    EXPECT_EQ(a.Telefono2, "333 1234");
    EXPECT_EQ(a.TipoDoc1, "FATTURA");
    EXPECT_EQ(a.DataDoc1, "150724");
    EXPECT_EQ(a.Referente, "BIANCHI");
    // An empty box is stored as a single blank, not as an empty string.
    EXPECT_EQ(a.CartaCredito, " ");
    // Saved without Enter, the untouched amount stays "0" and does not become "0,00".
    EXPECT_EQ(a.ImpoDoc2, "0");
    EXPECT_EQ(a.NumeDoc1, 42);
    EXPECT_EQ(a.NumeDoc2, 0);
    // "12,5" is a half and goes to the even neighbour, 12.
    EXPECT_EQ(a.NumeDoc3, 12);
    Apri([](AltriDati& w) {
        EXPECT_EQ(w.Text1(4).Text(), "42");
        EXPECT_EQ(w.Text1(3).Text(), "FATTURA");
        w.T(1).click();
    });
}

// The pair "12,5" and "13,5" shows the rounding to even, giving 12 and 14. 2147483647 is the
// largest number accepted; "99999999999" exceeds 32 bits and gives 0.
TEST(NumeroDocumento, ReadsItalianNumbersRoundingHalfToEvenAndGivesZeroForNoNumber) {
    const struct { const char* testo; int32_t atteso; } casi[] = {
        {"A 0042", 42}, {"", 0}, {"12,5", 12}, {"13,5", 14}, {"1.234", 1234}, {"-7", -7},
        {"1-2", 0}, {"1,2,3", 0}, {"99999999999", 0}, {"2147483647", 2147483647}};
    for (auto c : casi) EXPECT_EQ(NumeroDocumento(c.testo), c.atteso) << c.testo;
}

}  // namespace
