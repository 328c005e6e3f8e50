// The README's first booking on the demo, followed as it is written there
// on its other road: instead of Enter through every box, a click on each
// box wanted, typing what the README says without emptying the box first,
// Enter where it says Enter. What is stored is the booking it describes.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("DemoStrade.TheReadmesFirstBookingByClicks*");

using namespace demo_prova;

TEST_F(DemoStrade, TheReadmesFirstBookingByClicksBooksWhatItSays) {
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    // A box the README reaches by Enter or a click: the text typed where
    // the cursor stands, as a clerk types it, then Enter.
    const auto scrivi = [&](forms::Control& campo, const std::string& testo) {
        SCOPED_TRACE(campo.describe());
        campo.type(testo);
        campo.pressEnter();
        ui.verifyAllExpectationsMet();
    };
    const sys_days arrivo = Bassa(45, 3);
    const int prezzoNotte = demo::PrezzoNotte("BASSA", "BB");
    scrivi(s.Text1(0), "rossi mario");  // Nome Cliente, Enter
    s.Text1(4).click();                 // click N.Prs: the persons (2)
    scrivi(s.Text1(4), "2");
    s.Text1(27).click();                // click Calend.: STD
    scrivi(s.Text1(27), demo::Calendario);
    s.Text1(15).click();                // click Dal, the arrival, Enter
    scrivi(s.Text1(15), demo::Ggmmaaaa(arrivo));
    scrivi(s.Text1(31), "3");           // the nights, Enter
    EXPECT_EQ(s.Text1(16).Text(), demo::Ggmmaaaa(arrivo + days{3}));
    s.Text1(16).pressEnter();           // the departure follows, Enter
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.ActiveControl(), &s.Text1(17));
    scrivi(s.Text1(17), "1");           // Qnt 1
    s.Text1(18).pressEnter();           // N.Cam. empty
    ui.verifyAllExpectationsMet();
    scrivi(s.Text1(19), "DBL");         // Tipo DBL
    scrivi(s.Text1(20), "2");           // Pers 2
    scrivi(s.Text1(21), "BB");          // Arrang. BB
    ASSERT_EQ(s.ActiveControl(), &s.Text1(28));
    s.Text1(28).pressEnter();           // the Enter of Pacc puts the night's price in Prezzo
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(text::Trim(s.Text1(22).Text()), std::to_string(prezzoNotte) + ",00");
    s.Tasto(10).click();                // Co&nferma camere
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    const int32_t numero = riepilogo.prenotazioni + 2;
    Operatore();
    ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();                 // &Registra
    ui.verifyAllExpectationsMet();

    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0]["DataArrivo"].AsString(), demo::Aaaammgg(arrivo));
    EXPECT_EQ(camere[0]["DataPartenza"].AsString(), demo::Aaaammgg(arrivo + days{3}));
    EXPECT_EQ(text::Trim(camere[0]["TipoCamera"].AsString()), "DBL");
    EXPECT_EQ(text::Trim(camere[0]["Trattamento"].AsString()), "BB");
    EXPECT_EQ(camere[0]["NumeroPersone"].AsLong(), 2);
    EXPECT_EQ(camere[0]["Totale"].AsCurrency(), text::Currency(3 * prezzoNotte));
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI MARIO");
    EXPECT_EQ(testata[0]["NumeroPersone"].AsLong(), 2);
    EXPECT_EQ(text::Trim(testata[0]["Calendario"].AsString()), demo::Calendario);
    EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), text::Currency(3 * prezzoNotte));
}

}  // namespace
