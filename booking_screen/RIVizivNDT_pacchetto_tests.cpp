// Enter on the package days of a room line without a price: the package
// price from the line's arrangement.
#include <gtest/gtest.h>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;

namespace {

// Gives each test a fixed clock, fresh globals and two linked tables: a package's price is found
// by following its code to a component, and that component to a charge.
class PacchettoPrenotazione : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", 1}, {"Codice", 10}, {"Reparto", "ARR"}, {"Importo", text::Currency(40)},
                  {"Descrizione", "MEZZA PENSIONE"}, {"Pacchetto", 0}});
        // "HB" leads to charge 10, which costs 40, taken 2.0 times, hence 80,00. "XX" has no row
        // here.
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}});
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // Declared before the driver, so the folder is destroyed after it.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(PacchettoPrenotazione, EnterOnPackageDaysPricesTheArrivalDayOrClearsAnUnknownCode) {
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    core::G().CodiceAssistenza = "M";
    s.Text1(15).SetText("10/08/2024");
    s.Text1(16).SetText("14/08/2024");
    s.Text1(18).SetText("105");
    s.Text1(19).SetText("DBL");
    // "0" and "0,00" differ on purpose: the first is the typed text left untouched, the second a
    // price the screen wrote.
    struct Caso {
        const char *arrangiamento, *prezzo, *arrangiamentoDopo, *prezzoDopo;
    } casi[] = {
        {"HB", "0", "HB", "80,00"},     // priced: 2 x 40
        {"XX", "0", "", "0,00"},        // no components: the code goes
        {" ", "0", " ", "0"},           // no code: only the focus moves
        {"HB", "55", "HB", "55"},       // a price already there: only the focus moves
    };
    // One screen serves all the cases, so code and price are typed again each time; the 80,00 left
    // by the first would otherwise count as a price already there.
    for (const Caso& c : casi) {
        s.Text1(21).SetText(c.arrangiamento);
        s.Text1(22).SetText(c.prezzo);
        s.Text1(28).SetText("1");
        s.Text1(28).pressEnter();
        // A failure prints code and price joined, such as "HB55", and the loop goes on.
        EXPECT_EQ(s.Text1(21).Text(), c.arrangiamentoDopo) << c.arrangiamento << c.prezzo;
        EXPECT_EQ(s.Text1(22).Text(), c.prezzoDopo) << c.arrangiamento << c.prezzo;
        EXPECT_EQ(s.ActiveControl(), &s.Text1(22));
    }
    ui.verifyAllExpectationsMet();
}

}  // namespace
