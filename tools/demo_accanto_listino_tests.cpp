// The demo's low-season list worked by a clerk: an item made to depend on
// another ("Voce Princ."), the item it depends on then deleted from the
// list, the dependant saved again and priced on a booking's line. Nothing
// is priced from the item that is gone, and the box says why it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "settings/ArchListini.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

RIVIZIV_SERVER_TESTS("DemoAccantoListino.*");

namespace {

using namespace demo_prova;

class DemoAccantoListino : public DemoStrade {
protected:
    struct Riga {
        text::Currency importo;
        long long principale = -1;  // -1: no such row
    };
    Riga Voce(int codice) {
        Riga r;
        for (auto& v : data.rows("Tariffari.mdb", "Tariffari", "NumeroHotel = ? and Sigla = ? and CodiceVoce = ?",
                                 {demo::Hotel, "BASSA", codice})) {
            r.importo = v["Importo"].AsCurrency();
            r.principale = v["VocePrincipale"].IsNull() ? 0 : v["VocePrincipale"].AsLong();
        }
        return r;
    }
};

TEST_F(DemoAccantoListino, ADependantWhoseMainItemIsDeletedIsRefusedUntilFreedAndPricedAsStored) {
    data.writeParametri({{12, "S"}});
    const Riga minibar = Voce(12);
    ASSERT_GE(minibar.principale, 0);
    core::G().SiglaListinoIniziale = "BASSA";
    settings::ArchListini& f = ui.start<settings::ArchListini>();
    ui.verifyAllExpectationsMet();
    // The beach service made to cost the minibar's price and 10,00 more.
    f.Text1(2).type("13\r");
    f.Text1(4).SetText("12");
    f.Text1(6).SetText("10");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const text::Currency spiaggia = minibar.importo + text::Currency(10);
    ASSERT_EQ(Voce(13).importo, spiaggia);
    ASSERT_EQ(Voce(13).principale, 12);

    // The minibar deleted from the list.
    f.Text1(2).type("12\r");
    ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(Voce(12).principale, -1);

    // The dependant loaded: its box names the item that is gone, and a save
    // as it stands, or Enter in the box, is refused naming it.
    const std::string rifiuto = "Il Campo 'Voce Princ.' indica una voce che non è nel listino!";
    f.Text1(2).SetText("");
    f.Text1(2).type("13\r");
    ASSERT_EQ(text::Trim(f.Text1(4).Text()), "12");
    ui.expectMsgBox(rifiuto, f.Caption(), forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox(rifiuto, f.Caption(), forms::vbOK, forms::vbExclamation);
    f.Text1(4).focus();
    f.Text1(4).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Voce(13).importo, spiaggia) << "nothing written";
    EXPECT_EQ(Voce(13).principale, 12);

    // Freed of it, the item keeps the price it shows.
    f.Text1(4).SetText("");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Voce(13).importo, spiaggia);
    EXPECT_EQ(Voce(13).principale, 0);
    f.Unload();

    // A booking line of it, on the seasonal sheet under the list: its stored
    // price; the minibar, gone from the list, takes its own item's price.
    text::Currency propria;
    for (auto& v : data.rows("VociFattura.mdb", "VociFattura", "NumeroHotel = ? and Codice = 12", {demo::Hotel}))
        propria = v["Importo"].AsCurrency();
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    std::string arrivo;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = 2 and NumeroCamera = ?", {demo::Hotel, "214"}))
        arrivo = text::Trim(c["DataArrivo"].AsString());
    ASSERT_FALSE(arrivo.empty());
    Trova(s, 2);
    ScegliPeriodo(s, "214", arrivo);
    const auto righe = [&] { return RigheChiave(2, "214"); };
    const std::vector<std::string> prima = righe();
    text::Currency unitario12, unitario13;
    ui.expectDialog("ArranPreno2", [&](forms::Form& a) {
        a["Text1"](1).SetText("BASSA");
        a["Text1"](12).SetText(Video(arrivo));
        a["Text1"](13).SetText(core::SommaGiorni(Video(arrivo), 1));
        for (const char* codice : {"12", "13"}) {
            a["Text1"](3).focus();
            a["Text1"](3).SetText(codice);
            a["Text1"](3).pressEnter();
            ui.verifyAllExpectationsMet();
            (std::string(codice) == "12" ? unitario12 : unitario13) =
                text::ParseItalianAmount(text::Trim(a["Text1"](5).Text())).value_or(text::Currency(-1));
        }
        for (int campo : {4, 5, 6}) a["Text1"](campo).pressEnter();
        a["Tasto"](0).click();
        ui.verifyAllExpectationsMet();
        a["Tasto"](2).click();
    });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(unitario12, propria) << "the minibar's own price, not the list's";
    EXPECT_EQ(unitario13, spiaggia);
    std::vector<text::Currency> importi;
    for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                             "NumeroHotel = ? and CodiceCliente = 2 and NumeroCamera = ? and VoceAddebito = 13",
                             {demo::Hotel, "*214"}))
        importi.push_back(l["ImportoUnitario"].AsCurrency());
    EXPECT_EQ(importi, std::vector<text::Currency>{spiaggia}) << "one night's line at the stored price";
    EXPECT_NE(righe(), prima);
    EXPECT_EQ(ContoRotto(2), "");
}

}  // namespace
