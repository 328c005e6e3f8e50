/*
 * Checks the parameter files byte for byte in a test data folder, while a headless driver answers
 * the message boxes and records the programs started. One table-driven test takes the layouts
 * through writing and starting; the others cover a blocked file, a missing runner, the template
 * fallback, a refused question, the choice of the stay-history runner, replacement of an older
 * file and an unknown target. Failures are staged by simple means, such as a folder placed where
 * the file should go or a program declared missing. The workstation and the shared parameters are
 * global state, which the fixture sets before each test.
 */
#include "printing/parametri_stampa.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

// Tests run as workstation 4 with no suite folder, unless they set another. That yields the name
// "Stampa34.pss" and sends the stay history to the general runner.
class ParametriStampa : public ::testing::Test {
protected:
    void SetUp() override {
        // The current workstation is saved before it is replaced, so that TearDown can put it back
        // for whatever runs next in the same process.
        prima_ = files::CurrentWorkstation();
        files::SetWorkstation({4, 0, ""});
        // These values live outside the fixture and would otherwise carry over from an earlier
        // test.
        core::G().Param7.clear();
        core::G().Param8.clear();
    }
    void TearDown() override { files::SetWorkstation(prima_); }

    // The file as bytes: the runners read 1252 with CR LF.
    std::string Byte(const std::string& nome) const {
        // Binary mode keeps CR LF from being translated on Windows. A file that does not exist
        // reads as an empty string, so the comparison fails instead of the read.
        std::ifstream in(data.path() / nome, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The last line gets its line end too: {"RoomList.st2", " 30 "} becomes "RoomList.st2\r\n 30
    // \r\n".
    static std::string ConCrLf(const Righe& righe) {
        std::string s;
        for (const auto& r : righe) s += r + "\r\n";
        return s;
    }
    // The content does not matter, since ModelloConferma only asks whether the template exists.
    void Crea(const std::string& nome) { std::ofstream(data.path() / nome) << "x"; }

    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

// One row of the table: `stampa` performs the print, the other fields say what must be found
// afterwards. The program name is compared with its letter case, so "diduro2.exe" and
// "Diduro2.exe" are different results here.
struct Caso {
    const char* nome;
    std::function<void()> stampa;
    std::string file;
    Righe righe;
    std::string programma;  // "" for none
};

}  // namespace

TEST_F(ParametriStampa, EveryLayoutWritesItsExactLinesThenStartsItsRunner) {
    // The rows share one fixture and run in order, so templates created by one row are still there
    // for the next ones.
    const std::vector<Caso> casi{
        {"booking card: numbers in print form", [] { ScriviParametri(FileParametri, RigheSchedaPrenotazione(1, 125), "t"); },
         "Stampa2.pss", {"StpPreno.st2", " 1 ", " 125 "}, ""},
        {"stay history: the name normalised", [] { StampaStoricoSoggiorni("d'amico", "t"); },
         "Stampa2.pss", {"DevavarEdazida.st2", "D\xB4" "AMICO"}, "Diduro2.exe"},
        {"confirmation letter of the booking's status",
         [this] { Crea("ConfermaO.st2"); Crea("ConfermaI.st2"); StampaConferma("O ", 1, 42); },
         "Stampa2.pss", {"ConfermaO.st2", " 1 ", " 42 "}, "diduro2.exe"},
        {"deposit receipt: numbers as text, receipt date",
         [] { ScriviParametri(FileParametri, RigheRicevutaCaparra(1, 42, "20250305"), "t"); },
         "Stampa2.pss", {"SchCapPreno.st2", "1", "42", "20250305"}, ""},
        {"deposit receipt without a receipt date", [] { ScriviParametri(FileParametri, RigheRicevutaCaparra(2, 7, ""), "t"); },
         "Stampa2.pss", {"SchCapPreno.st2", "2", "7", " "}, ""},
        {"rooming list: the booking only", [] { StampaRoomingList(30, "t"); },
         "Stampa2.pss", {"RoomList.st2", " 30 "}, "Diduro2.exe"},
        {"quote card after Yes",
         [this] {
             // The answer is prepared inside the row, just before the question, so that the check
             // after each row accounts for it.
             ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             StampaPreventivo(1, 7);
         },
         "Stampa2.pss", {"Preventivo.st2", " 1 ", " 7 "}, "Diduro2.exe"},
        {"customer turnover: hotel as text", [] { StampaFatturatoClienti(1, "rossi mario", "t"); },
         "Stampa2.pss", {"FattureCli.st2", "1", "ROSSI MARIO"}, "Diduro2.exe"},
        {"agency turnover", [] { StampaFatturatoAgenzie(12, "ag'1", "t"); },
         "Stampa2.pss", {"FattureAge.st2", "12", "AG\xB4" "1"}, "Diduro2.exe"},
        {"company turnover", [] { StampaFatturatoDitte(3, "d15", "t"); },
         "Stampa2.pss", {"FattureDit.st2", "3", "D15"}, "Diduro2.exe"},
        {"launcher letter: Param7 and Param8 as given",
         [] {
             core::G().Param7 = "01/01/2025";
             core::G().Param8 = "Città";
             StampaLettera("ING", "Benvenuto", "t");
         },
         "Stampa2.pss", {"INGBenvenuto.st2", "01/01/2025", "Citt\xE0"}, "diduro2.exe"},
        {"launcher entry ending in st2: the target as written", [] { StampaVoceElenco("Lettere\\Auguri.ST2", "t"); },
         "Stampa2.pss", {"Lettere\\Auguri.ST2"}, "Diduro2.exe"},
        {"launcher entry ending in st3: the workstation's file", [] { StampaVoceElenco("Vendite.st3", "t"); },
         "Stampa34.pss", {"Vendite.st3"}, "Stampe3.exe"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Nearly all rows write "Stampa2.pss"; without this removal a row that wrote nothing would
        // be compared with the file of the row before.
        std::filesystem::remove(data.path() / c.file);
        // Clearing the record makes the count below refer to this row alone.
        ui.launcher().calls.clear();
        c.stampa();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Byte(c.file), ConCrLf(c.righe));
        if (c.programma.empty()) {
            EXPECT_TRUE(ui.started().empty());
        } else {
            // An ASSERT, because the next lines read element 0 and must not run on an empty list.
            ASSERT_EQ(ui.started().size(), 1u);
            EXPECT_EQ(ui.started()[0].name, c.programma);
            EXPECT_TRUE(ui.started()[0].args.empty());  // by bare name, no arguments
        }
    }
}

// The runner would print the previous job's parameters.
TEST_F(ParametriStampa, AFileThatCannotBeWrittenIsToldAndStartsNothing) {
    // A folder with the file's name makes the write fail without touching permissions. Both names
    // are blocked so that each of the two runners' paths is tried.
    std::filesystem::create_directory(data.path() / "Stampa2.pss");
    std::filesystem::create_directory(data.path() / "Stampa34.pss");
    ui.expectMsgBox("Impossibile scrivere il file Stampa2.pss.", "Rooming list", forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(StampaRoomingList(30, "Rooming list"));
    ui.expectMsgBox("Impossibile scrivere il file Stampa34.pss.", "Stampe", forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(StampaVoceElenco("Vendite.st3", "Stampe"));
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
}

TEST_F(ParametriStampa, AMissingRunnerIsToldAndTheFileStaysWritten) {
    ui.launcher().missingPrograms = {"Diduro2"};
    // The text comes from the launcher, so only the title and the icon are checked here.
    ui.expectMsgBox(forms::AnyText(), "Fatturato", forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(StampaFatturatoClienti(1, "rossi", "Fatturato"));
    ui.verifyAllExpectationsMet();
    // The write comes before the start, so the parameters remain on disk although no runner took
    // them.
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (Righe{"FattureCli.st2", "1", "ROSSI"}));
}

TEST_F(ParametriStampa, TheConfirmationFallsBackToTheGeneralLetterOrWritesNothing) {
    // Only the general template exists, so status "O" has to fall back on it.
    Crea("ConfermaI.st2");
    EXPECT_TRUE(StampaConferma("O", 1, 42));
    EXPECT_EQ(files::ReadLines("Stampa2.pss")->front(), "ConfermaI.st2");

    std::filesystem::remove(data.path() / "ConfermaI.st2");
    // The first print left this file behind; unless it is removed, the check that nothing was
    // written could not hold.
    std::filesystem::remove(data.path() / "Stampa2.pss");
    ui.launcher().calls.clear();
    ui.expectMsgBox("Attenzione! La lettera di conferma non esiste!", "Testo mancante", forms::vbOK,
                    forms::vbExclamation);
    EXPECT_FALSE(StampaConferma("O", 1, 42));
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("Stampa2.pss"));
    EXPECT_TRUE(ui.started().empty());
}

TEST_F(ParametriStampa, AQuoteCardRefusedWritesAndStartsNothing) {
    ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    // A refusal returns false just as a failure does; the caller cannot tell them apart by the
    // result.
    EXPECT_FALSE(StampaPreventivo(1, 7));
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("Stampa2.pss"));
    EXPECT_TRUE(ui.started().empty());
}

TEST_F(ParametriStampa, TheStayHistoryRunnerIsUsedWhenInstalledInTheSuiteFolder) {
    // The suite folder is kept apart from the data folder's root, which shows that the lookup
    // follows the workstation's setting.
    const auto suite = data.path() / "qx";
    std::filesystem::create_directory(suite);
    std::ofstream(suite / "DevavarEdazida.exe") << "x";
    files::SetWorkstation({4, 0, suite.string()});
    EXPECT_TRUE(StampaStoricoSoggiorni("rossi", "t"));
    ASSERT_EQ(ui.started().size(), 1u);
    // The runner is found through the full path but started by its bare name.
    EXPECT_EQ(ui.started()[0].name, "DevavarEdazida.exe");
}

TEST_F(ParametriStampa, ALaterPrintReplacesTheWholeFile) {
    // The first job has four lines and the second two, so any remainder of the longer file would
    // show in the bytes.
    ScriviParametri(FileParametri, RigheRicevutaCaparra(1, 42, "20250305"), "t");
    StampaRoomingList(30, "t");
    EXPECT_EQ(Byte("Stampa2.pss"), "RoomList.st2\r\n 30 \r\n");
}

TEST_F(ParametriStampa, ALauncherEntryOfNoRunnerWritesNothing) {
    EXPECT_FALSE(StampaVoceElenco("Manuale.pdf", "t"));
    // Both names are checked, since either branch of StampaVoceElenco could have written its own.
    EXPECT_FALSE(files::Exists("Stampa2.pss"));
    EXPECT_FALSE(files::Exists("Stampa34.pss"));
    EXPECT_TRUE(ui.started().empty());
}
