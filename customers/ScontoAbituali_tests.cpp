// The department discounts, worked as the user works them: the lines shown,
// the discount typed into a line, the save of every line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/globals.h"
#include "customers/ScontoAbituali.h"
#include "customers/aperture.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "testsupport/postazione.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("Sconti.ADiscountStoredByAnotherProgram*:Sconti.TypedDiscounts*:Sconti.DiscountsSavedOnAnother*");

namespace {

using customers::ScontoAbituali;

class Sconti : public ::testing::Test {
protected:
    Sconti() {
        core::ResetGlobals();
        core::G().NumeroHotel = 2;
        Reparto(2, "RIST", "Ristorante sulla terrazza panoramica");
        Reparto(2, "BAR", "Bar");
        Reparto(1, "CENTRO", "Centro benessere");  // another hotel's, sorting between
        Reparto(2, "SPA", "Spa");
    }
    ~Sconti() override { core::ResetGlobals(); }
    void Reparto(int hotel, const char* sigla, const char* descrizione) {
        data.add("Reparti.mdb", "Reparti", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    }
    void Sconto(int hotel, int cliente, const char* reparto, double sconto) {
        data.add("ScoRep_Abituali.mdb", "ScoRepAbi",
                 {{"NumeroHotel", hotel}, {"CodiceCliente", cliente}, {"Reparto", reparto}, {"Sconto", sconto}});
    }
    // The stored discounts as "hotel/customer/department=discount", in stored order.
    std::vector<std::string> Salvati() {
        std::vector<std::string> out;
        for (auto& r : data.rows("ScoRep_Abituali.mdb", "ScoRepAbi", ""))
            out.push_back(std::to_string(r["NumeroHotel"].AsLong()) + "/" + std::to_string(r["CodiceCliente"].AsLong()) +
                          "/" + r["Reparto"].AsString() + "=" + r["Sconto"].AsString());
        return out;
    }
    void Apri(int32_t codice, std::function<void(ScontoAbituali&)> guida) {
        ui.expectDialog("ScontoAbituali", [&](forms::Form& f) { guida(static_cast<ScontoAbituali&>(f)); });
        customers::ApriScontoAbituali(codice);
        ui.verifyAllExpectationsMet();
    }
    static std::vector<std::string> Righe(ScontoAbituali& w) {
        std::vector<std::string> out;
        for (int i = 0; i < w.List1->ListCount(); ++i) out.push_back(w.List1->List(i));
        return out;
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Sconti, ListsTheHotelsDepartmentsWithTheirStoredDiscounts) {
    Sconto(2, 7, "BAR", 10);
    Sconto(2, 7, "SPA", 2.5);
    Sconto(2, 8, "RIST", 50);  // another customer's
    Sconto(1, 7, "RIST", 40);  // another hotel's
    Apri(7, [](ScontoAbituali& w) {
        EXPECT_EQ(w.Caption(), "Sconti per reparto");
        EXPECT_EQ(w.SSFrame1->Caption(), "Reparti (7) ");
        EXPECT_EQ(Righe(w), (std::vector<std::string>{"BAR    Bar                   10",
                                                      "RIST   Ristorante sulla ter ",
                                                      "SPA    Spa                  2,5"}));
        EXPECT_EQ(w.ActiveControl(), &w.List1(0));
        w.close();  // nothing saved
    });
    EXPECT_EQ(Salvati().size(), 4u);
}

TEST_F(Sconti, TypedDiscountsGoIntoTheSelectedLine) {
    struct Caso {
        const char* digitato;
        const char* colonne;    // column 29 on afterwards; nullptr: refused, line unchanged
        const char* messaggio;  // the refusal
    };
    const char* const Punto = "Il Campo 'Sconto applicato' non contiene un numero valido: il punto separa solo le "
                              "migliaia, i decimali vanno dopo la virgola!";
    // Checked as every numeric box of the cards: the line shows the very
    // number typed, whole, or the box says what it cannot hold.
    const Caso casi[] = {
        {"15", " 15", nullptr},
        {"-5", " -5", nullptr},
        {"abc", nullptr, "Il Campo 'Sconto applicato' non contiene un numero valido!"},
        {"12a", nullptr, "Il Campo 'Sconto applicato' non contiene un numero valido!"},
        {"123456789012345678901", nullptr,
         "Il Campo 'Sconto applicato' non può conservare 123456789012345678901 esattamente: registrerebbe "
         "123456789012345683968!"},
        {"", "  0", nullptr},
        {"2,5", "2,5", nullptr},
        {"12,5", "12,5", nullptr},
        {"1000", "1000", nullptr},
        {"0,125", "0,125", nullptr},
        {"12.345", "12345", nullptr},
        {"-1.234,5", "-1234,5", nullptr},
        // A point only between groups of three digits, as thousands.
        {"-2.5", nullptr, Punto},
        {"0.125", nullptr, Punto},
        {"1.2.3", nullptr, Punto},
        {"1.5,0", nullptr, Punto},
        {"7.", nullptr, Punto},
        {"7", "  7", nullptr},
    };
    Apri(7, [&](ScontoAbituali& w) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.digitato);
            w.List1->select(0);
            EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
            const std::string prima = w.List1->List(0);
            w.Text1->SetText(c.digitato);
            if (!c.colonne) ui.expectMsgBox(c.messaggio, "Sconti per reparto", forms::vbOK, forms::vbExclamation);
            w.Text1->pressEnter();
            if (c.colonne) {
                EXPECT_EQ(w.List1->List(0), "BAR    Bar                  " + std::string(c.colonne));
                EXPECT_EQ(w.Text1->Text(), "0");
            } else {
                EXPECT_EQ(w.List1->List(0), prima);
                EXPECT_EQ(w.Text1->Text(), c.digitato);  // kept as typed, to be mended
            }
            EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
        }
        // A click shows the line's discount, selected for typing over.
        w.List1->select(1);
        w.List1->select(0);
        EXPECT_EQ(w.Text1->Text(), "7");
        EXPECT_EQ(w.Text1->SelLength(), 1);
        // Enter again without typing writes the "0" left in the field.
        w.Text1->type("9\r\r");
        EXPECT_EQ(w.List1->List(0).substr(28), "  0");
        w.close();
    });
}

// Discounts as the suite's other programs store them are shown whole and
// stored as they were when the window is saved with nothing typed; a click
// on a line hands its whole discount to the box.
TEST_F(Sconti, ADiscountStoredByAnotherProgramIsShownWholeAndStoredAsItWas) {
    Sconto(2, 7, "BAR", 12.5);
    Sconto(2, 7, "RIST", -2.5);
    Sconto(2, 7, "SPA", 0.25);
    Apri(7, [](ScontoAbituali& w) {
        EXPECT_EQ(Righe(w), (std::vector<std::string>{"BAR    Bar                  12,5",
                                                      "RIST   Ristorante sulla ter -2,5",
                                                      "SPA    Spa                  0,25"}));
        w.List1->select(1);
        EXPECT_EQ(w.Text1->Text(), "-2,5");
        w.Text1->pressEnter();  // the discount handed over, entered unchanged
        EXPECT_EQ(w.List1->List(1), "RIST   Ristorante sulla ter -2,5");
        w.T->click();
    });
    EXPECT_EQ(Salvati(), (std::vector<std::string>{"2/7/BAR=12,5", "2/7/RIST=-2,5", "2/7/SPA=0,25"}));
    for (const auto& [reparto, sconto] : {std::pair{"BAR", 12.5}, std::pair{"RIST", -2.5}, std::pair{"SPA", 0.25}})
        EXPECT_EQ(data.rows("ScoRep_Abituali.mdb", "ScoRepAbi", "Reparto = ?", {reparto}).at(0).at("Sconto"),
                  db::Value(sconto))
            << reparto;
}

// Two workstations have one customer's discounts open. The second changes
// RIST and saves; the first, which read them before, saves with nothing
// typed, then with a discount of its own typed: each save is refused,
// writes nothing and shows the discounts as stored, and the save after that
// keeps both changes. Discounts saved since they were read are never
// written back from the older copy.
TEST_F(Sconti, DiscountsSavedOnAnotherWorkstationSinceTheyWereReadAreReadAgainNotWrittenBack) {
    Sconto(2, 7, "BAR", 10);
    Sconto(2, 7, "RIST", -2.5);
    const char* const superati =
        "Gli sconti per reparto del Cliente n. 7 sono stati modificati da un'altra postazione dopo la lettura: "
        "nulla è stato registrato.\r\nGli sconti vengono riletti.";
    Pipe letti, salvati, rilettiIntatti, salvatiAncora;
    const pid_t prima = PostazioneDiProva(1, [&] {
        Apri(7, [&](ScontoAbituali& w) {
            ASSERT_EQ(w.List1->List(1), "RIST   Ristorante sulla ter -2,5");
            letti.Send();
            ASSERT_TRUE(salvati.Wait(60000));
            // Nothing typed: the lines as read are not written back.
            ui.expectMsgBox(superati, "Sconti per reparto", forms::vbOK, forms::vbExclamation);
            w.T->click();
            ui.verifyAllExpectationsMet();
            EXPECT_FALSE(w.WasUnloaded());
            EXPECT_EQ(Righe(w), (std::vector<std::string>{ScontoAbituali::Riga("BAR", "Bar", "10"),
                                                          ScontoAbituali::Riga("RIST", "Ristorante sulla ter", "-5"),
                                                          ScontoAbituali::Riga("SPA", "Spa", "0")}));
            rilettiIntatti.Send();
            ASSERT_TRUE(salvatiAncora.Wait(60000));
            // A line typed: refused the same way, the typed discount dropped.
            w.List1->select(0);
            w.Text1->type("20\r");
            ui.expectMsgBox(superati, "Sconti per reparto", forms::vbOK, forms::vbExclamation);
            w.T->click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(w.List1->List(0), ScontoAbituali::Riga("BAR", "Bar", "10"));
            EXPECT_EQ(w.List1->List(2), ScontoAbituali::Riga("SPA", "Spa", "3"));
            w.List1->select(0);
            w.Text1->type("20\r");
            w.T->click();
            EXPECT_TRUE(w.WasUnloaded());
        });
    });
    const pid_t seconda = PostazioneDiProva(2, [&] {
        ASSERT_TRUE(letti.Wait(60000));
        Apri(7, [](ScontoAbituali& w) {
            w.List1->select(1);
            w.Text1->type("-5\r");
            w.T->click();
        });
        salvati.Send();
        ASSERT_TRUE(rilettiIntatti.Wait(60000));
        // The discounts the first has read again change once more.
        Apri(7, [](ScontoAbituali& w) {
            w.List1->select(2);
            w.Text1->type("3\r");
            w.T->click();
        });
        salvatiAncora.Send();
    });
    EXPECT_TRUE(PostazioneFinita(seconda));
    EXPECT_TRUE(PostazioneFinita(prima));
    EXPECT_EQ(Salvati(), (std::vector<std::string>{"2/7/BAR=20", "2/7/RIST=-5", "2/7/SPA=3"}));
}

TEST_F(Sconti, EnterWithNoLineSelectedChangesNothing) {
    Apri(7, [](ScontoAbituali& w) {
        const auto prima = Righe(w);
        w.Text1->type("15\r");
        EXPECT_EQ(Righe(w), prima);
        EXPECT_EQ(w.Text1->Text(), "15");
        w.close();
    });
}

TEST_F(Sconti, SaveWritesEveryLineAndCloses) {
    Sconto(2, 7, "BAR", 10);
    Sconto(2, 7, "PISC", 5);  // a department no longer listed
    Sconto(1, 7, "BAR", 40);     // another hotel's
    Apri(7, [](ScontoAbituali& w) {
        w.List1->select(2);
        w.Text1->type("20\r");
        w.List1->select(0);
        w.Text1->type("-3\r");
        w.T->click();
        EXPECT_TRUE(w.WasUnloaded());
    });
    EXPECT_EQ(Salvati(), (std::vector<std::string>{"2/7/BAR=-3", "2/7/PISC=5", "1/7/BAR=40", "2/7/RIST=0",
                                                   "2/7/SPA=20"}));
    // Saving again unchanged adds nothing.
    Apri(7, [](ScontoAbituali& w) { w.T->click(); });
    EXPECT_EQ(Salvati().size(), 5u);
}

TEST_F(Sconti, ACardNotYetSavedAndAHotelWithoutDepartments) {
    Apri(0, [](ScontoAbituali& w) { w.T->click(); });
    EXPECT_EQ(Salvati(), (std::vector<std::string>{"2/0/BAR=0", "2/0/RIST=0", "2/0/SPA=0"}));
    core::G().NumeroHotel = 3;
    Apri(7, [](ScontoAbituali& w) {
        EXPECT_EQ(w.List1->ListCount(), 0);
        w.T->click();
        EXPECT_TRUE(w.WasUnloaded());
    });
    EXPECT_EQ(Salvati().size(), 3u);
}

}  // namespace
