// The customer import on workbooks as other programs write them: cells and
// rows without references, dates in every form a workbook holds them, a
// sheet with no name to import; with the register on the test server too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "customers/importa_clienti_test_fixture.h"
#include "platform/files/clock.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("LibriScritti.*");

namespace {

using namespace importa_clienti_prova;

class LibriScritti : public Importazione {
protected:
    LibriScritti() { files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0}); }
    ~LibriScritti() override { files::SetFixedNow(std::nullopt); }
    // Imports the file's sheet "Clienti" by name (A), e-mail (B) and birth
    // date (C); `boxes` expects what it says.
    void Importa(const std::string& file, const std::function<void()>& boxes) {
        Impostazioni(files::PathFor(file).string(), "Clienti", {"CognomeNome,A", "Email,B", "DataNascita,C"});
        Apri([&](ImportaCliXLS& w) {
            boxes();
            w.T(1).click();
            w.T(2).click();
        });
    }
    void Acquisite(int n) {
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. " + std::to_string(n), TitoloImportazione,
                        forms::vbOK, forms::SenzaIcona);
    }
};

// One card, ROSSI ANNA born 14/03/1980, as each kind of workbook writes
// her: stored with that day. A birth date of two digits for its year is
// never put in the future: the century before; one of four digits past
// today is no birth date, and stops the import there.
TEST_F(LibriScritti, EachWorkbookIsReadAsItWasWritten) {
    const std::string is = R"( t="inlineStr"><is><t>)";
    const std::string nome = "<c" + is + "Rossi Anna</t></is></c><c" + is + "anna@x.it</t></is></c>";
    struct Caso {
        const char* nome;
        std::function<void(const std::filesystem::path&)> scrivi;
        const char* nascita;  // as stored; nullptr: refused
        const char* cella = nullptr;  // the value refused
    };
    const auto foglio = [&](std::string righe, std::string proprieta = "") {
        return [righe, proprieta](const std::filesystem::path& p) {
            testsupport::ScriviXlsxFoglio(p, "Clienti", righe, proprieta);
        };
    };
    const auto scritta = [](const char* testo) {
        return [testo](const std::filesystem::path& p) {
            testsupport::ScriviXls(p, {{"Clienti", {{"Rossi Anna", "anna@x.it", testo}}}});
        };
    };
    const std::vector<Caso> casi{
        {"cells and rows without references", foglio("<row>" + nome + "<c" + is + "14/03/1980</t></is></c></row>"),
         "19800314"},
        {"a 1904 workbook's date cell", foglio("<row r=\"1\">" + nome + "<c s=\"1\"><v>27832</v></c></row>",
                                               R"(date1904="1")"),
         "19800314"},
        {"a date-typed cell", foglio("<row r=\"1\">" + nome + "<c t=\"d\"><v>1980-03-14T00:00:00</v></c></row>"),
         "19800314"},
        {"a 1904 .xls", [](const std::filesystem::path& p) {
             testsupport::ScriviXls1904(p, {{"Clienti", {{"Rossi Anna", "anna@x.it", CellaProva::Data(27832)}}}});
         },
         "19800314"},
        {"six digits of a past year", scritta("140380"), "19800314"},
        {"six digits of a year to come", scritta("140330"), "19300314"},
        {"six digits of this year", scritta("140324"), "20240314"},
        {"a day to come", scritta("14/03/2030"), nullptr, "14/03/2030"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db::OpenDatabase("ClientiAbituali.mdb").Execute("DELETE FROM ClientiAbituali");
        // Either kind under one name: the kind is told by the content.
        const std::string file = "clienti.xlsx";
        c.scrivi(files::PathFor(file));
        Importa(file, [&] {
            if (!c.nascita)
                ui.expectMsgBox(std::string("Riga 1: il valore \"") + c.cella +
                                    "\" non è valido per il campo DataNascita. Importazione interrotta.",
                                TitoloImportazione, forms::vbOK, forms::vbExclamation);
            Acquisite(c.nascita ? 1 : 0);
        });
        const auto clienti = Clienti();
        ASSERT_EQ(clienti.size(), c.nascita ? 1u : 0u);
        if (!c.nascita) continue;
        EXPECT_EQ(clienti[0].at("CognomeNome").AsString(), "ROSSI ANNA");
        EXPECT_EQ(clienti[0].at("Email").AsString(), "anna@x.it");
        EXPECT_EQ(clienti[0].at("DataNascita").AsString(), c.nascita);
    }
}

// A sheet that yields no card (no row at all, or rows with nothing in the
// name column) is said, and nothing is written: no card, no counter.
TEST_F(LibriScritti, ASheetWithNoNameSaysSoAndWritesNothing) {
    const struct {
        const char* nome;
        std::function<void(const std::filesystem::path&)> scrivi;
    } casi[] = {
        {"no row", [](const std::filesystem::path& p) { testsupport::ScriviXlsxFoglio(p, "Clienti", ""); }},
        {"cells without references, no name",
         [](const std::filesystem::path& p) {
             testsupport::ScriviXlsxFoglio(p, "Clienti", R"(<row><c/><c t="inlineStr"><is><t>a@x.it</t></is></c></row>)");
         }},
        {"an .xls of mails alone",
         [](const std::filesystem::path& p) { testsupport::ScriviXls(p, {{"Clienti", {{"", "a@x.it"}, {"", "b@x.it"}}}}); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.scrivi(files::PathFor("vuoto.xlsx"));
        Importa("vuoto.xlsx", [&] {
            ui.expectMsgBox("Il foglio Clienti del file " + files::PathFor("vuoto.xlsx").string() +
                                " non ha nomi nella colonna A! Nessuna scheda importata.",
                            TitoloImportazione, forms::vbOK, forms::vbExclamation);
        });
        EXPECT_TRUE(Clienti().empty());
        EXPECT_EQ(ContatoreClienti(), -1);
    }
}

}  // namespace

namespace {

// A cell that cannot be read (a shared string the workbook does not hold, a
// row past the format's last, a formula saved without its result, a style
// the workbook lacks, a truth value other than 0 and 1, a cell given twice)
// refuses the workbook as the dialog opens, naming the cell: no guest after
// it is lost, no counter drawn. Beside them, the honest workbook of the same
// rows is imported whole: a formula by its result, a name without its
// phonetic reading, postcodes with the zeros their formats show.
TEST_F(LibriScritti, ACellThatCannotBeReadRefusesTheWorkbookAndAPostcodeKeepsItsZeros) {
    Contatore(40);
    const std::string wb = R"(<workbook xmlns:r="r"><sheets><sheet name="Clienti" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string rels =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://x/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://x/relationships/styles" Target="styles.xml"/></Relationships>)";
    // Cell styles: 0 general, 1 "00000", 2 `"CAP "00000`, 3 "0000#;-0000#".
    const std::string stili =
        R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="00000"/>)"
        R"(<numFmt numFmtId="165" formatCode="&quot;CAP &quot;00000"/><numFmt numFmtId="166" formatCode="0000#;-0000#"/>)"
        R"(</numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)"
        R"(</styleSheet>)";
    // Row 2 as given; row 1 ROSSI ANNA, row 3 VERDI LUCA.
    const auto libro = [&](const std::string& seconda, const std::string& righe = "") {
        const std::string foglio =
            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>184</v></c></row>"
            "<row r=\"2\">" + seconda + "</row>"
            "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"3\"><v>20121</v></c></row>" + righe +
            "</sheetData></worksheet>";
        std::ofstream(files::PathFor("clienti.xlsx"), std::ios::binary)
            << testsupport::libri_detail::Zip({{"xl/workbook.xml", wb},
                                               {"xl/_rels/workbook.xml.rels", rels},
                                               {"xl/sharedStrings.xml",
                                                "<sst><si><t>ROSSI ANNA</t><rPh sb=\"0\" eb=\"5\"><t>RO</t></rPh></si>"
                                                "<si><t>VERDI LUCA</t></si><si><t>BIANCHI ELSA</t></si></sst>"},
                                               {"xl/styles.xml", stili},
                                               {"xl/worksheets/sheet1.xml", foglio}});
    };
    const std::string percorso = files::PathFor("clienti.xlsx").string();
    Impostazioni(percorso, "Clienti", {"CognomeNome,A", "Email,C", "CAP,B"});
    const std::string bianchi = "<c r=\"A2\" t=\"s\"><v>2</v></c>";
    const struct {
        const char* nome;
        std::string seconda, righe, motivo;
    } guasti[] = {
        {"a shared string the workbook does not hold", "<c r=\"A2\" t=\"s\"><v>7</v></c>", "",
         "La cella A2 rimanda al testo condiviso \"7\", che il file non contiene (ne ha 3)"},
        {"a row past the format's last", bianchi, "<row r=\"2147483647\"><c r=\"A2147483647\" t=\"s\"><v>2</v></c></row>",
         "Il foglio ha la riga 2.147.483.647, oltre l'ultima che il formato ammette (1.048.576)"},
        {"a formula saved without its result", "<c r=\"A2\" t=\"str\"><f>UPPER(D2)</f></c>", "",
         "La cella A2 ha una formula il cui risultato il file non contiene"},
        {"a style the workbook lacks", bianchi + "<c r=\"B2\" s=\"42\"><v>184</v></c>", "",
         "La cella B2 ha lo stile \"42\", che il file non contiene (ne ha 4)"},
        {"a truth value of 7", bianchi + "<c r=\"C2\" t=\"b\"><v>7</v></c>", "",
         "La cella C2 non ha un valore logico leggibile (\"7\")"},
        {"a cell given twice", bianchi + "<c r=\"A2\" t=\"s\"><v>0</v></c>", "", "La cella A2 compare due volte nel foglio"},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.nome);
        libro(g.seconda, g.righe);
        Apri([](ImportaCliXLS& w) {
                EXPECT_EQ(w.Combo1->ListCount(), 0);
                w.close();
            },
            [&] {
                ui.expectMsgBox("Impossibile leggere il file " + percorso + "!\r\n" + g.motivo + ": il file è danneggiato.",
                                Titolo, forms::vbOK, forms::vbExclamation);
            });
        EXPECT_TRUE(Clienti().empty());
        EXPECT_EQ(ContatoreClienti(), 40);
    }

    libro("<c r=\"A2\" t=\"str\"><f>UPPER(D2)</f><v>BIANCHI ELSA</v></c><c r=\"B2\" s=\"2\"><v>9</v></c>");
    Apri([&](ImportaCliXLS& w) {
        Acquisite(3);
        w.T(1).click();
        w.T(2).click();
    });
    const auto clienti = Clienti();
    ASSERT_EQ(clienti.size(), 3u);
    EXPECT_EQ(clienti[0].at("CognomeNome").AsString(), "ROSSI ANNA");
    EXPECT_EQ(clienti[0].at("CAP").AsString(), "00184");
    EXPECT_EQ(clienti[1].at("CognomeNome").AsString(), "BIANCHI ELSA");
    EXPECT_EQ(clienti[1].at("CAP").AsString(), "00009");
    EXPECT_EQ(clienti[2].at("CognomeNome").AsString(), "VERDI LUCA");
    EXPECT_EQ(clienti[2].at("CAP").AsString(), "20121");
}

// An old workbook is imported by the same rule: a postcode keeps the zeros
// its format shows (as the spreadsheet packs whole numbers, in four bytes
// and side by side in one record), and a cell whose style the workbook
// lacks refuses it as the dialog opens, naming the cell, with nothing
// written and no counter drawn.
TEST_F(LibriScritti, AnOldWorkbooksPostcodeKeepsItsZerosAndACellItCannotReadRefusesIt) {
    using testsupport::CellaProva;
    Contatore(40);
    const std::string percorso = files::PathFor("clienti.xls").string();
    Impostazioni(percorso, "Clienti", {"CognomeNome,A", "CAP,B", "Email,C"});
    // Styles 0-2 the writer's own, then "00000", `"CAP "00000`, "0000#;-0000#".
    const auto libro = [&](CellaProva capBianchi) {
        testsupport::ScriviXlsImpacchettato(
            percorso, {{"Clienti", {{"ROSSI ANNA", CellaProva::ConFormato(184, "00000"), "anna@x.it"},
                                    {"BIANCHI ELSA", std::move(capBianchi)},
                                    {"VERDI LUCA", CellaProva::ConFormato(20121, "0000#;-0000#"),
                                     CellaProva::ConFormato(9, "\"CAP \"00000")}}}});
    };
    libro(CellaProva::ConStile(9, 42));
    Apri([](ImportaCliXLS& w) {
            EXPECT_EQ(w.Combo1->ListCount(), 0);
            w.close();
        },
        [&] {
            ui.expectMsgBox("Impossibile leggere il file " + percorso +
                                "!\r\nLa cella B2 ha lo stile \"42\", che il file non contiene (ne ha 6): il file è "
                                "danneggiato.",
                            Titolo, forms::vbOK, forms::vbExclamation);
        });
    EXPECT_TRUE(Clienti().empty());
    EXPECT_EQ(ContatoreClienti(), 40);

    libro(CellaProva::ConFormato(9, "\"CAP \"00000"));
    Apri([&](ImportaCliXLS& w) {
        Acquisite(3);
        w.T(1).click();
        w.T(2).click();
    });
    const auto clienti = Clienti();
    ASSERT_EQ(clienti.size(), 3u);
    EXPECT_EQ(clienti[0].at("CognomeNome").AsString(), "ROSSI ANNA");
    EXPECT_EQ(clienti[0].at("CAP").AsString(), "00184");
    EXPECT_EQ(clienti[0].at("Email").AsString(), "anna@x.it");
    EXPECT_EQ(clienti[1].at("CognomeNome").AsString(), "BIANCHI ELSA");
    EXPECT_EQ(clienti[1].at("CAP").AsString(), "00009");
    EXPECT_EQ(clienti[2].at("CognomeNome").AsString(), "VERDI LUCA");
    EXPECT_EQ(clienti[2].at("CAP").AsString(), "20121");
    EXPECT_EQ(clienti[2].at("Email").AsString(), "00009");
}

// A workbook whose package keeps it in a folder of its own, naming its
// parts relative to it, is imported whole: each guest, a shared name, a
// postcode with its zeros.
TEST_F(LibriScritti, AWorkbookKeptWhereItsRelationshipsSayIsImportedWhole) {
    Contatore(40);
    const std::string percorso = files::PathFor("clienti.xlsx").string();
    std::ofstream(percorso, std::ios::binary) << testsupport::libri_detail::Zip(
        {{"_rels/.rels", R"(<Relationships><Relationship Id="rId1" Type="http://x/relationships/officeDocument" )"
                         R"(Target="lavoro/libro.xml"/></Relationships>)"},
         {"lavoro/libro.xml",
          R"(<workbook xmlns:r="r"><sheets><sheet name="Clienti" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
         {"lavoro/_rels/libro.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="./fogli/foglio%201.xml"/>)"
          R"(<Relationship Id="rId2" Type="http://x/relationships/sharedStrings" Target="../testi/condivisi.xml"/>)"
          R"(<Relationship Id="rId3" Type="http://x/relationships/styles" Target="/stili.xml"/></Relationships>)"},
         {"testi/condivisi.xml", "<sst><si><t>ROSSI ANNA</t></si><si><t>VERDI LUCA</t></si></sst>"},
         {"stili.xml", R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="00000"/></numFmts>)"
                       R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)"},
         {"lavoro/fogli/foglio 1.xml",
          R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>184</v></c></row>)"
          R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" s="1"><v>20121</v></c></row></sheetData></worksheet>)"}});
    Impostazioni(percorso, "Clienti", {"CognomeNome,A", "Email,C", "CAP,B"});
    Apri([&](ImportaCliXLS& w) {
        Acquisite(2);
        w.T(1).click();
        w.T(2).click();
    });
    const auto clienti = Clienti();
    ASSERT_EQ(clienti.size(), 2u);
    EXPECT_EQ(clienti[0].at("CognomeNome").AsString(), "ROSSI ANNA");
    EXPECT_EQ(clienti[0].at("CAP").AsString(), "00184");
    EXPECT_EQ(clienti[1].at("CognomeNome").AsString(), "VERDI LUCA");
    EXPECT_EQ(clienti[1].at("CAP").AsString(), "20121");
    EXPECT_EQ(ContatoreClienti(), 42);
}

}  // namespace

namespace {

// A guest list whose name column is a formula (the usual =B2&" "&C2) in
// its second row, a text in two fonts in its third, and a formula giving a
// number in its fourth: every card is imported, in every layout the old
// format and the new one are written in, each by what the sheet shows.
TEST_F(LibriScritti, ANameColumnOfFormulasAndTwoFontsIsImportedWhole) {
    using testsupport::CellaProva;
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori()) {
        SCOPED_TRACE(s.nome);
        db::OpenDatabase("ClientiAbituali.mdb").Execute("DELETE FROM ClientiAbituali");
        s.scrivi(files::PathFor(s.file), {{"Clienti",
                                          {{"ROSSI MARIO", "mario@x.it"},
                                           {CellaProva::Formula("VERDI ANNA"), "anna@x.it"},
                                           {CellaProva::Ricca("BIANCHI LUCA"), "luca@x.it"},
                                           {CellaProva::Formula(184), "n@x.it"}}}});
        Importa(s.file, [&] { Acquisite(4); });
        std::vector<std::string> nomi;
        for (const auto& c : Clienti()) nomi.push_back(c.at("CognomeNome").AsString() + " " + c.at("Email").AsString());
        EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI MARIO mario@x.it", "VERDI ANNA anna@x.it",
                                                  "BIANCHI LUCA luca@x.it", "184 n@x.it"}));
    }
}

}  // namespace

namespace {

// The customers on the workbook's second sheet, "Clienti", after a sheet
// of notes: the sheet chosen by name is imported, in every layout of both
// formats, whatever the notes hold; notes holding a cell no sheet can show
// (a day before the calendar, shown as "####") are no reason to refuse
// the customers, and the sheet of notes itself, chosen, is refused naming
// its sheet and its cell.
TEST_F(LibriScritti, TheCustomersOnASheetAfterTheFirstAreImported) {
    using testsupport::CellaProva;
    const struct {
        const char* nome;
        std::vector<std::vector<CellaProva>> note;
    } casi[] = {
        {"honest notes", {{"Elenco di giugno"}, {CellaProva::Data(45445)}}},
        {"notes with a day before the calendar", {{"Elenco di giugno"}, {CellaProva::ConFormato(-1, "dd/mm/yyyy")}}},
    };
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori())
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(s.nome) + ": " + c.nome);
            db::OpenDatabase("ClientiAbituali.mdb").Execute("DELETE FROM ClientiAbituali");
            s.scrivi(files::PathFor(s.file),
                     {{"Note", c.note},
                      {"Clienti", {{"ROSSI MARIO", "mario@x.it"}, {CellaProva::Formula("VERDI ANNA"), "anna@x.it"}}}});
            Importa(s.file, [&] { Acquisite(2); });
            std::vector<std::string> nomi;
            for (const auto& r : Clienti()) nomi.push_back(r.at("CognomeNome").AsString() + " " + r.at("Email").AsString());
            EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI MARIO mario@x.it", "VERDI ANNA anna@x.it"}));
            if (&c == casi) continue;
            // The notes themselves, chosen: refused naming their sheet and cell, nothing written.
            db::OpenDatabase("ClientiAbituali.mdb").Execute("DELETE FROM ClientiAbituali");
            const std::string percorso = files::PathFor(s.file).string();
            Impostazioni(percorso, "Note", {"CognomeNome,A", "Email,B"});
            Apri([&](ImportaCliXLS& w) {
                EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"Note", "Clienti"}));
                ui.expectMsgBox("Impossibile leggere il foglio Note del file " + percorso +
                                    "! La cella A2 ha il giorno -1, fuori dal calendario che il foglio sa mostrare: il "
                                    "file è danneggiato. Nessuna scheda importata.",
                                TitoloImportazione, forms::vbOK, forms::vbExclamation);
                w.T(1).click();
                w.T(2).click();
            });
            EXPECT_TRUE(Clienti().empty());
        }
}

}  // namespace
