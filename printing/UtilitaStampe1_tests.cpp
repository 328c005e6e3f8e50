// The print-utility launcher driven as a user works it: a list of entries of
// every kind, the letters by language, and the program typed by name.
#include "printing/UtilitaStampe1.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "printing/aperture.h"
#include "testsupport/test_data_folder.h"

using namespace printing;
using Call = process::RecordingLauncher::Call;
using Kind = process::RecordingLauncher::Kind;
using Lines = std::vector<std::string>;

namespace {

// Fixture for tests that drive the launcher's window. The constructor saves the current
// workstation before installing one whose program folder is the temporary "qx", and the destructor
// puts it back and resets the shared values, so the tests do not affect one another.
class Launcher : public ::testing::Test {
protected:
    Launcher() : prima_(files::CurrentWorkstation()) {
        core::ResetGlobals();
        std::filesystem::create_directory(data.path() / "qx");
        files::SetWorkstation({4, 0, (data.path() / "qx").string()});
        // List number 3 makes the launcher read QXUtils3.txt, the name Elenco writes. A test that
        // changes this number must expect another file name.
        core::G().NumeroElencoStampe = 3;
    }
    ~Launcher() override {
        files::SetWorkstation(prima_);
        core::ResetGlobals();
    }
    void Programma(const std::string& nome) { std::ofstream(data.path() / "qx" / nome) << "#!/bin/sh\n"; }
    void Elenco(const Lines& righe) { data.writeText("QXUtils3.txt", righe); }
    UtilitaStampe1& Apri() { return ui.start<UtilitaStampe1>(); }
    // Picks the grid row whose first cell shows `titolo`.
    void Scegli(UtilitaStampe1& u, const std::string& titolo) {
        // Row 0 holds the heading, so the search starts at 1. It clicks the first matching row: of
        // two equal titles the second is out of reach here and has to be clicked by row number. A
        // title not found fails the test but does not stop it.
        for (int r = 1; r < u.Grid1->Rows(); ++r)
            if (u.Grid1->TextMatrix(r, 0) == titolo) {
                u.Grid1->clickCell(r, 0);
                return;
            }
        ADD_FAILURE() << "no row " << titolo;
    }
    // The log as "TipoOp Operazione" strings, so that a test can compare kind, wording and order
    // in one go.
    Lines Storico() {
        Lines out;
        for (auto& r : data.rows("Storico.mdb", "Storico"))
            out.push_back(r["TipoOp"].AsString() + " " + r["Operazione"].AsString());
        return out;
    }

    // Declared before the driver, so the folder is destroyed after it and outlives the windows the
    // driver holds.
    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

// The line is split at its first comma only, so "Titolo,a,b" has the target "a,b". The kind needs
// no dot: "xstp" counts as "stp", while "st" is too short to have a kind.
TEST(VoceElenco, TitleAsWrittenTargetTrimmedKindFromTheLastThreeCharacters) {
    const auto v = LeggiVoce(" Clienti , Clienti.stp ");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->TitoloVoce, " Clienti ");
    EXPECT_EQ(v->ProgrammaVoce, "Clienti.stp");
    EXPECT_EQ(LeggiVoce("Titolo,a,b")->ProgrammaVoce, "a,b");
    EXPECT_FALSE(LeggiVoce("senza virgola"));
    const struct {
        const char* target;
        const char* tipo;
    } casi[] = {{"Clienti.STP", "stp"}, {"Calc.exe", "exe"}, {"Lettera.st2", "st2"}, {"Conto.ST3", "st3"},
                {"Note.txt", ""}, {"xstp", "stp"}, {"st", ""}};
    for (const auto& c : casi) EXPECT_EQ(TipoVoce(c.target), c.tipo) << c.target;
}

TEST_F(Launcher, BookingListShowsItsEntriesAndRunsEachKind) {
    Elenco({"Intestazione senza virgola", " Clienti , Clienti.stp", "Calcolatrice,Calc.exe", "Lettera,Lettera.st2",
            "Conto,Conto.ST3", "Note,Note.txt"});
    for (const char* f : {"Lettera.st2", "Conto.ST3", "Note.txt"}) data.writeText(f, {"x"});
    // A listing definition: the first line names the database and its table, the second describes
    // one column 20 wide.
    data.writeText("Clienti.stp", {"0,Clienti,Stampanti.mdb,Stampanti,", "1,Stampante,,,Destinazione,20,N,S,"});
    Programma("Calc.exe");
    core::G().Param1 = "ROSSI";
    auto& u = Apri();
    EXPECT_EQ(u.Caption(), "Elenco Stampe Disponibili n. 3");
    // Six list lines give five entries, as the one without a comma is dropped. The heading row
    // brings the count back to six.
    ASSERT_EQ(u.Grid1->Rows(), 6);
    EXPECT_EQ(u.Grid1->TextMatrix(0, 0), "Nome Programma / Stampa");
    EXPECT_EQ(u.Grid1->TextMatrix(1, 0), " Clienti ");

    // The dialog is modal, so its handler has to be registered before the pick and must unload the
    // form for the click to return. The listing gets its name without ".stp" through the shared
    // values, and Param1 arrives untouched.
    ui.expectDialog("Stampa", [](forms::Form& f) {
        EXPECT_EQ(core::G().NomeStampa, "Clienti");
        EXPECT_EQ(core::G().Param1, "ROSSI");
        f.Unload();
    });
    Scegli(u, " Clienti ");
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(u.AccettaScelta);  // active again once the listing dialog closed

    for (const char* titolo : {"Calcolatrice", "Lettera", "Conto", "Note"}) Scegli(u, titolo);
    // The letter kinds start a fixed program with no arguments; the file to print is handed over
    // in Stampa2.pss for "st2" and Stampa34.pss for "st3". The listing starts no program, and the
    // text file is recorded among the documents.
    EXPECT_THAT(ui.started(), ::testing::ElementsAre(Call{Kind::Program, "Calc.exe", {}},
                                                     Call{Kind::Program, "Diduro2.exe", {}},
                                                     Call{Kind::Program, "Stampe3.exe", {}}));
    EXPECT_EQ(ui.documents(), Lines{"Note.txt"});
    EXPECT_EQ(files::ReadLines("Stampa2.pss"), Lines{"Lettera.st2"});
    EXPECT_EQ(files::ReadLines("Stampa34.pss"), Lines{"Conto.ST3"});
    // One row for each pick, in pick order. The comparison is exact, including "utilità" for the
    // listing against "Utilità" for the two letter kinds.
    EXPECT_THAT(Storico(), ::testing::ElementsAre("ST Richiesta Stampa utilità (Clienti.stp)",
                                                  "ST Chiamata programma esterno (Calc.exe)",
                                                  "ST Richiesta Stampa Utilità (Lettera.st2)",
                                                  "ST Richiesta Stampa Utilità (Conto.ST3)",
                                                  "ST Chiamata files esterno (Note.txt)"));
}

TEST_F(Launcher, APickDuringTheOperatorStepIsRefusedAndTheFirstOfTwoEqualTitlesWins) {
    Elenco({"Stampa,Prima.st2", "Stampa,Seconda.st2"});
    data.writeText("Prima.st2", {"x"});
    auto& u = Apri();
    core::G().CodiceAssistenza = "P";  // the operator is asked for
    ui.expectDialog("Operatore", [&u](forms::Form& f) {
        // A second pick queued while the prompt was coming up: it would ask
        // for the operator again.
        u.Grid1_EseguiVoce();
        f.Unload();                // no code given
    });
    // The click runs the operator step inside it. The nested pick is refused because AccettaScelta
    // is off, and leaving the prompt without a code neither starts nor logs anything.
    u.Grid1->clickCell(2, 0);
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);

    core::G().CodiceAssistenza = "";  // the workstation's default operator
    // Row 2 belongs to Seconda.st2, yet Prima.st2 is run, because the entry is looked up by its
    // title from the top. The click also shows that picks are taken again after the abandoned
    // operator step.
    u.Grid1->clickCell(2, 0);
    EXPECT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(files::ReadLines("Stampa2.pss"), Lines{"Prima.st2"});
}

TEST_F(Launcher, MissingOrForeignTargetsRunNothingAndLogNothing) {
    Elenco({"Manca,Manca.txt", "Fuori,/etc/passwd", "Su,..\\Altro.exe", "Vuota,  "});
    auto& u = Apri();
    ui.expectMsgBox("Programma Non Trovato\r\nManca.txt", "Programma Esterno", forms::vbOK, forms::vbExclamation);
    Scegli(u, "Manca");
    EXPECT_TRUE(u.AccettaScelta);
    ui.expectMsgBox(::forms::StartsWith("La voce alla riga 2 del file 'QXUtils3.txt'"), "Programma Esterno",
                    forms::vbOK, forms::vbExclamation);
    Scegli(u, "Fuori");
    ui.expectMsgBox(::forms::StartsWith("La voce alla riga 3 del file 'QXUtils3.txt'"), "Programma Esterno",
                    forms::vbOK, forms::vbExclamation);
    Scegli(u, "Su");
    // A target of blanks is trimmed to nothing, and the pick passes without a message.
    Scegli(u, "Vuota");
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

TEST_F(Launcher, MissingListStillOffersLettersByLanguage) {
    core::G().NumeroElencoStampe = 6;
    core::G().Param7 = "2";
    core::G().Param8 = "15";
    for (const char* f : {"ITA.lng", "ITALettera.st2", "ITAOfferta.old.st2", "ENGLetter.st2"}) data.writeText(f, {"x"});
    // The message appears while the window loads, so it must be expected before Apri.
    ui.expectMsgBox("File 'QXUtils6.txt' non trovato!", "Errore", forms::vbOK, forms::vbExclamation);
    auto& u = Apri();
    EXPECT_EQ(u.Caption(), "Elenco Stampe Disponibili n. 6");
    // Languages come from the .lng files: ENGLetter.st2 has no ENG.lng beside it, so ITA is the
    // one choice.
    ASSERT_EQ(u.Combo1->ListCount(), 1);
    u.Combo1->SetListIndex(0);
    // Choosing the language fills the second box with its letters, shown without the prefix and
    // cut at the first dot: "ITAOfferta.old.st2" shows as "Offerta".
    ASSERT_EQ(u.Combo2->ListCount(), 2);
    EXPECT_EQ(u.Combo2->List(0), "Lettera");
    EXPECT_EQ(u.Combo2->List(1), "Offerta");
    u.Combo2->SetListIndex(1);
    // Choosing a letter starts it at once. The hand-over file carries the name, then Param7 and
    // Param8 on lines of their own, and this path writes no log row.
    EXPECT_EQ(files::ReadLines("Stampa2.pss"), (Lines{"ITAOfferta.st2", "2", "15"}));
    EXPECT_THAT(ui.started(), ::testing::ElementsAre(Call{Kind::Program, "diduro2.exe", {}}));
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

TEST_F(Launcher, AltroStartsAProgramOfTheSuiteFolderTypedByName) {
    // An empty list file still has to exist, or the missing-file message would come up unexpected.
    Elenco({});
    Programma("Conti.exe");
    auto& u = Apri();
    // The typed name gets ".exe" added and is looked for in the workstation's program folder:
    // "Conti" is there, "calc" is not. Cancelling the box ends quietly, so one start and one log
    // row remain from three clicks.
    ui.expectInputBox("Nome Programma", "Chiamata libera", "Conti");
    u.Tasto(0).click();
    ui.expectInputBox("Nome Programma", "Chiamata libera", "calc");
    ui.expectMsgBox("Programma Non Trovato", "Chiamata Libera", forms::vbOK, forms::vbExclamation);
    u.Tasto(0).click();
    ui.expectInputBoxCancel("Nome Programma", "Chiamata libera");
    u.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_THAT(ui.started(), ::testing::ElementsAre(Call{Kind::Program, "Conti.exe", {}}));
    EXPECT_THAT(Storico(), ::testing::ElementsAre("ST Chiamata programma esterno (Conti.exe)"));

    // F1 on a button opens the current list file in the editor.
    u.Tasto(0).pressKey(forms::vbKeyF1);
    EXPECT_EQ(ui.started().back(), (Call{Kind::Program, "notepad", {"QXUtils3.txt"}}));
    u.Tasto(1).click();
    EXPECT_FALSE(u.IsLoaded());
}
