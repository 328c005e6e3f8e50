/*
 * Checks the lines PreparaListato builds from a definition file, a selection, an order field and a
 * conversion factor. A test writes its .stp definition and its rows into the test data folder,
 * runs the listing and compares the resulting lines with literal text, so a change of width,
 * alignment or rounding shows up at once. The fixture sets the current hotel and the clock
 * beforehand, because the heading prints both and the rows are filtered by hotel. The engine reads
 * these from shared state, not from its arguments.
 */
#include "printing/listato.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

using namespace db;
// The listed table of most tests. It covers a whole number, an amount, plain text and a date kept
// as eight characters of text, year first, so that the different cell formats can be checked
// against one row.
const TableDecl VociProva{Table{"ListaProva.mdb", "Voci",
                                {{"NumeroHotel", Integer}, {"Codice", Long}, {"Nome", Text(40)},
                                 {"Importo", Currency}, {"DataArrivo", Text(8)}, {"Tipo", Text(6)}}, PrimaryKey{}, {}}};
// A look-up table that holds numbers in two ways, Quota as a Double and Nota as text, for the test
// on decimals.
const TableDecl QuoteProva{Table{"QuoteProva.mdb", "Quote",
                                 {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Quota", Double}, {"Nota", Text(10)}},
                                 PrimaryKey{}, {}}};
// The look-up table for descriptions. It is declared with an empty primary key, and the look-up
// test relies on that: it stores two rows with the same hotel and Sigla to see which one wins.
const TableDecl TipiProva{Table{"TipiProva.mdb", "Tipi",
                                {{"NumeroHotel", Integer}, {"Sigla", Text(6)}, {"Descrizione", Text(40)}}, PrimaryKey{}, {}}};
// Another program's files, say, that a folder may lack.
const OptionalFile ListaFacoltativa{"ListaProva.mdb"};
// AMissingFileListsNothingAndIsNotMade runs without this file and without ListaProva.mdb, which is
// why both are declared optional. The other tests create them by adding rows.
const OptionalFile TipiFacoltativi{"TipiProva.mdb"};

// Gives each test hotel 1 with its name row, a clock stopped at 15/01/2026 09:05 and its own data
// folder. Tests that need another setting change the globals after SetUp has run.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        core::G().NumeroHotel = 1;
        // Cleared for each test because LookUpEuroAndBoxStyle sets it to get other border
        // characters; left over, it would break the tests that expect borders of "|" and "=".
        core::G().CodiceAssistenza = "";
        files::SetFixedNow(files::DateTime{2026, 1, 15, 9, 5, 0});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "Hotel Lido"}});
    }
    // The fixed time is held outside the fixture, so it has to be released here or it would stay
    // in force for whatever test runs next.
    void TearDown() override { files::SetFixedNow(std::nullopt); }
    // Adds one row to the listed table. The date is eight digits, year first, or blank for none;
    // tipo is the value that look-up columns use as their key.
    void voce(int hotel, int codice, const char* nome, double importo, const char* data_, const char* tipo) {
        data.add("ListaProva.mdb", "Voci",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"Nome", nome},
                  {"Importo", text::Currency::FromDouble(importo)}, {"DataArrivo", data_}, {"Tipo", tipo}});
    }
    TestDataFolder data;
};

}  // namespace

TEST_F(Listing, FramesRowsOfTheCurrentHotelWithRepeatsDatesAndTotals) {
    // Codice totalled, Nome repeats blanked, Importo currency totalled, DataArrivo date.
    data.writeText("Voci.stp", {"0,Elenco Voci,ListaProva.mdb,Voci,",
                                "1,Cod,,,Codice,4,S,S,",
                                "2,Nome,,,Nome,6,N,N,",
                                "3,Importo,,,Importo,9,S,S,",
                                "4,Arrivo,,,DataArrivo,10,N,S,"});
    // The selection asks for Codice above 2, and the codes 3, 4 and 5 of hotel 1 meet it, so the
    // Codice total is 12. The amounts 1234.50, 0 and 10 make 1.244,50.
    voce(1, 3, "ROSSI", 1234.5, "20260115", "A");
    voce(1, 4, "ROSSI", 0, "", "A");
    // Its code 5 meets the selection too, so the hotel filter alone keeps it out; if it were let
    // in, the totals would become 17 and 1.343,50.
    voce(2, 5, "ALTRO", 99, "20260101", "A");  // another hotel
    // The name keeps its leading blanks and is cut at the column width: six characters leave "
    // BIAN". A date of one blank prints as an empty cell, like the empty string in the row before.
    voce(1, 5, "  BIANCHISSIMO", 10, " ", "B");
    Listato l = PreparaListato("Voci.stp", {"Codice > ?", {2}}, "Codice", 1);
    // W = 1 + 5 + 7 + 10 + 11 = 34: n = floor((34 - 15 - 11) / 2) = 4
    std::vector<std::string> testata{"Hotel : Hotel Lido",
                                     "15/01/2026    Elenco Voci    09:05",
                                     "|====|======|=========|==========|",
                                     "|Cod |Nome  |Importo  |Arrivo    |",
                                     "|====|======|=========|==========|"};
    EXPECT_EQ(l.Testata, testata);
    std::vector<std::string> righe{"|   3|ROSSI | 1.234,50|15/01/2026|",
                                   "|   4|      |0,00     |          |",
                                   "|   5|  BIAN|    10,00|          |"};
    EXPECT_EQ(l.Righe, righe);
    std::vector<std::string> chiusura{"|====|======|=========|==========|",
                                      "|  12|      | 1.244,50|          |",
                                      "|====|======|=========|==========|"};
    EXPECT_EQ(l.Chiusura, chiusura);
}

// Covers three things in one listing: a look-up column, a column whose field name starts with
// EURO, and the border characters used when CodiceAssistenza is "XK".
TEST_F(Listing, LookUpEuroAndBoxStyle) {
    core::G().CodiceAssistenza = "XK";
    data.writeText("Tipi.stp", {"0,Un titolo troppo lungo,ListaProva.mdb,Voci,",
                                "1,Tipo,TipiProva.mdb,Tipi,Descrizione,8,N,S,Sigla,Tipo",
                                "2,Euro,,,EUROImporto,7,N,S,"});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 1}, {"Sigla", "A"}, {"Descrizione", "Singola"}});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 1}, {"Sigla", "X'Y"}, {"Descrizione", "Strana"}});
    // The EUROImporto column shows Importo times the factor, rounded to a whole number: 10 x
    // 1936.27 = 19362.70 prints as 19.363, and 1 x 1936.27 as 1.936.
    voce(1, 1, "A", 10, "", "A");
    // A key without a match blanks its own cell, and the row is still listed with its other
    // columns.
    voce(1, 2, "B", 0, "", "Q");     // look-up miss
    voce(1, 3, "C", 1, "", "X'Y");  // an apostrophe in the key is only a value
    Listato l = PreparaListato("Tipi.stp", {"", {}}, "Codice", text::Currency::FromDouble(1936.27));
    ASSERT_EQ(l.Testata.size(), 5u);
    // The frame is 1 + 9 + 8 = 18 wide, while the title alone has 22 characters. The line then
    // keeps just the date, dropping the time as well as the title.
    EXPECT_EQ(l.Testata[1], "15/01/2026");  // title too long for the width
    const std::string v(1, char(179));
    // The top border opens with 218, fills the column widths 8 and 7 with 196, joins them with 194
    // and closes with 191.
    EXPECT_EQ(l.Testata[2], std::string(1, char(218)) + std::string(8, char(196)) + char(194) +
                                std::string(7, char(196)) + char(191));
    std::vector<std::string> righe{v + "Singola " + v + " 19.363" + v, v + "        " + v + "      0" + v,
                                   v + "Strana  " + v + "  1.936" + v};
    EXPECT_EQ(l.Righe, righe);
    EXPECT_EQ(l.Chiusura[2].back(), char(217));
}

// Each row gets the value of its own key, however many rows share it: the
// first row of the look-up table with the key (letter case ignored) and the
// hotel, blanks when none has it, and "no repeats" compares with the value
// shown last.
TEST_F(Listing, LookUpGivesEachRowTheValueOfItsKey) {
    // Columns 2 and 3 make the same look-up and differ in width and in the repeats flag, so the
    // two cells of a row show the value with and without the blanking of repeats.
    data.writeText("Tipi.stp", {"0,Tipi,ListaProva.mdb,Voci,",
                                "1,Cod,,,Codice,3,N,S,",
                                "2,Tipo,TipiProva.mdb,Tipi,Descrizione,10,N,S,Sigla,Tipo",
                                "3,Rip,TipiProva.mdb,Tipi,Descrizione,7,N,N,Sigla,Tipo",
                                "4,Manca,,,Manca,2,N,S,",
                                "5,C,,,codice,1,N,S,"});
    // Stored ahead of hotel 1's own "A", so a look-up that took the first matching key without
    // checking the hotel would print "Altro".
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 2}, {"Sigla", "A"}, {"Descrizione", "Altro"}});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 1}, {"Sigla", "A"}, {"Descrizione", "Singola"}});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 1}, {"Sigla", "B"}, {"Descrizione", "Doppia"}});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 1}, {"Sigla", "B"}, {"Descrizione", "Seconda"}});
    data.add("TipiProva.mdb", "Tipi", {{"NumeroHotel", 2}, {"Sigla", "C"}, {"Descrizione", "Altro"}});
    // Rows 4 to 6 all find "Singola": the Rip column prints it at row 4 and blanks it at rows 5
    // and 6, the lower-case "a" included. "C" exists for hotel 2 only, "Q" for no hotel, and the
    // null key also finds nothing.
    const Value tipi[] = {"A", "B", "C", "A", "A", "a", "Q", Value(), "B"};
    int codice = 0;
    for (const Value& t : tipi) data.add("ListaProva.mdb", "Voci", {{"NumeroHotel", 1}, {"Codice", ++codice}, {"Tipo", t}});
    // A row of hotel 2 whose key would be found; it must not become a tenth line.
    data.add("ListaProva.mdb", "Voci", {{"NumeroHotel", 2}, {"Codice", 20}, {"Tipo", "B"}});
    Listato l = PreparaListato("Tipi.stp", {"", {}}, "Codice", 1);
    const std::string vuota(10, ' '), nessuna(7, ' ');
    // A field the table lacks leaves its column blank; a field shown twice shows in both.
    EXPECT_EQ(l.Righe, (std::vector<std::string>{"|  1|Singola   |Singola|  |1|",
                                                 "|  2|Doppia    |Doppia |  |2|",
                                                 "|  3|" + vuota + "|" + nessuna + "|  |3|",
                                                 "|  4|Singola   |Singola|  |4|",
                                                 "|  5|Singola   |" + nessuna + "|  |5|",
                                                 "|  6|Singola   |" + nessuna + "|  |6|",
                                                 "|  7|" + vuota + "|" + nessuna + "|  |7|",
                                                 "|  8|" + vuota + "|" + nessuna + "|  |8|",
                                                 "|  9|Doppia    |Doppia |  |9|"}));
}

// A looked-up number keeps its decimals in the cell and in the total, stored
// as a number ("12,5") or as text ("0.4").
TEST_F(Listing, LookUpNumbersKeepTheirDecimals) {
    // Both columns are totalled. The cells keep the decimals as stored, while the totals are
    // written with two: 12.5 + 2 gives 14,50 and 0.4 + 1.25 gives 1,65.
    data.writeText("Quote.stp", {"0,Quote,ListaProva.mdb,Voci,",
                                 "1,Quota,QuoteProva.mdb,Quote,Quota,7,S,S,Sigla,Tipo",
                                 "2,Nota,QuoteProva.mdb,Quote,Nota,5,S,S,Sigla,Tipo"});
    data.add("QuoteProva.mdb", "Quote", {{"NumeroHotel", 1}, {"Sigla", "A"}, {"Quota", 12.5}, {"Nota", "0.4"}});
    data.add("QuoteProva.mdb", "Quote", {{"NumeroHotel", 1}, {"Sigla", "B"}, {"Quota", 2}, {"Nota", "1.25"}});
    voce(1, 1, "A", 0, "", "A");
    voce(1, 2, "B", 0, "", "B");
    Listato l = PreparaListato("Quote.stp", {"", {}}, "Codice", 1);
    EXPECT_EQ(l.Righe, (std::vector<std::string>{"|   12,5|  0.4|", "|      2| 1.25|"}));
    ASSERT_EQ(l.Chiusura.size(), 3u);
    EXPECT_EQ(l.Chiusura[1], "|  14,50| 1,65|");
}

// Names in a definition or an order must be plain, known ones, since they cannot be passed as `?`
// values. A bad name costs the rows but not the frame.
TEST_F(Listing, UnknownNamesFromTheDefinitionListNoRows) {
    voce(1, 1, "A", 1, "", "A");
    for (const char* testata : {"0,T,ListaProva.mdb,Voci; DROP TABLE Voci,", "0,T,../ListaProva.mdb,Voci,",
                                "0,T,ListaProva.mdb,Voci"}) {
        data.writeText("X.stp", {testata, "1,Nome,,,Nome,5,"});
        Listato l = PreparaListato("X.stp", {"", {}}, "Codice", 1);
        EXPECT_TRUE(l.Righe.empty()) << testata;
        EXPECT_EQ(l.Chiusura[1], "|     |") << testata;
    }
    data.writeText("X.stp", {"0,T,ListaProva.mdb,Voci,", "1,Nome,,,Nome,5,"});
    EXPECT_TRUE(PreparaListato("X.stp", {"", {}}, "Codice desc, Nome", 1).Righe.empty());
    EXPECT_EQ(PreparaListato("X.stp", {"", {}}, "Codice", 1).Righe.size(), 1u);
    // Without the definition file there is not even a heading, unlike the cases above.
    EXPECT_TRUE(PreparaListato("Manca.stp", {"", {}}, "Codice", 1).Testata.empty());
}

// A file missing from the folder (another program's, say) lists no row and
// gives no look-up, and the listing does not make it.
TEST_F(Listing, AMissingFileListsNothingAndIsNotMade) {
    // No row has been added yet, so ListaProva.mdb does not exist at this point; the order of the
    // steps in this test matters.
    data.writeText("X.stp", {"0,T,ListaProva.mdb,Voci,", "1,Nome,,,Nome,5,"});
    EXPECT_TRUE(PreparaListato("X.stp", {"", {}}, "Codice", 1).Righe.empty());
    EXPECT_FALSE(db::FileExists("ListaProva.mdb"));

    // Adding a row creates the listed file, leaving just the look-up file absent. The row is then
    // listed with a blank cell.
    voce(1, 1, "A", 1, "", "A");
    data.writeText("Tipi.stp", {"0,Tipi,ListaProva.mdb,Voci,", "1,Tipo,TipiProva.mdb,Tipi,Descrizione,8,N,S,Sigla,Tipo"});
    EXPECT_EQ(PreparaListato("Tipi.stp", {"", {}}, "Codice", 1).Righe, std::vector<std::string>{"|        |"});
    EXPECT_FALSE(db::FileExists("TipiProva.mdb"));
}

// The operators' rows of the code table carry their access codes: a listing
// of the code table leaves them out whatever its criteria, and a look-up
// into the code table finds none of them. Other code tables are listed whole.
TEST_F(Listing, TheOperatorsAccessCodesAreNeverPrinted) {
    // Type 7 is the operator's row. Types 4 and 15 lie on either side of it, so a range selection
    // takes in all three.
    for (const auto& [tipo, sigla, nome] : {std::tuple{4, "CC", "CARTA DI CREDITO"}, {7, "X91Q", "ANNA BIANCHI"},
                                            {15, "SIG", "SIGNOR"}})
        data.add("CodiciVari.mdb", "CodiciVari",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", nome}});
    data.add("Comuni.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 0}, {"Sigla", "I"}, {"Descrizione", "ITALIA"}});
    // Joins the rows with line ends, so that a search cannot match across two rows and a failure
    // can print the whole listing.
    const auto tutte = [](const Listato& l) {
        std::string s;
        for (const std::string& r : l.Righe) s += r + "\n";
        return s;
    };
    data.writeText("Codici.stp", {"0,Codici,CodiciVari.mdb,CodiciVari,", "1,Tipo,,,Tipo,4,N,S,",
                                  "2,Codice,,,Sigla,6,N,S,", "3,Descrizione,,,Descrizione,20,N,S,"});
    // Reaches the operator's row in three ways: within a range, by its exact type and by its code.
    for (const CriteriStampa& criteri : {CriteriStampa{"Tipo >= ?", {4}}, CriteriStampa{"Tipo = ?", {7}},
                                         CriteriStampa{"Sigla = ?", {"X91Q"}}}) {
        SCOPED_TRACE(criteri.Testo);
        const std::string righe = tutte(PreparaListato("Codici.stp", criteri, "Tipo", 1));
        EXPECT_EQ(righe.find("X91Q"), std::string::npos) << righe;
        EXPECT_EQ(righe.find("ANNA"), std::string::npos) << righe;
    }
    // Two of the three rows remain, types 4 and 15, so the exclusion does not cost the
    // neighbouring rows.
    EXPECT_EQ(PreparaListato("Codici.stp", {"Tipo >= ?", {4}}, "Tipo", 1).Righe.size(), 2u);
    data.writeText("Luoghi.stp", {"0,Luoghi,Comuni.mdb,CodiciVari,", "1,Codice,,,Sigla,6,N,S,"});
    // The table has the same name but sits in another file, and its row is listed.
    EXPECT_EQ(PreparaListato("Luoghi.stp", {"Tipo = ?", {0}}, "Sigla", 1).Righe.size(), 1u);

    // A look-up by the operator's name into the code table.
    voce(1, 1, "ANNA BIANCHI", 0, "", "A");
    // The counterpart that must be found: it shows that the blank code in the first row comes from
    // the exclusion and not from a look-up that fails for every key.
    voce(1, 2, "CARTA DI CREDITO", 0, "", "A");
    data.writeText("Chi.stp", {"0,Chi,ListaProva.mdb,Voci,", "1,Nome,,,Nome,20,N,S,",
                               "2,Codice,CodiciVari.mdb,CodiciVari,Sigla,6,N,S,Descrizione,Nome"});
    const Listato chi = PreparaListato("Chi.stp", {"", {}}, "Codice", 1);
    ASSERT_EQ(chi.Righe.size(), 2u);
    EXPECT_EQ(chi.Righe[0], "|ANNA BIANCHI        |      |");
    EXPECT_EQ(chi.Righe[1], "|CARTA DI CREDITO    |CC    |");
}
