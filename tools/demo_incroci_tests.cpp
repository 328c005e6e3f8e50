// Where one window's save feeds another's price or count, and where two
// workstations meet one booking, on the demo as delivered: an arrangement
// sheet's change carried into the booking's stay total and from there into
// its deposit schedule; a deposit, a room change, a cancellation and a save
// from another workstation's older copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "deposits/CaparrePreno.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

// The deposit received through clicked boxes, with the data folder on the test server too.
RIVIZIV_SERVER_TESTS("DemoIncroci.APaymentTypedIntoClickedBoxes*");

namespace {

using namespace demo_prova;
using text::Currency;

class DemoIncroci : public DemoStrade {
protected:
    // The room line of the booking's first room through its sheet: the first
    // charge line's quantity doubled, registered, the sheet left and the
    // line confirmed again on the screen.
    void CambiaQuantita(RIVizivNDT& s, const char* scheda) {
        s.List1(2).select(0);
        ui.expectDialog(scheda, [&](forms::Form& f) {
            if (f["List1"](0).ListCount() == 0) {
                f["Text1"](2).focus();
                f["Text1"](2).pressEnter();
            }
            ASSERT_GT(f["List1"](0).ListCount(), 0);
            f["List1"](0).SetListIndex(0);
            f["Text1"](4).focus();
            f["Text1"](4).SetText("2");
            f["Tasto"](0).click();
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
    }
    static Currency TotaleScheda(forms::Form& f) {
        return text::ParseItalianAmount(text::Trim(f["Label1"](10).Caption())).value_or(Currency{});
    }
};

// Booking 2 (one triple on half board for nine nights, for one person) and
// booking 34 (two rooms, the triple for three under the long-stay offer that
// takes 10 % off its eighth night), with 100 received: the room's sheet
// opened from "Arrang.", a line's quantity changed and registered, the sheet
// left, the booking saved. The room's charge lines, its stay total and the sheet's total
// agree, the price is its rooms' stay totals, and the schedule asks the
// price less what was received.
struct CasoFoglio {
    const char* nome;
    bool stagionale;
    int32_t prenotazione;
    const char* camera;
    const char* arrangiamento;
    int campo;  // 4 the quantity, 8 the package days
    const char* valore;
    bool invio;  // Enter after it
};
class DemoIncrociFoglio : public DemoIncroci, public ::testing::WithParamInterface<CasoFoglio> {};

TEST_P(DemoIncrociFoglio, ASheetsChangeReachesTheStayTotalAndTheDepositSchedule) {
    const CasoFoglio caso = GetParam();
    if (caso.stagionale) data.writeParametri({{12, "S"}});
    auto& s = ui.start<RIVizivNDT>();
    const int32_t n = caso.prenotazione;
    Trova(s, n);
    Ricevi(s, "100,00");
    const Importi prima = Leggi(n);
    ASSERT_EQ(prima.ricevuto, Currency(100));
    ASSERT_EQ(prima.ricevuto + prima.daRicevere, prima.prezzo);

    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == caso.camera) s.List1(2).select(i);
    ASSERT_EQ(text::Trim(s.Text1(18).Text()), caso.camera);
    Currency foglio{};
    ui.expectDialog(caso.stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
        EXPECT_EQ(text::Trim(f["Text1"](2).Text()), caso.arrangiamento);
        if (f["List1"](0).ListCount() == 0) {
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
        }
        ASSERT_GT(f["List1"](0).ListCount(), 0);
        f["List1"](0).SetListIndex(0);
        f["Text1"](caso.campo).focus();
        f["Text1"](caso.campo).SetText(caso.valore);
        if (caso.invio) f["Text1"](caso.campo).pressEnter();
        f["Tasto"](0).click();
        foglio = TotaleScheda(f);
        f["Tasto"](2).click();
    });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    s.Tasto(10).click();
    Salva(s, n);

    const Importi dopo = Leggi(n, caso.camera);
    EXPECT_NE(dopo.prezzo, prima.prezzo) << "the change is charged";
    EXPECT_EQ(dopo.righe, foglio);
    EXPECT_EQ(dopo.camera, dopo.righe);
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    EXPECT_EQ(dopo.ricevuto, Currency(100));
    EXPECT_EQ(dopo.ricevuto + dopo.daRicevere, dopo.prezzo);
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoIncrociFoglio,
                         ::testing::Values(CasoFoglio{"Stagionale", true, 2, "214", "HB1", 4, "2", true},
                                           CasoFoglio{"StagionaleSenzaInvio", true, 2, "214", "HB1", 4, "2", false},
                                           CasoFoglio{"Semplice", false, 2, "214", "HB1", 4, "2", true},
                                           CasoFoglio{"SempliceSenzaInvio", false, 2, "214", "HB1", 4, "2", false},
                                           CasoFoglio{"StagionaleOfferta", true, 34, "212", "HB3", 4, "2", true},
                                           CasoFoglio{"SempliceOfferta", false, 34, "212", "HB3", 4, "2", true}),
                         [](const ::testing::TestParamInfo<CasoFoglio>& i) { return std::string(i.param.nome); });
// "Add. ogni" typed on a picked line is also the room's package days: the
// stay total then prices every second night for every line of the room, and
// so must the lines' amounts.
INSTANTIATE_TEST_SUITE_P(OgniDueGiorni, DemoIncrociFoglio,
                         ::testing::Values(CasoFoglio{"Stagionale", true, 2, "214", "HB1", 8, "2", true},
                                           CasoFoglio{"Semplice", false, 2, "214", "HB1", 8, "2", true}),
                         [](const ::testing::TestParamInfo<CasoFoglio>& i) { return std::string(i.param.nome); });

constexpr const char* Superata =
    "La prenotazione n. 2 è stata modificata da un'altra postazione dopo il caricamento: ricaricarla prima di "
    "registrare.";
constexpr const char* ScadenzarioCambiato =
    "Lo scadenziario delle caparre è cambiato dopo la lettura: nulla è stato registrato.\r\nL'elenco viene riletto.";

// Workstation 1 has booking 2 on its screen and its deposit window open on
// the first instalment, 50 typed as received; workstation 2 doubles a
// charge line's quantity through the room's sheet (a new price, the
// schedule laid out again) and, in the first case, saves the booking.
// Workstation 1's receipt is refused, its instalment having changed, and
// recorded once typed again; its booking save from the copy it loaded is
// refused; loaded again and saved, the
// charge lines, the room's stay total and the price agree, and the schedule
// holds the price: received plus still to be received.
struct CasoPostazioni {
    const char* nome;
    bool stagionale;
    bool salvaSeconda;
};
class DemoIncrociPostazioni : public DemoIncroci, public ::testing::WithParamInterface<CasoPostazioni> {};

TEST_P(DemoIncrociPostazioni, ASheetsChangeOnAnotherWorkstationMeetsADepositAndASave) {
    const CasoPostazioni caso = GetParam();
    const char* scheda = caso.stagionale ? "ArranPreno2" : "ArranPreno";
    if (caso.stagionale) data.writeParametri({{12, "S"}});
    const Importi prima = Leggi(2);
    Pipe aperta, cambiata;
    const pid_t prima_ = Postazione(1, [&](RIVizivNDT& s) {
        Trova(s, 2);
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            const auto scegli = [&] {
                ASSERT_GT(c.List1->ListCount(), 0);
                c.List1->SetListIndex(0);
                c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
                c.Text1(3).SetText("50,00");
                c.Combo1->SetListIndex(1);
            };
            scegli();
            aperta.Send();
            ASSERT_TRUE(cambiata.Wait());
            // The sheet's change alone lays the schedule out again on the new price.
            ui.expectMsgBox(ScadenzarioCambiato, "Caparre", forms::vbOK, forms::vbExclamation);
            c.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            scegli();
            SenzaScheda();
            c.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
        s.Text1(25).type("arriva tardi");
        Operatore();
        ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        Trova(s, 2);
        s.Text1(25).type("arriva tardi");
        Salva(s, 2);
    });
    ASSERT_TRUE(Attendi(aperta, prima_));
    EXPECT_TRUE(Finita(Postazione(2, [&](RIVizivNDT& s) {
        Trova(s, 2);
        CambiaQuantita(s, scheda);
        if (caso.salvaSeconda) Salva(s, 2);
    })));
    cambiata.Send();
    EXPECT_TRUE(Finita(prima_));

    const Importi dopo = Leggi(2);
    EXPECT_NE(dopo.prezzo, prima.prezzo) << "the sheet's change is charged";
    EXPECT_EQ(dopo.camere, dopo.righe);
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    EXPECT_EQ(dopo.ricevuto, Currency(50));
    EXPECT_EQ(dopo.ricevuto + dopo.daRicevere, dopo.prezzo);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 2 and Commento = 'ARRIVA TARDI'"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Postazioni, DemoIncrociPostazioni,
                         ::testing::Values(CasoPostazioni{"StagionaleESalva", true, true},
                                           CasoPostazioni{"Stagionale", true, false},
                                           CasoPostazioni{"SempliceESalva", false, true},
                                           CasoPostazioni{"Semplice", false, false}),
                         [](const ::testing::TestParamInfo<CasoPostazioni>& i) { return std::string(i.param.nome); });

// Booking 8 with 100 received. Workstation 1 has its deposit window open
// on the next instalment, 50 typed as received; workstation 2 cancels the
// booking for good, past the question on the deposit received. Workstation
// 1's receipt writes nothing (its instalment is gone), and its save of the
// booking it still shows writes nothing either: no deposit row and no
// booking header come back for the deleted booking.
TEST_F(DemoIncroci, ADepositRecordedWhileAnotherWorkstationDeletesTheBookingIsRefused) {
    {
        auto& s = ui.start<RIVizivNDT>();
        Trova(s, 8);
        Ricevi(s, "100,00");
        forms::App().DestroyForms();
    }
    ASSERT_EQ(Leggi(8).ricevuto, Currency(100));
    Pipe aperta, cancellata;
    const pid_t prima = Postazione(1, [&](RIVizivNDT& s) {
        Trova(s, 8);
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            ASSERT_GT(c.List1->ListCount(), 1);
            c.List1->SetListIndex(1);
            c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
            c.Text1(3).SetText("50,00");
            c.Combo1->SetListIndex(1);
            aperta.Send();
            ASSERT_TRUE(cancellata.Wait());
            ui.expectMsgBox(ScadenzarioCambiato, "Caparre", forms::vbOK, forms::vbExclamation);
            c.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
        s.Text1(25).type("arriva tardi");
        Operatore();
        ui.expectMsgBox(forms::StartsWith("La prenotazione n. 8 "), "Registra Prenotazione", forms::vbOK,
                        forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    });
    ASSERT_TRUE(Attendi(aperta, prima));
    EXPECT_TRUE(Finita(Postazione(2, [&](RIVizivNDT& s) {
        Trova(s, 8);
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes, domanda);
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    })));
    cancellata.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 8"), 0);
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 8"), 0);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 8"), 0);
}

// Workstation 1 has booking 2 on its screen; workstation 2 records from
// "Cam&bio" that its guests move from room 214 to 213 halfway. Workstation
// 1's save from the copy it loaded before writes nothing; loaded again it
// saves, and the room change is kept.
TEST_F(DemoIncroci, ARoomChangeFromAnotherWorkstationMakesTheLoadedCopyStale) {
    Pipe caricata, cambiata;
    const pid_t prima = Postazione(1, [&](RIVizivNDT& s) {
        Trova(s, 2);
        caricata.Send();
        ASSERT_TRUE(cambiata.Wait());
        s.Text1(25).type("arriva tardi");
        Operatore();
        ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        Trova(s, 2);
        s.Text1(25).type("arriva tardi");
        Salva(s, 2);
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    // The demo's stays move with today's date: the change falls on the stay's first night.
    const auto camera = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = '214'");
    ASSERT_EQ(camera.size(), 1u);
    const std::string arrivo = core::DataVideo(camera[0].at("DataArrivo").AsString());
    EXPECT_TRUE(Finita(Postazione(2, [&](RIVizivNDT& s) {
        Trova(s, 2);
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            f["Text1"](0).SetText(arrivo);
            f["Text1"](1).SetText("214");
            f["Text1"](2).SetText("213");
            f["T"](0).click();
            f["T"](2).click();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
    })));
    cambiata.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCameraD = '213'"),
              1);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 2 and Commento = 'ARRIVA TARDI'"),
              1);
}

// Booking 8 (344,00: 103,00 asked today, 241,00 later): 50,00 received on
// the first instalment, its rest of 53,00 kept to be received, then the
// receipt corrected upward to 110,00 on the card. The schedule asks the
// price less what was received as soon as the window writes, not only after
// the next save of the booking; that save keeps it so.
TEST_F(DemoIncroci, AReceiptCorrectedUpwardInTheDepositWindowLeavesTheScheduleAtThePrice) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 8);
    ASSERT_EQ(Leggi(8).prezzo, Currency(344));
    Ricevi(s, "50,00");
    Importi i = Leggi(8);
    ASSERT_EQ(i.ricevuto, Currency(50));
    ASSERT_EQ(i.daRicevere, Currency(294));

    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        int ricevuta = -1;
        for (int k = 0; k < c.List1->ListCount(); ++k)
            if (text::Trim(text::Mid(c.List1->List(k), 13, 10)) == "103,00" &&
                c.List1->List(k).find("50,00") != std::string::npos)
                ricevuta = k;
        ASSERT_GE(ricevuta, 0);
        c.List1->SetListIndex(ricevuta);
        c.Text1(3).SetText("110,00");
        SenzaScheda();
        c.Tasto(0).click();
        c.Tasto(2).click();
    });
    s.Tasto(8).click();
    ui.verifyAllExpectationsMet();
    i = Leggi(8);
    EXPECT_EQ(i.ricevuto, Currency(110));
    EXPECT_EQ(i.ricevuto + i.daRicevere, i.prezzo);

    Salva(s, 8);
    i = Leggi(8);
    EXPECT_EQ(i.ricevuto, Currency(110));
    EXPECT_EQ(i.ricevuto + i.daRicevere, i.prezzo);
}

// Booking 8 with 100 received, cancelled (not for good) past the question
// on the deposit, loaded again, confirmed and saved: the amount received is
// kept and the schedule asks the rest of the price.
TEST_F(DemoIncroci, ABookingCancelledWithADepositAndConfirmedAgainKeepsWhatWasReceived) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 8);
    Ricevi(s, "100,00");
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes, domanda);
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
    ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
    s.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Leggi(8).ricevuto, Currency(100));

    Trova(s, 8);
    s.Combo1->SetListIndex(0);  // confirmed
    Salva(s, 8);
    const Importi dopo = Leggi(8);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 8 and TipoPrenotazione = 'C'"),
              1);
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    EXPECT_EQ(dopo.ricevuto, Currency(100));
    EXPECT_EQ(dopo.ricevuto + dopo.daRicevere, dopo.prezzo);
}

// The deposit road as a clerk clicks it: booking 8 found, "&Altro...",
// "&Caparre", a click into "Per €", the amount typed, a payment type picked
// and "&Registra" clicked, "Importo", "Data Scadenza" and "Ricevuto il"
// never visited. The payment is an instalment of its own amount, due and
// received on the day the window proposes; the price stays, and the
// schedule still holds it: received plus still to be received.
TEST_F(DemoIncroci, APaymentTypedIntoClickedBoxesIsAnInstalmentOfItsOwnAndTheScheduleHoldsThePrice) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 8);
    const Importi prima = Leggi(8);
    ASSERT_EQ(prima.ricevuto, Currency{});
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        EXPECT_EQ(c.ActiveControl(), &c.Text1(0));
        c.Text1(3).focus();
        c.Text1(3).type("100");
        c.Combo1(0).select(1);
        SenzaScheda();
        c.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        c.Tasto(2).click();
    });
    s.Tasto(8).click();
    ui.verifyAllExpectationsMet();

    const std::string oggi = files::TodayYYYYMMDD();
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 8 and Importo = 100 and ImportoRicevuto = 100 and "
                         "DataScadenza = ? and DataRicevimento = ?",
                         {oggi, oggi}),
              1);
    const Importi dopo = Leggi(8);
    EXPECT_EQ(dopo.prezzo, prima.prezzo);
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    EXPECT_EQ(dopo.ricevuto, Currency(100));
    EXPECT_EQ(dopo.ricevuto + dopo.daRicevere, dopo.prezzo);
}

}  // namespace
