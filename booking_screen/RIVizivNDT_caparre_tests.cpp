// The deposit instalments of a booking along the booking screen's road: laid
// out by its save from the deposit terms, received in the deposit window
// opened from "&Altro...", laid out again by the next save at a new price.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "deposits/CaparrePreno.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The booking's deposits, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("CaparreDellaPrenotazione.*");

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using text::Currency;

namespace {

class CaparreDellaPrenotazione : public ::testing::Test {
protected:
    ~CaparreDellaPrenotazione() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Registra() {
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // Due date, amount and amount received of every row, in stored order.
    std::vector<std::tuple<std::string, Currency, Currency>> Rate() {
        std::vector<std::tuple<std::string, Currency, Currency>> r;
        for (auto& row : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = 42"))
            r.emplace_back(row["DataScadenza"].AsString(), row["Importo"].AsCurrency(), row["ImportoRicevuto"].AsCurrency());
        return r;
    }

    // What the screen finds at its start.
    bool Prepara() {
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
        // 30 % at once, the rest 30 days before the arrival.
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return true;
    }

    TestDataFolder data;
    bool pronto = Prepara();
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = ui.start<RIVizivNDT>();
};

// Saved exactly 30 days before the arrival, both terms fall today: the
// booking asks for its whole price at once. 50 received on it, then a new
// price: what is outstanding is the new price less the 50.
TEST_F(CaparreDellaPrenotazione, ReceiptsAndANewPriceKeepTheScheduleEqualToThePrice) {
    screen.Text1(0).type("rossi");
    screen.Text1(4).type("2");
    screen.Text1(10).type("190624");
    RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.NumeroCamera = "101";
    camera.Arrivo = "19/06/2024";
    camera.Partenza = "21/06/2024";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "129";
    screen.List1(2).AddItem(camera.Build());
    screen.Text1(7).type("258");
    screen.Combo6->SetText("30A");
    Registra();
    EXPECT_EQ(Rate(), (std::vector<std::tuple<std::string, Currency, Currency>>{{"20240520", 258, 0}}));

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    ASSERT_EQ(screen.Combo6->Text(), "30A");
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        ASSERT_EQ(c.List1->ListCount(), 1);
        c.List1->SetListIndex(0);
        c.Text1(2).SetText("20/05/2024");
        c.Text1(3).SetText("50,00");
        c.Combo1->SetListIndex(1);  // CON
        // No suite beside the test folder: the receipt card is not printed, and the save says why.
        ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre", forms::vbOK,
                        forms::vbInformation);
        c.Tasto(0).click();
        c.Tasto(2).click();
    });
    screen.Tasto(8).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Rate(), (std::vector<std::tuple<std::string, Currency, Currency>>{{"20240520", 258, 50},
                                                                                {"20240520", 208, 0}}));

    screen.Text1(7).SetText("516");
    Registra();
    const std::vector<std::tuple<std::string, Currency, Currency>> attese{{"20240520", 258, 50}, {"20240520", 466, 0}};
    EXPECT_EQ(Rate(), attese);
}

// Two rooms arriving on different days, terms due 30 days before the
// arrival: the booking arrives with its earlier room, whatever the order of
// the room lines. The earlier room's line picked and confirmed again goes to
// the end of the list; the next save, with nothing else changed, keeps the
// due date.
TEST_F(CaparreDellaPrenotazione, TheArrivalOfTheTermsIsTheEarliestRoomsWhateverTheLinesOrder) {
    screen.Text1(0).type("rossi");
    screen.Text1(4).type("4");
    RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "129";
    for (auto [numero, arrivo, partenza] : {std::tuple{"101", "09/07/2024", "12/07/2024"},
                                            std::tuple{"102", "19/07/2024", "21/07/2024"}}) {
        camera.NumeroCamera = numero;
        camera.Arrivo = arrivo;
        camera.Partenza = partenza;
        screen.List1(2).AddItem(camera.Build());
    }
    screen.Text1(7).type("1000");
    screen.Combo6->SetText("30A");
    const auto registra = [&] {
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        Registra();
    };
    registra();
    const std::vector<std::tuple<std::string, Currency, Currency>> attese{{"20240520", 300, 0}, {"20240609", 700, 0}};
    ASSERT_EQ(Rate(), attese);

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    ASSERT_EQ(screen.List1(2).ListCount(), 2);
    int prima = -1;
    for (int i = 0; i < screen.List1(2).ListCount(); ++i)
        if (RigaCameraPreno::Parse(screen.List1(2).List(i)).NumeroCamera == "101") prima = i;
    ASSERT_GE(prima, 0);
    screen.List1(2).select(prima);
    ASSERT_EQ(text::Trim(screen.Text1(18).Text()), "101");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(RigaCameraPreno::Parse(screen.List1(2).List(1)).NumeroCamera, "101");
    registra();
    EXPECT_EQ(Rate(), attese);
}

}  // namespace
