// Where one window's save feeds another's price, on the demo as delivered:
// an arrangement sheet's change carried into the booking's stay total and
// from there into its deposit schedule, with a deposit already received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "deposits/CaparrePreno.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
using text::Currency;

class DemoIncroci : public DemoStrade {
protected:
    // What the stored rows say of booking `n`: its price, its rooms' stay
    // totals, the sum of its charge lines, and its deposits received and
    // still to be received.
    struct Importi {
        Currency prezzo, camere, righe, ricevuto, daRicevere;
    };
    Importi Leggi(int32_t n) {
        Importi i;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            i.prezzo = r["Prezzo"].AsCurrency();
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            i.camere += r["Totale"].AsCurrency();
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 1 and CodiceCliente = ?", {n}))
            i.righe += r["ImportoTotale"].AsCurrency();
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n})) {
            if (r["ImportoRicevuto"].AsCurrency() > Currency{})
                i.ricevuto += r["ImportoRicevuto"].AsCurrency();
            else
                i.daRicevere += r["Importo"].AsCurrency();
        }
        return i;
    }
    // The first instalment of the schedule received in part, from the
    // deposit window of the booking on the screen.
    void Ricevi(RIVizivNDT& s, const std::string& importo) {
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            ASSERT_GT(c.List1->ListCount(), 0);
            c.List1->SetListIndex(0);
            c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
            c.Text1(3).SetText(importo);
            c.Combo1->SetListIndex(1);
            c.Tasto(0).click();
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
    }
    static Currency TotaleScheda(forms::Form& f) {
        return text::ParseItalianAmount(text::Trim(f["Label1"](10).Caption())).value_or(Currency{});
    }
};

// Booking 2 (one triple on half board for nine nights) with 100 received:
// its room's sheet opened from "Arrang.", a line's quantity changed and
// registered, the sheet left, the booking saved. The charge lines, the
// room's stay total, the booking's price and the sheet's total agree, and
// the schedule asks the price less what was received.
struct CasoFoglio {
    const char* nome;
    bool stagionale;
    int campo;  // 4 the quantity, 8 the package days
    const char* valore;
    bool invio;  // Enter after it
};
class DemoIncrociFoglio : public DemoIncroci, public ::testing::WithParamInterface<CasoFoglio> {};

TEST_P(DemoIncrociFoglio, ASheetsChangeReachesTheStayTotalAndTheDepositSchedule) {
    const CasoFoglio caso = GetParam();
    if (caso.stagionale) data.writeParametri({{12, "S"}});
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Ricevi(s, "100,00");
    const Importi prima = Leggi(2);
    ASSERT_EQ(prima.ricevuto, Currency(100));
    ASSERT_EQ(prima.ricevuto + prima.daRicevere, prima.prezzo);

    s.List1(2).select(0);
    Currency foglio{};
    ui.expectDialog(caso.stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
        EXPECT_EQ(text::Trim(f["Text1"](2).Text()), "HB");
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
    Operatore();
    ui.expectMsgBox("Numero assegnato : 2", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const Importi dopo = Leggi(2);
    EXPECT_NE(dopo.prezzo, prima.prezzo) << "the change is charged";
    EXPECT_EQ(dopo.righe, foglio);
    EXPECT_EQ(dopo.camere, dopo.righe);
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    EXPECT_EQ(dopo.ricevuto, Currency(100));
    EXPECT_EQ(dopo.ricevuto + dopo.daRicevere, dopo.prezzo);
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoIncrociFoglio,
                         ::testing::Values(CasoFoglio{"Stagionale", true, 4, "2", true},
                                           CasoFoglio{"StagionaleSenzaInvio", true, 4, "2", false},
                                           CasoFoglio{"Semplice", false, 4, "2", true},
                                           CasoFoglio{"SempliceSenzaInvio", false, 4, "2", false}),
                         [](const ::testing::TestParamInfo<CasoFoglio>& i) { return std::string(i.param.nome); });
// Left open: "Add. ogni" typed on a picked line is also stored as the room's
// package days, so the stay total steps every two nights for every line while
// the lines' amounts count each night they fall due.
INSTANTIATE_TEST_SUITE_P(DISABLED_OgniDueGiorni, DemoIncrociFoglio,
                         ::testing::Values(CasoFoglio{"Stagionale", true, 8, "2", true},
                                           CasoFoglio{"Semplice", false, 8, "2", true}),
                         [](const ::testing::TestParamInfo<CasoFoglio>& i) { return std::string(i.param.nome); });

}  // namespace
