// A quote made on the demo and the booking made from it, as a clerk goes:
// the chart's "Preventivo", the rooms priced in the quote window, "&Prenot.",
// and the booking screen of the copy it starts, saved. What the quote said
// is what the booking charges, room by room.
#include "quotes/Preventivi.h"
#include "tools/demo_fixture.h"

namespace demo_prova {
namespace {

// Three nights from the first day, at least `dopo` days ahead, that the
// calendar prices all under `listino`.
sys_days Soggiorno(sys_days dopo, const std::string& listino) {
    for (sys_days g = dopo;; g += days{1})
        if (demo::ListinoDelGiorno(demo::Aaaammgg(g)) == listino &&
            demo::ListinoDelGiorno(demo::Aaaammgg(g + days{2})) == listino)
            return g;
}

// "gg/mm/aaaa" as typed into the quote's date boxes: "ggmmaa".
std::string Digitata(sys_days g) {
    const std::string d = demo::Ggmmaaaa(g);
    return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
}

// A double for two on the calendar with the early-booking offer, and a single
// for one on the high season's list: each room's board counts its persons'
// breakfasts, in the quote's composition as in the booking.
TEST_F(DemoStrade, AQuoteAndTheBookingMadeFromItChargeTheSame) {
    const sys_days arrivo = Soggiorno(demo::Oggi() + days{10}, "BASSA");
    const std::string dal = Digitata(arrivo), al = Digitata(arrivo + days{3});
    text::Currency doppia{}, totale{};

    auto& s = ui.start<RIVizivNDT>();
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            // Each room's arrangement opens its composition, which the clerk
            // leaves as proposed.
            const auto stanza = [&](const std::string& righe, int risposta) {
                ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", risposta,
                                forms::vbQuestion | forms::vbDefaultButton2);
                ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                q.Text1(0).type(righe);
                ui.verifyAllExpectationsMet();
            };
            for (int i = 0; i < q.Combo1->ListCount(); ++i)
                if (q.Combo1->List(i).rfind("EARLY", 0) == 0) q.Combo1->SetListIndex(i);
            ASSERT_EQ(q.Combo1->Text().rfind("EARLY", 0), 0u);
            stanza(dal + "\r" + al + "\r\r2\rDBL\r\rSTD\r\rBB\r", forms::vbYes);
            ASSERT_EQ(q.List1(1).ListCount(), 6);  // three nights, the night and the breakfasts
            doppia = text::ParseItalianAmount(q.Text1(13).Text()).value_or(text::Currency{});
            for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) q.Text1(i).SetText("");
            q.Combo1->SetListIndex(0);
            stanza(dal + "\r" + al + "\r\r1\rSGL\r\r\rALTA\rBB1\r", forms::vbNo);
            ASSERT_EQ(q.List1(1).ListCount(), 12);
            totale = text::ParseItalianAmount(q.Text1(13).Text()).value_or(text::Currency{});
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "bianchi");
            q.Tasto(4).click();  // "&Prenot."
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    s.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();
    // Two persons' breakfasts in the double, 15 % off; one in the single.
    EXPECT_EQ(doppia, text::Currency(demo::PrezzoNotte("BASSA", "BB") * 3) * 85 / 100);
    EXPECT_EQ(totale - doppia, text::Currency(demo::PrezzoNotte("ALTA", "BB1") * 3));
    ASSERT_EQ(ui.started().size(), 1u);

    // The copy "&Prenot." started opens the booking screen on the quote.
    auto& b = CopiaAvviata();
    EXPECT_EQ(b.Text1(0).Text(), "BIANCHI");
    b.Tasto(10).click();  // "Co&nferma camere": the double beside the single
    ASSERT_EQ(b.List1(2).ListCount(), 2);
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    b.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = ?", {"BIANCHI"});
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), totale);
    const auto numero = testata[0].at("NumeroPrenotazione").AsLong();
    for (auto [tipo, atteso] : {std::pair{"DBL", doppia}, std::pair{"SGL", totale - doppia}}) {
        SCOPED_TRACE(tipo);
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroPrenotazione = ? and TipoCamera = ?", {numero, tipo});
        ASSERT_EQ(camere.size(), 1u);
        EXPECT_EQ(camere[0].at("Totale").AsCurrency(), atteso);
    }
}

}  // namespace
}  // namespace demo_prova
