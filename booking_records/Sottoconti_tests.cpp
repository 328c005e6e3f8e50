// The sub-accounts: entry checks, register, recall, delete.
#include <gtest/gtest.h>

#include "booking_records/Sottoconti.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using namespace booking_records;
using core::G;

RIVIZIV_SERVER_TESTS("SottocontiTest.TheHourAndThePersons*");

namespace {

constexpr const char* Mdb = "Sottoconto_Prenotazione.mdb";
// An archived season puts its prefix on the file name only, so the table name serves every case
// here.
constexpr const char* Tab = "Sottoconto_Prenotazione";

// Gives each test booking 125 of hotel 2 with one arrangement and one room on file, and no
// sub-accounts yet; a test adds the rows it needs.
class SottocontiTest : public ::testing::Test {
protected:
    SottocontiTest() {
        // The globals outlive a test, so they are reset before it and again in the destructor;
        // otherwise the season set by one test would reach the next.
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 2;
        G().NumeroPrenotazione = 125;
        data.writeText("opg3.txt", {"mario"});  // the operator a deletion identifies
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 2}, {"Sigla", "MP"}});
        // A code that exists only for hotel 1 shows that the lookup filters by hotel, not by code
        // alone.
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}});
        data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 2}, {"NumeroCamera", "101"}});
    }
    ~SottocontiTest() override { core::ResetGlobals(); }
    void DataErrata() { ui.expectMsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", "Data errata", forms::vbOK, forms::SenzaIcona); }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Walks the focus through the boxes in entry order, with a refused and an accepted value for most
// of them; later steps rely on where earlier ones left the boxes.
TEST_F(SottocontiTest, EnterChecksEachBox) {
    auto& w = ui.start<Sottoconti>();
    EXPECT_EQ(w.Caption(), "Gestione Sottoconti su Prenotazione n. 125");
    EXPECT_EQ(w.List1->ListCount(), 0);
    // The name column is 21 characters plus one blank, so "Arrivo" starts at character 23, over
    // the dates.
    EXPECT_EQ(w.Label1(4).Caption().substr(0, 30), "Nome                  Arrivo  ");
    EXPECT_TRUE(w.Text1(0).HasFocus());
    w.Text1(0).type("\r");
    EXPECT_TRUE(w.Text1(0).HasFocus());  // a name is needed
    w.Text1(0).type("rossi\r");
    EXPECT_EQ(w.Text1(0).Text(), "ROSSI");
    // One date has a day its month lacks, the other a month that does not exist; both empty the
    // box.
    for (const char* errata : {"31/02/2024", "15/13/2024"}) {
        DataErrata();
        w.Text1(1).type(std::string(errata) + "\r");
        EXPECT_EQ(w.Text1(1).Text(), "");
    }
    w.Text1(1).type("010224\r");
    EXPECT_EQ(w.Text1(1).Text(), "01/02/2024");
    EXPECT_TRUE(w.Text1(2).HasFocus());
    w.Text1(2).type("310124\r");  // before the arrival: back, no message
    EXPECT_TRUE(w.Text1(1).HasFocus());
    // The early departure is still in its box after the focus went back, so it is cleared before
    // the next one is typed.
    w.Text1(2).SetText("");
    w.Text1(2).type("010224\r");  // the arrival day itself is accepted
    EXPECT_TRUE(w.Text1(3).HasFocus());
    w.Text1(2).SetText("");
    // No departure: the focus skips arrangement, hour, persons and room.
    w.Text1(2).type("\r");
    EXPECT_TRUE(w.Tasto(0).HasFocus());
    ui.expectMsgBox("Arrangiamento NON CODIFICATO!", "Dati errati", forms::vbOK, forms::vbExclamation);
    w.Text1(3).type("bb\r");  // another hotel's code
    EXPECT_EQ(w.Text1(3).Text(), "");
    w.Text1(3).type("mp\r");
    EXPECT_TRUE(w.Text1(4).HasFocus());
    // Values at the edges of both ranges: a replaced number keeps the focus in its box, an
    // accepted one moves it to the next box.
    const struct { int box; const char *typed, *left; bool moves; } casi[] = {
        {4, "24", "20", false}, {4, "0", "0", true}, {5, "0", "1", false}, {5, "10", "1", false}, {5, "9", "9", true}};
    for (auto c : casi) {
        w.Text1(c.box).SetText("");
        w.Text1(c.box).type(std::string(c.typed) + "\r");
        EXPECT_EQ(w.Text1(c.box).Text(), c.left) << c.typed;
        EXPECT_EQ(w.Text1(c.box + 1).HasFocus(), c.moves) << c.typed;
    }
    ui.expectMsgBox("Numero Camera NON CODIFICATO!", "Dati errati", forms::vbOK, forms::vbExclamation);
    w.Text1(6).type("999\r");
    EXPECT_EQ(w.Text1(6).Text(), "");
    w.Text1(6).type("101\r");
    EXPECT_TRUE(w.Text1(7).HasFocus());
    ui.verifyAllExpectationsMet();
}

// Follows one stored row through recall, change and deletion, with a blank row added in between,
// so the counts of rows build on each other.
TEST_F(SottocontiTest, RegistraAddsOrChangesRecallShowsAndCancellaLogsAndDeletes) {
    // Stato is "X" because a new row gets "A": the later check can then tell a changed row from
    // one written anew. The row has no core::CampoMarca value and is still found as the booking's.
    data.add(Mdb, Tab, {{"Stato", "X"}, {"NumeroHotel", 2}, {"NumeroPrenotazione", 125}, {"NomeCliente", "VERDI"},
                        {"DataArrivo", "20240201"}, {"DataPartenza", "20240205"}, {"NumeroCamera", "101"}});
    auto& w = ui.start<Sottoconti>();
    ASSERT_EQ(w.List1->ListCount(), 1);
    // Arrival at characters 23-32, room at 47-52.
    EXPECT_EQ(w.List1->List(0).substr(0, 53), "VERDI                 01/02/2024  05/02/2024  101    ");
    // Selecting the line runs List1_Click, which finds the row from the text at the character
    // positions checked above.
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Text1(0).Text(), "VERDI");
    EXPECT_EQ(w.Text1(1).Text(), "01/02/2024");
    EXPECT_EQ(w.Text1(2).Text(), "05/02/2024");
    w.Text1(7).SetText("vip");
    w.Tasto(0).click();  // same room and arrival: changed, Stato kept
    auto righe = data.rows(Mdb, Tab);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Stato"].AsString(), "X");
    EXPECT_EQ(righe[0]["Note"].AsString(), "VIP");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.Text1(i).Text(), "") << i;
    w.Tasto(0).click();  // all empty: a row of blanks and zeros
    righe = data.rows(Mdb, Tab);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1]["Stato"].AsString(), "A");
    EXPECT_EQ(righe[1]["NumeroCamera"].AsString(), " ");
    EXPECT_EQ(righe[1]["DataArrivo"].AsString(), " ");
    EXPECT_EQ(righe[1]["DataPartenza"].AsString(), " ");
    EXPECT_EQ(righe[1]["OraArrivo"].AsString(), "0");
    EXPECT_EQ(righe[1]["NumeroPersone"].AsString(), "0");
    EXPECT_EQ(w.List1->ListCount(), 2);

    // Answering no must leave both rows in place.
    ui.expectMsgBox("Sei sicuro?", "Cancella Sottoconti", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();
    EXPECT_EQ(data.count(Mdb, Tab), 2);
    // Room 101 exists but with another arrival, which shows that the room alone does not pick a
    // row for deletion.
    w.Text1(1).SetText("01/03/2024");
    w.Text1(6).SetText("101");
    ui.expectMsgBox("Sei sicuro?", "Cancella Sottoconti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();  // no such sub-account: no log row, boxes emptied
    EXPECT_EQ(data.count(Mdb, Tab), 2);
    EXPECT_EQ(w.Text1(6).Text(), "");
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    // Typed without slashes and without Enter, so the row is found only if the deletion normalises
    // the boxes before its lookup.
    w.Text1(1).SetText("010224");
    w.Text1(6).SetText("101");
    ui.expectMsgBox("Sei sicuro?", "Cancella Sottoconti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();
    EXPECT_EQ(data.count(Mdb, Tab, "NumeroCamera = '101'"), 0);
    // The log holds the operator in capitals although the file says "mario", because the name goes
    // through core::FormattaCampo.
    EXPECT_EQ(data.count("Storico.mdb", "Storico",
                         "TipoOp = 'PR' and Operatore = 'MARIO' and NumeroHotel = 2 and "
                         "Operazione = 'Cancellato Sottoconto della Prenotazione n. 125'"),
              1);
    EXPECT_TRUE(w.Text1(0).HasFocus());

    ui.expectDialog("Stampa");
    // The test folder holds no such print file, so the print ends in this message; the globals
    // checked below were set before it.
    ui.expectMsgBox("Sottoconti.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
    w.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(G().NomeStampa, "Sottoconti");
    EXPECT_EQ(G().Param1, "2");
    EXPECT_EQ(G().Param2, "125");
    ui.verifyAllExpectationsMet();
}

// The hour and the persons are counts: a text with anything beside its
// digits is refused naming the box, at Enter and at the save, and stays as
// typed; nothing is stored. Blank and whole numbers go on as before.
TEST_F(SottocontiTest, TheHourAndThePersonsAreRefusedAsTypedUnlessWholeNumbers) {
    auto& w = ui.start<Sottoconti>();
    const struct { int box; const char* nome; } caselle[] = {{4, "Ora Arrivo"}, {5, "N.Pax"}};
    for (auto c : caselle) {
        // Each text has at most two characters, so it fits the box whole and the refusal comes
        // from its content.
        for (const char* digitato : {"ab", "1e", "1.", ".5", "-1", "1-", "x2", "2x"}) {
            SCOPED_TRACE(std::string(c.nome) + " " + digitato);
            w.Text1(c.box).SetText("");
            ui.expectMsgBox(forms::StartsWith("Il Campo '" + std::string(c.nome) + "' "), "Sottoconti",
                            forms::vbOK, forms::vbExclamation);
            w.Text1(c.box).type(std::string(digitato) + "\r");
            EXPECT_EQ(w.Text1(c.box).Text(), digitato);
            EXPECT_TRUE(w.Text1(c.box).HasFocus());
            // A second message is expected because the save makes its own check and does not rely
            // on the Enter step.
            ui.expectMsgBox(forms::StartsWith("Il Campo '" + std::string(c.nome) + "' "), "Sottoconti",
                            forms::vbOK, forms::vbExclamation);
            w.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(w.Text1(c.box).Text(), digitato);
            EXPECT_EQ(data.count(Mdb, Tab), 0);
        }
        // Without this the hour, which the save checks first, would be refused again and its
        // message would come in place of the one for the persons.
        w.Text1(c.box).SetText("");
    }
    // Numbers the Enter step would not keep are refused by the save too.
    for (auto c : {std::pair{4, "24"}, std::pair{5, "10"}}) {
        // SetText passes by the Enter step, which would have turned "24" into "20" and "10" into
        // "1"; the save refuses such numbers instead of replacing them.
        w.Text1(c.first).SetText(c.second);
        ui.expectMsgBox(forms::StartsWith(std::string("Il Campo '") + (c.first == 4 ? "Ora Arrivo" : "N.Pax") + "' "),
                        "Sottoconti", forms::vbOK, forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.Text1(c.first).Text(), c.second);
        EXPECT_EQ(data.count(Mdb, Tab), 0);
        w.Text1(c.first).SetText("");
    }
    // With the refused texts gone, one valid save shows that hour and persons are stored just as
    // typed, "7" and "2".
    w.Text1(1).SetText("01/02/2024");
    w.Text1(6).SetText("101");
    w.Text1(4).SetText("7");
    w.Text1(5).SetText("2");
    w.Tasto(0).click();
    const auto righe = data.rows(Mdb, Tab);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("OraArrivo").AsString(), "7");
    EXPECT_EQ(righe[0].at("NumeroPersone").AsString(), "2");
    ui.verifyAllExpectationsMet();
}

// Saving under the prefix "2023" must write to that season's file and leave the current one
// without rows, although the booking number is the same.
TEST_F(SottocontiTest, AnArchivedSeasonUsesItsOwnFile) {
    G().PrefissoStagione = "2023";
    auto& w = ui.start<Sottoconti>();
    w.Text1(1).SetText("01/02/2024");
    w.Text1(6).SetText("101");
    w.Tasto(0).click();
    EXPECT_EQ(data.count("2023Sottoconto_Prenotazione.mdb", Tab), 1);
    EXPECT_EQ(data.count(Mdb, Tab), 0);
}

}  // namespace
