/*
 * Clicks Tasto(20) on a headless booking screen and checks what the check-in leaves behind: the
 * line in the two hand-over files, the message box, the focus and whether the screen unloaded. A
 * test calls Start first, because the workstation number decides the file names, then fills the
 * Text1 boxes and clicks. An expected box is registered before the click that raises it and
 * verified after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;

namespace {

class CheckIn : public ::testing::Test {
protected:
    // The globals outlive the fixture object: without the reset, a booking number set here would
    // reach the next test.
    ~CheckIn() override { core::ResetGlobals(); }
    // pc ends up in both file names: 2 gives book2.pss and cbook2.pss. The reset and the
    // workstation come before the screen starts, so it never starts on an earlier test's values.
    RIVizivNDT& Start(int pc) {
        core::ResetGlobals();
        files::SetWorkstation({pc, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    // Members are destroyed in reverse order, so the screen's driver goes before the data folder.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(CheckIn, WritesTheLineIntoBothHandOverFilesAndEndsTheProgram) {
    auto& screen = Start(2);
    // Two old lines, so that appending, or replacing just the first, would fail the exact
    // comparison below.
    data.writeText("book2.pss", {"5,P,102,01/08/2024,03/08/2024,", "6,P,103,01/08/2024,03/08/2024,"});
    core::G().NumeroPrenotazione = 1234;
    screen.Text1(18).SetText("101");
    screen.Text1(15).SetText("15/08/2024");
    screen.Text1(16).SetText("20/08/2024");
    screen.Tasto(20).click();
    EXPECT_TRUE(screen.WasUnloaded());
    EXPECT_EQ(*files::ReadAll("book2.pss"), "1234,C,101,15/08/2024,20/08/2024,\r\n");  // the chart's picks replaced
    EXPECT_EQ(*files::ReadAll("cbook2.pss"), "1234,C,101,15/08/2024,20/08/2024,\r\n");
}

TEST_F(CheckIn, ANewBookingGoesWithItsWorkingNumberAndItsFieldsAsTheyStand) {
    auto& screen = Start(3);
    screen.Text1(18).SetText(" 7 ");
    screen.Text1(15).SetText("");
    screen.Text1(16).SetText("20/08/2024");
    screen.Tasto(20).click();
    EXPECT_TRUE(screen.WasUnloaded());
    // No booking number was set, so workstation 3 writes -3. The room is trimmed only for the
    // empty check and keeps its blanks here, and the empty arrival still has its comma, which
    // holds the departure in its place.
    EXPECT_EQ(*files::ReadAll("book3.pss"), "-3,C, 7 ,,20/08/2024,\r\n");
}

// The hand-over line is read by its commas: a comma typed in the room or a
// date would move the fields the check-in reads.
TEST_F(CheckIn, ACommaInTheRoomOrTheDatesIsRefused) {
    auto& screen = Start(2);
    // One comma per case, so the focused box shows which field was refused; campo is its Text1
    // index.
    const struct {
        const char *camera, *arrivo, *partenza;
        int campo;
    } casi[] = {{"10,1", "15/08/2024", "20/08/2024", 18},
                {"101", "15,08,2024", "20/08/2024", 15},
                {"101", "15/08/2024", "20/08/2024,", 16}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.campo);
        screen.Text1(18).SetText(c.camera);
        screen.Text1(15).SetText(c.arrivo);
        screen.Text1(16).SetText(c.partenza);
        ui.expectMsgBox("La camera e le date non possono contenere la virgola!", "Check-In diretto", forms::vbOK, forms::vbExclamation);
        screen.Tasto(20).click();
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(screen.WasUnloaded());
        EXPECT_EQ(screen.ActiveControl(), &screen.Text1(c.campo));
        EXPECT_FALSE(files::Exists("book2.pss"));
        EXPECT_FALSE(files::Exists("cbook2.pss"));
    }
}

TEST_F(CheckIn, NoRoomMeansNoHandOver) {
    auto& screen = Start(2);
    // Blanks count as no room, since the check trims first.
    screen.Text1(18).SetText("   ");
    ui.expectMsgBox("Deve essere selezionata una camera!", "Check-In diretto", forms::vbOK, forms::vbExclamation);
    screen.Tasto(20).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(screen.WasUnloaded());
    EXPECT_FALSE(files::Exists("book2.pss"));
    EXPECT_FALSE(files::Exists("cbook2.pss"));
}

// The two files go together: when the copy cannot be written the hand-over
// file is put back as it was (the chart's picks kept, or no file), the
// program stays open, and the box comes with the booking lock free.
TEST_F(CheckIn, TheHandOverIsBothFilesOrNeither) {
    auto& screen = Start(2);
    // The first file can still be written and only the copy fails, which forces the restore.
    ASSERT_TRUE(files::MakeFolder("cbook2.pss"));  // a folder in the file's place
    // The case without a file runs first: the other leaves book2.pss in place.
    for (const bool conScelte : {false, true}) {
        SCOPED_TRACE(conScelte ? "rooms picked on a chart" : "no hand-over file");
        if (conScelte) data.writeText("book2.pss", {"5,P,102,01/08/2024,03/08/2024,"});
        core::G().NumeroPrenotazione = 1234;
        screen.Text1(18).SetText("101");
        // Set only inside the box's callback, so it also stays false if that never runs.
        bool libero = false;
        ui.expectMsgBox("Impossibile scrivere il file cbook2.pss", "Check-In diretto", forms::vbOK, forms::vbExclamation, [&] {
            core::BloccoPrenotazioni altraPostazione;
            libero = altraPostazione.Prendi(0);
        });
        screen.Tasto(20).click();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(libero);
        EXPECT_FALSE(screen.WasUnloaded());
        if (conScelte)
            EXPECT_EQ(*files::ReadAll("book2.pss"), "5,P,102,01/08/2024,03/08/2024,\r\n");
        else
            EXPECT_FALSE(files::Exists("book2.pss"));
    }
    // With the copy writable the hand-over goes through.
    std::filesystem::remove(*files::Resolve("cbook2.pss"));
    screen.Tasto(20).click();
    EXPECT_TRUE(screen.WasUnloaded());
    // The dates were never filled in, hence the three commas after the room.
    EXPECT_EQ(*files::ReadAll("cbook2.pss"), "1234,C,101,,,\r\n");
}

}  // namespace
