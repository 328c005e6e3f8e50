// A payment typed on a deposit card saves the same rows whichever way the
// clerk reached the boxes: clicked into and typed, or typed with Enter after
// each. On a booking's card an empty amount and an empty due date take the
// payment's amount and date; on a company's card nothing passes from one box
// to another.
#include "deposits/CaparreDitta.h"
#include "deposits/CaparrePreno.h"

#include "deposits/caparre_test_fixture.h"

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/files/clock.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("CaparrePagamento.*");

namespace {

using text::Currency;

// One box of the card: its index and what the clerk types there.
struct Casella {
    int indice;
    const char* testo;
};

// A card as the clerk fills it: the boxes typed (the others left as the
// window opened them), and what the save then says.
struct Caso {
    const char* nome;
    std::vector<Casella> caselle;
    const char* rifiuto;  // the save's refusal, or nullptr
    const char* titolo;
};

// The rows as stored: due date, amount, receipt date, amount received and
// payment type, in stored order.
using Riga = std::tuple<std::string, Currency, std::string, Currency, std::string>;

class CaparrePagamento : public CaparreFixture {
protected:
    void SetUp() override {
        CaparreFixture::SetUp();
        files::SetFixedNow(files::DateTime{2027, 1, 20, 10, 0, 0});
        for (const char* s : {"BO", "CC"})
            data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", s}});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "CENTRO"}});
    }
    void TearDown() override { files::SetFixedNow(std::nullopt); }

    std::vector<Riga> Rate() {
        std::vector<Riga> r;
        for (auto& row : Righe())
            r.emplace_back(row["DataScadenza"].AsString(), row["Importo"].AsCurrency(),
                           row["DataRicevimento"].AsString(), row["ImportoRicevuto"].AsCurrency(),
                           row["TipoPagamento"].AsString());
        return r;
    }

    // The card filled one of two ways, then "&Registra" clicked. Clicked: a
    // click into each box, its text typed over what the box showed. With
    // Enter: the boxes in the order Enter takes the cursor through them
    // (amount, due date, receipt date, amount received), each typed box
    // followed by Enter, and Enter also in the receipt date and the amount
    // received as the clerk passes them.
    template <class Finestra>
    std::vector<Riga> Registra(const Caso& c, bool conInvio, const std::function<void(Finestra&)>& prepara) {
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute("DELETE FROM Caparre_Prenotazione");
        auto& w = ui.start<Finestra>();
        prepara(w);
        w.Combo1(0).select(1);  // BO
        auto digitata = [&](int i) -> const char* {
            for (const Casella& k : c.caselle)
                if (k.indice == i) return k.testo;
            return nullptr;
        };
        for (int i : {0, 1, 2, 3}) {
            const char* testo = digitata(i);
            if (!testo && !(conInvio && (i == 2 || i == 3))) continue;
            forms::Control& box = w.Text1(i);
            box.focus();  // the whole text selected: typing replaces it
            if (testo) {
                if (*testo)
                    box.type(testo);
                else
                    box.pressKey(forms::vbKeyBack);
            }
            if (conInvio) {
                // Enter in an amount of 0 (the box left empty) keeps the cursor there.
                if (i == 3 && text::Trim(box.Text()).empty()) continue;
                box.pressEnter();
            }
        }
        if (c.rifiuto) ui.expectMsgBox(c.rifiuto, c.titolo, forms::vbOK, forms::vbExclamation);
        if (!c.rifiuto && std::is_same_v<Finestra, deposits::CaparrePreno>) SenzaScheda();
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        w.Unload();
        return Rate();
    }
};

TEST_F(CaparrePagamento, OnABookingsCardAnEmptyAmountAndDueDateTakeThePaymentsHoweverTheBoxesWereReached) {
    const Currency zero(0);
    const struct {
        Caso caso;
        std::vector<Riga> righe;
    } casi[] = {
        {{"the amount received alone, on the receipt date the window proposes", {{3, "300"}}, nullptr, nullptr},
         {{"20270120", Currency(300), "20270120", Currency(300), "BO"}}},
        {{"a receipt date and an amount received", {{2, "05/02/2027"}, {3, "300"}}, nullptr, nullptr},
         {{"20270205", Currency(300), "20270205", Currency(300), "BO"}}},
        {{"an amount typed, received in part: the due date is the receipt's",
          {{0, "500"}, {2, "05/02/2027"}, {3, "200"}},
          nullptr,
          nullptr},
         {{"20270205", Currency(500), "20270205", Currency(200), "BO"},
          {"20270205", Currency(300), " ", zero, " "}}},
        {{"a due date typed: it stays", {{1, "01/03/2027"}, {2, "05/02/2027"}, {3, "300"}}, nullptr, nullptr},
         {{"20270301", Currency(300), "20270205", Currency(300), "BO"}}},
        {{"an amount received with no receipt date is no payment",
          {{2, ""}, {3, "300"}},
          "I campi Importo e data scadenza devono essere compilati!",
          "Caparre"},
         {}},
    };
    for (const auto& c : casi) {
        for (const bool conInvio : {false, true}) {
            SCOPED_TRACE(std::string(c.caso.nome) + (conInvio ? ", with Enter" : ", clicked"));
            EXPECT_EQ(Registra<deposits::CaparrePreno>(c.caso, conInvio, [](deposits::CaparrePreno&) {}), c.righe);
        }
    }
}

TEST_F(CaparrePagamento, OnACompanysCardThePaymentIsStoredAsTypedHoweverTheBoxesWereReached) {
    const Currency zero(0);
    const struct {
        Caso caso;
        std::vector<Riga> righe;
    } casi[] = {
        {{"a receipt date and an amount received", {{2, "05/02/2027"}, {3, "300"}}, nullptr, nullptr},
         {{" ", zero, "20270205", Currency(300), "BO"}}},
        {{"a due date typed", {{1, "01/03/2027"}, {2, "05/02/2027"}, {3, "300"}}, nullptr, nullptr},
         {{"20270301", zero, "20270205", Currency(300), "BO"}}},
        {{"an amount typed with no due date", {{0, "500"}, {2, "05/02/2027"}, {3, "200"}},
          "La data di scadenza è obbligatoria!", "Data Manacante"},
         {}},
    };
    for (const auto& c : casi) {
        for (const bool conInvio : {false, true}) {
            SCOPED_TRACE(std::string(c.caso.nome) + (conInvio ? ", with Enter" : ", clicked"));
            EXPECT_EQ(Registra<deposits::CaparreDitta>(c.caso, conInvio,
                                                       [](deposits::CaparreDitta& w) { w.Combo2(0).select(0); }),
                      c.righe);
        }
    }
}

}  // namespace
