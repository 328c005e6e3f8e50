// The linked files: start folder, link, open, remove.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "booking_records/AltreInfoPreno.h"
#include "booking_records/FilesPreno.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

using namespace booking_records;
using core::G;
namespace fs = std::filesystem;

namespace {

constexpr const char* Mdb = "Files_Prenotazione.mdb";
constexpr const char* Tab = "Files_Prenotazione";

class FilesPrenoTest : public ::testing::Test {
protected:
    FilesPrenoTest() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = -3;
        FilesPreno::NomeFileScelto().clear();
        // A folder name long enough to push the log text past 100 characters.
        docs = data.path() / ("documenti" + std::string(70, 'x'));
        fs::create_directories(docs / "sotto");
        for (const char* f : {"a.txt", "b'c.txt"}) std::ofstream(docs / f) << "x";
        std::ofstream(docs / "sotto" / "a.txt") << "x";
        cartella = text::FromUtf8(docs.string());
        data.writeText("3FilesPreno.txt", {cartella});
    }
    ~FilesPrenoTest() override { core::ResetGlobals(); }
    // Clicks the file of that name in File1.
    static void Scegli(FilesPreno& w, const std::string& nome) {
        for (int i = 0; i < w.File1->ListCount(); ++i)
            if (w.File1->List(i) == nome) return w.File1->select(i);
        FAIL() << nome;
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
    fs::path docs;
    std::string cartella;
};

TEST_F(FilesPrenoTest, LinksOnceOpensAndRemovesWithALogRow) {
    data.writeText("opg3.txt", {"anna"});  // the operator a deletion identifies
    auto& w = ui.start<FilesPreno>();
    EXPECT_EQ(w.Caption(), "Files esterni - Allegati");
    EXPECT_EQ(w.Dir1->Path(), cartella);
    EXPECT_EQ(w.File1->Path(), cartella);
    EXPECT_EQ(w.List1->ListCount(), 0);
    w.Tasto(0).click();  // nothing clicked yet: nothing to link
    EXPECT_EQ(data.count(Mdb, Tab), 0);
    Scegli(w, "b'c.txt");
    EXPECT_EQ(ui.documents(), std::vector<std::string>{cartella + "/b'c.txt"});
    w.Tasto(0).click();
    w.Tasto(0).click();  // the same link again writes nothing
    auto righe = data.rows(Mdb, Tab);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Drive"].AsString(), text::UCaseAZ(cartella.substr(0, 2)));
    EXPECT_EQ(righe[0]["Directory"].AsString(), cartella);
    EXPECT_EQ(righe[0]["Files"].AsString(), "b'c.txt");
    EXPECT_EQ(righe[0]["NumeroPrenotazione"].AsLong(), -3);
    ASSERT_EQ(w.List1->ListCount(), 1);
    EXPECT_EQ(w.List1->List(0), cartella + "/b'c.txt");

    // Chosen in another folder: Yes deletes nothing and logs nothing.
    w.Dir1->SetPath(cartella + "/sotto");
    Scegli(w, "a.txt");
    ui.expectMsgBox("Sei sicuro?", "Cancella Allegati", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(2).click();
    EXPECT_EQ(data.count(Mdb, Tab), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);

    // The usual way: the link, then its one file, then "&Cancella".
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Dir1->Path(), cartella);
    EXPECT_EQ(w.File1->Pattern(), "b'c.txt");
    ASSERT_EQ(w.File1->ListCount(), 1);
    w.File1->select(0);
    ui.expectMsgBox("Sei sicuro?", "Cancella Allegati", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(2).click();
    EXPECT_EQ(data.count(Mdb, Tab), 1);
    ui.expectMsgBox("Sei sicuro?", "Cancella Allegati", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(2).click();
    EXPECT_EQ(data.count(Mdb, Tab), 0);
    EXPECT_EQ(w.List1->ListCount(), 0);
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operatore"].AsString(), "ANNA");
    EXPECT_EQ(log[0]["Operazione"].AsString(),
              text::Left("Cancellato Allegato della Prenotazione n. -3 (" + cartella + "/b'c.txt", 100));
    ui.verifyAllExpectationsMet();
}

TEST_F(FilesPrenoTest, RootLinksDoubleClickOpensAndReactivationReturnsToTheStartFolder) {
    data.add(Mdb, Tab, {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"Drive", "/"}, {"Directory", "/"},
                        {"Files", "nonce.txt"}});
    data.add(Mdb, Tab, {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"Drive", "/T"}, {"Directory", cartella},
                        {"Files", "a.txt"}});
    data.add(Mdb, Tab, {{"NumeroHotel", 2}, {"NumeroPrenotazione", -3}, {"Drive", "/T"}, {"Directory", cartella},
                        {"Files", "b'c.txt"}});
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](4).click(); });
    ui.expectDialog("FilesPreno", [&](forms::Form& f) {
        auto& w = static_cast<FilesPreno&>(f);
        ASSERT_EQ(w.List1->ListCount(), 2);
        EXPECT_EQ(w.List1->List(0), "/nonce.txt");
        w.List1->dblClickItem(1);
        EXPECT_EQ(ui.documents(), std::vector<std::string>{cartella + "/a.txt"});
        EXPECT_EQ(FilesPreno::NomeFileScelto(), "");  // a link click chooses nothing
        w.Dir1->SetPath(cartella + "/sotto");
        w.Form_Activate();  // as on the listing dialog's return
        EXPECT_EQ(w.Dir1->Path(), cartella);
        EXPECT_EQ(w.List1->ListCount(), 2);
        // A start folder that is gone leaves the lists where they are.
        data.writeText("3FilesPreno.txt", {cartella + "/gone"});
        w.Form_Activate();
        EXPECT_EQ(w.Dir1->Path(), cartella);
        w.Tasto(3).click();
    });
    forms::App().Get<AltreInfoPreno>().Show(forms::vbModal);
    ui.verifyAllExpectationsMet();
}

// A stored link opens only a plain file name inside its own folder: a name
// that is a path, or ".." anywhere, is refused with a message before the
// lists move or anything opens.
TEST_F(FilesPrenoTest, ALinkOutsideItsFolderIsRefusedBeforeAnythingOpens) {
    const struct {
        std::string cartella, file;
    } cattivi[] = {
        {cartella, "/etc/hostname"},
        {cartella, "../../a.txt"},
        {cartella + "/..", "a.txt"},
        {cartella, "sotto/a.txt"},
        {cartella, ".."},
    };
    for (const auto& c : cattivi)
        data.add(Mdb, Tab, {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"Drive", "/T"}, {"Directory", c.cartella},
                            {"Files", c.file}});
    auto& w = ui.start<FilesPreno>();
    ASSERT_EQ(w.List1->ListCount(), static_cast<int>(std::size(cattivi)));
    w.Dir1->SetPath(cartella + "/sotto");
    for (int i = 0; i < w.List1->ListCount(); ++i) {
        const std::string riga = w.List1->List(i);
        ui.expectMsgBox("L'allegato " + riga + " non è un file della sua cartella: non viene aperto.",
                        "Files esterni - Allegati", forms::vbOK, forms::vbExclamation);
        w.List1->dblClickItem(i);
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(ui.documents().empty()) << riga;
        EXPECT_EQ(w.Dir1->Path(), cartella + "/sotto") << riga;
    }
}

// The data folder holds the program's own databases: they are left out of
// its file list, and a link to one is neither opened nor made.
TEST_F(FilesPrenoTest, TheProgramsOwnDatabasesAreLeftOutNeitherOpenedNorLinked) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const std::string dati = text::FromUtf8(fs::canonical(data.path()).string());
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    data.add(Mdb, Tab, {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"Drive", dati.substr(0, 2)}, {"Directory", dati},
                        {"Files", "Scheda_Prenotazione.mdb"}});
    data.writeText("nota.txt", {"x"});
    data.writeText("Vecchio.MDB-journal", {"x"});
    std::ofstream(docs / "copia.mdb") << "x";  // elsewhere a file so named is a document like any other
    data.writeText("3FilesPreno.txt", {dati});
    auto& w = ui.start<FilesPreno>();
    ASSERT_EQ(w.File1->Path(), dati);
    ASSERT_TRUE(fs::exists(data.path() / "Scheda_Prenotazione.mdb"));
    std::vector<std::string> elenco;
    for (int i = 0; i < w.File1->ListCount(); ++i) elenco.push_back(w.File1->List(i));
    EXPECT_EQ(elenco, (std::vector<std::string>{"3FilesPreno.txt", "nota.txt"}));
    Scegli(w, "nota.txt");
    EXPECT_EQ(ui.documents(), std::vector<std::string>{dati + "/nota.txt"});

    // A link to one, stored by an older version or by hand, does not open it.
    ui.expectMsgBox("Il file Scheda_Prenotazione.mdb è un archivio del programma: non può essere allegato né aperto "
                    "da qui.",
                    "Files esterni - Allegati", forms::vbOK, forms::vbExclamation);
    w.List1->dblClickItem(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(ui.documents().size(), 1u);

    // A name chosen in another folder is not linked from the data folder either.
    w.Dir1->SetPath(cartella);
    Scegli(w, "copia.mdb");
    w.Dir1->SetPath(dati);
    ui.expectMsgBox("Il file copia.mdb è un archivio del programma: non può essere allegato né aperto da qui.",
                    "Files esterni - Allegati", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(Mdb, Tab), 1);
    w.Dir1->SetPath(cartella);
    w.Tasto(0).click();
    EXPECT_EQ(data.count(Mdb, Tab), 2) << "in its own folder it is linked";
}

}  // namespace
