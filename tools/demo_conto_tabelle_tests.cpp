// The stay count from the tables (tools/conto_tabelle.h) against the demo:
// every room the demo saved costs what the tables say, and a price list
// changed behind the bookings' back is seen by the count though every row
// still agrees with every other, until the booking is saved again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/cammino.h"
#include "tools/conto_prenotazioni.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
using text::Currency;

std::string Elenco(const std::vector<conto_tabelle::Camera>& camere) {
    std::string e;
    for (const conto_tabelle::Camera& c : camere)
        e += "\n  booking " + std::to_string(c.prenotazione) + " " + conto_tabelle::Descrivi(c);
    return e;
}

TEST_F(DemoStrade, EveryRoomTheDemoSavedCostsWhatTheTablesCount) {
    const std::vector<conto_tabelle::Camera> camere = conto_tabelle::Conta(data, demo::Hotel);
    EXPECT_EQ(static_cast<long>(camere.size()),
              data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione In (Select NumeroPrenotazione From "
                         "Scheda_Prenotazione In 'Scheda_Prenotazione.mdb' Where NumeroHotel = ? and "
                         "TipoPrenotazione <> 'R')",
                         {demo::Hotel, demo::Hotel}));
    EXPECT_GT(camere.size(), 40u);
    // Not a count of nothing: the rooms cost something, some of them with
    // lines of their own.
    Currency tutte{};
    for (const conto_tabelle::Camera& c : camere) tutte += c.contato;
    EXPECT_GT(tutte, Currency(1000));
    EXPECT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ?", {demo::Hotel}), 0);
    EXPECT_EQ(Elenco(conto_tabelle::Sbagliate(data, demo::Hotel)), "");
}

// The hotel raises its night in both lists (the lists are kept by another
// program of the suite): the stored bookings still agree row with row, and
// only the count sees that their amounts are no longer the lists'. An
// unchanged save of one booking prices it again, and the count agrees with
// that booking once more.
TEST_F(DemoStrade, AListRaisedBehindTheBookingsIsSeenByTheCountUntilTheBookingIsSaved) {
    {
        db::Database d = db::OpenDatabase("Tariffari.mdb");
        d.Execute("UPDATE Tariffari SET Importo = Importo + 10 WHERE NumeroHotel = ? AND CodiceVoce = 1", {demo::Hotel});
    }
    EXPECT_TRUE(conto_prenotazioni::Rotture(data, demo::Hotel).empty());
    const std::vector<conto_tabelle::Camera> sbagliate = conto_tabelle::Sbagliate(data, demo::Hotel);
    ASSERT_FALSE(sbagliate.empty());
    // A booking of the coming nights whose room the list raised by 10,00 a night.
    const conto_tabelle::Camera* scelta = nullptr;
    for (const conto_tabelle::Camera& c : sbagliate)
        if (c.arrivo > demo::Aaaammgg(demo::Oggi()) && !c.numero.empty()) {
            scelta = &c;
            break;
        }
    ASSERT_NE(scelta, nullptr) << Elenco(sbagliate);
    const int32_t n = scelta->prenotazione;
    EXPECT_GT(scelta->contato, scelta->archiviato) << conto_tabelle::Descrivi(*scelta);

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    Salva(s, n);
    for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, demo::Hotel))
        EXPECT_NE(c.prenotazione, n) << conto_tabelle::Descrivi(c);
    EXPECT_EQ(ContoRotto(n), "");
}

// Room 214 of booking 2, its lines built, is booked again on a room line of
// its own for three nights after its departure. Its lines lie inside its
// first period: the account checker reads them against every period of the
// room, not against the last one stored.
TEST_F(DemoStrade, TheLinesOfARoomBookedAgainLieInsideItsFirstPeriod) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    const auto scegli = [&] {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == "214") {
                s.List1(2).select(i);
                break;
            }
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), "214");
    };
    scegli();
    const std::string arrangiamento = text::Trim(s.Text1(21).Text());
    const std::string partenza = s.Text1(16).Text();
    ui.expectDialog("ArranPreno", [](forms::Form& f) {
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        ASSERT_GT(f["List1"](0).ListCount(), 0);
        f["Tasto"](2).click();
    });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    s.Tasto(10).click();
    Salva(s, 2);
    ASSERT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 1 and CodiceCliente = 2"), 0);

    Trova(s, 2);
    const auto invio = [&](int campo, const std::string& testo) {
        s.Text1(campo).focus();
        s.Text1(campo).SetText("");
        s.Text1(campo).type(testo + "\r");
    };
    invio(15, partenza);
    invio(31, "3");
    invio(17, "1");
    invio(18, "214");
    invio(20, "2");
    invio(21, arrangiamento);
    invio(28, "1");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    const int domanda = forms::vbExclamation | forms::vbDefaultButton2;
    ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                    "Errore", forms::vbYes, domanda);
    ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes, domanda);
    Salva(s, 2);
    ASSERT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = '214'"),
              2);
    for (const conto_prenotazioni::Rottura& r : conto_prenotazioni::Rotture(data, demo::Hotel))
        EXPECT_FALSE(r.prenotazione == 2 && Contiene(r.testo, "lies outside")) << r.Descrivi();
}

}  // namespace
