#include <gtest/gtest.h>

#include <string>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "seasonal_pricing/ArranPersonale.h"
#include "seasonal_pricing/aperture.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using seasonal_pricing::ArranPersonale;

RIVIZIV_SERVER_TESTS("Composizione.QuantityAndPackageAreReadAsTyped:Composizione.ACodeThatIsNoWholeNumber*");

namespace {

const char* const kFile = "ArrangiamentoPersonale.mdb";
const char* const kTab = "ArrangiamentoPersonale";

class Composizione : public ::testing::Test {
protected:
    Composizione() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        // Half board: three standard items; another arrangement and another
        // hotel's half board must stay out.
        // The night once, the meals of two; a quantity not given counts one.
        Standard(1, "MP", 10, "PERNOTTAMENTO", 1);
        Standard(1, "MP", 20, "COLAZIONE");
        Standard(1, "MP", 30, "CENA", 0);
        Standard(1, "BB", 20, "COLAZIONE");
        Standard(2, "MP", 40, "PRANZO");
        Voce(1, 50, "GARAGE");
        Voce(2, 60, "SPIAGGIA");
    }
    ~Composizione() override { core::ResetGlobals(); }

    // The number this copy keeps its unsaved quote's composition under.
    const int lavoro = core::NumeroDiLavoro();

    void Standard(int hotel, const std::string& sigla, int voce, const std::string& nome, double quantita = 2) {
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"CodiceVoce", voce}, {"Descrizione", nome},
                  {"Quantita", quantita}, {"Importo", 30}});
    }
    void Voce(int hotel, int codice, const std::string& nome) {
        data.add("VociFattura.mdb", "VociFattura", {{"NumeroHotel", hotel}, {"Codice", codice}, {"Descrizione", nome}});
    }
    void Riga(int preventivo, int voce, const std::string& nome, double quantita, int pacchetto, int hotel = 1) {
        data.add(kFile, kTab,
                 {{"NumeroHotel", hotel}, {"Preventivo", preventivo}, {"NumeroPrenotazione", 0},
                  {"CodiceCliente", 0}, {"CodiceVoce", voce}, {"Descrizione", nome}, {"Quantita", quantita},
                  {"Pacchetto", pacchetto}});
    }
    ArranPersonale& Apri(int preventivo, const std::string& sigla) {
        core::G().NumeroPreventivo = preventivo;
        core::G().TestoAppoggio = sigla;
        return ui.start<ArranPersonale>();
    }
    // The quote's rows as "code:description:quantity:package", in stored order.
    std::vector<std::string> Righe(int preventivo) {
        std::vector<std::string> v;
        for (auto& r : data.rows(kFile, kTab, "NumeroHotel = 1 and Preventivo = ?", {preventivo})) {
            EXPECT_EQ(r["NumeroPrenotazione"].AsLong(), 0);
            EXPECT_EQ(r["CodiceCliente"].AsLong(), 0);
            v.push_back(r["CodiceVoce"].AsString() + ":" + r["Descrizione"].AsString() + ":" +
                        r["Quantita"].AsString() + ":" + r["Pacchetto"].AsString());
        }
        return v;
    }
    using Lista = std::vector<std::string>;

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// An unsaved quote starts from the arrangement's standard items, with the
// quantities the booking charges, every time the dialog opens: what this
// copy changed in between is gone, in whichever hotel; saved quotes, and the
// unsaved quotes of other copies and workstations, keep theirs.
TEST_F(Composizione, UnsavedQuoteIsSeededAgainAtEveryOpening) {
    Riga(lavoro, 99, "VECCHIA", 4, 4);  // this copy's quote never saved
    Riga(lavoro, 97, "ALTRO HOTEL", 1, 1, 2);
    Riga(3, 98, "SALVATA", 1, 1);
    const struct {
        int preventivo, hotel;
    } altrui[] = {
        {core::NumeroDiLavoro(2, 0), 1},  // another workstation's unsaved quote
        {core::NumeroDiLavoro(1, 1), 1},  // a second copy's on this workstation
        {core::NumeroDiLavoro(2, 0), 2},
        {0, 1},  // what an older folder kept of every unsaved quote: the start's to clear
    };
    for (const auto& a : altrui) Riga(a.preventivo, 96, "ALTRUI", 4, 4, a.hotel);
    ArranPersonale& f = Apri(0, " mp");
    EXPECT_EQ(core::G().TestoAppoggio, "MP");
    EXPECT_EQ(f.Caption(), "Arrangiamento");
    EXPECT_EQ(Righe(lavoro), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1"}));
    EXPECT_EQ(Righe(3), (Lista{"98:SALVATA:1:1"}));
    EXPECT_EQ(data.count(kFile, kTab, "NumeroHotel = 2 and Preventivo = ?", {lavoro}), 0);
    for (const auto& a : altrui)
        EXPECT_EQ(data.count(kFile, kTab, "NumeroHotel = ? and Preventivo = ? and CodiceVoce = 96",
                             {a.hotel, a.preventivo}),
                  1)
            << a.preventivo << " in hotel " << a.hotel;
    ASSERT_EQ(f.List1->ListCount(), 3);
    EXPECT_EQ(f.List1->List(0).substr(0, 6), "10    ");
    EXPECT_NE(f.List1->List(0).find("PERNOTTAMENTO"), std::string::npos);
    EXPECT_EQ(f.Label1(4).Caption().substr(0, 6), "Codice");
    EXPECT_NE(f.Label1(5).Caption().find("4,00"), std::string::npos) << f.Label1(5).Caption();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(0));

    f.Text1(0).type("30\r");
    f.Text1(1).type("2\r");
    f.Text1(2).type("3\r");
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(0));
    f.Tasto(0).click();
    EXPECT_EQ(Righe(lavoro)[2], "30:CENA:2:3");
    f.Tasto(2).click();
    EXPECT_FALSE(f.IsLoaded());

    ArranPersonale& g = Apri(0, "MP");
    EXPECT_EQ(Righe(lavoro), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1"}));
    EXPECT_EQ(g.List1->ListCount(), 3);
    ui.verifyAllExpectationsMet();
}

TEST_F(Composizione, SavedQuoteKeepsItsCompositionWhateverCodeIsHandedOver) {
    Riga(8, 50, "GARAGE", 1, 7);
    Riga(lavoro, 99, "PROVVISORIA", 1, 1);
    // No composition yet: seeded under the quote's own number.
    ArranPersonale& f = Apri(7, "MP");
    EXPECT_EQ(Righe(7), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1"}));
    EXPECT_EQ(data.count(kFile, kTab, "Preventivo = ?", {lavoro}), 0);
    f.Unload();

    // A composition of its own: shown as it is, the code not consulted.
    ArranPersonale& g = Apri(8, "BB");
    EXPECT_EQ(Righe(8), (Lista{"50:GARAGE:1:7"}));
    ASSERT_EQ(g.List1->ListCount(), 1);
    EXPECT_EQ(g.List1->List(0).substr(0, 6), "50    ");
    g.Unload();
    ArranPersonale& h = Apri(8, "NESSUNO");
    EXPECT_EQ(h.List1->ListCount(), 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(Composizione, AnArrangementWithoutItemsIsRefusedAndTheDialogCloses) {
    ui.expectMsgBox("Sigla Arrangiamento non corretta!", "Errore", forms::vbOK, forms::vbExclamation);
    ArranPersonale& f = Apri(0, "XX");
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(data.count(kFile, kTab), 0);
}

// The opener shows the dialog modally; the quote window goes on when it closes.
TEST_F(Composizione, OpenerShowsTheDialogModally) {
    core::G().NumeroPreventivo = 0;
    core::G().TestoAppoggio = "mp";
    ui.expectDialog("ArranPersonale", [](forms::Form& d) {
        auto& f = static_cast<ArranPersonale&>(d);
        EXPECT_EQ(f.List1->ListCount(), 3);
        f.Text1(0).type("20\r");
        f.Text1(1).type("0,5\r");
        f.Text1(2).SetText("");  // an empty package is stored as 0
        f.Text1(2).pressEnter();
        f.Tasto(0).click();
        f.Tasto(2).click();
    });
    seasonal_pricing::ApriArranPersonale();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe(lavoro)[1], "20:COLAZIONE:0,5:0");
    EXPECT_EQ(core::G().TestoAppoggio, "MP");
}

// Enter on the code field: the quote's own row first, then the charge
// items of the hotel; anything else empties the card, without a message.
TEST_F(Composizione, EnterOnTheCodeLooksTheItemUp) {
    Riga(lavoro, 99, "x", 1, 1);
    ArranPersonale& f = Apri(0, "MP");
    f.Text1(0).type("20\r");
    f.Text1(1).type("2,5\r");
    f.Text1(2).SetText("");
    f.Text1(2).pressEnter();
    f.Tasto(0).click();
    EXPECT_EQ(Righe(lavoro)[1], "20:COLAZIONE:2,5:0");

    struct Caso {
        std::string codice, descrizione, quantita, pacchetto;
        bool trovato;
    } casi[] = {
        {"20", "COLAZIONE", "2,5", "0", true},  // in the composition: its stored values
        {"50", "GARAGE", "1", "1", true},       // a charge item only: quantity and package 1
        {"60", "", "", "", false},              // another hotel's item
        {"", "", "", "", false},                // item 0
        {"77", "", "", "", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        f.Label1(3).SetCaption("PRIMA");
        f.Text1(1).SetText("9");
        f.Text1(2).SetText("9");
        f.Text1(0).SetText(c.codice);
        f.Text1(0).pressEnter();
        EXPECT_EQ(f.Label1(3).Caption(), c.descrizione);
        EXPECT_EQ(f.Text1(1).Text(), c.quantita);
        EXPECT_EQ(f.Text1(2).Text(), c.pacchetto);
        EXPECT_EQ(f.ActiveControl(), c.trovato ? &f.Text1(1) : &f.Text1(0));
        if (!c.trovato) {
            EXPECT_EQ(f.Text1(0).Text(), "");
        }
    }
    ui.verifyAllExpectationsMet();
}

// A code is read once, by its box's check: a text that is no whole number
// as typed is refused naming the box at Enter, at "&Registra" and at
// "&Cancella", and no item is loaded, stored or deleted for it; "1.000" is
// item 1000, whichever item its digits might otherwise suggest.
TEST_F(Composizione, ACodeThatIsNoWholeNumberIsRefusedNamingTheBox) {
    Voce(1, 2, "CENA");
    Voce(1, 12, "MINIBAR");
    Voce(1, 21, "PRANZO");
    Voce(1, 1, "PERNOTTAMENTO");
    Voce(1, 100, "CENTO");
    Riga(lavoro, 12, "MINIBAR", 1, 1);
    ArranPersonale& f = Apri(0, "MP");
    const Lista prima = Righe(lavoro);
    const std::string nonNumero = "Il Campo 'Cod.' non contiene un numero valido!";
    const std::string punto = "Il Campo 'Cod.' non contiene un numero valido: il punto separa solo le migliaia, i "
                              "decimali vanno dopo la virgola!";
    const std::string intero = "Il Campo 'Cod.' accetta solo numeri interi da 0 a 9999!";
    const std::pair<const char*, std::string> rifiutati[] = {
        {"2O", nonNumero}, {"20,5", intero}, {"2 1", nonNumero}, {"0.021", punto}, {"1e2", nonNumero},
        {"0.012", punto},  {"1 2", nonNumero}, {"0.125", punto}, {"-5", intero},   {"12a", nonNumero},
    };
    for (const auto& [testo, messaggio] : rifiutati) {
        SCOPED_TRACE(testo);
        f.Label1(3).SetCaption("");
        f.Text1(1).SetText("");
        f.Text1(0).SetText(testo);
        ui.expectMsgBox(messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
        f.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Label1(3).Caption(), "") << "no item loaded";
        EXPECT_EQ(f.Text1(1).Text(), "");
        EXPECT_EQ(f.Text1(0).Text(), testo);
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        f.Text1(1).SetText("3");
        f.Text1(2).SetText("1");
        for (int tasto : {0, 1}) {
            ui.expectMsgBox(messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
            f.Tasto(tasto).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(f.Text1(0).Text(), testo);
            EXPECT_EQ(Righe(lavoro), prima);
        }
    }
    // Accepted: the code the check read is the one looked up and stored.
    f.Text1(0).SetText("1.000");
    f.Text1(0).pressEnter();
    EXPECT_EQ(f.Label1(3).Caption(), "") << "item 1000, which is none";
    EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
    f.Text1(0).SetText("1.000");
    f.Text1(1).SetText("2");
    f.Text1(2).SetText("1");
    f.Tasto(0).click();
    Lista dopo = prima;
    dopo.push_back("1000: :2:1");
    EXPECT_EQ(Righe(lavoro), dopo);
    f.Text1(0).SetText("0100");
    f.Text1(0).pressEnter();
    EXPECT_EQ(f.Label1(3).Caption(), "CENTO");
}

// Store needs a code and a quantity above 0; delete too, and asks nothing.
TEST_F(Composizione, StoreAndDeleteNeedACodeAndAQuantity) {
    ArranPersonale& f = Apri(0, "MP");
    const Lista prima{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1"};
    struct Caso {
        std::string codice, quantita;
    } rifiutati[] = {{"20", "0"}, {"20", ""}, {"20", "-"}, {"", "2"}, {"-", "2"}, {"0", "2"}, {"20", "-1"}};
    for (const Caso& c : rifiutati) {
        SCOPED_TRACE(c.codice + "/" + c.quantita);
        for (int tasto : {0, 1}) {
            f.Text1(0).SetText(c.codice);
            f.Text1(1).SetText(c.quantita);
            f.Text1(2).SetText("5");
            // A lone minus is no number: its box is named.
            if (c.codice == "-" || c.quantita == "-")
                ui.expectMsgBox(std::string("Il Campo '") + (c.codice == "-" ? "Cod." : "Qnt.") +
                                    "' non contiene un numero valido!",
                                "Arrangiamento", forms::vbOK, forms::vbExclamation);
            f.Tasto(tasto).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(lavoro), prima);
        }
    }

    // A new item is added; storing it again updates its one row.
    f.Text1(0).type("50\r");
    f.Text1(1).type("3\r");
    f.Text1(2).type("7\r");
    f.Tasto(0).click();
    f.Text1(0).type("50\r");
    EXPECT_EQ(f.Text1(1).Text(), "3");
    f.Text1(1).type("4\r");
    f.Text1(2).SetText("");
    f.Text1(2).pressEnter();
    f.Tasto(0).click();
    EXPECT_EQ(Righe(lavoro), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1", "50:GARAGE:4:0"}));
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.Label1(3).Caption(), "");
    EXPECT_NE(f.Label1(5).Caption().find("8,00"), std::string::npos) << f.Label1(5).Caption();

    // Delete: the item goes, the card keeps its texts.
    f.Text1(0).SetText("10");
    f.Text1(1).SetText("1");
    f.Tasto(1).click();
    EXPECT_EQ(Righe(lavoro), (Lista{"20:COLAZIONE:2:1", "30:CENA:1:1", "50:GARAGE:4:0"}));
    EXPECT_EQ(f.Text1(0).Text(), "10");
    EXPECT_EQ(f.List1->ListCount(), 3);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
    ui.verifyAllExpectationsMet();
}

// The quantity and the package are read as typed, before anything cleans
// them: a text that is no number, or a point that separates no thousands,
// is refused naming the box, at Enter and at "&Registra", which stores
// nothing; thousands typed with their point are stored as the number shown.
TEST_F(Composizione, QuantityAndPackageAreReadAsTyped) {
    ArranPersonale& f = Apri(0, "MP");
    const Lista prima{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1"};
    const std::string nessuno = "non contiene un numero valido!";
    const std::string punto =
        "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola!";
    struct Caso {
        int campo;
        const char* scritto;
        const std::string& motivo;
    } casi[] = {
        {1, "0.125", punto}, {1, "1e9", nessuno}, {1, "2O", nessuno}, {1, "1 5", nessuno}, {1, "1.2.3", punto},
        {2, "0.125", punto}, {2, "1e9", nessuno}, {2, "7a", nessuno}, {2, "1.5,0", punto},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
        const std::string messaggio =
            std::string("Il Campo '") + (c.campo == 1 ? "Qnt." : "Pacchetto") + "' " + c.motivo;
        f.Text1(0).SetText("20");
        f.Text1(1).SetText("2");
        f.Text1(2).SetText("1");
        f.Text1(c.campo).focus();
        f.Text1(c.campo).SetText(c.scritto);
        ui.expectMsgBox(messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
        f.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(c.campo).Text(), c.scritto);
        EXPECT_EQ(f.ActiveControl(), &f.Text1(c.campo));
        ui.expectMsgBox(messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(lavoro), prima);
    }
    f.Text1(0).SetText("20");
    f.Text1(1).SetText("1.000");
    f.Text1(2).SetText("1.000");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe(lavoro), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:1000:1000", "30:CENA:1:1"}));
}

// A code typed without Enter is stored with its own item's description,
// never with the one the label still shows for the item looked up before.
TEST_F(Composizione, StoreWithoutEnterTakesTheItemsOwnDescription) {
    ArranPersonale& f = Apri(0, "MP");
    f.Text1(0).type("20\r");
    EXPECT_EQ(f.Label1(3).Caption(), "COLAZIONE");
    f.Text1(0).SetText("50");
    f.Text1(1).SetText("1");
    f.Tasto(0).click();
    f.Text1(0).SetText("88");  // no such item anywhere
    f.Text1(1).SetText("1");
    f.Tasto(0).click();
    EXPECT_EQ(Righe(lavoro), (Lista{"10:PERNOTTAMENTO:1:1", "20:COLAZIONE:2:1", "30:CENA:1:1", "50:GARAGE:1:1",
                               "88: :1:0"}));
    ui.verifyAllExpectationsMet();
}

TEST_F(Composizione, PickingARowLoadsItsValues) {
    Riga(4, 30, "CENA", 2, 7);
    Riga(4, 1234, "CODICE LUNGO", 1, 0);
    ArranPersonale& f = Apri(4, "MP");
    ASSERT_EQ(f.List1->ListCount(), 2);
    f.List1->select(1);
    EXPECT_EQ(f.Text1(0).Text(), "1234");
    EXPECT_EQ(f.Label1(3).Caption(), "CODICE LUNGO");
    f.List1->select(0);
    EXPECT_EQ(f.Text1(0).Text(), "30");
    EXPECT_EQ(f.Text1(1).Text(), "2");
    EXPECT_EQ(f.Text1(2).Text(), "7");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    ui.verifyAllExpectationsMet();
}

}  // namespace
