// The group import on workbooks written to the group folder and read by the
// program's own readers, in a process of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "guests/lista_clienti_test_fixture.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/libri_compressi.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"

using namespace lista_clienti_prova;

RIVIZIV_SERVER_TESTS("ImportaLibroGruppo.AWorkbookWithoutReferences*:ImportaLibroGruppo.AWorkbookWithNoGuest*:"
                     "ImportaLibroGruppo.ANameColumnOfFormulas*:"
                     "ImportaLibroGruppo.BirthDates*:ImportaLibroGruppo.ACellThatCannotBeRead*:"
                     "ImportaLibroGruppo.TheFirstSheet*");

namespace {

// The headings row and two guests of room 101, rows and cells without
// references.
const std::string SenzaRiferimenti =
    "<row><c/><c t=\"inlineStr\"><is><t>Camera</t></is></c><c t=\"inlineStr\"><is><t>Nome</t></is></c></row>"
    "<row><c/><c><v>101</v></c><c t=\"inlineStr\"><is><t>rossi</t></is></c></row>"
    "<row><c/><c><v>101</v></c><c t=\"inlineStr\"><is><t>bianchi</t></is></c></row>";

// Cells and rows carry no reference in many a program's workbooks: read by
// their order, the guests replace the list.
TEST_F(ImportaLibroGruppo, AWorkbookWithoutReferencesIsReadByItsOrder) {
    testsupport::ScriviXlsxFoglio(files::PathFor("gruppi\\Ordine.xlsx"), "Gruppo", SenzaRiferimenti);
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("Ordine.xlsx"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    auto ospiti = Ospiti();
    ASSERT_EQ(ospiti.size(), 2u);
    EXPECT_EQ(ospiti[0]["NomeCliente"].AsString(), "ROSSI");
    EXPECT_EQ(ospiti[0]["NumeroCamera"].AsString(), "101");
    EXPECT_EQ(ospiti[1]["NomeCliente"].AsString(), "BIANCHI");
    EXPECT_EQ(w.List1->ListCount(), 2);
}

// A workbook that yields no guest (no row, headings alone, names missing
// from row 2) is said, and the list stays as it was: the guests typed in
// it, their documents with them.
TEST_F(ImportaLibroGruppo, AWorkbookWithNoGuestSaysSoAndKeepsTheList) {
    db::OpenDatabase("ListaClienti_Prenotazione.mdb")
        .Execute("UPDATE ListaClienti_Prenotazione SET TipoDocumento = 'PASSAPORTO', NumeroDocumento = 'YA1234567' "
                 "WHERE NumeroCliente = 1");
    const struct {
        const char* nome;
        std::function<void(const std::filesystem::path&)> scrivi;
    } casi[] = {
        {"no row", [](const std::filesystem::path& p) { testsupport::ScriviXlsxFoglio(p, "Gruppo", ""); }},
        {"headings alone, without references",
         [](const std::filesystem::path& p) {
             testsupport::ScriviXlsxFoglio(p, "Gruppo", SenzaRiferimenti.substr(0, SenzaRiferimenti.find("</row>") + 6));
         }},
        {"rooms without names",
         [](const std::filesystem::path& p) {
             testsupport::ScriviXls(p, {{"Gruppo", {{"", "Camera", "Nome"}, {"", "101"}, {"", "101", "rossi"}}}});
         }},
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.scrivi(files::PathFor("gruppi\\Vuoto.xlsx"));
        ui.expectDialog("SelGrpExcel", Scegli("Vuoto.xlsx"));
        ui.expectMsgBox("Il file Vuoto.xlsx non ha ospiti da importare: nessun nome nella colonna C dalla riga 2." +
                            CRLF + "La lista clienti non è stata modificata.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        ListaIntatta(w);
        EXPECT_EQ(Ospiti()[0]["NumeroDocumento"].AsString(), "YA1234567");
    }
}

// A birth date is the day the workbook wrote, however it wrote it.
TEST_F(ImportaLibroGruppo, BirthDatesAreTheDaysTheWorkbookWrote) {
    // 14/03/1980: day 27.832 of the 1904 system.
    const std::string riga = "<row r=\"2\"><c r=\"B2\"><v>101</v></c><c r=\"C2\" t=\"inlineStr\"><is><t>rossi</t></is></c>";
    const struct {
        const char* nome;
        std::function<void(const std::filesystem::path&)> scrivi;
    } casi[] = {
        {"a 1904 workbook",
         [&](const std::filesystem::path& p) {
             testsupport::ScriviXlsxFoglio(p, "Gruppo", riga + "<c r=\"J2\" s=\"1\"><v>27832</v></c></row>",
                                           "date1904=\"1\"");
         }},
        {"a date-typed cell",
         [&](const std::filesystem::path& p) {
             testsupport::ScriviXlsxFoglio(p, "Gruppo", riga + "<c r=\"J2\" t=\"d\"><v>1980-03-14</v></c></row>");
         }},
        {"a 1904 .xls",
         [](const std::filesystem::path& p) {
             testsupport::ScriviXls1904(
                 p, {{"Gruppo", {{"", "Camera", "Nome"}, {"", "101", "rossi", "", "", "", "", "", "",
                                                         testsupport::CellaProva::Data(27832)}}}});
         }},
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.scrivi(files::PathFor("gruppi\\Date.xlsx"));
        ui.expectDialog("SelGrpExcel", Scegli("Date.xlsx"));
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        auto ospiti = Ospiti();
        ASSERT_EQ(ospiti.size(), 1u);
        EXPECT_EQ(ospiti[0]["NomeCliente"].AsString(), "ROSSI");
        EXPECT_EQ(ospiti[0]["DataNascita"].AsString(), "19800314");
    }
}

// A row the list cannot take is named by row and column before anything is
// changed: no place is looked up, no guest deleted, none added.
TEST_F(ImportaLibroGruppo, ABadCellIsNamedAndNothingChanges) {
    using testsupport::CellaProva;
    const std::string lungo(256, 'X');
    const std::vector<CellaProva> buona{"", "101", "rossi", "milano", "mi", "i", "i", "m", "atlantide", "15/03/1980"};
    const struct {
        std::vector<std::vector<CellaProva>> righe;
        const char* messaggio;
    } casi[] = {
        {{buona, buona, {"", "101", "verdi", lungo}},
         "Riga 4, colonna D: il testo supera i 255 caratteri."},
        {{buona, {"", "101", lungo}}, "Riga 3, colonna C: il testo supera i 255 caratteri."},
        {{buona, {"", lungo + "1", "bianchi"}}, "Riga 3, colonna B: il testo supera i 255 caratteri."},
        // A plain number is no date, whatever the cell looks like.
        {{buona, {"", "101", "bianchi", "", "", "", "", "", "", 31}},
         "Riga 3, colonna J: \"31\" non è una data di nascita (gg/mm/aaaa)."},
        {{{"", "101", "bianchi", "", "", "", "", "", "", "31/02/1990"}},
         "Riga 2, colonna J: \"31/02/1990\" non è una data di nascita (gg/mm/aaaa)."},
        {{{"", "101", "bianchi", "", "", "", "", "", "", "1980"}},
         "Riga 2, colonna J: \"1980\" non è una data di nascita (gg/mm/aaaa)."},
        // A birth is never in the future.
        {{buona, {"", "101", "bianchi", "", "", "", "", "", "", "01/01/2999"}},
         "Riga 3, colonna J: \"01/01/2999\" non è una data di nascita (gg/mm/aaaa)."},
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        Libro("ListaGruppo.xlsx", c.righe);
        ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
        ui.expectMsgBox(c.messaggio + CRLF + "La lista clienti non è stata modificata.", "Rooming list", forms::vbOK,
                        forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        ListaIntatta(w);
    }
}

// Both kinds of workbook replace the list whole: foreign letters become
// their nearest ones, a cell where one had none is named, a date cell is
// its day whether it holds an hour or not.
TEST_F(ImportaLibroGruppo, AGoodWorkbookReplacesTheGuestsAllAtOnce) {
    using testsupport::CellaProva;
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    const struct {
        const char* file;
        void (*scrivi)(const std::filesystem::path&, const std::vector<testsupport::FoglioProva>&);
        const char* ultimo;
    } libri[] = {{"Gruppo.xls", testsupport::ScriviXls, "verdi"}, {"Gruppo.xlsx", testsupport::ScriviXlsx, "neri"}};
    for (const auto& l : libri) {
        SCOPED_TRACE(l.file);
        Libro(l.file,
              {{"", "101", CellaProva::Utf8(u8"Łukasz Wąs"), CellaProva::Utf8(u8"Kraków"), "", "PL", "PL", "m", "milano",
                CellaProva::Data(27552.4375)},
               {"", "102", CellaProva::Utf8(u8"Ελένη Παππά"), "", "", "GR", "GR", "f", "", CellaProva::Data(29295)},
               {"", "101", l.ultimo, "", "", "", "", "", "", "15/03/1980"}},
              l.scrivi);
        ui.expectDialog("SelGrpExcel", Scegli(l.file));
        ui.expectMsgBox("Alcuni caratteri non esistono nel programma e sono stati sostituiti da \"?\" nelle celle: C3.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        auto ospiti = Ospiti();
        ASSERT_EQ(ospiti.size(), 3u);
        EXPECT_EQ(ospiti[0]["NumeroCliente"].AsLong(), 1);
        EXPECT_EQ(ospiti[0]["NomeCliente"].AsString(), "LUKASZ WAS");
        EXPECT_EQ(ospiti[0]["Residenza"].AsString(), "KRAKÓW");  // accented letters too are made capitals
        EXPECT_EQ(ospiti[0]["DataNascita"].AsString(), "19750607");
        EXPECT_EQ(ospiti[0]["LuogoNascita"].AsString(), "MILANO MI I");
        EXPECT_EQ(ospiti[1]["NomeCliente"].AsString(), "????? ?????");
        EXPECT_EQ(ospiti[1]["TipoCamera"].AsString(), "?");
        EXPECT_EQ(ospiti[1]["DataNascita"].AsString(), "19800315");
        EXPECT_EQ(ospiti[2]["NumeroCliente"].AsLong(), 3);
        EXPECT_EQ(ospiti[2]["NomeCliente"].AsString(), text::UCase(l.ultimo));
        EXPECT_EQ(ospiti[2]["DataNascita"].AsString(), "19800315");
        EXPECT_EQ(w.List1->ListCount(), 3);
        EXPECT_EQ(w.Text1(7).Text(), "");
    }
}

// The deletion and the new rows are one change: a write that fails keeps
// every guest there was, and the list shows them.
TEST_F(ImportaLibroGruppo, AWriteThatFailsKeepsTheOldGuests) {
    Libro("ListaGruppo.xlsx", {{"", "101", "rossi"}, {"", "101", "bianchi"}});
    RifiutaOperazione("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "INSERT");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    ui.expectMsgBox(forms::StartsWith("Importazione non riuscita: "), "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    ListaIntatta(w);
}

// A guest's cell naming a shared string the workbook does not hold, or a
// formula saved without its result, is a damaged workbook: refused naming
// the cell before the list is touched, not read as the end of the party.
// The same workbook whole (the formula with its result) replaces the list.
TEST_F(ImportaLibroGruppo, ACellThatCannotBeReadRefusesTheWorkbookAndKeepsTheList) {
    // The third row's name cell as given.
    const auto scrivi = [](const std::string& terza) {
        const std::string foglio =
            "<worksheet><sheetData><row r=\"1\"><c r=\"C1\" t=\"s\"><v>0</v></c></row>"
            "<row r=\"2\"><c r=\"B2\"><v>101</v></c><c r=\"C2\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"3\"><c r=\"B3\"><v>101</v></c>" + terza + "</row>"
            "<row r=\"4\"><c r=\"B4\"><v>101</v></c><c r=\"C4\" t=\"s\"><v>2</v></c></row></sheetData></worksheet>";
        std::ofstream(files::PathFor("gruppi\\ListaGruppo.xlsx"), std::ios::binary) << testsupport::libri_detail::Zip(
            {{"xl/workbook.xml",
              R"(<workbook xmlns:r="r"><sheets><sheet name="Gruppo" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
             {"xl/_rels/workbook.xml.rels",
              R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
              R"(<Relationship Id="rId2" Type="http://x/relationships/sharedStrings" Target="testi.xml"/></Relationships>)"},
             {"xl/testi.xml", "<sst><si><t>Nome</t></si><si><t>rossi</t></si><si><t>verdi</t></si></sst>"},
             {"xl/worksheets/sheet1.xml", foglio}});
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    const struct {
        std::string terza, motivo;
    } guasti[] = {
        {"<c r=\"C3\" t=\"s\"><v>7</v></c>", "rimanda al testo condiviso \"7\", che il file non contiene \\(ne ha 3\\)"},
        {"<c r=\"C3\" t=\"str\"><f>LOWER(D3)</f></c>", "ha una formula il cui risultato il file non contiene"},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.terza);
        scrivi(g.terza);
        Rifiutato(w, "ListaGruppo.xlsx", "La cella C3 " + g.motivo + ": il file è danneggiato\\.");
    }

    scrivi("<c r=\"C3\" t=\"str\"><f>LOWER(D3)</f><v>rossi</v></c>");
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    auto ospiti = Ospiti();
    ASSERT_EQ(ospiti.size(), 3u);
    EXPECT_EQ(ospiti[0]["NomeCliente"].AsString(), "ROSSI");
    EXPECT_EQ(ospiti[1]["NomeCliente"].AsString(), "ROSSI");
    EXPECT_EQ(ospiti[2]["NomeCliente"].AsString(), "VERDI");
}

// A workbook of a few hundred KB expanding to one text of hundreds of MB
// meets the memory cap of its reading: refused with the reason, before the
// list is touched.
TEST_F(ImportaLibroGruppo, AWorkbookPastTheCapOfItsReadingIsRefused) {
    int pezzi = 0;
    const std::string mega(1 << 20, 'x');
    std::ofstream(files::PathFor("gruppi\\ListaGruppo.xlsx"), std::ios::binary)
        << testsupport::XlsxCompresso([&](std::string& x) {
               if (pezzi == 0) x = R"(<worksheet><sheetData><row r="2"><c r="C2" t="inlineStr"><is><t>)";
               if (++pezzi <= 400) return x += mega, true;
               x += "</t></is></c></row></sheetData></worksheet>";
               return false;
           });
    ASSERT_LT(std::filesystem::file_size(files::PathFor("gruppi\\ListaGruppo.xlsx")), 2u << 20);
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Rifiutato(w, "ListaGruppo.xlsx", testsupport::LetturaOltreLaMemoria());
}

// An .xls of a few kilobytes whose sheet declares every row and column a
// sheet can have is refused at once with the reason, before the list is
// touched; the same party in a sheet declaring its own extent is imported.
TEST_F(ImportaLibroGruppo, AnXlsDeclaringMoreCellsThanItHoldsIsRefused) {
    const std::vector<std::vector<testsupport::CellaProva>> righe{
        {"", "Camera", "Nome"}, {"", "101", "rossi"}, {"", "101", "bianchi"}};
    testsupport::ScriviXls(files::PathFor("gruppi\\ListaGruppo.xls"), {{"Gruppo", righe, 65536, 256}});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Rifiutato(w, "ListaGruppo.xls",
              "I fogli del file dichiarano 16\\.777\\.216 celle, più di quante un file di 5\\.632 byte ne possa "
              "contenere\\.");

    testsupport::ScriviXls(files::PathFor("gruppi\\ListaGruppo.xls"), {{"Gruppo", righe}});
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    std::vector<std::string> nomi;
    for (const auto& r : Ospiti()) nomi.push_back(r.at("NomeCliente").AsString());
    EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI", "BIANCHI"}));
}

// However the compound file lays out its workbook, the list meets the bound
// on what the library reads: a small stream kept in normal sectors, or an
// entry marked as a storage, declaring two whole sheets is refused with the
// reason before the list is touched; a party whose mini stream begins with
// such a workbook, the entry pointing past it, is imported as its entry says.
TEST_F(ImportaLibroGruppo, AnXlsInAnyLayoutIsWeighedAsTheLibraryReadsIt) {
    using testsupport::libri_detail::Biff;
    using testsupport::libri_detail::Ole2Libero;
    const std::string ostile = Biff({{"Gruppo", {{"", "Camera", "Nome"}, {"", "101", "ostile"}}, 65536, 256},
                                     {"Altro", {{"ostile"}}, 65536, 256}});
    const std::string innocuo = Biff({{"Gruppo", {{"", "Camera", "Nome"}, {"", "101", "rossi"}, {"", "101", "bianchi"}}}});
    auto scrivi = [](const std::string& byte) {
        std::ofstream(files::PathFor("gruppi\\ListaGruppo.xls"), std::ios::binary | std::ios::trunc) << byte;
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const std::string& byte :
         {Ole2Libero({{"Workbook", 2, ostile, false}}), Ole2Libero({{"Workbook", 1, ostile, true}})}) {
        scrivi(byte);
        Rifiutato(w, "ListaGruppo.xls",
                  "I fogli del file dichiarano 33\\.554\\.432 celle, più di quante un file di [0-9.]+ byte ne "
                  "possa contenere\\.");
    }

    scrivi(Ole2Libero({{"Copia", 2, ostile, true}, {"Workbook", 2, innocuo, true}}));
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    std::vector<std::string> nomi;
    for (const auto& r : Ospiti()) nomi.push_back(r.at("NomeCliente").AsString());
    EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI", "BIANCHI"}));
}

// Sheets without DIMENSIONS whose one cell lies in the last row and column,
// in each kind of record that holds a cell, on one worksheet entry or on
// eight (sharing one body or each on its own): only the cells stored are
// held, never the sheet they span. The one cell is no guest: said, the list
// left as it was.
TEST_F(ImportaLibroGruppo, AnXlsWithoutDimensionsIsReadByTheCellsItStores) {
    using namespace testsupport::libri_detail;
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (CellaLontana tipo : {CellaLontana::Number, CellaLontana::Rk, CellaLontana::LabelSst, CellaLontana::MulRk,
                              CellaLontana::BoolErr})
        for (const auto& [voci, unCorpo] : {std::pair{1, true}, std::pair{8, true}, std::pair{8, false}}) {
            SCOPED_TRACE(std::to_string(int(tipo)) + ": " + std::to_string(voci) + (unCorpo ? " su un corpo" : ""));
            std::ofstream(files::PathFor("gruppi\\ListaGruppo.xls"), std::ios::binary | std::ios::trunc)
                << Ole2Piccolo(BiffSenzaDimensioni(tipo, voci, unCorpo));
            ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
            ui.expectMsgBox("Il file ListaGruppo.xls non ha ospiti da importare: nessun nome nella colonna C dalla riga 2." +
                                CRLF + "La lista clienti non è stata modificata.",
                            "Rooming list", forms::vbOK, forms::vbExclamation);
            w.Tasto(5).click();
            ui.verifyAllExpectationsMet();
            ListaIntatta(w);
        }
}

// A shared string of 10 MB shown by 300 cells (in a column the list does
// not read) is held once: the workbook is read under the cap of the reading
// (300 copies would be 3 GB) and its guests replace the list.
TEST_F(ImportaLibroGruppo, AStringSharedByManyCellsIsHeldOnceAndTheGuestsImported) {
    using testsupport::CellaProva;
    std::vector<std::vector<CellaProva>> righe{{"", "Camera", "Nome"}};
    for (int r = 1; r <= 300; ++r)
        righe.push_back({"", "101", "ospite " + std::to_string(r), "", "", "", "", "", "", "", CellaProva::Condivisa()});
    testsupport::ScriviXlsxCondivisa(files::PathFor("gruppi\\ListaGruppo.xlsx"), {{"Gruppo", righe}},
                                     std::string(10 << 20, 'x'));
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    auto ospiti = Ospiti();
    ASSERT_EQ(ospiti.size(), 300u);
    EXPECT_EQ(ospiti[299].at("NomeCliente").AsString(), "OSPITE 300");
    EXPECT_EQ(w.List1->ListCount(), 300);
}

}  // namespace

namespace {

// The name column as many a group's list has it: a formula joining two
// cells (saved with its result), a text in two fonts, a formula giving a
// number. Every guest is imported, in every layout of both formats.
TEST_F(ImportaLibroGruppo, ANameColumnOfFormulasAndTwoFontsIsImportedWhole) {
    using testsupport::CellaProva;
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori()) {
        SCOPED_TRACE(s.nome);
        const std::string nome = std::string("Gruppo") + (std::string(s.file).ends_with(".xlsx") ? ".xlsx" : ".xls");
        Libro(nome,
              {{"", "101", "rossi mario"},
               {"", "101", CellaProva::Formula("VERDI ANNA")},
               {"", "101", CellaProva::Ricca("BIANCHI LUCA")},
               {"", "101", CellaProva::Formula(184)}},
              s.scrivi);
        ui.expectDialog("SelGrpExcel", Scegli(nome));
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        std::vector<std::string> nomi;
        for (const auto& r : Ospiti()) nomi.push_back(r.at("NomeCliente").AsString());
        EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI MARIO", "VERDI ANNA", "BIANCHI LUCA", "184"}));
        EXPECT_EQ(w.List1->ListCount(), 4);
    }
}

}  // namespace

namespace {

// The group's list is the workbook's first sheet, in every layout of both
// formats: a sheet of notes after it holding a cell no sheet can show (a
// day before the calendar) keeps nothing from being imported; the same
// notes as the first sheet refuse the workbook naming their cell, the list
// left as it was.
TEST_F(ImportaLibroGruppo, TheFirstSheetIsTheListWhateverTheOthersHold) {
    using testsupport::CellaProva;
    const std::vector<std::vector<CellaProva>> gruppo{
        {"", "Camera", "Nome"}, {"", "101", "rossi mario"}, {"", "101", CellaProva::Formula("VERDI ANNA")}};
    const std::vector<std::vector<CellaProva>> note{{"Elenco di giugno"}, {CellaProva::ConFormato(-1, "dd/mm/yyyy")}};
    const auto nomi = [&] {
        std::vector<std::string> n;
        for (const auto& r : Ospiti()) n.push_back(r.at("NomeCliente").AsString());
        return n;
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori()) {
        SCOPED_TRACE(s.nome);
        const std::string nome = std::string("Gruppo") + (std::string(s.file).ends_with(".xlsx") ? ".xlsx" : ".xls");
        s.scrivi(files::PathFor("gruppi\\" + nome), {{"Gruppo", gruppo}, {"Note", note}});
        ui.expectDialog("SelGrpExcel", Scegli(nome));
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(nomi(), (std::vector<std::string>{"ROSSI MARIO", "VERDI ANNA"}));

        s.scrivi(files::PathFor("gruppi\\" + nome), {{"Note", note}, {"Gruppo", gruppo}});
        ui.expectDialog("SelGrpExcel", Scegli(nome));
        ui.expectMsgBox("Impossibile leggere il file " + files::PathFor("gruppi\\" + nome).string() + "!" + CRLF +
                            "La cella A2 ha il giorno -1, fuori dal calendario che il foglio sa mostrare: il file è "
                            "danneggiato.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(nomi(), (std::vector<std::string>{"ROSSI MARIO", "VERDI ANNA"}));
        EXPECT_EQ(w.List1->ListCount(), 2);
    }
}

}  // namespace
