// The group workbook picker: which folder it lists, what it hands back, and
// the guest list's group import going through it to a real workbook.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "guests/ListaClientiPreno.h"
#include "guests/SelGrpExcel.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace {

using guests::SelGrpExcel;

// Each test gets its own data folder and headless driver, with the globals reset before and after,
// so no chosen name leaks from one test to the next.
class Selezione : public ::testing::Test {
protected:
    Selezione() {
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        core::G().NumeroPrenotazione = 30;
        // Workstation number 3 is what makes "Excel3.txt" the folder file in these tests.
        files::SetWorkstation({3, 0, ""});
    }
    ~Selezione() override { core::ResetGlobals(); }
    // One byte is enough for a file that is only listed. The folder must exist already: a stream
    // that cannot open its file writes nothing and raises no error here.
    static void File(const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "x"; }
    // Opens the picker as the guest list does and runs `guida` on it.
    std::string Scelta(std::function<void(SelGrpExcel&)> guida, std::vector<std::string>* elenco = nullptr) {
        // Starting from a name that is not empty shows that a "" result was set by the picker and
        // not merely left over.
        core::G().FileExcelGruppo = "ListaGruppo.xls";
        // The handler has to be registered before the picker opens, because the modal call returns
        // only once the window is gone.
        ui.expectDialog("SelGrpExcel", [&](forms::Form& f) {
            auto& p = static_cast<SelGrpExcel&>(f);
            // The list is copied before `guida` runs, since that closes the window. Names are
            // appended, so a caller reusing `elenco` clears it first.
            if (elenco)
                for (int i = 0; i < p.Combo1->ListCount(); ++i) elenco->push_back(p.Combo1->List(i));
            guida(p);
        });
        guests::ApriSelGrpExcel();
        ui.verifyAllExpectationsMet();
        return core::G().FileExcelGruppo;
    }
    // Declared before `ui`, so it is built first and destroyed after it.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Selezione, WithoutTheFolderFileListsTheWorkbooksOfExcel) {
    files::MakeFolder("Excel");
    for (const char* n : {"zeta.XLS", "Gruppo.xlsx", "alfa.xls", "note.txt", "copia.xls.bak"}) File(files::PathFor("Excel") / n);
    // A folder whose name ends like a workbook's must stay out of the list.
    files::MakeFolder("Excel/sotto.xls");
    File(files::PathFor("altro.xls"));
    std::vector<std::string> elenco;
    EXPECT_EQ(Scelta([](SelGrpExcel& p) {
                  // Index 1 is the second name in an order that ignores case: alfa, Gruppo, zeta.
                  // In plain byte order "Gruppo.xlsx" would come first.
                  p.Combo1->select(1);
                  p.T->click();
              }, &elenco),
              "Gruppo.xlsx");
    EXPECT_EQ(elenco, (std::vector<std::string>{"alfa.xls", "Gruppo.xlsx", "zeta.XLS"}));
}

TEST_F(Selezione, TheWorkstationsFolderFileNamesTheFolder) {
    // A folder outside the data folder, named by its full path.
    const auto fuori = std::filesystem::temp_directory_path() / ("gruppi_" + std::to_string(::getpid()));
    std::filesystem::create_directories(fuori);
    File(fuori / "Fiera.xls");
    files::MakeFolder("Excel");
    File(files::PathFor("Excel") / "locale.xls");
    data.writeText("Excel3.txt", {fuori.string(), "riga ignorata"});
    // If this file were read instead, the list would show "locale.xls".
    data.writeText("Excel1.txt", {"Excel"});  // another workstation's
    std::vector<std::string> elenco;
    EXPECT_EQ(Scelta([](SelGrpExcel& p) {
                  p.Combo1->select(0);
                  p.T->click();
              }, &elenco),
              "Fiera.xls");
    EXPECT_EQ(elenco, std::vector<std::string>{"Fiera.xls"});
    std::filesystem::remove_all(fuori);

    // A folder file with no first line counts as missing; a folder that is not there lists nothing.
    data.writeText("Excel3.txt", {});
    elenco.clear();
    Scelta([](SelGrpExcel& p) { p.T->click(); }, &elenco);
    EXPECT_EQ(elenco, std::vector<std::string>{"locale.xls"});
    // The named folder does not exist, and the picker must not fall back to "Excel", where
    // "locale.xls" still lies.
    data.writeText("Excel3.txt", {"manca"});
    elenco.clear();
    EXPECT_EQ(Scelta([](SelGrpExcel& p) { p.T->click(); }, &elenco), "");
    EXPECT_TRUE(elenco.empty());
}

TEST_F(Selezione, NothingChosenOrTheWindowClosedHandsBackNoName) {
    files::MakeFolder("Excel");
    // The only workbook bears the very name the global starts with, yet without a choice neither
    // may come back.
    File(files::PathFor("Excel") / "ListaGruppo.xls");
    EXPECT_EQ(Scelta([](SelGrpExcel& p) { p.T->click(); }), "");
    EXPECT_EQ(Scelta([](SelGrpExcel& p) { p.close(); }), "");
}

class ImportaGruppo : public Selezione {
protected:
    std::vector<std::map<std::string, db::Value>> Ospiti() {
        return data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione = 30");
    }
};

TEST_F(ImportaGruppo, TheChosenWorkbookIsImported) {
    struct Caso {
        const char* nome;
        void (*scrivi)(const std::filesystem::path&, const std::vector<testsupport::FoglioProva>&);
    };
    for (const Caso& c : {Caso{"Fiera.xls", testsupport::ScriviXls}, Caso{"Fiera.xlsx", testsupport::ScriviXlsx}}) {
        SCOPED_TRACE(c.nome);
        files::MakeFolder("Excel");
        // The room is given once as a number and once as text, below a heading row and beside an
        // empty first column.
        c.scrivi(files::PathFor("Excel") / c.nome,
                 {{"Gruppo", {{"", "Camera", "Nome"}, {"", 101, "rossi mario"}, {"", "102", "Bianchi Anna"}}}});
        File(files::PathFor("Excel") / "ListaGruppo.xls");  // the default name, not chosen
        auto& w = ui.start<guests::ListaClientiPreno>();
        ui.expectDialog("SelGrpExcel", [&](forms::Form& f) {
            auto& p = static_cast<SelGrpExcel&>(f);
            // "Fiera" sorts before "ListaGruppo", so index 0 is the workbook just written.
            p.Combo1->select(0);
            ASSERT_EQ(p.Combo1->Text(), c.nome);
            p.T->click();
        });
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        auto righe = Ospiti();
        // Two rows are expected on the second pass too, although the data folder still holds the
        // first pass's import: the guests are replaced, not added. Stopping here also protects the
        // indexing below.
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "ROSSI MARIO");
        EXPECT_EQ(righe[0]["NumeroCamera"].AsString(), "101");
        EXPECT_EQ(righe[1]["NomeCliente"].AsString(), "BIANCHI ANNA");
        w.Unload();
        // Left in place, "Fiera.xls" would sort before "Fiera.xlsx" and take index 0 in the second
        // pass.
        std::filesystem::remove(files::PathFor("Excel") / c.nome);
    }
}

TEST_F(ImportaGruppo, ClosingThePickerKeepsTheList) {
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"NumeroCliente", 1}, {"NomeCliente", "VECCHIO"}});
    files::MakeFolder("Excel");
    // A readable workbook under the default name: an import that went ahead despite the closed
    // picker would have a guest to put in place of "VECCHIO".
    testsupport::ScriviXls(files::PathFor("Excel") / "ListaGruppo.xls", {{"G", {{"", "", ""}, {"", "101", "NUOVO"}}}});
    auto& w = ui.start<guests::ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", [](forms::Form& f) { f.close(); });
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    auto righe = Ospiti();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "VECCHIO");
}

}  // namespace
