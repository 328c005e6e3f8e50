/*
 * Pins the fixed-column layout of a booked-room line from both sides: what Build writes at each
 * position, and what Parse recovers from it. Piena supplies a fully filled record that the tests
 * adjust one aspect at a time, while At and Cols read the built text by the 1-based positions used
 * in the column table. The layout tests compare literal positions, so a width or order changed in
 * the table shows up even where Build and Parse still agree with each other. The round-trip tests
 * then compare whole records through the defaulted equality.
 */
#include "booking_screen/riga_camera_preno.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using booking_screen::RigaCameraPreno;

namespace {

// Its values all differ, so two swapped columns cannot pass unnoticed. Righe stays empty, which is
// why lines built from this record end at 294 instead of going on to column 295.
RigaCameraPreno Piena() {
    RigaCameraPreno r;
    r.Quantita = "2";
    r.TipoCamera = "DBL";
    r.NumeroCamera = "101";
    r.Arrivo = "10/05/2024";
    r.Partenza = "12/05/2024";
    r.Note = "LETTO AGGIUNTO";
    r.Persone = 3;
    r.Arrangiamento = "BB";
    r.Prezzo = "90,00";
    r.GiorniPacchetto = "7";
    r.Offerta = "PROMO";
    r.TipoAllotment = "DUS";
    r.Preferenze = "PIANO ALTO";
    r.Allestimento = "CULLA";
    r.TipoOriginale = "SGL";
    return r;
}

// Column n (1-based) of the line.
char At(const std::string& line, std::size_t n) { return line.at(n - 1); }
std::string Cols(const std::string& line, std::size_t start, std::size_t width) {
    return line.substr(start - 1, width);
}

}  // namespace

TEST(RigaCameraPreno, FullLineHasItsColumnsAndSeparatingBlanks) {
    const std::string line = Piena().Build();
    // A fatal check, because At throws past the end of the string and the column checks mean
    // nothing on a line of another length.
    ASSERT_EQ(line.size(), 294u);
    for (std::size_t col : {4, 11, 18, 29, 40, 141, 145, 152, 161, 165, 172, 179, 280, 287, 294})
        EXPECT_EQ(At(line, col), ' ') << "column " << col;

    EXPECT_EQ(Cols(line, 1, 3), "  2");
    EXPECT_EQ(Cols(line, 5, 6), "DBL   ");
    EXPECT_EQ(Cols(line, 12, 6), "101   ");
    EXPECT_EQ(Cols(line, 19, 10), "10/05/2024");
    EXPECT_EQ(Cols(line, 30, 10), "12/05/2024");
    EXPECT_EQ(Cols(line, 41, 15), "LETTO AGGIUNTO ");
    EXPECT_EQ(Cols(line, 142, 3), "003");
    EXPECT_EQ(Cols(line, 146, 6), "BB    ");
    EXPECT_EQ(Cols(line, 153, 8), "   90,00");
    EXPECT_EQ(Cols(line, 162, 3), "  7");
    EXPECT_EQ(Cols(line, 166, 6), " PROMO");
    EXPECT_EQ(Cols(line, 173, 6), "   DUS");
    EXPECT_EQ(Cols(line, 180, 11), "PIANO ALTO ");
    EXPECT_EQ(Cols(line, 281, 6), "CULLA ");
    EXPECT_EQ(Cols(line, 288, 6), "SGL   ");
}

TEST(RigaCameraPreno, FullWidthValuesKeepTheLaterColumnsInPlace) {
    RigaCameraPreno r = Piena();
    r.Note = std::string(100, 'N');
    r.Preferenze = std::string(100, 'P');
    r.Quantita = "123";
    r.Prezzo = "9.999,00";
    r.Persone = 2;
    const std::string line = r.Build();
    ASSERT_EQ(line.size(), 294u);
    EXPECT_EQ(Cols(line, 41, 100), std::string(100, 'N'));
    EXPECT_EQ(At(line, 141), ' ');
    EXPECT_EQ(Cols(line, 142, 3), "002");
    EXPECT_EQ(Cols(line, 153, 8), "9.999,00");
    EXPECT_EQ(Cols(line, 180, 100), std::string(100, 'P'));
    EXPECT_EQ(Cols(line, 288, 6), "SGL   ");
}

TEST(RigaCameraPreno, LineByRoomTypeKeepsSixBlanksForTheRoom) {
    RigaCameraPreno r = Piena();
    r.NumeroCamera = "";
    r.TipoAllotment = "";
    r.Offerta = "";
    const std::string line = r.Build();
    ASSERT_EQ(line.size(), 294u);
    // Eight blanks are the separator at 11, the six room columns 12 to 17 and the separator at 18.
    // The 15 from column 165 are likewise three separators and two empty columns of six.
    EXPECT_EQ(Cols(line, 11, 8), std::string(8, ' '));
    EXPECT_EQ(Cols(line, 165, 15), std::string(15, ' '));
    EXPECT_EQ(RigaCameraPreno::Parse(line), r);
}

TEST(RigaCameraPreno, AValueLongerThanItsColumnIsPutWhole) {
    RigaCameraPreno r = Piena();
    r.Prezzo = "10.000,00";  // one more than its 8 columns
    const std::string line = r.Build();
    EXPECT_EQ(line.size(), 295u);
    EXPECT_EQ(Cols(line, 153, 9), "10.000,00");
    // The ninth character of the price pushes everything after it one place right: the package
    // days start at 163 instead of 162.
    EXPECT_EQ(Cols(line, 163, 3), "  7");
}

TEST(RigaCameraPreno, ValuesAreTrimmedBeforeTheyArePlaced) {
    RigaCameraPreno r = Piena();
    r.NumeroCamera = "101   ";  // as the room field holds it after a pick
    r.Quantita = " 2 ";
    r.Prezzo = "90,00  ";
    const std::string line = r.Build();
    ASSERT_EQ(line.size(), 294u);
    // Untrimmed, " 2 " would already fill its three columns and leave the digit in the middle
    // instead of at the right edge.
    EXPECT_EQ(Cols(line, 1, 3), "  2");
    EXPECT_EQ(Cols(line, 12, 6), "101   ");
    EXPECT_EQ(Cols(line, 153, 8), "   90,00");
}

TEST(RigaCameraPreno, PersonsAreZeroFilled) {
    struct Case { int persone; const char* column; };
    for (const Case& c : {Case{0, "000"}, Case{2, "002"}, Case{12, "012"}, Case{999, "999"}}) {
        RigaCameraPreno r = Piena();
        r.Persone = c.persone;
        EXPECT_EQ(Cols(r.Build(), 142, 3), c.column) << c.persone;
    }
}

TEST(RigaCameraPreno, BuildThenParseGivesBackEveryField) {
    std::vector<RigaCameraPreno> cases;
    cases.push_back(Piena());
    cases.push_back(RigaCameraPreno{});  // every value empty, persons 0
    {
        RigaCameraPreno r = Piena();
        r.Quantita = "999";
        r.TipoCamera = "SUITE1";
        r.NumeroCamera = "A12345";
        r.Note = std::string(100, 'X');
        r.Persone = 999;
        r.Arrangiamento = "HB+BEV";
        r.Prezzo = "9.999,99";
        r.GiorniPacchetto = "365";
        r.Offerta = "OFF123";
        r.TipoAllotment = "DOPPIA";
        // The differing last character sits in column 279, so losing or shifting the end of a full
        // column breaks the comparison.
        r.Preferenze = std::string(99, 'Y') + "Z";
        r.Allestimento = "BIMBO1";
        r.TipoOriginale = "TRIPLA";
        cases.push_back(r);
    }
    {
        RigaCameraPreno r = Piena();
        r.Note = "VISTA MARE, NO FUMO";  // blanks inside a value stay
        r.Preferenze = "L´ANGOLO";       // 1252 acute accent, one byte
        r.Arrivo = "";
        r.Partenza = "";
        cases.push_back(r);
    }
    for (const RigaCameraPreno& r : cases) {
        const std::string line = r.Build();
        EXPECT_EQ(line.size(), 294u) << line;
        // Righe takes part in the comparison too: on a 294-character line its start lies past the
        // end, so it parses as empty, as it was built.
        EXPECT_EQ(RigaCameraPreno::Parse(line), r) << line;
    }
}

TEST(RigaCameraPreno, ParseOfAShortLineLeavesTheMissingColumnsEmpty) {
    // The cut falls after the blank that follows the persons, so column 146 is the first one
    // missing.
    const std::string line = Piena().Build().substr(0, 145);
    RigaCameraPreno expected;
    const RigaCameraPreno full = Piena();
    expected.Quantita = full.Quantita;
    expected.TipoCamera = full.TipoCamera;
    expected.NumeroCamera = full.NumeroCamera;
    expected.Arrivo = full.Arrivo;
    expected.Partenza = full.Partenza;
    expected.Note = full.Note;
    expected.Persone = full.Persone;
    EXPECT_EQ(RigaCameraPreno::Parse(line), expected);
}
