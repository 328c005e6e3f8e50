// "Tipo Presenze" on its own: the hand-off file in, the row out.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "guests/ARBG.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// Drives the dialog headlessly: a test writes the hand-off file, starts the form, types into boxes
// or presses buttons, then reads the rows of ARGB_Prenotazione back. `Passa` has to run before
// `ui.start`, because `Form_Activate` reads the file at once. Expected message boxes are announced
// before the action that raises them. The pattern on this line matches the refused-counts test by
// its name.
RIVIZIV_SERVER_TESTS("TipoPresenze.ACountThatIsNotWholePersons*");

using guests::ARBG;

namespace {

class TipoPresenze : public ::testing::Test {
protected:
    TipoPresenze() {
        // Globals are shared by the whole process, so they are reset here and again in the
        // destructor; hotel 1 is then part of every row key used below.
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        // Workstation 3 gives the hand-off file its name, "paxpre3.pss"; the number here and the
        // name in `Passa` have to change together.
        files::SetWorkstation({3, 0, ""});
    }
    ~TipoPresenze() override { core::ResetGlobals(); }
    void Passa(std::vector<std::string> righe) { data.writeText("paxpre3.pss", righe); }
    // Taking the focus selects the box's text, so typing replaces it: "3" over "4" leaves "3", not
    // "43".
    static void Invio(ARBG& d, int i, const char* testo) {
        d.Text1(i).focus();
        d.Text1(i).type(testo);
        d.Text1(i).pressEnter();
    }
    // Declared before `ui`, so it is destroyed after it: the folder outlives the windows the
    // driver holds.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Each box shows who the boxes before it left to place, counted again at
// every Enter; the split stored is what the boxes hold.
TEST_F(TipoPresenze, RemainderAndRegistra) {
    // The lines are persons, booking, room type and room. The booking is read as a number despite
    // its trailing space, and the room is empty.
    Passa({"4", "-3 ", "DBL", ""});
    ARBG& d = ui.start<ARBG>();
    EXPECT_EQ(d.Caption(), "Tipo Presenze");
    // No row is stored yet, so all four persons start as adults.
    EXPECT_EQ(d.Text1(0).Text(), "4");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(d.Text1(i).Text(), "0");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
    Invio(d, 0, "3");
    EXPECT_EQ(d.Text1(1).Text(), "1");
    Invio(d, 0, "3");  // Enter again: still 4 - 3
    EXPECT_EQ(d.Text1(1).Text(), "1");
    ui.expectMsgBox("Il Campo 'Ragazzi' non contiene un numero valido!", "Tipo Presenze", forms::vbOK,
                    forms::vbExclamation);
    // Refused before the remainder is worked out, so the text stays; it is selected again, which
    // lets the next entry replace it.
    Invio(d, 1, "1a");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(d.Text1(1).Text(), "1a");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(1));
    Invio(d, 1, "1");
    EXPECT_EQ(d.Text1(1).Text(), "1");
    EXPECT_EQ(d.Text1(2).Text(), "0");
    Invio(d, 2, "");
    EXPECT_EQ(d.Text1(3).Text(), "0");
    Invio(d, 3, "");
    // The last box has no next box to fill: Enter only moves to "&Registra", and the total is
    // checked there, 3 + 1 + 0 + 0 = 4.
    EXPECT_EQ(d.ActiveControl(), &d.T(0));
    d.T(0).click();
    EXPECT_TRUE(d.WasUnloaded());
    auto righe = data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["NumeroPrenotazione"].AsLong(), -3);
    // An empty room is normalised to a blank, both when the row is looked for and when it is
    // written.
    EXPECT_EQ(righe[0]["NumeroCamera"].AsString(), " ");
    EXPECT_EQ(righe[0]["TipoCamera"].AsString(), "DBL");
    EXPECT_EQ(righe[0]["CodiceCliente"].AsLong(), 0);
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 3);
    EXPECT_DOUBLE_EQ(righe[0]["Ragazzi"].AsDouble(), 1);
    EXPECT_DOUBLE_EQ(righe[0]["Bambini"].AsDouble(), 0);
    EXPECT_DOUBLE_EQ(righe[0]["Gratis"].AsDouble(), 0);
}

// A row stored with a count below zero is shown as stored and not stored
// again as it is; mended, it is.
TEST_F(TipoPresenze, AStoredCountBelowZeroIsNotStoredAgain) {
    // 3 - 1 = 2 matches the persons handed over, so the total alone would accept this row; only
    // the check of each box, made first, refuses it.
    data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoCamera", "DBL"}, {"NumeroCamera", "108"},
              {"CodiceCliente", 0}, {"Adulti", 3}, {"Ragazzi", -1}, {"Bambini", 0}, {"Gratis", 0}});
    Passa({"2", " 50 ", "DBL", "108"});
    ARBG& d = ui.start<ARBG>();
    EXPECT_EQ(d.Text1(0).Text(), "3");
    EXPECT_EQ(d.Text1(1).Text(), "-1");
    ui.expectMsgBox("Il Campo 'Ragazzi' accetta solo numeri interi da 0 a 999!", "Tipo Presenze", forms::vbOK,
                    forms::vbExclamation);
    d.T(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(d.WasUnloaded());
    EXPECT_DOUBLE_EQ(data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "")[0]["Ragazzi"].AsDouble(), -1);
    // Enter in box 0 checks no later box, so the -1 does not block it; the remainder 2 - 2 = 0
    // then overwrites it.
    Invio(d, 0, "2");
    EXPECT_EQ(d.Text1(1).Text(), "0");
    d.T(0).click();
    EXPECT_TRUE(d.WasUnloaded());
    auto righe = data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 2);
    EXPECT_DOUBLE_EQ(righe[0]["Ragazzi"].AsDouble(), 0);
}

// Persons are whole and within what the three-character box holds: any
// other count, pasted or typed, on Enter or on "&Registra", is refused
// naming its box, before anything cleans it; the running count stays as it
// was, the cursor stays in the box and nothing is stored.
TEST_F(TipoPresenze, ACountThatIsNotWholePersonsIsRefusedNamingTheBox) {
    Passa({"4", "-3 ", "DBL", ""});
    ARBG& d = ui.start<ARBG>();
    const std::string fuori = "accetta solo numeri interi da 0 a 999!";
    const std::string nonValido = "non contiene un numero valido!";
    const struct {
        const char* digitato;
        std::string motivo;
    } casi[] = {
        {"1000", fuori},       {"-1000", fuori},     {"99999999999", fuori}, {"4294967297", fuori},
        {"-1", fuori},         {"1,5", fuori},       {"abc", nonValido},     {"1e2", nonValido},
        {"1 5", nonValido},
        {"1.5", "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola!"},
    };
    const char* const nomi[] = {"Adulti", "Ragazzi", "Bambini", "Gratuità"};
    for (const auto& c : casi) {
        for (int casella : {0, 1, 3}) {
            for (bool registra : {false, true}) {
                SCOPED_TRACE(std::string(c.digitato) + " in box " + std::to_string(casella) +
                             (registra ? " on Registra" : " on Enter"));
                // Back to a split that adds up to 4, so the box under test is the only one that
                // can be refused and named.
                d.Text1(0).SetText("4");
                for (int i = 1; i <= 3; ++i) d.Text1(i).SetText("0");
                d.Text1(casella).focus();
                // Set directly, as a paste would: the three-character limit does not shorten it,
                // as the check on the text below shows.
                d.Text1(casella).SetText(c.digitato);
                ui.expectMsgBox("Il Campo '" + std::string(nomi[casella]) + "' " + c.motivo, "Tipo Presenze",
                                forms::vbOK, forms::vbExclamation);
                if (registra) {
                    // The focus leaves the box first, so finding the cursor there afterwards
                    // proves that the refusal brought it back.
                    d.T(0).focus();
                    d.T(0).click();
                } else {
                    d.Text1(casella).pressEnter();
                }
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(d.Text1(casella).Text(), c.digitato);
                EXPECT_EQ(d.ActiveControl(), &d.Text1(casella));
                EXPECT_FALSE(d.WasUnloaded());
            }
        }
    }
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione"), 0);
    // Half persons that would add up are refused all the same.
    d.Text1(0).SetText("2");
    // 2 + 1.5 + 0.5 would make 4. Boxes are checked in order and the first refusal stops, so only
    // "Ragazzi" is named and "0,5" is not reached.
    d.Text1(1).SetText("1.5");
    d.Text1(2).SetText("0,5");
    ui.expectMsgBox("Il Campo 'Ragazzi' non contiene un numero valido: il punto separa solo le migliaia, i decimali "
                    "vanno dopo la virgola!",
                    "Tipo Presenze", forms::vbOK, forms::vbExclamation);
    d.T(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione"), 0);
    // A valid count in box 0 is enough to go on: 4 - 3 = 1 replaces the refused "1.5".
    Invio(d, 0, "3");
    EXPECT_EQ(d.Text1(1).Text(), "1");
    EXPECT_EQ(d.ActiveControl(), &d.Text1(1));
}

TEST_F(TipoPresenze, StoredRowIsShownAndReplacedEsciWritesNothing) {
    // 2 + 1.5 = 3.5 already exceeds the 3 persons, so nothing is added to the adults and the row
    // is shown as stored.
    data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoCamera", "DBL"}, {"NumeroCamera", "L´1"},
              {"CodiceCliente", 7}, {"Adulti", 2}, {"Ragazzi", 1.5}, {"Bambini", 0}, {"Gratis", 0}});
    // A room with an apostrophe finds its normalised row again.
    Passa({"3", " 50 ", " DBL ", "l'1"});
    ARBG& d = ui.start<ARBG>();
    EXPECT_EQ(d.Text1(0).Text(), "2");
    EXPECT_EQ(d.Text1(1).Text(), "1.5");
    d.T(1).click();
    EXPECT_DOUBLE_EQ(data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "")[0]["Adulti"].AsDouble(), 2);

    // The second window reads the same hand-off file and the row "&Esci" left untouched.
    ARBG& e = ui.start<ARBG>();
    // The remainder 3 - 1 = 2 replaces the stored 1.5, so the split adds up to 3 and can be
    // registered without touching the other boxes.
    Invio(e, 0, "1");
    e.T(0).click();
    auto righe = data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 1);
    EXPECT_DOUBLE_EQ(righe[0]["Ragazzi"].AsDouble(), 2);  // 3 persons - 1
    EXPECT_EQ(righe[0]["CodiceCliente"].AsLong(), 7);     // kept on edit
}

}  // namespace
