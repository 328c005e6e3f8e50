// Both workbook kinds through ApriLibro, on workbooks the tests write: the
// kind is told by the content, worksheets are listed and chosen, cells read
// as the spreadsheet shows them; broken workbooks are refused.
#include <gtest/gtest.h>

#include <fstream>

#include "guests/libro_excel.h"
#include "platform/files/files.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace {

using testsupport::CellaProva;
using testsupport::FoglioProva;

const std::vector<FoglioProva> Fogli{
    {"Clienti", {{"Nome", "Città", "Importo"},
                 {"O'Neill", "Città € ", 12.5},
                 {"ROSSI", CellaProva(), -3},
                 {"BIANCHI", CellaProva::Data(29295), 120000}}},
    {"Seconda è", {{"solo qui"}, {CellaProva(), 7}}}};

struct Formato {
    const char* nome;
    void (*scrivi)(const std::filesystem::path&, const std::vector<FoglioProva>&);
};

class LibriExcel : public ::testing::TestWithParam<Formato> {
protected:
    TestDataFolder data;
};

TEST_P(LibriExcel, ListsChoosesAndReadsWorksheets) {
    const auto p = files::PathFor(GetParam().nome);
    GetParam().scrivi(p, Fogli);
    auto libro = guests::ApriLibro(p);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Fogli(), (std::vector<std::string>{"Clienti", "Seconda è"}));
    struct Caso {
        const char* colonna;
        int riga;
        const char* atteso;
    };
    for (const Caso& c : {Caso{"A", 1, "Nome"}, {"B", 1, "Città"}, {"a", 2, "O'Neill"}, {"B", 2, "Città € "},
                          {"C", 2, "12.5"}, {"B", 3, ""}, {"C", 3, "-3"}, {"B", 4, "15/03/1980"}, {"C", 4, "120000"},
                          {"D", 2, ""}, {"A", 5, ""}, {"A", 70000, ""}, {"ZZZZ", 1, ""}, {"1", 1, ""}}) {
        SCOPED_TRACE(std::string(c.colonna) + std::to_string(c.riga));
        EXPECT_EQ(libro->Cella(c.colonna, c.riga), c.atteso);
    }
    EXPECT_TRUE(libro->ScegliFoglio(2));
    EXPECT_EQ(libro->Cella("A", 1), "solo qui");
    EXPECT_EQ(libro->Cella("B", 2), "7");
    EXPECT_EQ(libro->Cella("A", 2), "");
    EXPECT_FALSE(libro->ScegliFoglio(3));
    EXPECT_FALSE(libro->ScegliFoglio(0));
    EXPECT_EQ(libro->Cella("A", 1), "solo qui");  // a refused choice keeps the sheet
}

// Thousands of rows: the compound file then needs several allocation sectors.
TEST_P(LibriExcel, ReadsALongSheet) {
    FoglioProva f{"Lungo", {}};
    for (int r = 1; r <= 3000; ++r) f.righe.push_back({"NOME " + std::to_string(r), r});
    const auto p = files::PathFor(GetParam().nome);
    GetParam().scrivi(p, {f});
    auto libro = guests::ApriLibro(p);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Cella("A", 1), "NOME 1");
    EXPECT_EQ(libro->Cella("A", 3000), "NOME 3000");
    EXPECT_EQ(libro->Cella("B", 2999), "2999");
    EXPECT_EQ(libro->Cella("A", 3001), "");
}

// Letters 1252 lacks are read as their nearest ones; the cells where a
// character had none are named once each, in the order they were read.
TEST_P(LibriExcel, ForeignLettersAreBroughtNearAndLossesNamed) {
    const auto p = files::PathFor(GetParam().nome);
    GetParam().scrivi(p, {{"Gruppo", {{CellaProva::Utf8(u8"Łukasz Wąs"), CellaProva::Utf8(u8"Ștefan Țurcanu")},
                                      {CellaProva::Utf8(u8"Ελένη Δ."), "Müller", CellaProva::Utf8(u8"Li 李")}}}});
    auto libro = guests::ApriLibro(p);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Cella("A", 1), "Lukasz Was");
    EXPECT_EQ(libro->Cella("B", 1), "Stefan Turcanu");
    EXPECT_EQ(libro->Cella("B", 2), "Müller");
    EXPECT_TRUE(libro->CelleNonConservate().empty());
    EXPECT_EQ(libro->Cella("C", 2), "Li ?");
    EXPECT_EQ(libro->Cella("A", 2), "????? ?.");
    EXPECT_EQ(libro->Cella("c", 2), "Li ?");  // read again: named once
    EXPECT_EQ(libro->CelleNonConservate(), (std::vector<std::string>{"C2", "A2"}));
    EXPECT_EQ(guests::AvvisoCelleNonConservate(*libro),
              "Alcuni caratteri non esistono nel programma e sono stati sostituiti da \"?\" nelle celle: C2, A2.");
}

// A date cell is read as its day, with or without an hour in it.
TEST_P(LibriExcel, ADateWithItsHourIsReadAsTheDate) {
    const auto p = files::PathFor(GetParam().nome);
    GetParam().scrivi(p, {{"Date", {{CellaProva::Data(27552.4375), CellaProva::Data(27552)}}}});
    auto libro = guests::ApriLibro(p);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Cella("A", 1), "07/06/1975");
    EXPECT_EQ(libro->Cella("B", 1), "07/06/1975");
}

INSTANTIATE_TEST_SUITE_P(Formati, LibriExcel,
                         ::testing::Values(Formato{"libro.xls", testsupport::ScriviXls},
                                           Formato{"libro.xlsx", testsupport::ScriviXlsx},
                                           // The content decides, not the name.
                                           Formato{"nuovo.xls", testsupport::ScriviXlsx},
                                           Formato{"vecchio.xlsx", testsupport::ScriviXls}),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

TEST(LibriExcelRotti, AreRefused) {
    TestDataFolder data;
    auto scrivi = [](const char* nome, const std::string& byte) {
        const auto p = files::PathFor(nome);
        std::ofstream(p, std::ios::binary) << byte;
        return p;
    };
    const auto sano = files::PathFor("sano.xls");
    testsupport::ScriviXls(sano, Fogli);
    std::string byte = *files::ReadAll("sano.xls");
    EXPECT_FALSE(guests::ApriLibro(files::PathFor("manca.xls")));
    EXPECT_FALSE(guests::ApriLibro(scrivi("firma.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 e poi nulla", 21))));
    EXPECT_FALSE(guests::ApriLibro(scrivi("tronco.xls", byte.substr(0, 700))));
    EXPECT_FALSE(guests::ApriLibro(scrivi("testo.xls", "Nome;Città\r\nROSSI;ROMA\r\n")));
    EXPECT_FALSE(guests::ApriLibro(scrivi("vuoto.xls", "")));
}

// What the worksheets of an .xls declare is weighed against the file's size
// before the library lays their cells out: a few kilobytes declaring whole
// sheets, once or on many sheets, in the normal stream or in the mini stream
// of a small file, are refused with the reason; a small file whose cells lie
// far apart, and one just under the bound, are read.
TEST(LibriExcelDichiarati, ADeclaredSizeBeyondWhatTheFileHoldsIsRefused) {
    TestDataFolder data;
    using Scrivi = void (*)(const std::filesystem::path&, const std::vector<FoglioProva>&);
    struct Caso {
        const char* nome;
        Scrivi scrivi;
        int fogli;
        uint32_t righe;
        uint16_t colonne;
        const char* motivo;  // "" read
    };
    const Caso casi[] = {
        {"intero.xls", testsupport::ScriviXls, 1, 65536, 256,
         "I fogli del file dichiarano 16.777.216 celle, più di quante un file di 5.632 byte ne possa contenere."},
        {"venti.xls", testsupport::ScriviXls, 20, 65536, 1,
         "I fogli del file dichiarano 1.310.720 celle, più di quante un file di 5.632 byte ne possa contenere."},
        {"piccolo.xls", testsupport::ScriviXlsPiccolo, 1, 65536, 256,
         "I fogli del file dichiarano 16.777.216 celle, più di quante un file di 2.560 byte ne possa contenere."},
        {"righe.xls", testsupport::ScriviXls, 1, 4000000, 3,
         "I fogli del file dichiarano 12.000.000 celle, più di quante un file di 5.632 byte ne possa contenere."},
        // 131.072 cells and 8 for each byte: 176.128 for 5.632 bytes.
        {"lontane.xls", testsupport::ScriviXls, 1, 65536, 2, ""},
        {"limite.xls", testsupport::ScriviXls, 2, 44032, 2, ""},
        {"oltre.xls", testsupport::ScriviXls, 1, 176129, 1,
         "I fogli del file dichiarano 176.129 celle, più di quante un file di 5.632 byte ne possa contenere."},
        {"piccolo_sano.xls", testsupport::ScriviXlsPiccolo, 2, 0, 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<FoglioProva> fogli;
        for (int i = 0; i < c.fogli; ++i)
            fogli.push_back({"F" + std::to_string(i + 1), {{"ROSSI", 7}}, c.righe, c.colonne});
        const auto p = files::PathFor(c.nome);
        c.scrivi(p, fogli);
        std::string motivo = "prima";
        auto libro = guests::ApriLibro(p, &motivo);
        EXPECT_EQ(motivo, c.motivo);
        if (*c.motivo) {
            EXPECT_FALSE(libro);
            continue;
        }
        ASSERT_TRUE(libro);
        EXPECT_EQ(libro->Fogli().size(), size_t(c.fogli));
        EXPECT_EQ(libro->Cella("A", 1), "ROSSI");
        EXPECT_EQ(libro->Cella("B", 1), "7");
    }
}

}  // namespace
