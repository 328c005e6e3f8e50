// Files and disks that go wrong under the booking screen after it started:
// said in the screen's own box, naming the file, and nothing typed is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/disco_pieno.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;

namespace {

class FileGuasti : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    RIVizivNDT& Avvia() {
        auto& s = ui.start<RIVizivNDT>();
        G().NumeroPrenotazione = 42;
        return s;
    }
    // A dated note of the booking, stored with the screen's button.
    void Nota(RIVizivNDT& s, const char* testo) {
        s.Text1(39).SetText("15/08/2024");
        s.Text1(40).SetText("101");
        s.Text1(41).SetText(testo);
        s.Tasto(16).click();
    }
    long Note() { return data.count("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The disk fills while the screen is open: the first file opened then is
// said as a full disk, in the screen's box and naming it, not as an SQL
// error in the unexpected-error box; once there is room the same note is stored.
TEST_F(FileGuasti, AFullDiskIsSaidAsAFullDiskNamingTheFile) {
    auto& s = Avvia();
    {
        testsupport::DiscoPieno pieno;
        // The recovery record of the change is the first file the note opens.
        ui.expectMsgBox("Spazio su disco esaurito scrivendo il file Ripristino.mdb.", s.Caption(),
                        forms::vbOK, forms::vbExclamation);
        Nota(s, "arrivo tardi");
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(41).Text(), "arrivo tardi");
    }
    EXPECT_TRUE(s.IsLoaded());
    Nota(s, "arrivo tardi");
    EXPECT_EQ(Note(), 1);
}

// A file damaged after the start is met when the screen first uses it: said
// in the screen's box naming it, and left as it was.
TEST_F(FileGuasti, ADamagedFileMetLaterIsNamedInTheScreensBox) {
    auto& s = Avvia();
    db::CloseAll();
    const std::string guasto(3000, '\x5A');
    std::ofstream(data.path() / "Note_Prenotazione_dett.mdb", std::ios::binary | std::ios::trunc) << guasto;
    ui.expectMsgBox(forms::StartsWith("Il file Note_Prenotazione_dett.mdb non è un archivio valido o è danneggiato."),
                    s.Caption(), forms::vbOK, forms::vbExclamation);
    Nota(s, "arrivo tardi");
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(s.IsLoaded());
    db::CloseAll();
    std::ifstream letto(data.path() / "Note_Prenotazione_dett.mdb", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letto), {}), guasto);
}

// The room register damaged while the screen is open: the room number typed
// in the room line is answered in the screen's box naming the file, and the
// cursor stays in the field.
TEST_F(FileGuasti, ARoomRegisterDamagedAfterTheStartIsNamedAtTheRoomLine) {
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    auto& s = Avvia();
    db::CloseAll();
    const std::string guasto = "questo non è un archivio";
    std::ofstream(data.path() / "NumeriCamere.mdb", std::ios::binary | std::ios::trunc) << guasto;
    s.Text1(15).SetText("01/09/2024");
    s.Text1(16).SetText("03/09/2024");
    ui.expectMsgBox(forms::StartsWith("Il file NumeriCamere.mdb non è un archivio valido o è danneggiato."),
                    s.Caption(), forms::vbOK, forms::vbExclamation);
    s.Text1(18).focus();
    s.Text1(18).type("101\r");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.ActiveControl(), &s.Text1(18));
    db::CloseAll();
    std::ifstream letto(data.path() / "NumeriCamere.mdb", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letto), {}), guasto);
}

}  // namespace
