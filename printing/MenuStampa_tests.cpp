/*
 * Drives the print menu through a headless forms driver and checks the bytes that reach the print
 * files. A fixture gives each test its own data folder, workstation 3 and an empty list of
 * installed printers. Tests add printer rows, write the print file, queue the dialogs and message
 * boxes they expect, then open the menu; the handler given for a dialog does the clicking while
 * the modal call is running. Expectations therefore have to be queued before the action that
 * triggers them.
 */
#include "printing/MenuStampa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

class PrintMenu : public ::testing::Test {
protected:
    // The old workstation is saved in the initialiser list, before the body replaces it; the
    // destructor needs it to restore the state shared with other tests.
    PrintMenu() : prima_(files::CurrentWorkstation()) {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        pagine::FissaStampanti(std::vector<std::string>{});  // none installed, whatever this machine has
    }
    ~PrintMenu() override {
        // An empty optional lifts the fixed list, whereas the constructor's empty vector means
        // that no printer is installed.
        pagine::FissaStampanti(std::nullopt);
        files::SetWorkstation(prima_);
        core::ResetGlobals();
    }
    // With the default type 2 the job goes to the port branch, so linea is simply the name of the
    // file that receives the bytes.
    void stampante(long numero, long hotel, const char* nome, const char* linea, long tipo = 2) {
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", numero}, {"NumeroHotel", hotel}, {"Destinazione", nome}, {"Linea", linea},
                  {"TipoStampa", tipo}});
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

// The one row belongs to hotel 2, so activation finds an empty Combo1 and unloads the form with no
// click from the test. The hotel number still changes from 0 to 1, because loading runs before
// activation.
TEST_F(PrintMenu, WithoutPrintersOfHotelOneClosesAtOnceAndSetsTheHotel) {
    stampante(1, 2, "ALTRO", "altro.prn");
    core::G().NumeroHotel = 0;
    ASSERT_TRUE(ScriviFileStampa({"riga"}));
    ui.expectDialog("MenuStampa");
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(forms::App().IfLoaded<MenuStampa>(), nullptr);
    EXPECT_EQ(core::G().NumeroHotel, 1);
}

TEST_F(PrintMenu, ReturningFromAPreviewSelectsTheFirstDestinationAgain) {
    stampante(1, 1, "PRIMA", "prima.prn");
    stampante(2, 1, "SECONDA", "seconda.prn");
    ASSERT_TRUE(ScriviFileStampa({"riga"}));
    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        auto& m = static_cast<MenuStampa&>(f);
        EXPECT_EQ(m.Combo1->ListCount(), 2);
        EXPECT_EQ(m.Chk->Value(), 1);
        EXPECT_EQ(m.Combo2->List(0), "<nessuna stampante>");
        // Moves off the first entry, so that finding "PRIMA" again later proves the list was
        // rebuilt.
        m.Combo1->select(1);
        // Queued inside the menu's handler because the preview opens, and is closed, during the
        // click on the next line.
        ui.expectDialog("Anteprima", [](forms::Form& a) { a["Tasto"](0).click(); });
        m.Tasto(1).click();
        EXPECT_EQ(m.Combo1->Text(), "PRIMA");
        m.Tasto(2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
}

TEST_F(PrintMenu, PrintsOnTheChosenDestinationAgainAndAgain) {
    stampante(1, 1, "PRIMA", "prima.prn");
    stampante(2, 1, "SECONDA", "seconda.prn");
    data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 2}, {"Compresso", "015027077000000000018"}, {"Grassetto", ""}});
    ASSERT_TRUE(ScriviFileStampa({"uno", "due"}));
    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        auto& m = static_cast<MenuStampa&>(f);
        m.Combo1->select(1);
        m.Tasto(0).click();
        // The file holds five control bytes, the lines each ended by CR LF, and a closing form
        // feed.
        EXPECT_EQ(files::ReadAll("seconda.prn"), std::string("\x0F\x1B\x4D\0\0", 5) + "uno\r\ndue\r\n\f");
        m.Combo2->select(0);  // "no printer installed" names no target
        // Chk starts at 1 from loading, so this click clears it and the second print takes the
        // uncompressed sequence.
        m.Chk->click();
        m.Tasto(0).click();
        // Equality with a single job shows that the second print replaced the first instead of
        // being appended to it.
        EXPECT_EQ(files::ReadAll("seconda.prn"), std::string("\x12\0\0\0\0", 5) + "uno\r\ndue\r\n\f");
        m.Tasto(2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("prima.prn"));
}

// No print file is written here, so Stampa passes an empty optional to the port branch. There is
// no SetStampa row either, and the sequence comes out as five zero bytes, with no lines and no
// form feed.
TEST_F(PrintMenu, WithoutThePrintFileOnlyTheControlSequenceIsSent) {
    stampante(1, 1, "PRIMA", "prima.prn");
    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        f["Tasto"](0).click();
        f["Tasto"](2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(files::ReadAll("prima.prn"), std::string(5, '\0'));
}

// Type 5 takes the Windows printer branch, which needs an installed printer, and the fixture has
// none.
TEST_F(PrintMenu, PrinterWithoutAnyInstalledSaysSo) {
    stampante(1, 1, "LASER", "HP", 5);
    data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 5}, {"Compresso", "008000000000000001"}, {"Grassetto", ""}});
    ASSERT_TRUE(ScriviFileStampa({"uno"}));
    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        // The wording follows Disponibile(), so the test passes with or without page output. Both
        // texts name the row's Linea, HP, and not its Destinazione, LASER.
        ui.expectMsgBox(pagine::Disponibile() ? "Nessuna stampante installata: impossibile stampare su HP."
                                              : "La stampa sulla stampante HP non è disponibile in questa versione.",
                        "Stampa", forms::vbOK, forms::vbExclamation);
        f["Tasto"](0).click();
        f["Tasto"](2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
}

// The printer table is kept by hand or by another program: a target spelt
// with separators, dots or through a link must not empty an archive, a
// setting, a lock or a file outside the data folder.
TEST_F(PrintMenu, TargetsThatAreNoPrintFileAreRefusedNamingTheRowAndNothingIsWritten) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the bookings are no file of the folder on the server";
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    data.writeText("PasswordPrivacy.txt", {"sale:impronta"});
    // Both links have a permitted print extension but lead to the bookings archive, so a check of
    // the extension alone would let them through.
    std::filesystem::create_symlink("Scheda_Prenotazione.mdb", data.path() / "stampa.prn");
    std::filesystem::create_symlink("Scheda_Prenotazione.mdb", data.path() / "lista.pdf");
    // The rows cover trailing separators, a detour through doc with other letter case, the two
    // links, a settings file, a lock file, a parent folder and an absolute path.
    const struct {
        const char* nome;
        const char* linea;
        long tipo;
    } rifiutate[] = {
        {"A1", "Scheda_Prenotazione.mdb\\", 2},
        {"A2", "Scheda_Prenotazione.mdb/", 2},
        {"A3", ".\\Scheda_Prenotazione.mdb\\", 2},
        {"A4", "doc\\..\\SCHEDA_PRENOTAZIONE.MDB", 2},
        {"LINK", "stampa.prn", 2},
        {"PDF", "lista.pdf", 5},
        {"PRIVACY", "PasswordPrivacy.txt", 2},
        {"LCK", "Postazione3.lck", 2},
        {"FUORI", "..\\fuori.prn", 2},
        {"ASSOLUTO", "/tmp/fuori.prn", 2},
    };
    // The handler counts through Combo1 in this same order; its check of the combo text stops the
    // test if the list is sorted differently.
    for (const auto& r : rifiutate) stampante(1, 1, r.nome, r.linea, r.tipo);
    // Added last, so after ten refusals k is 10 and selects this row.
    stampante(1, 1, "BUONA", "doc\\copia.prn");
    data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 5}, {"Compresso", "008000000000000001"}, {"Grassetto", ""}});
    ASSERT_TRUE(ScriviFileStampa({"uno"}));
    // Closes the databases before the size is taken, so that the figure compared at the end is
    // that of a file no longer in use.
    db::CloseAll();
    const auto dimensione = std::filesystem::file_size(data.path() / "Scheda_Prenotazione.mdb");

    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        auto& m = static_cast<MenuStampa&>(f);
        int k = 0;
        for (const auto& r : rifiutate) {
            SCOPED_TRACE(r.nome);
            m.Combo1->select(k++);
            ASSERT_EQ(m.Combo1->Text(), r.nome);
            ui.expectMsgBox(std::string("La stampante ") + r.nome + " stampa su " + r.linea +
                                ", dove non si può stampare: sono ammessi solo una porta o una stampante, oppure un "
                                "file di stampa (.prn, .ps, .pdf, .csv, .doc) nella cartella dei dati o nella sua "
                                "cartella doc. Non è stato scritto nulla.",
                            "Stampa", forms::vbOK, forms::vbExclamation);
            m.Tasto(0).click();
            // Checked inside the loop so that a missing message is reported against its own row,
            // named by the trace.
            ui.verifyAllExpectationsMet();
        }
        m.Combo1->select(k);
        m.Tasto(0).click();
        m.Tasto(2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();

    // A valid target still prints after the refusals. Type 2 has no SetStampa row here, hence the
    // five zero bytes.
    EXPECT_EQ(files::ReadAll("doc\\copia.prn"), std::string(5, '\0') + "uno\r\n\f") << "a print file still prints";
    // An unchanged size shows the archive was not emptied or overwritten, and the row count below
    // shows it can still be read.
    EXPECT_EQ(std::filesystem::file_size(data.path() / "Scheda_Prenotazione.mdb"), dimensione);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 1);
    EXPECT_EQ(files::ReadLines("PasswordPrivacy.txt"), (std::vector<std::string>{"sale:impronta"}));
    // Neither the lock file nor a file beneath the archive's name may have been created by a
    // refused print.
    for (const char* nessuno : {"Postazione3.lck", "Scheda_Prenotazione.mdb/x.pdf"})
        EXPECT_FALSE(files::Exists(nessuno)) << nessuno;
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "fuori.prn"));
}
