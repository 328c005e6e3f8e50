// Both workbook kinds through ApriLibro, on workbooks the tests write: the
// kind is told by the content, worksheets are listed and chosen, cells read
// as the spreadsheet shows them; broken workbooks are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <tuple>

#include "guests/composto.h"
#include "guests/libro_excel.h"
#include "platform/files/files.h"
#include "testsupport/libri_excel.h"
#include "testsupport/memoria_limitata.h"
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

// A workbook past seven megabytes, whose allocation table outgrows the
// header's list, goes through the compound file the reader writes for the
// library and is read to its last row.
TEST(LibriExcelGrandi, AWorkbookWhoseTableOutgrowsTheHeaderIsRead) {
    TestDataFolder data;
    FoglioProva f{"Lungo", {}};
    for (int r = 1; r <= 60000; ++r) f.righe.push_back({"NOME " + std::to_string(r) + std::string(60, 'X'), r});
    const std::string biff = testsupport::libri_detail::Biff({f});
    ASSERT_GT(biff.size(), 109u * 128 * 512);
    const auto p = files::PathFor("grande.xls");
    std::ofstream(p, std::ios::binary) << guests::composto::ConUnFlusso({"Workbook", biff});
    const auto flusso = guests::composto::FlussoLibro(*files::ReadAll("grande.xls"));
    ASSERT_TRUE(flusso);
    EXPECT_EQ(flusso->byte.substr(0, biff.size()), biff);
    auto libro = guests::ApriLibro(p);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->Cella("A", 1), "NOME 1" + std::string(60, 'X'));
    EXPECT_EQ(libro->Cella("B", 60000), "60000");
    EXPECT_EQ(libro->Cella("A", 60001), "");
}

// A workbook whose one worksheet shows the first of these shared strings
// (the string table's record given whole) in A1, a number in B1.
std::string BiffConStringhe(const std::string& sst) {
    using namespace testsupport::libri_detail;
    std::string b, d;
    Record(b, 0x0809, Bof(0x0005));
    U16(d, 1200), Record(b, 0x0042, d);
    d.clear(), U16(d, 0), Record(b, 0x0022, d);
    d.clear(), U16(d, 0), U16(d, 0), U16(d, 0x0001), d.append(14, '\0'), Record(b, 0x00E0, d);
    Record(b, 0x00FC, sst);
    d.clear(), U32(d, 0), d += '\0', d += '\0', d += '\x01', d += '\0', d += "F";
    const size_t voce = b.size() + 4;
    Record(b, 0x0085, d);
    Record(b, 0x000A, {});
    Put32(b, voce, uint32_t(b.size()));
    Record(b, 0x0809, Bof(0x0010));
    d.clear(), U32(d, 0), U32(d, 1), U16(d, 0), U16(d, 2), U16(d, 0), Record(b, 0x0200, d);
    d.clear(), U16(d, 0), U16(d, 0), U16(d, 0), U32(d, 0), Record(b, 0x00FD, d);
    const double sette = 7;
    d.clear(), U16(d, 0), U16(d, 1), U16(d, 0), d.append(reinterpret_cast<const char*>(&sette), 8);
    Record(b, 0x0203, d);
    Record(b, 0x000A, {});
    return b;
}

// A string table of `dichiarate` strings holding these (8-bit) texts.
std::string Stringhe(uint32_t dichiarate, const std::vector<std::string>& testi) {
    using namespace testsupport::libri_detail;
    std::string d;
    U32(d, uint32_t(testi.size())), U32(d, dichiarate);
    for (const std::string& t : testi) U16(d, uint32_t(t.size())), d += '\0', d += t;
    return d;
}

// Each refused with its reason, never a bare "cannot be read", and never
// another's: the library answers alike for a password and for a string
// table it cannot take. The same workbook with a sound table is read.
TEST(LibriExcelRotti, AreRefusedSayingWhy) {
    TestDataFolder data;
    auto scrivi = [](const char* nome, const std::string& byte) {
        const auto p = files::PathFor(nome);
        std::ofstream(p, std::ios::binary) << byte;
        return p;
    };
    const auto sano = files::PathFor("sano.xls");
    testsupport::ScriviXls(sano, Fogli);
    std::string byte = *files::ReadAll("sano.xls");
    // A password record right after the workbook's first record.
    std::string biff = testsupport::libri_detail::Biff(Fogli), filepass;
    testsupport::libri_detail::Record(filepass, 0x002F, std::string(54, '\x01'));
    biff.insert(20, filepass);
    const std::string nonLibro = "Il file non è una cartella di lavoro Excel (.xls o .xlsx) leggibile.";
    const std::string guasto = "Il file non contiene una cartella di lavoro leggibile, o è danneggiato.";
    const std::pair<std::filesystem::path, std::string> casi[] = {
        {files::PathFor("manca.xls"), "Il file non esiste."},
        {scrivi("firma.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 e poi nulla", 21)), guasto},
        {scrivi("tronco.xls", byte.substr(0, 700)), guasto},
        {scrivi("testo.xls", "Nome;Città\r\nROSSI;ROMA\r\n"), nonLibro},
        {scrivi("vuoto.xls", ""), nonLibro},
        {scrivi("protetto.xls", testsupport::libri_detail::Ole2(biff)), "Il file è protetto da una password."},
        {scrivi("dichiarate.xls", testsupport::libri_detail::Ole2(BiffConStringhe(Stringhe(4294967295u, {"ROSSI"})))),
         "Le stringhe condivise della cartella di lavoro dichiarano 4.294.967.295 testi, più di quanti il file ne "
         "possa contenere: il file è danneggiato."},
    };
    for (const auto& [p, atteso] : casi) {
        SCOPED_TRACE(p.filename().string());
        std::string motivo;
        EXPECT_FALSE(guests::ApriLibro(p, &motivo));
        EXPECT_EQ(motivo, atteso);
    }
    const auto sana = scrivi("sana.xls", testsupport::libri_detail::Ole2(BiffConStringhe(Stringhe(1, {"ROSSI"}))));
    std::string motivo;
    auto libro = guests::ApriLibro(sana, &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_EQ(libro->Cella("A", 1), "ROSSI");
    EXPECT_EQ(libro->Cella("B", 1), "7");
    // An empty text among the shared strings is a text like any other.
    libro = guests::ApriLibro(scrivi("vuota.xls", testsupport::libri_detail::Ole2(BiffConStringhe(Stringhe(2, {"", "ROSSI"})))),
                              &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_EQ(libro->Cella("A", 1), "");
    EXPECT_EQ(libro->Cella("B", 1), "7");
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

// The same stream with each DIMENSIONS record emptied and its extent carried
// by the record just before, of a kind no reader knows: a reader that keeps
// the last record's bytes takes the extent from there, so an emptied one is
// refused as cut short.
std::string DimensioniNelRecordPrima(const std::string& biff) {
    using namespace testsupport::libri_detail;
    std::string out;
    for (size_t at = 0; at + 4 <= biff.size();) {
        const uint16_t tipo = uint8_t(biff[at]) | uint8_t(biff[at + 1]) << 8;
        const uint16_t lunghezza = uint8_t(biff[at + 2]) | uint8_t(biff[at + 3]) << 8;
        const std::string dati = biff.substr(at + 4, lunghezza);
        if (tipo == 0x0200) {
            Record(out, 0x1111, dati);
            Record(out, 0x0200, {});
        } else {
            Record(out, tipo, dati);
        }
        at += 4 + lunghezza;
    }
    // Each worksheet's entry in the workbook's list gives where it begins.
    std::vector<size_t> fogli, elenco;
    for (size_t at = 0; at + 4 <= out.size();) {
        const uint16_t tipo = uint8_t(out[at]) | uint8_t(out[at + 1]) << 8;
        if (tipo == 0x0809 && at) fogli.push_back(at);
        if (tipo == 0x0085) elenco.push_back(at + 4);
        at += 4 + (uint8_t(out[at + 2]) | uint8_t(out[at + 3]) << 8);
    }
    for (size_t i = 0; i < elenco.size() && i < fogli.size(); ++i) Put32(out, elenco[i], uint32_t(fogli[i]));
    return out;
}

// What the reader makes of a file: refused as declaring too much or for a
// sheet's extent cut short, not readable (always with a reason), or its
// worksheets and first cell.
std::string Esito(const std::filesystem::path& p) {
    std::string motivo;
    auto libro = guests::ApriLibro(p, &motivo);
    if (!libro)
        return motivo.rfind("I fogli del file dichiarano ", 0) == 0       ? "rifiutato"
               : motivo.rfind("Il record delle dimensioni del foglio", 0) == 0 ? "dimensioni troncate"
               : motivo.empty()                                          ? "illeggibile senza motivo"
                                                                         : "illeggibile";
    std::string esito = "letto";
    for (const std::string& f : libro->Fogli()) esito += " " + f;
    return esito + ": " + libro->Cella("A", 1);
}

// However a compound file lays out its workbook stream, what the library
// reads is weighed: eight sheets declaring every row and column in a few
// kilobytes are refused in every layout, a harmless workbook is read in any,
// and a file spoilt in its header or its directory is refused or read, each
// within a few hundred MB.
TEST(LibriExcelDichiarati, EveryLayoutIsWeighedAsTheLibraryReadsIt) {
    using testsupport::libri_detail::Biff;
    using testsupport::libri_detail::Ole2;
    using testsupport::libri_detail::Ole2Libero;
    using testsupport::libri_detail::Ole2Piccolo;
    using testsupport::libri_detail::Put32;
    TestDataFolder data;
    std::vector<FoglioProva> fogli;
    for (int i = 1; i <= 8; ++i) fogli.push_back({"F" + std::to_string(i), {{"ROSSI", 7}}, 65536, 256});
    const std::string ostile = Biff(fogli), innocuo = Biff({{"Buono", {{"BIANCHI", 7}}}});
    // Directory entry 1 (the workbook's) of Ole2Libero: kind, first sector, size.
    const size_t tipo = 1152 + 66, inizio = 1152 + 116, dimensione = 1152 + 120;
    auto muta = [](std::string b, size_t at, uint32_t v, int byte = 4) {
        for (int i = 0; i < byte; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
        return b;
    };
    const std::string mini = Ole2Libero({{"Workbook", 2, ostile, true}});
    const std::string normale = Ole2Libero({{"Workbook", 2, ostile, false}});
    std::string anello = normale;
    Put32(anello, 512 + 4 * 3, 3);  // the stream's first sector leads back to itself
    struct Caso {
        const char* nome;
        std::string byte;
        const char* esito;
    };
    const Caso casi[] = {
        {"normale", Ole2(ostile), "rifiutato"},
        {"nel mini stream", Ole2Piccolo(ostile), "rifiutato"},
        {"piccolo in settori normali senza mini tabella", normale, "rifiutato"},
        {"come raccoglitore", Ole2Libero({{"Workbook", 1, ostile, false}}), "rifiutato"},
        {"come raccoglitore nel mini stream", Ole2Libero({{"Workbook", 1, ostile, true}}), "rifiutato"},
        {"la catena sulla copia innocua, il mini stream che comincia con l'ostile",
         Ole2Libero({{"Copia", 2, ostile, true}, {"Workbook", 2, innocuo, true}}), "letto Buono: BIANCHI"},
        {"il nome in maiuscole", Ole2Libero({{"WORKBOOK", 2, ostile, false}}), "rifiutato"},
        {"Book", Ole2Libero({{"Book", 2, ostile, true}}), "rifiutato"},
        {"due Workbook, l'innocuo prima",
         Ole2Libero({{"Workbook", 2, innocuo, true}, {"Workbook", 2, ostile, true}}), "letto Buono: BIANCHI"},
        {"due Workbook, l'ostile prima",
         Ole2Libero({{"Workbook", 2, ostile, true}, {"Workbook", 2, innocuo, true}}), "rifiutato"},
        {"DIMENSIONS vuote dopo un record che porta l'estensione", Ole2(DimensioniNelRecordPrima(ostile)),
         "dimensioni troncate"},
        {"innocuo piccolo in settori normali", Ole2Libero({{"Workbook", 2, innocuo, false}}), "letto Buono: BIANCHI"},
        {"innocuo come raccoglitore", Ole2Libero({{"Workbook", 1, innocuo, true}}), "letto Buono: BIANCHI"},
        // The header.
        {"soglia del mini stream a 0", muta(mini, 0x38, 0), "illeggibile"},
        {"soglia oltre ogni flusso", muta(normale, 0x38, 0xFFFFFFFF), "rifiutato"},
        {"senza mini tabella", muta(mini, 0x3C, 0xFFFFFFFE), "illeggibile"},
        {"mini settori di 512 byte", muta(mini, 0x20, 9, 2), "rifiutato"},
        {"settori di 4096 byte", muta(normale, 0x1E, 12, 2), "illeggibile"},
        {"settori di 2 byte", muta(normale, 0x1E, 1, 2), "illeggibile"},
        {"elenco della tabella su sé stesso", muta(muta(normale, 0x44, 0), 0x48, 1), "rifiutato"},
        {"elenco delle voci oltre la fine", muta(normale, 0x30, 0x7FFF), "illeggibile"},
        {"elenco delle voci sulla tabella", muta(normale, 0x30, 0), "illeggibile"},
        // The directory entry and the chains.
        {"dimensione oltre il file", muta(normale, dimensione, 0xFFFFFFFF), "rifiutato"},
        {"primo settore oltre la fine", muta(normale, inizio, 0x7FFF), "illeggibile"},
        {"catena ad anello", anello, "rifiutato"},
        {"voce vuota", muta(normale, tipo, 0, 1), "illeggibile"},
        {"voce radice", muta(mini, tipo, 5, 1), "illeggibile"},
        {"radice senza mini stream", muta(mini, 1024 + 120, 0), "illeggibile"},
        {"nome senza lunghezza", muta(normale, 1152 + 64, 0, 2), "illeggibile"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = files::PathFor("composto.xls");
        std::ofstream(p, std::ios::binary | std::ios::trunc) << c.byte;
        const auto esito = testsupport::InFiglioLimitato(768, [&] { return Esito(p); });
        ASSERT_TRUE(esito);
        EXPECT_EQ(esito->testo, c.esito);
        EXPECT_LT(esito->crescitaMB, 300);
    }
}

}  // namespace

namespace {

using testsupport::libri_detail::CellaLontana;

// A worksheet without DIMENSIONS whose one cell lies in the last row and
// column; eight entries on one body or on eight. Whatever record holds the
// cell, only the cells stored are held, never the sheet they span: a few
// kilobytes are read in a few, and this process grows by next to nothing.
TEST(LibriExcelSenzaDimensioni, AFarCellIsReadWithoutLayingOutTheSheet) {
    TestDataFolder data;
    const std::tuple<CellaLontana, const char*, const char*> tipi[] = {{CellaLontana::Number, "NUMBER", "7"},
                                                                       {CellaLontana::Rk, "RK", "7"},
                                                                       {CellaLontana::LabelSst, "LABELSST", "ROSSI"},
                                                                       {CellaLontana::MulRk, "MULRK", "7"},
                                                                       {CellaLontana::BoolErr, "BOOLERR", "VERO"}};
    const struct {
        int voci;
        bool unCorpo;
        const char* nome;
    } forme[] = {{1, true, "una voce"}, {8, true, "otto voci su un corpo"}, {8, false, "otto voci su otto corpi"}};
    for (const auto& [tipo, nomeTipo, letto] : tipi)
        for (const auto& f : forme) {
            SCOPED_TRACE(std::string(nomeTipo) + ", " + f.nome);
            const std::string biff = testsupport::libri_detail::BiffSenzaDimensioni(tipo, f.voci, f.unCorpo);
            for (const std::string& byte : {testsupport::libri_detail::Ole2Piccolo(biff), testsupport::libri_detail::Ole2(biff)}) {
                const auto p = files::PathFor("lontana.xls");
                std::ofstream(p, std::ios::binary | std::ios::trunc) << byte;
                ASSERT_LT(byte.size(), 6u << 10);
                const auto esito = testsupport::InFiglioLimitato(256, [&] {
                    std::string motivo;
                    auto libro = guests::ApriLibro(p, &motivo);
                    return libro ? "letto: " + libro->Cella("IV", 65536) : motivo;
                });
                ASSERT_TRUE(esito);
                EXPECT_EQ(esito->testo, std::string("letto: ") + letto);
                EXPECT_LT(esito->crescitaMB, 16);
            }
        }
}

// Sheets without DIMENSIONS whose cell lies nearer, which the cap lets the
// library lay out (eight times a few MB, which it does not all free): the
// workbook is read, and what the library took goes with the reading
// process; opened again and again, this process keeps none of it.
TEST(LibriExcelSenzaDimensioni, WhatTheLibraryTookGoesWithTheReading) {
    TestDataFolder data;
    const auto p = files::PathFor("vicina.xls");
    std::ofstream(p, std::ios::binary)
        << testsupport::libri_detail::Ole2Piccolo(testsupport::libri_detail::BiffSenzaDimensioni(CellaLontana::Number, 8, true, 999));
    const auto esito = testsupport::InFiglioLimitato(256, [&] {
        std::string letto;
        for (int volta = 0; volta < 4; ++volta) {
            std::string motivo;
            auto libro = guests::ApriLibro(p, &motivo);
            if (!libro) return "rifiutato: " + motivo;
            letto += std::to_string(libro->Fogli().size()) + ":" + libro->Cella("IV", 1000) + " ";
        }
        return letto;
    });
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->testo, "8:7 8:7 8:7 8:7 ");
    EXPECT_LT(esito->crescitaMB, 16);
}

// A shared string of 10 MB shown by 300 cells is held once, by the reading
// process and by the workbook it hands back: it is read whole under the cap
// (300 copies would be 3 GB), and this process grows by about its size.
TEST(LibriExcelCondivise, AStringSharedByManyCellsIsHeldOnce) {
    TestDataFolder data;
    const std::string grande = "INIZIO" + std::string(10 << 20, 'x') + "FINE";
    const auto p = files::PathFor("condivisa.xlsx");
    FoglioProva f{"Gruppo", {}};
    for (int r = 1; r <= 300; ++r) f.righe.push_back({"OSPITE " + std::to_string(r), CellaProva::Condivisa()});
    testsupport::ScriviXlsxCondivisa(p, {f}, grande);
    const auto esito = testsupport::InFiglioLimitato(192, [&] {
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        if (!libro) return "rifiutato: " + motivo;
        std::string esito = libro->Cella("A", 1) + " " + libro->Cella("A", 300) + " " + libro->Cella("A", 301);
        const std::string b = libro->Cella("B", 150);
        return esito + " " + std::to_string(b.size()) + " " + b.substr(0, 6) + b.substr(b.size() - 4);
    });
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->testo, "OSPITE 1 OSPITE 300  " + std::to_string(grande.size()) + " INIZIOFINE");
    EXPECT_LT(esito->crescitaMB, 64);
}

}  // namespace

namespace {

using testsupport::libri_detail::Flusso;
using testsupport::libri_detail::Impacchettato;
using testsupport::libri_detail::RecordBiff;
using testsupport::libri_detail::Records;

// How the tests lay out an old workbook: as the spreadsheet writes it
// today, with its whole numbers packed, or in the older layout of texts
// (and of a sheet's extent).
struct Disposizione {
    const char* nome;
    std::string (*flusso)(const std::vector<FoglioProva>&);
};
const Disposizione Disposizioni[] = {
    {"BIFF8", [](const std::vector<FoglioProva>& f) { return testsupport::libri_detail::Biff(f); }},
    {"BIFF8, numeri impacchettati",
     [](const std::vector<FoglioProva>& f) { return Impacchettato(testsupport::libri_detail::Biff(f)); }},
    {"BIFF5", [](const std::vector<FoglioProva>& f) { return testsupport::libri_detail::Biff(f, false, true); }},
};

std::filesystem::path ScriviFlusso(const std::string& nome, const std::string& flusso) {
    const auto p = files::PathFor(nome);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << testsupport::libri_detail::Ole2(flusso);
    return p;
}

// An old workbook shows a number under its own format as the spreadsheet
// shows it, as a new one does: a postcode 184 under "00000" is "00184",
// under "0000#" "0184", under `"CAP "00000` "00184"; a format that shows
// more than a whole number keeps the number's own text, and a date its
// day. So in every layout the spreadsheet writes, packed numbers too.
TEST(LibriExcelFormati, AWholeNumberFormatReadsAsShownInAnOldWorkbookToo) {
    TestDataFolder data;
    struct Caso {
        const char* formato;
        double valore;
        const char* atteso;
    };
    const std::vector<Caso> casi{
        {"00000", 184, "00184"},
        {"0000#", 184, "0184"},
        {"\"CAP \"00000", 184, "00184"},
        {"00000;-00000", -184, "-00184"},
        {"00000;-00000", 184, "00184"},
        {"#0000", 12, "0012"},
        {"0", 184, "184"},
        {"0", 1.5, "2"},
        {"General", 184, "184"},
        {"General", 1.5, "1.5"},
        {"#,##0", 1234, "1234"},
        {"0.00", 1.5, "1.5"},
        {"000 000 0000", 3331234567.0, "3331234567"},
        {"dd/mm/yyyy", 29294, "14/03/1980"},
        {"", 184, "184"},
    };
    // Each in column B of its own row; two postcodes side by side in C and
    // D of the first, which the packed layout keeps in one record.
    FoglioProva f{"Clienti dell'albergo", {}};
    for (const Caso& c : casi)
        f.righe.push_back({"RIGA", *c.formato ? CellaProva::ConFormato(c.valore, c.formato) : CellaProva(c.valore)});
    f.righe[0].push_back(CellaProva::ConFormato(9, "00000"));
    f.righe[0].push_back(CellaProva::ConFormato(20121, "00000"));
    // A second sheet, its postcode under the same format.
    const FoglioProva altro{"Prenotazioni di gruppo", {{"VERDI", CellaProva::ConFormato(7, "00000"), 1.5}}};
    for (const Disposizione& d : Disposizioni) {
        SCOPED_TRACE(d.nome);
        const auto p = ScriviFlusso("formati.xls", d.flusso({f, altro}));
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        for (size_t i = 0; i < casi.size(); ++i)
            EXPECT_EQ(libro->Cella("B", int(i + 1)), casi[i].atteso) << casi[i].formato << " " << casi[i].valore;
        EXPECT_EQ(libro->Cella("C", 1), "00009");
        EXPECT_EQ(libro->Cella("D", 1), "20121");
        EXPECT_EQ(libro->Cella("A", 1), "RIGA");
        ASSERT_TRUE(libro->ScegliFoglio(2)) << libro->MotivoFoglio();
        EXPECT_EQ(libro->Cella("B", 1), "00007");
        EXPECT_EQ(libro->Cella("C", 1), "1.5");
    }
}

// A cell whose record the stream cuts short of what it carries, or whose
// style or format the workbook lacks or holds cut short, refuses its sheet
// naming the cell, as a new workbook does: the choice of that sheet, and the
// workbook only when no other sheet of it can be read.
TEST(LibriExcelFormati, ACellWhoseRecordStyleOrFormatIsMissingRefusesItsSheetNamingIt) {
    TestDataFolder data;
    using testsupport::libri_detail::Biff;
    const std::string danno = ": il file è danneggiato.";
    // Styles 0-2 the writer's own, 3 "00000"; B1 and C1 side by side.
    const auto fogli = [](CellaProva a2, CellaProva b2) {
        return std::vector<FoglioProva>{
            {"Clienti", {{"ROSSI", CellaProva::ConFormato(184, "00000"), CellaProva::ConFormato(9, "00000")},
                         {std::move(a2), std::move(b2)}}},
            {"Altri", {{"VERDI", 7}}}};
    };
    const auto onesti = fogli("BIANCHI", CellaProva::ConFormato(20121, "00000"));
    CellaProva testoSenzaStile("BIANCHI");
    testoSenzaStile.stile = 4;
    // The stream with the `n`-th record of a kind cut to `byte` bytes; with
    // its runs of numbers each losing its last cell, the last column kept.
    const auto taglia = [](const std::string& b, uint16_t tipo, int n, size_t byte) {
        std::vector<RecordBiff> r = Records(b);
        for (RecordBiff& x : r)
            if (x.tipo == tipo && n-- == 0) x.dati.resize(byte);
        return Flusso(r);
    };
    const auto togliCella = [](const std::string& b) {
        std::vector<RecordBiff> r = Records(b);
        for (RecordBiff& x : r)
            if (x.tipo == 0x00BD) x.dati.erase(x.dati.size() - 8, 6);
        return Flusso(r);
    };
    struct Caso {
        const char* nome;
        std::string flusso;
        std::string motivo;
        int foglio = 1;
        bool unico = false;  // the workbook's only sheet
    };
    const std::vector<Caso> casi{
        {"a number whose style the workbook lacks", Biff(fogli("BIANCHI", CellaProva::ConStile(20121, 42))),
         "La cella B2 ha lo stile \"42\", che il file non contiene (ne ha 4)"},
        {"a text whose style the workbook lacks", Biff(fogli(testoSenzaStile, 7)),
         "La cella A2 ha lo stile \"4\", che il file non contiene (ne ha 4)"},
        {"a number cut short of its value", taglia(Biff(onesti), 0x0203, 2, 10), "Il record della cella B2 è troncato"},
        {"a packed number cut short of its value", taglia(Impacchettato(Biff(onesti)), 0x027E, 0, 8),
         "Il record della cella B2 è troncato"},
        {"a run of numbers cut short of its last cell", togliCella(Impacchettato(Biff(onesti))),
         "Il record della cella B1 è troncato"},
        {"a cell record without its place", taglia(Biff(onesti), 0x0203, 0, 2), "Un record di cella del foglio è troncato"},
        {"a style cut short of its format", taglia(Biff(onesti), 0x00E0, 3, 2),
         "La cella B1 ha lo stile \"3\", il cui record è troncato"},
        {"a format cut short of its text", taglia(Biff(onesti), 0x041E, 0, 6),
         "La cella B1 ha il formato numerico 164, il cui record è troncato"},
        {"an old layout's format cut short of its text",
         taglia(Biff({{"Uno", {{"ROSSI", CellaProva::ConFormato(184, "00000")}}}}, false, true), 0x041E, 0, 4),
         "La cella B1 ha il formato numerico 164, il cui record è troncato", 1, true},
        {"on the second sheet, a number whose style the workbook lacks",
         Biff({onesti[0], {"Altri", {{"VERDI", CellaProva::ConStile(7, 42)}}}}),
         "La cella B1 ha lo stile \"42\", che il file non contiene (ne ha 4)", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = ScriviFlusso("guasto.xls", c.flusso);
        for (bool separato : {false, true}) {
            std::string motivo = "da sostituire";
            auto libro = separato ? guests::ApriLibro(p, &motivo) : guests::ApriLibroQui(p, &motivo);
            if (c.foglio == 1 && c.unico) {
                EXPECT_FALSE(libro);
                EXPECT_EQ(motivo, c.motivo + danno);
                continue;
            }
            if (c.foglio == 1) {
                // Its other sheet is read: no sheet is current until one is chosen.
                ASSERT_TRUE(libro) << motivo;
                EXPECT_EQ(motivo, "");
                EXPECT_EQ(libro->Cella("A", 1), "");
                EXPECT_EQ(libro->UltimaRiga(), 0);
                EXPECT_FALSE(libro->ScegliFoglio(1));
                EXPECT_EQ(libro->MotivoFoglio(), c.motivo + danno);
                ASSERT_TRUE(libro->ScegliFoglio(2));
                EXPECT_EQ(libro->Cella("A", 1), "VERDI");
                continue;
            }
            ASSERT_TRUE(libro) << motivo;
            EXPECT_EQ(libro->Cella("B", 1), "00184");
            EXPECT_FALSE(libro->ScegliFoglio(c.foglio));
            EXPECT_EQ(libro->MotivoFoglio(), c.motivo + danno);
            EXPECT_EQ(libro->Cella("C", 1), "00009");  // a refused choice keeps the sheet
        }
    }
    // The same workbook, whole, its numbers as written and packed.
    for (const std::string& flusso : {Biff(onesti), Impacchettato(Biff(onesti))}) {
        std::string motivo;
        auto libro = guests::ApriLibro(ScriviFlusso("onesto.xls", flusso), &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(libro->Cella("B", 2), "20121");
        EXPECT_EQ(libro->Cella("C", 1), "00009");
        EXPECT_TRUE(libro->ScegliFoglio(2));
        EXPECT_EQ(libro->Cella("B", 1), "7");
    }
}

// A sheet's extent is read as its workbook's own layout holds it: BIFF5
// keeps the rows in two bytes and the record in ten, BIFF8 in four and
// fourteen. Honest workbooks of either, with several sheets, several columns
// and long sheet names, are read whole; one really declaring more cells than
// its file holds is refused in either; a DIMENSIONS record shorter than its
// layout refuses the workbook naming its sheet, whatever bytes the records
// before it left.
TEST(LibriExcelDichiarati, AnOldWorkbookIsWeighedByItsOwnLayout) {
    using testsupport::libri_detail::Biff;
    TestDataFolder data;
    // `fogli` sheets of `righe` rows by `colonne` columns, text and numbers.
    const auto libro = [](std::vector<std::string> nomi, int righe, int colonne) {
        std::vector<FoglioProva> fogli;
        for (size_t f = 0; f < nomi.size(); ++f) {
            FoglioProva foglio{nomi[f], {}};
            for (int r = 1; r <= righe; ++r) {
                std::vector<CellaProva> riga;
                for (int c = 0; c < colonne; ++c)
                    riga.push_back(c % 2 ? CellaProva(int(f * 1000 + r * 10 + c))
                                         : CellaProva("F" + std::to_string(f + 1) + " R" + std::to_string(r) +
                                                      " C" + std::to_string(c)));
                foglio.righe.push_back(std::move(riga));
            }
            fogli.push_back(std::move(foglio));
        }
        return fogli;
    };
    // The stream with the DIMENSIONS record of its `n`-th sheet cut to `byte`.
    const auto taglia = [](const std::string& b, int n, size_t byte) {
        std::vector<RecordBiff> r = Records(b);
        for (RecordBiff& x : r)
            if (x.tipo == 0x0200 && n-- == 0) x.dati.resize(byte);
        return Flusso(r);
    };
    const std::vector<std::string> lunghi{"Clienti dell'albergo 2024", "Prenotazioni di gruppo", "Agenzie e tour operator"};
    const auto troppe = [](bool biff5) {
        return Biff({{"Clienti dell'albergo", {{"ROSSI", 7}}, 60000, 200}, {"Due", {{"VERDI", 8}}}}, false, biff5);
    };
    const std::string troncato = " è troncato: il file è danneggiato.";
    struct Caso {
        const char* nome;
        std::vector<FoglioProva> fogli;  // read whole when `motivo` is ""
        std::string flusso;
        std::string motivo;
    };
    std::vector<Caso> casi;
    for (bool biff5 : {true, false}) {
        const char* nome = biff5 ? "BIFF5" : "BIFF8";
        const auto onesto = [&](std::vector<FoglioProva> fogli) {
            std::string flusso = Biff(fogli, false, biff5);
            return Caso{nome, std::move(fogli), std::move(flusso), ""};
        };
        casi.push_back(onesto(libro({"Uno"}, 3, 2)));
        casi.push_back(onesto(libro({"Uno", "Due"}, 3, 2)));
        casi.push_back(onesto(libro({lunghi[0]}, 4, 6)));
        casi.push_back(onesto(libro(lunghi, 5, 8)));
        casi.push_back(onesto(libro({"A", lunghi[1], "Terzo foglio del libro", "Q"}, 12, 26)));
        casi.push_back({nome, {}, troppe(biff5), "I fogli del file dichiarano 12.000.002 celle"});
        // A record of the other layout's length: BIFF8's layout cut to BIFF5's
        // length, and BIFF5's one field short.
        casi.push_back({nome, {}, taglia(Biff(libro(lunghi, 5, 8), false, biff5), 1, biff5 ? 8 : 10),
                        "Il record delle dimensioni del foglio 2" + troncato});
        casi.push_back({nome, {}, taglia(Biff(libro(lunghi, 5, 8), false, biff5), 0, 0),
                        "Il record delle dimensioni del foglio 1" + troncato});
    }
    for (size_t i = 0; i < casi.size(); ++i) {
        const Caso& c = casi[i];
        SCOPED_TRACE(std::string(c.nome) + ", caso " + std::to_string(i));
        const auto p = ScriviFlusso("dimensioni.xls", c.flusso);
        std::string motivo;
        auto letto = guests::ApriLibro(p, &motivo);
        if (!c.motivo.empty()) {
            EXPECT_FALSE(letto);
            EXPECT_EQ(motivo.substr(0, c.motivo.size()), c.motivo);
            continue;
        }
        ASSERT_TRUE(letto) << motivo;
        std::vector<std::string> nomi;
        for (const FoglioProva& f : c.fogli) nomi.push_back(f.nome);
        EXPECT_EQ(letto->Fogli(), nomi);
        for (size_t f = 0; f < c.fogli.size(); ++f) {
            ASSERT_TRUE(letto->ScegliFoglio(int(f + 1))) << letto->MotivoFoglio();
            const auto& righe = c.fogli[f].righe;
            EXPECT_EQ(letto->UltimaRiga(), int(righe.size()));
            for (size_t r = 0; r < righe.size(); ++r)
                for (size_t k = 0; k < righe[r].size(); ++k) {
                    const auto& v = righe[r][k].v;
                    const std::string atteso = std::holds_alternative<std::string>(v)
                                                   ? std::get<std::string>(v)
                                                   : std::to_string(int(std::get<double>(v)));
                    EXPECT_EQ(letto->Cella(std::string(1, char('A' + k)), int(r + 1)), atteso);
                }
            EXPECT_EQ(letto->Cella(std::string(1, char('A' + righe[0].size())), 1), "");
        }
    }
}

}  // namespace

namespace {

using testsupport::libri_detail::Biff;
using testsupport::libri_detail::Flusso;
using testsupport::libri_detail::Ole2;
using testsupport::libri_detail::RecordBiff;
using testsupport::libri_detail::Records;

// A register of 50.000 customers by 20 columns as the spreadsheet lays it
// out (whole numbers packed), some 30 MB, is read to its last row under the
// caps of its reading. Beside it, what a few MB may make a reader spend:
// a shared string declaring 65.535 characters, or a phonetic reading of
// 4 GB, carried on by a million empty CONTINUE records; ten thousand sheet
// entries pointing at one body of 50.000 cells. Each is refused with its
// reason, the caps holding what the reading computes and hands back.
TEST(LibriExcelGrandi, AnHonestRegisterIsReadAndAHostileStreamRefused) {
    TestDataFolder data;
    FoglioProva registro{"Clienti", {}};
    registro.righe.reserve(50000);
    for (int r = 1; r <= 50000; ++r) {
        std::vector<CellaProva> riga;
        for (int c = 0; c < 20; ++c)
            riga.push_back(c % 2 ? CellaProva(r * 100 + c) : CellaProva("CLIENTE " + std::to_string(r)));
        registro.righe.push_back(std::move(riga));
    }
    const auto p = files::PathFor("registro.xls");
    // Past seven megabytes: in the compound file the program itself writes.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        << guests::composto::ConUnFlusso({"Workbook", Impacchettato(Biff({registro}))});
    registro.righe.clear();
    ASSERT_GT(std::filesystem::file_size(p), 20u << 20);
    std::string motivo = "da sostituire";
    auto libro = guests::ApriLibro(p, &motivo);
    ASSERT_TRUE(libro) << motivo;
    EXPECT_EQ(motivo, "");
    EXPECT_EQ(libro->UltimaRiga(), 50000);
    EXPECT_EQ(libro->Cella("A", 1), "CLIENTE 1");
    EXPECT_EQ(libro->Cella("T", 50000), "5000019");
    EXPECT_EQ(libro->Cella("S", 49999), "CLIENTE 49999");
    libro.reset();

    using testsupport::libri_detail::U16;
    using testsupport::libri_detail::U32;
    const std::string base = Biff({{"Ospiti", {{"ROSSI MARIO"}, {7}}}}, false, false, true);
    // The stream with its string table replaced by these records.
    const auto tabella = [&](std::vector<RecordBiff> nuovi) {
        std::vector<RecordBiff> r = Records(base);
        auto it = std::find_if(r.begin(), r.end(), [](const RecordBiff& x) { return x.tipo == 0x00FC; });
        it = r.erase(it);
        r.insert(it, nuovi.begin(), nuovi.end());
        return Flusso(r);
    };
    const std::vector<RecordBiff> vuoti(1000000, RecordBiff{0x003C, ""});
    std::string lungo;
    U32(lungo, 1), U32(lungo, 1), U16(lungo, 65535), lungo += '\x01';
    std::vector<RecordBiff> caratteri{{0x00FC, lungo}};
    caratteri.insert(caratteri.end(), vuoti.begin(), vuoti.end());
    std::string fonetica;
    U32(fonetica, 1), U32(fonetica, 1), U16(fonetica, 11), fonetica += '\x04', U32(fonetica, 0xFFFFFFFF);
    fonetica += "ROSSI MARIO";
    std::vector<RecordBiff> lettura{{0x00FC, fonetica}};
    lettura.insert(lettura.end(), vuoti.begin(), vuoti.end());
    // Ten thousand sheet entries, one body of 50.000 cells.
    std::vector<RecordBiff> voci = Records(Biff({{"F", std::vector<std::vector<CellaProva>>(50000, {7})}}));
    const RecordBiff voce = *std::find_if(voci.begin(), voci.end(), [](const RecordBiff& x) { return x.tipo == 0x0085; });
    voci.insert(std::find_if(voci.begin(), voci.end(), [](const RecordBiff& x) { return x.tipo == 0x0085; }), 9999, voce);
    std::string unCorpo = Impacchettato(Flusso(voci));
    {
        // Every entry where the first points.
        std::optional<uint32_t> corpo;
        for (size_t at = 0; at + 4 <= unCorpo.size(); at += 4 + (uint8_t(unCorpo[at + 2]) | uint8_t(unCorpo[at + 3]) << 8)) {
            if (unCorpo[at] != '\x85' || unCorpo[at + 1] != 0) continue;
            if (!corpo) std::memcpy(&*(corpo = 0u), unCorpo.data() + at + 4, 4);
            else testsupport::libri_detail::Put32(unCorpo, at + 4, *corpo);
        }
    }
    const struct {
        const char* nome;
        std::string flusso;
        std::string motivo;  // a pattern
    } casi[] = {
        {"a text longer than its records", tabella(caratteri),
         "Le stringhe condivise della cartella di lavoro sono troncate: il file è danneggiato\\."},
        {"a phonetic reading longer than its records", tabella(lettura),
         "Le stringhe condivise della cartella di lavoro sono troncate: il file è danneggiato\\."},
        {"ten thousand entries on one body", unCorpo,
         "Il contenuto letto dal file supera i [0-9]+ MB ammessi per un file di [0-9.]+ byte\\."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << Ole2(c.flusso);
        ASSERT_LT(std::filesystem::file_size(p), 8u << 20);
        EXPECT_FALSE(guests::ApriLibro(p, &motivo));
        EXPECT_THAT(motivo, ::testing::MatchesRegex(c.motivo));
    }
}

}  // namespace
