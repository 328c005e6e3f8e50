// The .xlsx reader on workbooks built here: shared and inline strings,
// numbers, dates by style, a deflated worksheet, broken files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "guests/libro_excel.h"
#include "guests/xlsx.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/libri_compressi.h"
#include "testsupport/test_data_folder.h"

namespace {

void Put16(std::string& b, uint32_t v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
void Put32(std::string& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A zip of the members given; `comprimi` deflates them.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& membri, bool comprimi) {
    std::string out, dir;
    for (const auto& [nome, dati] : membri) {
        std::string corpo = dati;
        if (comprimi) {
            z_stream z{};
            deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            corpo.resize(deflateBound(&z, dati.size()));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.data()));
            z.avail_in = dati.size();
            z.next_out = reinterpret_cast<Bytef*>(corpo.data());
            z.avail_out = corpo.size();
            deflate(&z, Z_FINISH);
            corpo.resize(z.total_out);
            deflateEnd(&z);
        }
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(dati.data()), dati.size());
        const uint32_t offset = out.size();
        Put32(out, 0x04034b50), Put16(out, 20), Put16(out, 0), Put16(out, comprimi ? 8 : 0), Put32(out, 0);
        Put32(out, crc), Put32(out, corpo.size()), Put32(out, dati.size()), Put16(out, nome.size()), Put16(out, 0);
        out += nome + corpo;
        Put32(dir, 0x02014b50), Put16(dir, 20), Put16(dir, 20), Put16(dir, 0), Put16(dir, comprimi ? 8 : 0);
        Put32(dir, 0), Put32(dir, crc), Put32(dir, corpo.size()), Put32(dir, dati.size()), Put16(dir, nome.size());
        Put16(dir, 0), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0), Put32(dir, 0), Put32(dir, offset);
        dir += nome;
    }
    const uint32_t inizio = out.size();
    out += dir;
    Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0), Put16(out, membri.size()), Put16(out, membri.size());
    Put32(out, dir.size()), Put32(out, inizio), Put16(out, 0);
    return out;
}

const std::string Workbook =
    R"(<?xml version="1.0"?><workbook xmlns:r="x"><sheets><sheet name="Gruppo" sheetId="1" r:id="rId3"/>)"
    R"(<sheet name="Altro" sheetId="2" r:id="rId1"/></sheets></workbook>)";
// The worksheets alone; the shared strings and the styles are parts the
// workbook names by their relationship's type.
const std::string RelsFogli =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Target="worksheets/sheet1.xml"/></Relationships>)";
const std::string Rels =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://x/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId5" Type="http://x/relationships/styles" Target="/xl/styles.xml"/></Relationships>)";
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The parts of a workbook are UTF-8, whatever the program holds inside.
const std::string Shared =
    U8(u8R"(<sst><si><t>ROSSI MARIO</t></si><si><r><t>Città </t></r><r><t>d&apos;Arte</t></r></si></sst>)");
const std::string Styles =
    R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts>)"
    R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
const std::string Sheet1 =
    R"(<worksheet><sheetData><row r="2"><c r="B2"><v>101</v></c><c r="C2" t="s"><v>0</v></c>)"
    R"(<c r="D2" t="s"><v>1</v></c><c r="E2" t="inlineStr"><is><t>M&amp;I</t></is></c>)"
    R"(<c r="F2"><v>1.5</v></c><c r="J2" s="1"><v>29295</v></c><c r="K2" s="2"><v>45658</v></c>)"
    R"(<c r="L2" t="str"><f>A1</f><v>calcolato</v></c></row></sheetData></worksheet>)";
const std::string Sheet2 = R"(<worksheet><sheetData><row r="2"><c r="C2" t="inlineStr"><is><t>NO</t></is></c></row></sheetData></worksheet>)";

class LibroXlsx : public ::testing::Test {
protected:
    std::filesystem::path Scrivi(const std::string& nome, const std::string& byte) {
        const auto p = files::PathFor(nome);
        std::ofstream(p, std::ios::binary) << byte;
        return p;
    }
    TestDataFolder data;
};

TEST_F(LibroXlsx, ReadsTheFirstSheetAsShown) {
    for (bool comprimi : {false, true}) {
        SCOPED_TRACE(comprimi);
        auto libro = guests::ApriXlsx(Scrivi("g.xlsx", Zip({{"xl/workbook.xml", Workbook},
                                                             {"xl/_rels/workbook.xml.rels", Rels},
                                                             {"xl/sharedStrings.xml", Shared},
                                                             {"xl/styles.xml", Styles},
                                                             {"xl/worksheets/sheet1.xml", Sheet1},
                                                             {"xl/worksheets/sheet2.xml", Sheet2}},
                                                            comprimi)));
        ASSERT_TRUE(libro);
        EXPECT_EQ(libro->Cella("B", 2), "101");
        EXPECT_EQ(libro->Cella("C", 2), "ROSSI MARIO");
        EXPECT_EQ(libro->Cella("D", 2), "Città d'Arte");  // 1252 inside the program
        EXPECT_EQ(libro->Cella("E", 2), "M&I");
        EXPECT_EQ(libro->Cella("F", 2), "1.5");
        EXPECT_EQ(libro->Cella("J", 2), "15/03/1980");
        EXPECT_EQ(libro->Cella("K", 2), "01/01/2025");
        EXPECT_EQ(libro->Cella("L", 2), "calcolato");
        EXPECT_EQ(libro->Cella("C", 3), "");
    }
}

TEST_F(LibroXlsx, BrokenOrMissingFilesAreRefused) {
    EXPECT_FALSE(guests::ApriXlsx(files::PathFor("manca.xlsx")));
    EXPECT_FALSE(guests::ApriXlsx(Scrivi("vecchio.xls", std::string("\xD0\xCF\x11\xE0 binario", 12))));
    EXPECT_FALSE(guests::ApriXlsx(Scrivi("senza.xlsx", Zip({{"xl/workbook.xml", Workbook}}, true))));
    std::string tronco = Zip({{"xl/workbook.xml", Workbook}, {"xl/_rels/workbook.xml.rels", Rels},
                              {"xl/worksheets/sheet1.xml", Sheet1}}, true);
    tronco.erase(100, 200);
    EXPECT_FALSE(guests::ApriXlsx(Scrivi("tronco.xlsx", tronco)));
}

// What a workbook expands to is not weighed before it is read: the caps of
// the reading process bound what it costs. Workbooks of a few MB on disk
// expanding past 32 MB (a register of 50.000 customers by 20 columns,
// 100.000 by 10) are read to their last row; a few KB expanding to one row
// over and over are read within the caps; a few hundred KB expanding to one
// text of hundreds of MB meet the memory cap and are refused saying so.
TEST_F(LibroXlsx, WhatAWorkbookExpandsToIsBoundedByTheCapsOfTheReading) {
    struct Onesto {
        int righe, colonne;
    };
    for (const Onesto& o : {Onesto{50000, 20}, Onesto{100000, 10}}) {
        SCOPED_TRACE(std::to_string(o.righe) + " x " + std::to_string(o.colonne));
        uint64_t espanso = 0;
        const auto p = Scrivi("registro.xlsx", testsupport::XlsxCompresso(o.righe, [&](int r, std::string& x) {
            const size_t prima = x.size();
            for (int c = 0; c < o.colonne; ++c) {
                const std::string rif = testsupport::libri_detail::Colonna(size_t(c)) + std::to_string(r);
                if (c % 2) x += "<c r=\"" + rif + "\"><v>" + std::to_string(r * 100 + c) + "</v></c>";
                else x += "<c r=\"" + rif + "\" t=\"inlineStr\"><is><t>CLIENTE " + std::to_string(r) + "</t></is></c>";
            }
            espanso += x.size() - prima;
        }));
        ASSERT_GT(espanso, 32u << 20);
        ASSERT_LT(std::filesystem::file_size(p), 8u << 20);
        std::string motivo = "da sostituire";
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(motivo, "");
        EXPECT_EQ(libro->UltimaRiga(), o.righe);
        EXPECT_EQ(libro->Cella("A", 1), "CLIENTE 1");
        const std::string ultima = testsupport::libri_detail::Colonna(size_t(o.colonne - 1));
        EXPECT_EQ(libro->Cella(ultima, o.righe), std::to_string(o.righe * 100 + o.colonne - 1));
        EXPECT_EQ(libro->Cella("A", o.righe + 1), "");
    }

    std::string righe;
    for (int i = 0; i < 200000; ++i) righe += R"(<row><c t="inlineStr"><is><t>ROSSI</t></is></c></row>)";
    const std::string foglio = "<worksheet><sheetData>" + righe + "</sheetData></worksheet>";
    const auto bomba = Scrivi("bomba.xlsx", Zip({{"xl/workbook.xml", Workbook},
                                                 {"xl/_rels/workbook.xml.rels", RelsFogli},
                                                 {"xl/worksheets/sheet1.xml", foglio},
                                                 {"xl/worksheets/sheet2.xml", Sheet2}},
                                                true));
    ASSERT_LT(std::filesystem::file_size(bomba), 100u << 10);
    ASSERT_GT(foglio.size(), 8u << 20);
    std::string motivo = "da sostituire";
    auto libro = guests::ApriLibro(bomba, &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_EQ(libro->Cella("A", 2), "ROSSI");
    EXPECT_EQ(libro->UltimaRiga(), 200000);

    // 400 MB of one text, made and deflated a MB at a time.
    int pezzi = 0;
    const std::string mega(1 << 20, 'x');
    const auto enorme = Scrivi("enorme.xlsx", testsupport::XlsxCompresso([&](std::string& x) {
        if (pezzi == 0) x = R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)";
        if (++pezzi <= 400) return x += mega, true;
        x += "</t></is></c></row></sheetData></worksheet>";
        return false;
    }));
    ASSERT_LT(std::filesystem::file_size(enorme), 2u << 20);
    EXPECT_FALSE(guests::ApriLibro(enorme, &motivo));
    EXPECT_THAT(motivo, ::testing::MatchesRegex(testsupport::LetturaOltreLaMemoria()));
}

// A chart sheet has a tab but no cells: it is not listed, so the position of
// a listed name is the position of its worksheet.
TEST_F(LibroXlsx, ChartSheetsAreNotListed) {
    const std::string wb =
        R"(<workbook xmlns:r="x"><sheets><sheet name="Grafico" sheetId="1" r:id="rId1"/>)"
        R"(<sheet name="Dati" sheetId="2" r:id="rId2"/><sheet name="Altri" sheetId="3" r:id="rId3"/></sheets></workbook>)";
    const std::string rels =
        R"(<Relationships><Relationship Id="rId1" Type="http://x/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://x/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://x/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
        R"(<Relationship Id="rId4" Type="http://x/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId5" Type="http://x/relationships/styles" Target="styles.xml"/></Relationships>)";
    auto libro = guests::ApriXlsx(Scrivi("g.xlsx", Zip({{"xl/workbook.xml", wb},
                                                         {"xl/_rels/workbook.xml.rels", rels},
                                                         {"xl/sharedStrings.xml", Shared},
                                                         {"xl/styles.xml", Styles},
                                                         {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
                                                         {"xl/worksheets/sheet1.xml", Sheet2},
                                                         {"xl/worksheets/sheet2.xml", Sheet1}},
                                                        true)));
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Fogli(), (std::vector<std::string>{"Dati", "Altri"}));
    EXPECT_EQ(libro->Cella("C", 2), "NO");
    ASSERT_TRUE(libro->ScegliFoglio(2));
    EXPECT_EQ(libro->Cella("B", 2), "101");
}

}  // namespace

namespace {

std::string Ripeti(const std::string& s, int volte) {
    std::string out;
    for (int i = 0; i < volte; ++i) out += s;
    return out;
}

// Every part the reader takes, when it is not well-formed, refuses the whole
// workbook with the parser's words and the part named (a worksheet refuses
// its own choice, the workbook opening on its other sheet): elements opened and
// never closed, closed out of order, undefined entities, bytes that are not
// UTF-8, entities that expand without end. Each file stays within a few KB,
// as the ones that froze the workstation; the last case holds a few MB of
// unclosed cells, which a reader that seeks each end from its start never finishes.
TEST_F(LibroXlsx, AMalformedPartRefusesTheWorkbookWithTheParsersWords) {
    struct Caso {
        const char* parte;
        std::string xml;
        const char* errore;
        size_t massimo;  // bytes of the file
    };
    const std::string lol =
        R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">)"
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
        R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">)"
        R"(<!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"><!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">)"
        R"(<!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]><sst><si><t>&h;</t></si></sst>)";
    const std::vector<Caso> casi{
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\">" + Ripeti("<c r=\"A1\"><v>1</v>", 100),
         "no element found", 4u << 10},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"1\">" + Ripeti("<c r=\"A1\" t=\"inlineStr\"><is><t>ROSSI", 300),
         "no element found", 4u << 10},
        {"xl/sharedStrings.xml", "<sst>" + Ripeti("<si><t>ROSSI", 300), "no element found", 4u << 10},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</c></v></row></sheetData></worksheet>",
         "mismatched tag", 4u << 10},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><c r=\"A1\" t=\"str\"><v>&nbsp;</v></c></sheetData></worksheet>",
         "undefined entity", 4u << 10},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><c r=A1><v>1</v></c></sheetData></worksheet>",
         "not well-formed (invalid token)", 4u << 10},
        {"xl/sharedStrings.xml", "<sst><si><t>Citt\xE0</t></si></sst>", "not well-formed (invalid token)", 4u << 10},
        {"xl/sharedStrings.xml", "<sst/><sst/>", "junk after document element", 4u << 10},
        {"xl/sharedStrings.xml", lol, "limit on input amplification factor", 4u << 10},
        {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"14\"></cellXfs></styleSheet>", "mismatched tag", 4u << 10},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"G\" r:id=\"rId3\">", "no element found", 4u << 10},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId3\" Target=\"worksheets/sheet1.xml\"",
         "unclosed token", 4u << 10},
        {"xl/worksheets/sheet1.xml", "", "no element found", 4u << 10},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\">" + Ripeti("<c r=\"A1\"><v>1</v>", 200000),
         "no element found", 64u << 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.parte) + ": " + c.xml.substr(0, 80));
        std::vector<std::pair<std::string, std::string>> parti{{"xl/workbook.xml", Workbook},
                                                               {"xl/_rels/workbook.xml.rels", Rels},
                                                               {"xl/sharedStrings.xml", Shared},
                                                               {"xl/styles.xml", Styles},
                                                               {"xl/worksheets/sheet1.xml", Sheet1},
                                                               {"xl/worksheets/sheet2.xml", Sheet2}};
        for (auto& [nome, xml] : parti)
            if (nome == c.parte) xml = c.xml;
        const auto p = Scrivi("guasto.xlsx", Zip(parti, true));
        ASSERT_LT(std::filesystem::file_size(p), c.massimo);
        std::string motivo;
        auto libro = guests::ApriXlsx(p, &motivo);
        if (std::string(c.parte).starts_with("xl/worksheets/")) {
            // A worksheet's damage refuses that sheet: the workbook opens on its other one.
            ASSERT_TRUE(libro) << motivo;
            EXPECT_FALSE(libro->ScegliFoglio(1));
            motivo = libro->MotivoFoglio();
        } else {
            EXPECT_FALSE(libro);
        }
        EXPECT_EQ(motivo.rfind(std::string("La parte ") + c.parte + " del file non è XML valido: " + c.errore, 0), 0u)
            << motivo;
    }
}

// A member whose bytes do not match its checksum is refused as damaged.
TEST_F(LibroXlsx, AMemberThatDoesNotMatchItsRecordIsRefusedAsDamaged) {
    const std::vector<std::pair<std::string, std::string>> parti{{"xl/workbook.xml", Workbook},
                                                                 {"xl/_rels/workbook.xml.rels", RelsFogli},
                                                                 {"xl/worksheets/sheet1.xml", Sheet1}};
    std::string byte = Zip(parti, false);
    const size_t dove = byte.find("<v>101");
    ASSERT_NE(dove, std::string::npos);
    byte[dove + 3] = '9';  // a digit changed: still XML, not the bytes the checksum was taken on
    std::string motivo;
    EXPECT_FALSE(guests::ApriXlsx(Scrivi("crc.xlsx", byte), &motivo));
    EXPECT_EQ(motivo, "La parte xl/worksheets/sheet1.xml del file è danneggiata.");
}

}  // namespace

namespace {

// A cell's reference and a row's number are optional in the format: a cell
// without one is the one after the cell before in its row (the first in
// column A), a row without one the one after the row before. References
// and order mix in one sheet; a reference given always counts.
TEST_F(LibroXlsx, CellsAndRowsWithoutAReferenceAreReadByTheirOrder) {
    const std::string is = R"( t="inlineStr"><is><t>)";
    struct Caso {
        const char* nome;
        std::string righe;
        std::vector<std::tuple<const char*, int, const char*>> celle;  // column, row, text
        int ultima;
    };
    const std::vector<Caso> casi{
        {"no reference at all",
         "<row><c" + is + "Nome</t></is></c><c" + is + "Email</t></is></c></row>" + "<row><c" + is +
             "ROSSI</t></is></c><c" + is + "r@x.it</t></is></c><c><v>7</v></c></row>",
         {{"A", 1, "Nome"}, {"B", 1, "Email"}, {"A", 2, "ROSSI"}, {"B", 2, "r@x.it"}, {"C", 2, "7"}, {"D", 2, ""}},
         2},
        {"rows numbered, cells by order",
         "<row r=\"3\"><c" + is + "BIANCHI</t></is></c><c><v>5</v></c></row><row r=\"7\"><c><v>1</v></c></row>",
         {{"A", 3, "BIANCHI"}, {"B", 3, "5"}, {"A", 7, "1"}, {"A", 4, ""}},
         7},
        {"references and order mixed",
         "<row r=\"2\"><c r=\"C2\"><v>3</v></c><c><v>4</v></c><c r=\"F2\"><v>6</v></c><c><v>7</v></c></row>"
         "<row><c><v>8</v></c></row><row><c r=\"B9\"><v>9</v></c><c><v>10</v></c></row>",
         {{"C", 2, "3"}, {"D", 2, "4"}, {"F", 2, "6"}, {"G", 2, "7"}, {"A", 3, "8"}, {"B", 9, "9"}, {"C", 9, "10"}},
         9},
        {"an empty cell keeps its place",
         "<row><c" + is + "VERDI</t></is></c><c/><c" + is + "terza</t></is></c></row>",
         {{"A", 1, "VERDI"}, {"B", 1, ""}, {"C", 1, "terza"}},
         1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = files::PathFor("ordine.xlsx");
        testsupport::ScriviXlsxFoglio(p, "Clienti", c.righe);
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        for (const auto& [colonna, riga, testo] : c.celle) EXPECT_EQ(libro->Cella(colonna, riga), testo) << colonna << riga;
        EXPECT_EQ(libro->UltimaRiga(), c.ultima);
    }
}

// A date is the day the workbook wrote, however it wrote it: a day number
// of a workbook in the 1904 date system ("1" or "true"), a date-typed cell
// in ISO 8601 text (the day, with or without its hour; an hour alone stays
// as written), as the same days in a .xls of either system.
TEST_F(LibroXlsx, DatesAreTheDaysTheWorkbookWrote) {
    // 14/03/1980 is day 29.294 of the 1900 system and 27.832 of the 1904 one.
    struct Caso {
        const char* nome;
        std::string proprieta, cella;
        const char* atteso;
    };
    const std::vector<Caso> casi{
        {"1900 system", "", R"(<c r="A1" s="1"><v>29294</v></c>)", "14/03/1980"},
        {"1900 system said", R"(date1904="0")", R"(<c r="A1" s="1"><v>29294</v></c>)", "14/03/1980"},
        {"1904 system", R"(date1904="1")", R"(<c r="A1" s="1"><v>27832</v></c>)", "14/03/1980"},
        {"1904 system as true", R"(date1904="true")", R"(<c r="A1" s="2"><v>27832.75</v></c>)", "14/03/1980"},
        {"1904 system, its day 0", R"(date1904="1")", R"(<c r="A1" s="1"><v>0</v></c>)", "01/01/1904"},
        {"1904 system, a number", R"(date1904="1")", R"(<c r="A1"><v>1980</v></c>)", "1980"},
        {"ISO day", "", R"(<c r="A1" t="d"><v>1980-03-14</v></c>)", "14/03/1980"},
        {"ISO day and hour", "", R"(<c r="A1" t="d" s="2"><v>2024-01-05T10:30:00</v></c>)", "05/01/2024"},
        {"ISO day in a 1904 workbook", R"(date1904="1")", R"(<c r="A1" t="d"><v>1980-03-14T00:00:00Z</v></c>)",
         "14/03/1980"},
        {"ISO hour alone", "", R"(<c r="A1" t="d"><v>10:30:00</v></c>)", "10:30:00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = files::PathFor("date.xlsx");
        testsupport::ScriviXlsxFoglio(p, "Date", "<row r=\"1\">" + c.cella + "</row>", c.proprieta);
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(libro->Cella("A", 1), c.atteso);
    }
    for (bool sistema1904 : {false, true}) {
        SCOPED_TRACE(sistema1904 ? ".xls 1904" : ".xls 1900");
        const auto p = files::PathFor("date.xls");
        (sistema1904 ? testsupport::ScriviXls1904 : testsupport::ScriviXls)(
            p, {{"Date", {{testsupport::CellaProva::Data(sistema1904 ? 27832 : 29294)}}}});
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(libro->Cella("A", 1), "14/03/1980");
    }
}

}  // namespace

namespace {

// A part expanding past what one part may (64 MB and a KB for each byte of
// the file, never beyond 1 GB) is refused naming that cap, not as damaged,
// whatever it is made of: here 3 GB of blanks between its cells, in a file
// of a few MB whose zip is sound.
TEST_F(LibroXlsx, APartExpandingPastItsCapIsRefusedNamingTheCap) {
    {
        const uint64_t mb = 3072;
        const std::string blanchi(16u << 20, ' ');
        uint64_t scritti = 0;
        const auto p = Scrivi("vuoti.xlsx", testsupport::XlsxCompresso([&](std::string& x) {
            if (scritti == 0) x = R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row>)";
            if (scritti < (mb << 20)) return x += blanchi, scritti += blanchi.size(), true;
            x += "</sheetData></worksheet>";
            return false;
        }));
        const uint64_t dimensione = std::filesystem::file_size(p);
        const uint64_t limite = std::min<uint64_t>(1024, 64 + 1024 * dimensione / (1u << 20));
        ASSERT_GT(mb, limite);
        std::string motivo;
        EXPECT_FALSE(guests::ApriLibro(p, &motivo));
        EXPECT_EQ(motivo, "La parte xl/worksheets/sheet1.xml del file si espande oltre i " + std::to_string(limite) +
                              " MB ammessi per un file di " + text::Format(double(dimensione), "#,##0") + " byte.");
    }
}

}  // namespace

namespace {

// The workbook of one worksheet whose shared strings, styles and sheet are
// `condivise`, `formati` (numFmt elements), `stili` (numFmtId of each cell
// style) and `righe`; its shared strings are kept at `parte`, as the
// relationships name it.
std::string LibroCon(const std::string& righe, const std::string& condivise = "<si><t>ROSSI</t></si><si><t>BIANCHI</t></si>",
                     const std::string& parte = "xl/sharedStrings.xml", const std::string& formati = "",
                     const std::vector<int>& stili = {0}) {
    std::string xf;
    for (int f : stili) xf += "<xf numFmtId=\"" + std::to_string(f) + "\"/>";
    return Zip({{"xl/workbook.xml",
                 R"(<workbook xmlns:r="r"><sheets><sheet name="Clienti" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
                {"xl/_rels/workbook.xml.rels",
                 R"(<Relationships><Relationship Id="rId1" Type="http://x/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                 R"(<Relationship Id="rId2" Type="http://x/relationships/sharedStrings" Target="/)" + parte + R"("/>)"
                 R"(<Relationship Id="rId3" Type="http://x/relationships/styles" Target="styles.xml"/></Relationships>)"},
                {parte, "<sst>" + condivise + "</sst>"},
                {"xl/styles.xml", "<styleSheet><numFmts>" + formati + "</numFmts><cellXfs>" + xf + "</cellXfs></styleSheet>"},
                {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + righe + "</sheetData></worksheet>"}},
               true);
}

// A cell that cannot be read is a damaged workbook: it is refused naming the
// cell (a shared string the workbook does not hold, a number that is none, a
// reference or a row past the format's last, 1.048.576), never read as
// empty. Beside them, the honest workbooks it must read: the last row of the
// format, shared strings kept where the relationships say.
TEST_F(LibroXlsx, ACellThatCannotBeReadRefusesTheWorkbookNamingIt) {
    const std::string s = " t=\"s\"><v>";
    struct Caso {
        const char* nome;
        std::string righe;
        std::string motivo;  // "" read
        std::string parte = "xl/sharedStrings.xml";
    };
    const std::vector<Caso> casi{
        {"a shared string the workbook does not hold",
         "<row r=\"1\"><c r=\"A1\"" + s + "0</v></c></row><row r=\"2\"><c r=\"A2\"" + s +
             "7</v></c></row><row r=\"3\"><c r=\"A3\"" + s + "1</v></c></row>",
         "La cella A2 rimanda al testo condiviso \"7\", che il file non contiene (ne ha 2): il file è danneggiato."},
        {"a shared string by no number", "<row r=\"1\"><c r=\"B1\"" + s + "uno</v></c></row>",
         "La cella B1 rimanda al testo condiviso \"uno\", che il file non contiene (ne ha 2): il file è danneggiato."},
        {"a shared string by no position", "<row r=\"1\"><c r=\"C1\" t=\"s\"/></row>",
         "La cella C1 rimanda al testo condiviso \"\", che il file non contiene (ne ha 2): il file è danneggiato."},
        {"a number that is none", "<row r=\"4\"><c r=\"AB4\"><v>12a</v></c></row>",
         "La cella AB4 non ha un numero leggibile (\"12a\"): il file è danneggiato."},
        {"a reference past the last column", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>",
         "La cella \"XFE1\" non ha un riferimento valido: il file è danneggiato."},
        {"a row past the format's last", "<row r=\"2147483647\"><c r=\"A2147483647\"><v>1</v></c></row>",
         "Il foglio ha la riga 2.147.483.647, oltre l'ultima che il formato ammette (1.048.576): il file è danneggiato."},
        {"a cell past the format's last row", "<row r=\"1\"><c r=\"B1048577\"><v>1</v></c></row>",
         "La cella B1048577 è oltre l'ultima riga che il formato ammette (1.048.576): il file è danneggiato."},
        {"a row by order past the format's last", "<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>",
         "Il foglio ha la riga 1.048.577, oltre l'ultima che il formato ammette (1.048.576): il file è danneggiato."},
        {"a row number that is none", "<row r=\"uno\"><c><v>1</v></c></row>",
         "La riga \"uno\" del foglio non ha un numero di riga valido: il file è danneggiato."},
        {"the format's last row", "<row r=\"1\"><c r=\"A1\"" + s + "1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"" + s + "0</v></c></row>",
         ""},
        {"shared strings where the relationships say",
         "<row r=\"1\"><c r=\"A1\"" + s + "1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"" + s + "0</v></c></row>", "",
         "xl/testi/condivisi.xml"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = Scrivi("guasto.xlsx", LibroCon(c.righe, "<si><t>ROSSI</t></si><si><t>BIANCHI</t></si>", c.parte));
        for (bool separato : {false, true}) {
            std::string motivo = "da sostituire";
            auto libro = separato ? guests::ApriLibro(p, &motivo) : guests::ApriXlsx(p, &motivo);
            if (!c.motivo.empty()) {
                EXPECT_FALSE(libro);
                EXPECT_EQ(motivo, c.motivo);
                continue;
            }
            ASSERT_TRUE(libro) << motivo;
            EXPECT_EQ(libro->Cella("A", 1), "BIANCHI");
            EXPECT_EQ(libro->Cella("A", 1048576), "ROSSI");
            EXPECT_EQ(libro->UltimaRiga(), 1048576);
        }
    }

    // A worksheet after the first is refused the same way when chosen.
    auto libro = guests::ApriXlsx(
        Scrivi("secondo.xlsx",
               Zip({{"xl/workbook.xml", Workbook},
                    {"xl/_rels/workbook.xml.rels", Rels},
                    {"xl/sharedStrings.xml", Shared},
                    {"xl/styles.xml", Styles},
                    {"xl/worksheets/sheet1.xml", Sheet1},
                    {"xl/worksheets/sheet2.xml", "<worksheet><sheetData><row r=\"5\"><c r=\"D5\"" + s +
                                                     "2</v></c></row></sheetData></worksheet>"}},
                   true)));
    ASSERT_TRUE(libro);
    EXPECT_FALSE(libro->ScegliFoglio(2));
    EXPECT_EQ(libro->MotivoFoglio(),
              "La cella D5 rimanda al testo condiviso \"2\", che il file non contiene (ne ha 2): il file è danneggiato.");

    // Shared strings kept at the usual path but named by no relationship are
    // none of the workbook's: a cell showing one refuses its sheet.
    const std::string senza = Zip({{"xl/workbook.xml", Workbook},
                                   {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet2.xml"/>)"
                                                                  R"(<Relationship Id="rId3" Target="worksheets/sheet1.xml"/></Relationships>)"},
                                   {"xl/sharedStrings.xml", Shared},
                                   {"xl/worksheets/sheet1.xml", Sheet1},
                                   {"xl/worksheets/sheet2.xml", Sheet2}},
                                  true);
    std::string motivo;
    auto senzaTesti = guests::ApriXlsx(Scrivi("senza.xlsx", senza), &motivo);
    ASSERT_TRUE(senzaTesti) << motivo;
    EXPECT_FALSE(senzaTesti->ScegliFoglio(1));
    EXPECT_EQ(senzaTesti->MotivoFoglio(),
              "La cella C2 rimanda al testo condiviso \"0\", che il file non contiene (ne ha 0): il file è danneggiato.");
}

// A number is read as the spreadsheet shows it under a format of whole
// numbers: the digits the zeros of the section it shows with require (by its
// sign, or by the sections' conditions), rounded, its sign kept and the
// section's literal text (quoted, escaped, a currency, a colour, a blank's
// width) left out: a postcode 184 is "00184" under "00000", `"CAP "00000`
// and "00000;-00000". A format that shows more than a whole number (a
// decimal point, thousands, a percent, an exponent, text, a time) or a
// section showing no digit keeps the number's own text.
TEST_F(LibroXlsx, AWholeNumberFormatIsShownAsTheSpreadsheetShowsIt) {
    struct Caso {
        std::string formato;  // "" the general format; "[1]" Excel's own format 1, "0"
        const char* valore;
        const char* atteso;
    };
    const std::vector<Caso> casi{
        {"00000", "184", "00184"},
        {"00000", "184.6", "00185"},
        {"00000", "123456", "123456"},
        {"00000", "-5", "-00005"},
        {"00000", "0", "00000"},
        {"#0000", "12", "0012"},
        {"0000#", "184", "0184"},
        {"00000;-00000", "184", "00184"},
        {"00000;-00000", "-184", "-00184"},
        {"00000;(0000);\"nulla\"", "-184", "-0184"},
        {"00000;(0000);\"nulla\"", "0", "0"},
        {"\"CAP \"00000", "184", "00184"},
        {R"(\C\A\P 00000)", "184", "00184"},
        {R"(\d\a\y 0000_y)", "184", "0184"},
        {"[Red]0000;[Color10]-000", "-5", "-005"},
        {U8(u8"[$€-410] 0000_)"), "184", "0184"},
        {"00000-0000", "184", "000000184"},
        {"000 000 0000", "3331234567", "3331234567"},
        {"[<1000]0000;00000", "184", "0184"},
        {"[<1000]0000;00000", "1840", "01840"},
        {"[>=100]000;[<0]-0;00", "5", "05"},
        {"[>=100]000;[<0]-0;00", "-5", "-5"},
        {"[1]", "1.5", "2"},
        {"[1]", "2.5", "3"},
        {"", "184", "184"},
        {"", "1.5", "1.5"},
        {"0.00", "1.5", "1.5"},
        {"#,##0", "1234", "1234"},
        {"0%", "0.5", "0.5"},
        {"0.0E+00", "1234", "1234"},
        {"@", "184", "184"},
        {"General", "1.5", "1.5"},
        {"\"zero\";-0", "5", "5"},
        {"[h]:mm", "1.5", "36:00"},
        {"hh:mm", "0.75", "18:00"},
        {"dd/mm/yyyy", "29294", "14/03/1980"},
    };
    // Each format its own style; the general one and Excel's own "0" by
    // their built-in numbers.
    std::string formati;
    std::vector<int> stili{0, 1};
    std::map<std::string, int> stile{{"", 0}, {"[1]", 1}};
    for (const Caso& c : casi)
        if (stile.emplace(c.formato, int(stili.size())).second) {
            const int id = 164 + int(stili.size());
            formati += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
                       testsupport::libri_detail::Xml(c.formato, true) + "\"/>";
            stili.push_back(id);
        }
    std::string righe;
    for (size_t i = 0; i < casi.size(); ++i)
        righe += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\" s=\"" +
                 std::to_string(stile.at(casi[i].formato)) + "\"><v>" + casi[i].valore + "</v></c></row>";
    const auto p = Scrivi("cap.xlsx", LibroCon(righe, "", "xl/sharedStrings.xml", formati, stili));
    std::string motivo;
    auto libro = guests::ApriLibro(p, &motivo);
    ASSERT_TRUE(libro) << motivo;
    for (size_t i = 0; i < casi.size(); ++i)
        EXPECT_EQ(libro->Cella("A", int(i + 1)), casi[i].atteso) << casi[i].formato << " " << casi[i].valore;
}

}  // namespace


namespace {

// The workbook and each part it names lie where the relationships say: the
// package's own name the workbook (in any folder), the workbook's name its
// worksheets, shared strings and styles, relative to its folder ("./",
// "../") or from the root, with escaped characters ("%20"). A part named
// and not there, or named above the package's root, is refused naming it.
TEST_F(LibroXlsx, EveryPartIsFoundWhereTheRelationshipsNameIt) {
    const std::string foglio =
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><r><t>M&amp;</t></r>)"
        R"(<r><rPr/><t>I</t></r></is></c><c r="C1" s="1"><v>184</v></c></row></sheetData></worksheet>)";
    const std::string libro = R"(<workbook xmlns:r="r"><sheets><sheet name="Clienti" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const auto rels = [](const std::string& foglio, const std::string& testi, const std::string& stili) {
        return R"(<Relationships><Relationship Id="rId1" Type="http://x/relationships/worksheet" Target=")" + foglio +
               R"("/><Relationship Id="rId2" Type="http://x/relationships/sharedStrings" Target=")" + testi +
               R"("/><Relationship Id="rId3" Type="http://x/relationships/styles" Target=")" + stili +
               R"("/></Relationships>)";
    };
    const std::string testi = "<sst><si><t>ROSSI</t></si></sst>";
    const std::string stili = R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="00000"/></numFmts>)"
                              R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)";
    const std::string pacchetto =
        R"(<Relationships><Relationship Id="rId1" Type="http://x/relationships/officeDocument" Target="/lavoro/libro.xml"/>)"
        R"(</Relationships>)";
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::string, std::string>> parti;
        std::string motivo;  // "" read
    };
    const std::vector<Caso> casi{
        {"relative steps",
         {{"xl/workbook.xml", libro},
          {"xl/_rels/workbook.xml.rels", rels("./worksheets/../worksheets/sheet1.xml", "../xl/sharedStrings.xml", "./styles.xml")},
          {"xl/sharedStrings.xml", testi}, {"xl/styles.xml", stili}, {"xl/worksheets/sheet1.xml", foglio}},
         ""},
        {"escaped characters",
         {{"xl/workbook.xml", libro},
          {"xl/_rels/workbook.xml.rels", rels("worksheets/foglio%201.xml", "testi%20condivisi.xml", "/xl/styles.xml")},
          {"xl/testi condivisi.xml", testi}, {"xl/styles.xml", stili}, {"xl/worksheets/foglio 1.xml", foglio}},
         ""},
        {"the workbook in another folder",
         {{"_rels/.rels", pacchetto},
          {"lavoro/libro.xml", libro},
          {"lavoro/_rels/libro.xml.rels", rels("fogli/uno.xml", "testi.xml", "/stili/stili.xml")},
          {"lavoro/testi.xml", testi}, {"stili/stili.xml", stili}, {"lavoro/fogli/uno.xml", foglio}},
         ""},
        {"the workbook's relationships missing",
         {{"_rels/.rels", pacchetto}, {"lavoro/libro.xml", libro}, {"lavoro/fogli/uno.xml", foglio}},
         "Nel file manca la parte lavoro/_rels/libro.xml.rels."},
        {"shared strings named and not there",
         {{"xl/workbook.xml", libro},
          {"xl/_rels/workbook.xml.rels", rels("worksheets/sheet1.xml", "sharedStrings.xml", "styles.xml")},
          {"xl/styles.xml", stili}, {"xl/worksheets/sheet1.xml", foglio}},
         "Nel file manca la parte xl/sharedStrings.xml."},
        {"shared strings named above the root",
         {{"xl/workbook.xml", libro},
          {"xl/_rels/workbook.xml.rels", rels("worksheets/sheet1.xml", "../../sharedStrings.xml", "styles.xml")},
          {"xl/sharedStrings.xml", testi}, {"xl/styles.xml", stili}, {"xl/worksheets/sheet1.xml", foglio}},
         "Nel file manca la parte ../../sharedStrings.xml."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = Scrivi("parti.xlsx", Zip(c.parti, true));
        for (bool separato : {false, true}) {
            std::string motivo = "da sostituire";
            auto letto = separato ? guests::ApriLibro(p, &motivo) : guests::ApriXlsx(p, &motivo);
            if (!c.motivo.empty()) {
                EXPECT_FALSE(letto);
                EXPECT_EQ(motivo, c.motivo);
                continue;
            }
            ASSERT_TRUE(letto) << motivo;
            EXPECT_EQ(letto->Fogli(), std::vector<std::string>{"Clienti"});
            EXPECT_EQ(letto->Cella("A", 1), "ROSSI");
            EXPECT_EQ(letto->Cella("B", 1), "M&I");
            EXPECT_EQ(letto->Cella("C", 1), "00184");
        }
    }
}

}  // namespace

namespace {

// Every cell the file gives is read as the file carries it, or the workbook
// is refused naming the cell: a formula saved without its result, a style
// the workbook lacks, a truth value other than 0 and 1, a cell given twice.
// A phonetic run (the reading of a name written above it) is no part of the
// text, in a shared string as in an inline one. Beside them, the honest
// cells they must let through: a formula with its result (of every type, an
// empty text too), a plain number, a date and a postcode by their styles,
// the default style, 0 and 1, a cell without a value.
TEST_F(LibroXlsx, WhatACellDoesNotCarryOrTheFormatDoesNotAllowRefusesTheWorkbookNamingIt) {
    // Shared strings 0 "ROSSI" and 1 "BIANCHI", each with a phonetic run.
    const std::string condivise =
        R"(<si><t>ROSSI</t><rPh sb="0" eb="5"><t>XX</t></rPh><phoneticPr fontId="1"/></si>)"
        R"(<si><r><t>BIAN</t></r><r><rPr/><t>CHI</t></r><rPh sb="0" eb="4"><t>YY</t></rPh></si>)";
    // Cell styles: 0 general, 1 a date, 2 a postcode ("00000").
    const std::string formati = R"(<numFmt numFmtId="164" formatCode="00000"/>)";
    const std::vector<int> stili{0, 14, 164};
    const std::string danno = ": il file è danneggiato.";
    struct Caso {
        const char* nome;
        std::string righe;
        std::string motivo;  // "" read: then `celle` as read
        std::vector<std::pair<const char*, const char*>> celle = {};
    };
    const std::vector<Caso> casi{
        {"a formula saved without its result",
         R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2"><f>UPPER(B9)</f></c></row>)"
         R"(<row r="3"><c r="A3" t="s"><v>1</v></c></row>)",
         "La cella A2 ha una formula il cui risultato il file non contiene" + danno},
        {"a text formula saved without its result", R"(<row r="1"><c r="B1" t="str"><f>A1</f></c></row>)",
         "La cella B1 ha una formula il cui risultato il file non contiene" + danno},
        {"a number formula with an empty result", R"(<row r="1"><c r="C1" s="2"><f>A1+1</f><v></v></c></row>)",
         "La cella C1 ha una formula il cui risultato il file non contiene" + danno},
        {"a shared formula saved without its result",
         R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A2" si="0">B1</f><v>1</v></c></row>)"
         R"(<row r="2"><c r="A2"><f t="shared" si="0"/></c></row>)",
         "La cella A2 ha una formula il cui risultato il file non contiene" + danno},
        {"a style the workbook lacks", R"(<row r="4"><c r="J4" s="42"><v>29294</v></c></row>)",
         "La cella J4 ha lo stile \"42\", che il file non contiene (ne ha 3)" + danno},
        {"a style the workbook lacks, on a text", R"(<row r="1"><c r="A1" s="3" t="inlineStr"><is><t>R</t></is></c></row>)",
         "La cella A1 ha lo stile \"3\", che il file non contiene (ne ha 3)" + danno},
        {"a style by no number", R"(<row r="1"><c r="A1" s="uno"><v>1</v></c></row>)",
         "La cella A1 ha lo stile \"uno\", che il file non contiene (ne ha 3)" + danno},
        {"a truth value of 7", R"(<row r="1"><c r="D1" t="b"><v>7</v></c></row>)",
         "La cella D1 non ha un valore logico leggibile (\"7\")" + danno},
        {"a truth value in words", R"(<row r="1"><c r="D1" t="b"><v>true</v></c></row>)",
         "La cella D1 non ha un valore logico leggibile (\"true\")" + danno},
        {"a cell given twice", R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="A1" t="s"><v>1</v></c></row>)",
         "La cella A1 compare due volte nel foglio" + danno},
        {"a row given twice, its cells by order",
         R"(<row r="2"><c t="s"><v>0</v></c></row><row r="2"><c t="s"><v>1</v></c></row>)",
         "La cella A2 compare due volte nel foglio" + danno},
        {"honest cells",
         R"(<row r="1"><c r="A1"><f>1+1</f><v>2</v></c><c r="B1" t="str"><f>A9</f><v>VERDI</v></c>)"
         R"(<c r="C1" t="str"><f>""</f><v></v></c><c r="D1" t="b"><f>TRUE()</f><v>1</v></c>)"
         R"(<c r="E1" t="s"><f>A9</f><v>1</v></c><c r="F1" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)"
         R"(<row r="2"><c r="A2"><v>1.5</v></c><c r="B2" s="1"><v>29294</v></c><c r="C2" s="2"><v>184</v></c>)"
         R"(<c r="D2" s="0"><v>7</v></c><c r="E2" t="b"><v>0</v></c><c r="F2" t="b"><v>1</v></c>)"
         R"(<c r="G2" t="b"/><c r="H2" s="2"/><c r="I2" t="s"><v>0</v></c></row>)"
         R"(<row r="3"><c r="A3" t="inlineStr"><is><r><t>NE</t></r><r><t>RI</t></r><rPh sb="0" eb="2"><t>PHON</t></rPh>)"
         R"(</is></c><c r="B3" t="inlineStr"><is><t>VIOLA</t><rPh><t>Z</t></rPh></is></c></row>)",
         "",
         {{"A1", "2"}, {"B1", "VERDI"}, {"C1", ""}, {"D1", "VERO"}, {"E1", "BIANCHI"}, {"F1", "#DIV/0!"},
          {"A2", "1.5"}, {"B2", "14/03/1980"}, {"C2", "00184"}, {"D2", "7"}, {"E2", "FALSO"}, {"F2", "VERO"},
          {"G2", ""}, {"H2", ""}, {"I2", "ROSSI"}, {"A3", "NERI"}, {"B3", "VIOLA"}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = Scrivi("celle.xlsx", LibroCon(c.righe, condivise, "xl/sharedStrings.xml", formati, stili));
        for (bool separato : {false, true}) {
            std::string motivo = "da sostituire";
            auto libro = separato ? guests::ApriLibro(p, &motivo) : guests::ApriXlsx(p, &motivo);
            if (!c.motivo.empty()) {
                EXPECT_FALSE(libro);
                EXPECT_EQ(motivo, c.motivo);
                continue;
            }
            ASSERT_TRUE(libro) << motivo;
            for (const auto& [rif, testo] : c.celle) {
                const std::string r = rif;
                EXPECT_EQ(libro->Cella(r.substr(0, 1), std::stoi(r.substr(1))), testo) << rif;
            }
        }
    }

    // The default style needs no styles part: a workbook without one reads
    // its cells of style 0, and refuses the sheet of one of style 1.
    const auto senzaStili = [&](const std::string& stile) {
        return Scrivi("senza.xlsx",
                      Zip({{"xl/workbook.xml", Workbook},
                           {"xl/_rels/workbook.xml.rels", RelsFogli},
                           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"" + stile +
                                                            "\"><v>184</v></c></row></sheetData></worksheet>"},
                           {"xl/worksheets/sheet2.xml", Sheet2}},
                          true));
    };
    std::string motivo;
    auto libro = guests::ApriXlsx(senzaStili("0"), &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_EQ(libro->Cella("A", 1), "184");
    libro = guests::ApriXlsx(senzaStili("1"), &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_FALSE(libro->ScegliFoglio(1));
    EXPECT_EQ(libro->MotivoFoglio(), "La cella A1 ha lo stile \"1\", che il file non contiene (ne ha 0)" + danno);
}

}  // namespace
