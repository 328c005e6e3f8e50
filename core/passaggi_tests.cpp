/*
 * Writes the chart file and the start file of workstation 3, through the program's writers or as
 * raw text, then checks the exact lines on disk and what the readers make of them. Reading the
 * chart file leaves it in place, while reading the start file consumes it, so the tests also look
 * at whether the file still exists. The mark that decides who may read a start file travels
 * through G().ContrassegnoAvvio, which is shared state and has to be reset between cases. The last
 * test covers starting a new copy, with a recorded launcher in place of a real process.
 */
#include "core/passaggi.h"

#include <gtest/gtest.h>

#include "core/avvio.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/list_form.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

// Fixture for the tests that touch files or globals; the RigaCameraScelta tests work on text alone
// and need none of it.
class Passaggi : public ::testing::Test {
protected:
    void SetUp() override {
        // LeggiArgomentiAvvio sets the mark but never clears it, so one left by an earlier test
        // would make LeggiFileAvvio return a notice where "" is expected.
        ResetGlobals();
        // The 3 becomes part of both file names: book3.pss and RIViziv3.txt.
        files::SetWorkstation({3, 0, ""});
    }
    TestDataFolder data;
};

// The room is trimmed and then padded to 6, so "  7 " comes out as five blanks and a 7. Whatever
// follows the fifth comma ("oltre") is dropped. An empty fifth field passes only because its comma
// is there, and leaves two blanks after the arrival.
TEST(RigaCameraScelta, BuildsTheFixedColumnsFromTheFiveFields) {
    const struct {
        const char* file;
        const char* lista;
    } casi[] = {
        {"00125,P,101,02/08/2024,09/08/2024,", "   101 02/08/2024 09/08/2024 P 00125"},
        {"125,C,1024,02/08/2024,09/08/2024", "  1024 02/08/2024 09/08/2024 C 125"},  // no comma after field 5
        {"-3,C,A12BCD,02/08/2024,09/08/2024,", "A12BCD 02/08/2024 09/08/2024 C -3"},
        {"00125,P,  7 ,02/08/2024,09/08/2024,oltre,", "     7 02/08/2024 09/08/2024 P 00125"},
        {"00125,O,101,02/08/2024,,", "   101 02/08/2024  O 00125"},  // empty field 5 with its comma
    };
    // The fallback text makes a rejected line fail as an ordinary mismatch that shows the input.
    for (const auto& c : casi) EXPECT_EQ(RigaCameraScelta(c.file).value_or("<nessuna>"), c.lista) << c.file;
}

// In order: no comma at all, three commas instead of four, a room of 7 characters, and four commas
// with nothing after the last.
TEST(RigaCameraScelta, LinesWithoutTheWritersShapeAreNotRead) {
    for (const char* riga : {"", "00125,P,101,02/08/2024", "00125,P,1234567,02/08/2024,09/08/2024,",
                             "00125,P,101,02/08/2024,"})
        EXPECT_FALSE(RigaCameraScelta(riga).has_value()) << '"' << riga << '"';
}

TEST_F(Passaggi, CaricaCamereBookListsEachLineOnceAndLeavesTheFileAsItWas) {
    // Four lines go in and two come out: "rotta" has no commas, and the third line repeats the
    // first exactly.
    const std::vector<std::string> righe = {RigaBook("00125", "P", "101", "02/08/2024", "09/08/2024"),
                                            "rotta", RigaBook("00125", "P", "101", "02/08/2024", "09/08/2024"),
                                            RigaBook("-3", "C", "A12BCD", "02/08/2024", "09/08/2024")};
    ASSERT_TRUE(ScriviFileBook(righe));
    EXPECT_TRUE(files::Exists("book3.pss"));
    ElencoDiProva f;
    // A stale item shows that the list is cleared before it is filled.
    f.List1->AddItem("vecchia");
    // The second pass must give the same two lines, which holds only if loading neither appends to
    // the old list nor removes the file.
    for (int volta = 0; volta < 2; ++volta) {  // the booking screen, then the quote window
        CaricaCamereBook(*f.List1, *f.Label1);
        EXPECT_EQ(f.Label1->Caption(), "Camera Arrivo     Partenza");
        EXPECT_EQ(f.Righe(), (std::vector<std::string>{"   101 02/08/2024 09/08/2024 P 00125",
                                                       "A12BCD 02/08/2024 09/08/2024 C -3"}));
    }
    EXPECT_EQ(files::ReadLines("book3.pss"), righe);
}

TEST_F(Passaggi, CaricaCamereBookWithoutTheFileLeavesTheListEmpty) {
    ElencoDiProva f;
    // Clearing and the heading come before the check for a missing file, so the old item goes even
    // when there is nothing to load.
    f.List1->AddItem("vecchia");
    CaricaCamereBook(*f.List1, *f.Label1);
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.Label1->Caption(), "Camera Arrivo     Partenza");
    EXPECT_FALSE(files::Exists("book3.pss"));
}

TEST_F(Passaggi, StartFileIsReadOnceThenGone) {
    // No mark is passed, so the file has just its four lines and any start may read it.
    ASSERT_TRUE(ScriviFileAvvio({2, 17, "Gruppo Rossi", 0, {}}, "Preventivo"));
    // Numbers in print form have a blank on each side, which the reader has to accept; the name is
    // written as it is.
    EXPECT_EQ(files::ReadLines("RIViziv3.txt"), (std::vector<std::string>{" 2 ", " 17 ", "Gruppo Rossi", " 0 "}));

    std::string avviso;
    const auto letti = LeggiFileAvvio(avviso);
    ASSERT_TRUE(letti.has_value());
    EXPECT_EQ(avviso, "");
    EXPECT_EQ(letti->NumeroHotel, 2);
    EXPECT_EQ(letti->NumeroPreventivo, 17);
    EXPECT_EQ(letti->NomePreventivo, "Gruppo Rossi");
    EXPECT_EQ(letti->NumeroPrenotazione, 0);
    // Consumed: a later start on this workstation opens no quote again.
    EXPECT_FALSE(files::Exists("RIViziv3.txt"));
    // This run has no mark, so finding no file is a normal start and gives no notice.
    EXPECT_FALSE(LeggiFileAvvio(avviso).has_value());
    EXPECT_EQ(avviso, "");
}

TEST_F(Passaggi, StartFileNumbersMayHaveBlanksAndTheNameIsTakenWhole) {
    data.writeText("RIViziv3.txt", {"  2 albergo", " 0 ", "  nome con spazi ", " -125 "});
    std::string avviso;
    const auto letti = LeggiFileAvvio(avviso);
    ASSERT_TRUE(letti.has_value());
    EXPECT_EQ(letti->NumeroHotel, 2);
    EXPECT_EQ(letti->NumeroPreventivo, 0);
    EXPECT_EQ(letti->NomePreventivo, "  nome con spazi ");
    EXPECT_EQ(letti->NumeroPrenotazione, -125);
}

// The quote's room lines follow the four lines; a file without them is read
// as before.
TEST_F(Passaggi, TheQuotesRoomLinesTravelAfterTheFourLines) {
    // The initialiser puts the two numbers after the six texts, whereas a file line has persons
    // and quantity as its third and fourth fields.
    CameraPreventivo doppia{"DBL", "", "BB", "STD", "", "EARLY", 2, 2, "10/05/2025", "13/05/2025"};
    CameraPreventivo singola{"SGL", "106", "HB", "", "ALTA", "", 1, 1, "11/05/2025", "12/05/2025"};
    DatiAvvio dati{1, 7, "BIANCHI", 0, {doppia, singola}};
    ASSERT_TRUE(ScriviFileAvvio(dati, "Preventivo"));
    EXPECT_EQ(files::ReadLines("RIViziv3.txt"),
              (std::vector<std::string>{" 1 ", " 7 ", "BIANCHI", " 0 ", "DBL,,2,2,BB,STD,,EARLY,10/05/2025,13/05/2025,",
                                        "SGL,106,1,1,HB,,ALTA,,11/05/2025,12/05/2025,"}));
    std::string avviso;
    const auto letti = LeggiFileAvvio(avviso);
    ASSERT_TRUE(letti.has_value());
    EXPECT_EQ(letti->Camere, (std::vector<CameraPreventivo>{doppia, singola}));
}

// A file written for one copy ends with a line naming it, after the four
// lines and the room lines; a room line is never taken for it, whatever its
// room type starts with.
TEST_F(Passaggi, TheLineNamingTheCopyFollowsTheRoomLinesAndIsNoRoom) {
    CameraPreventivo doppia{"DBL", "", "BB", "STD", "", "", 2, 1, "10/05/2025", "13/05/2025"};
    CameraPreventivo segnata = doppia;
    // This room line starts with "#" like the line naming a copy; only its commas tell the two
    // apart.
    segnata.tipoCamera = "#DB";
    const struct {
        const char* caso;
        std::vector<CameraPreventivo> camere;
        const char* scritto;  // the copy the file is written for, "" any
        const char* copia;    // the copy reading it, "" a start of its own
        bool letto;
    } casi[] = {
        {"for this copy", {doppia}, "9f3a", "9f3a", true},
        {"for another copy", {doppia}, "9f3a", "9f3b", false},
        {"for a copy, read by a start of its own", {doppia}, "9f3a", "", false},
        {"four lines only, for this copy", {}, "9f3a", "9f3a", true},
        {"a room type starting with the sign, no copy named", {segnata}, "", "", true},
        {"a room type starting with the sign, for this copy", {segnata}, "9f3a", "9f3a", true},
        {"a room type starting with the sign, for another copy", {segnata}, "9f3a", "", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Rows with an empty `copia` pass no arguments, so without this reset they would keep the
        // mark of the row before.
        ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        ASSERT_TRUE(ScriviFileAvvio({1, 7, "BIANCHI", 0, c.camere}, "Preventivo", c.scritto));
        const auto scritte = files::ReadLines("RIViziv3.txt").value_or(std::vector<std::string>{});
        // With one room and a mark this is 4 + 1 + 1 = 6 lines.
        ASSERT_EQ(scritte.size(), 4 + c.camere.size() + (*c.scritto ? 1 : 0));
        if (*c.scritto) {
            EXPECT_EQ(scritte.back(), std::string("#") + c.scritto);
        }
        // The mark goes the way of a real start: into the arguments of the new copy, then back
        // into the globals.
        LeggiArgomentiAvvio(ArgomentiNuovaCopia(c.copia));
        // Asked before LeggiFileAvvio, which would remove the file; asking must not consume it.
        EXPECT_EQ(FileAvvioDiQuestaCopia(), c.letto);
        std::string avviso;
        const auto letti = LeggiFileAvvio(avviso);
        EXPECT_EQ(letti.has_value(), c.letto);
        if (letti) {
            EXPECT_EQ(letti->Camere, c.camere);
        }
        // A copy started for a file it does not read is told.
        EXPECT_EQ(avviso.empty(), c.letto || !*c.copia) << avviso;
        // The file is gone exactly when it was read.
        EXPECT_EQ(files::Exists("RIViziv3.txt"), !c.letto);
        if (!c.letto) {
            EXPECT_EQ(files::ReadLines("RIViziv3.txt"), scritte) << "left as it was, for its copy";
        }
        files::Delete("RIViziv3.txt");
    }
}

TEST_F(Passaggi, AStartFileThatCannotBeReadStopsTheStartAndIsRemoved) {
    const struct {
        std::vector<std::string> righe;
        const char* messaggio;
    } casi[] = {
        {{" 1 ", " 0 ", ""}, "Il file di passaggio RIViziv3.txt non è valido: deve avere quattro righe (ne ha 3)."},
        {{"abc", " 0 ", "", " 0 "}, "Il file di passaggio RIViziv3.txt non è valido: la riga 1 deve contenere il numero di un albergo (contiene \"abc\")."},
        {{" 9999 ", " 0 ", "", " 0 "}, "Il file di passaggio RIViziv3.txt non è valido: la riga 1 deve contenere il numero di un albergo (contiene \" 9999 \")."},
        {{" 1 ", "12a", "", " 0 "}, "Il file di passaggio RIViziv3.txt non è valido: la riga 2 deve contenere il numero del preventivo (contiene \"12a\")."},
        {{" 1 ", " 0 ", "", ""}, "Il file di passaggio RIViziv3.txt non è valido: la riga 4 deve contenere il numero della prenotazione (contiene \"\")."},
        {{" 1 ", " 0 ", "", "99999999999"}, "Il file di passaggio RIViziv3.txt non è valido: la riga 4 deve contenere il numero della prenotazione (contiene \"99999999999\")."},
        {{" 1 ", " 7 ", "", " 0 ", "riga in più"}, "Il file di passaggio RIViziv3.txt non è valido: la riga 5 deve contenere una camera del preventivo (contiene \"riga in più\")."},
        {{" 1 ", " 7 ", "", " 0 ", "DBL,,2,1,BB,STD,,,10/05/2025,13/05/2025,", "SGL,,1,1,BB,,ALTA,,10/05/2025,"},
         "Il file di passaggio RIViziv3.txt non è valido: la riga 6 deve contenere una camera del preventivo"},
        {{" 1 ", " 7 ", "", " 0 ", "DBL,,2,0,BB,STD,,,10/05/2025,13/05/2025,"},
         "Il file di passaggio RIViziv3.txt non è valido: la riga 5 deve contenere una camera del preventivo"},
        {{" 1 ", " 7 ", "", " 0 ", "DBL,,2,1,BB,STD,,,31/02/2025,13/05/2025,"},
         "Il file di passaggio RIViziv3.txt non è valido: la riga 5 deve contenere una camera del preventivo"},
    };
    for (const auto& c : casi) {
        data.writeText("RIViziv3.txt", c.righe);
        try {
            std::string avviso;
            LeggiFileAvvio(avviso);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.messaggio;
        } catch (const ErroreAvvio& e) {
            // Compares the beginning alone, since each message goes on to say that the file was
            // removed.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.messaggio).size()), c.messaggio);
        }
        // The file is deleted before its lines are parsed, so a bad one cannot stop every later
        // start as well.
        EXPECT_FALSE(files::Exists("RIViziv3.txt"));
    }
}

TEST_F(Passaggi, TheNewCopyIsOurOwnProgram) {
    forms::HeadlessDriver ui;
    EXPECT_TRUE(AvviaNuovaCopia());
    EXPECT_TRUE(AvviaNuovaCopia("9f3a"));
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);
    EXPECT_TRUE(ui.started()[0].args.empty());
    // The copy started for a start file is given its mark, and reads it back.
    EXPECT_EQ(ui.started()[1].kind, process::RecordingLauncher::Kind::Self);
    EXPECT_EQ(ui.started()[1].args, (std::vector<std::string>{"--passaggio", "9f3a"}));
    // The option is found wherever it stands, with its value in the next argument.
    LeggiArgomentiAvvio({"--screenshot", "schermo.png", "--passaggio", "9f3a"});
    EXPECT_EQ(G().ContrassegnoAvvio, "9f3a");
    // Two hand-overs never share a mark.
    EXPECT_NE(NuovoContrassegnoAvvio(), NuovoContrassegnoAvvio());

    // From here the launcher refuses: its own error text must reach the user in the message box,
    // and the result must be false.
    ui.launcher().selfResult = false;
    ui.launcher().errorText = "Impossibile avviare una nuova copia del programma: Permesso negato.";
    ui.expectMsgBox("Impossibile avviare una nuova copia del programma: Permesso negato.", "Avvio programma",
                    forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(AvviaNuovaCopia());
}

}  // namespace
