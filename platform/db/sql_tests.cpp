// Jet SQL texts and criteria: collation, functions, cross-file subqueries,
// aggregates, bound values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

namespace {

using db::Value;
using testing::ElementsAre;
using testing::ElementsAreArray;
using text::Currency;

// The SQL texts below reach this table by its file and table name, not through the constant, so a
// change to a name here must be made in them too. "Nome Campo" holds a blank on purpose: a
// criterion can name it only in brackets. Sigla takes 6 characters, the limit that
// UpdateAndDeleteTexts runs into.
const db::TableDecl kNomi{db::Table{"ProvaNomi.mdb", "ProvaNomi",
                                    {{"NumeroHotel", db::Integer},
                                     {"Codice", db::Long},
                                     {"CognomeNome", db::Text(50)},
                                     {"Sigla", db::Text(6)},
                                     {"Importo", db::Currency},
                                     {"Note", db::Text(50)},
                                     {"Nome Campo", db::Text(10)},
                                     {"Attivo", db::YesNo}},
                                    db::PrimaryKey{"NumeroHotel", "Codice"},
                                    {db::Index{"Nome", {"CognomeNome"}}}}};
// The accented letters in the table name and in "Località" are the point here: the subquery test
// spells them in other letter cases. There is no primary key, so several rows may share hotel and
// type, as the test's rows do.
const db::TableDecl kQuantita{db::Table{"ProvaDispo.mdb", "QuantitàTipi",
                                        {{"NumeroHotel", db::Integer},
                                         {"Tipo", db::Text(6)},
                                         {"Nome", db::Text(30)},
                                         {"Località", db::Text(30)}},
                                        {},
                                        {}}};
// Kept in a file of its own so that a query on ProvaDispo.mdb has to name another file with IN to
// reach it.
const db::TableDecl kTipiCamere{db::Table{"ProvaTipiCamere.mdb", "TipiCamere",
                                          {{"NumeroHotel", db::Integer}, {"Sigla", db::Text(6)}, {"Tipologia", db::Text(1)}},
                                          db::PrimaryKey{"NumeroHotel", "Sigla"},
                                          {}}};

// Each test starts from the same six rows of ProvaNomi and names them by Codice, so an expected
// list such as {1, 2} is a list of row numbers in SetUp. Adding, removing or reordering rows there
// changes nearly every expectation in the tests.
class Sql : public testing::Test {
protected:
    // googletest builds a new fixture and calls this before each test, so the updates and deletes
    // of one test start from fresh rows in the next.
    void SetUp() override {
        // The rows are near misses of each other: "DBL" and "dbl  " differ in case and trailing
        // blanks, " " and "" in blanks alone, "À" and "à" in the case of an accented letter. Raw
        // amounts count ten-thousandths, so FromRaw(1000) is 0.1 and FromRaw(100500) is 10.05. Row
        // 2 has the one Null note, which the tests of IsNull, Nz and & rely on.
        const struct {
            int hotel;
            const char* name;
            Value sigla;
            Currency amount;
            Value note;
            bool active;
        } rows[] = {
            {1, "ROSSI MARIO", "DBL", Currency::FromRaw(1000), "vista mare", true},
            {1, "d´amico", "dbl  ", Currency::FromRaw(2000), Value(), true},
            {1, "DZZ", " ", Currency::FromRaw(100500), "tripla", false},
            {1, "E", "À", Currency(-1), "VISTA", false},
            {2, "D", "à", Currency::FromRaw(12345000), "x", false},
            {1, "CZ", "", Currency(0), "camera 12", false},
        };
        // The elements of a braced list are evaluated left to right, so ++code has already
        // happened when "Nome Campo" tests code == 1: row 1 gets "A" and the others "B". Moving
        // "Codice" after it would break that.
        int code = 0;
        for (const auto& r : rows)
            data.add("ProvaNomi.mdb", "ProvaNomi",
                     {{"NumeroHotel", r.hotel}, {"Codice", ++code}, {"CognomeNome", r.name}, {"Sigla", r.sigla},
                      {"Importo", r.amount}, {"Note", r.note}, {"Nome Campo", code == 1 ? "A" : "B"}, {"Attivo", r.active}});
    }

    // Runs a query on ProvaNomi.mdb and gives the Codice of its rows in the order they come. The
    // query must therefore select Codice, and it needs an ORDER BY wherever the expected list has
    // more than one element. No rows give an empty list.
    std::vector<long long> Codes(std::string_view sql, const db::Params& params = {}) {
        std::vector<long long> out;
        for (db::Recordset rs = db::OpenDatabase("ProvaNomi.mdb").OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
            out.push_back(rs["Codice"].AsLong());
        return out;
    }

    // Holds the tables that SetUp fills; tests also use it to add rows and to look at the stored
    // ones without going through the SQL under test.
    TestDataFolder data;
};

TEST_F(Sql, TextComparesIgnoringLetterCaseAndTrailingBlanks) {
    // The two ranges on CognomeNome differ in their upper end only. With "D" + Chr(255) row 2,
    // "d´amico", is found; with "DZZZ" it is lost, because "´" (0xB4) sorts after "z" (0x7A). "E"
    // stays outside both. The literal 'À' and the bound "à" must find the same rows, 4 and 5.
    const struct {
        const char* criterion;
        db::Params params;
        std::vector<long long> codes;
    } cases[] = {
        {"Sigla = ?", {"DBL   "}, {1, 2}},
        {"Sigla = ?", {""}, {3, 6}},
        {"Sigla = ?", {"   "}, {3, 6}},
        {"Sigla = ?", {"à"}, {4, 5}},
        {"Sigla = 'À'", {}, {4, 5}},
        {"CognomeNome >= ? and CognomeNome <= ?", {"D", std::string("D") + '\xff'}, {2, 3, 5}},
        {"CognomeNome >= ? and CognomeNome <= ?", {"D", "DZZZ"}, {3, 5}},
        {"Trim(Sigla) = ?", {"dbl"}, {1, 2}},
        {"Left(Sigla, 1) = 'd'", {}, {1, 2}},
        {"Sigla <> 'dbl'", {}, {3, 4, 5, 6}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(Codes(std::string("SELECT * FROM ProvaNomi WHERE ") + c.criterion + " ORDER BY Codice", c.params),
                    ElementsAreArray(c.codes))
            << c.criterion;
    // The order of texts is the 1252 order after folding to lower case.
    EXPECT_THAT(Codes("SELECT Codice FROM ProvaNomi ORDER BY CognomeNome DESC, Codice"), ElementsAre(1, 4, 2, 3, 5, 6));
}

TEST_F(Sql, JetFunctionsAndOperators) {
    // Row 2 drops out wherever its Null note is compared: Instr(Note, 'zz') = 0 finds every other
    // row, since Instr of Null is Null and not 0. Nz, IIf and & are the ways to bring it back.
    // '*[!A-Z]*' finds rows 1 and 2 through the blank and the "´". In Note & ' & Or ''x'' ' the
    // operators stand inside a quoted text and must stay text: row 5 gives "x & Or 'x' ".
    const struct {
        const char* criterion;
        db::Params params;
        std::vector<long long> codes;
    } cases[] = {
        {"Instr(Note, ?) > 0", {"VISTA"}, {1, 4}},
        {"Instr(Note, ?) > 0", {"MARE"}, {1}},  // the same statement again, another text looked for
        {"Instr(CognomeNome, ?) > 0", {"´AM"}, {2}},
        {"Instr(Sigla, ?) = 1", {"à"}, {4, 5}},
        {"Instr(3, Note, 'sta') = 3", {}, {1, 4}},
        {"InStr(Note, 'zz') = 0", {}, {1, 3, 4, 5, 6}},
        {"Left$(CognomeNome, 1) = ?", {"D"}, {2, 3, 5}},
        {"Right(CognomeNome, 5) = 'mario'", {}, {1}},
        {"Mid(CognomeNome, 2, 2) = ?", {"OS"}, {1}},
        {"Mid$(CognomeNome, 7) = 'MARIO'", {}, {1}},
        {"Len(Trim(Sigla)) = 0", {}, {3, 6}},
        {"LTrim(RTrim(Sigla)) = 'dbl'", {}, {1, 2}},
        {"IsNull(Note)", {}, {2}},
        {"Not IsNull(Note) and Note <> 'x'", {}, {1, 3, 4, 6}},
        {"Nz(Note, 'nessuna') = 'NESSUNA'", {}, {2}},
        {"Val(Importo) = ?", {0.1}, {1}},
        {"Importo > ?", {Currency(10)}, {3, 5}},
        {"Importo = ?", {Currency::FromRaw(100500)}, {3}},
        {"Importo BETWEEN 0 AND 1", {}, {1, 2, 6}},
        {"CognomeNome Like 'd*'", {}, {2, 3, 5}},
        {"CognomeNome Like ?", {"?z*"}, {3, 6}},
        {"CognomeNome Like '*[!A-Z]*'", {}, {1, 2}},
        {"Note Like '*##'", {}, {6}},
        {"CognomeNome Not Like 'd*' and NumeroHotel = 1", {}, {1, 4, 6}},
        {"[Nome Campo] = 'a'", {}, {1}},
        {"Attivo = True", {}, {1, 2}},
        {"Attivo = False and Not Attivo", {}, {3, 4, 5, 6}},
        {"CognomeNome = \"dzz\"", {}, {3}},
        {"Codice Mod 2 = 0", {}, {2, 4, 6}},
        {"CognomeNome & '/' & Note = 'D´AMICO/'", {}, {2}},
        {"UCase(CognomeNome) = 'D´AMICO' and LCase(CognomeNome) = 'D´AMICO'", {}, {2}},
        {"Codice In (1, 3) Or (NumeroHotel = 2 And Sigla Is Not Null)", {}, {1, 3, 5}},
        {"IIf(IsNull(Note), 'n', Note) = 'N'", {}, {2}},
        {"Note & ' & Or ''x'' ' = 'X & or ''X'' '", {}, {5}},
        {"CognomeNome Like '[CD]*' and Left(Trim(UCase(CognomeNome)), 2) <> 'dz'", {}, {2, 5, 6}},
    };
    // These statements end in ";", unlike those of the test before, so the closing semicolon is
    // covered as well.
    for (const auto& c : cases)
        EXPECT_THAT(Codes(std::string("SELECT * FROM ProvaNomi WHERE ") + c.criterion + " ORDER BY Codice;", c.params),
                    ElementsAreArray(c.codes))
            << c.criterion;

    // Row 2 is read here, with a Null note and an amount of 0.2.
    db::Recordset rs = db::OpenDatabase("ProvaNomi.mdb")
                           .OpenRecordset("SELECT UCase(CognomeNome) AS U, LCase(Sigla), CognomeNome & '-' & Note, "
                                          "Len(Note), Left(Importo, 3) FROM ProvaNomi WHERE Codice = ?",
                                          {2});
    // Columns without an alias are numbered from Expr1000 in the order they stand; the column with
    // an alias uses up no number, so the second column is Expr1000.
    EXPECT_THAT(rs.Fields(), ElementsAre("U", "Expr1000", "Expr1001", "Expr1002", "Expr1003"));
    EXPECT_EQ(rs["U"].Get(), Value("D´AMICO"));
    EXPECT_EQ(rs["Expr1000"].Get(), Value("dbl  "));
    // The same Null note counts as "" when joined with & but makes Len Null, as the next
    // expectation shows.
    EXPECT_EQ(rs["Expr1001"].Get(), Value("d´amico-"));
    EXPECT_TRUE(rs["Expr1002"].IsNull());
    // The amount is cut as its Italian text, "0,2", and not as the first digits of its raw 2000.
    EXPECT_EQ(rs["Expr1003"].Get(), Value("0,2"));
}

// Cross-file subquery, accented table and field names, Instr, Left and Like together.
TEST_F(Sql, CrossFileSubqueryWithAccentedNames) {
    // Two bedroom types and one of another kind, so that the subquery on Tipologia 'c' gives ABC
    // and XBC and leaves out ABS.
    for (const auto& [sigla, kind] : {std::pair{"ABC", "C"}, {"ABS", "S"}, {"XBC", "C"}})
        data.add("ProvaTipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Tipologia", kind}});
    // Each failing row breaks one condition alone, so a condition that is dropped or misread lets
    // exactly its row through. ABETE stands before ABBAZIA to make the ORDER BY matter.
    const struct {
        int hotel;
        const char* type;
        const char* name;
        const char* place;
    } rows[] = {
        {1, "abc", "ABETE", "Forlì mare"},    // every condition met
        {1, "ABC", "ABBAZIA", "Forlì"},       // too
        {1, "ABS", "ABETE", "Forlì"},         // a type that is not a bedroom
        {1, "XBC", "ABETE", "Forlì"},         // a bedroom whose code does not start with A
        {1, "ABC", "BABETE", "Forlì"},        // not Like 'AB*'
        {1, "ABC", "ABETE", "Cesena"},        // Instr fails
        {2, "ABC", "ABETE", "Forlì"},         // another hotel
    };
    for (const auto& r : rows)
        data.add("ProvaDispo.mdb", "QuantitàTipi",
                 {{"NumeroHotel", r.hotel}, {"Tipo", r.type}, {"Nome", r.name}, {"Località", r.place}});

    // File names are given in another letter case than their declarations, both in OpenDatabase
    // and after IN. The first row passes with "abc" against the subquery's "ABC", and with "Forlì
    // mare" holding "FORLÌ" at position 1.
    db::Recordset rs = db::OpenDatabase("provadispo.mdb")
                           .OpenRecordset("SELECT * FROM QuantitàTipi WHERE NumeroHotel = ? AND Tipo IN (SELECT Sigla "
                                          "FROM TipiCamere IN 'PROVATIPICAMERE.MDB' WHERE Tipologia = 'c') AND "
                                          "Instr(Località, ?) > 0 AND Left(Tipo, 1) = ? AND Nome Like 'AB*' "
                                          "ORDER BY Nome",
                                          {1, "FORLÌ", "A"});
    std::vector<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs["Nome"].AsString() + "/" + rs["Località"].AsString());
    EXPECT_THAT(names, ElementsAre("ABBAZIA/Forlì", "ABETE/Forlì mare"));

    // The same as a criterion, and with the file named without quotes.
    rs = db::OpenDatabase("ProvaDispo.mdb").OpenRecordset("QuantitàTipi");
    // ABS is the one type of kind 'S', and one row has it, so the row found is certain without any
    // order.
    EXPECT_TRUE(rs.FindFirst("Tipo In (Select Sigla From TipiCamere In ProvaTipiCamere.mdb Where Tipologia = 'S')"));
    EXPECT_EQ(rs["Tipo"].Get(), Value("ABS"));
    // A recordset opened on a table name stays open to changes, also after a search whose
    // criterion reads another file; compare the grouped one in the aggregate test.
    EXPECT_TRUE(rs.IsReadOnly() == false);

    // A qualifier names its table whatever the case of its accented letters.
    EXPECT_TRUE(rs.FindFirst("QUANTITÀTIPI.Tipo = ?", {"xbc"}));
    // The table is written in three different ways within one statement, with "à" and "À" mixed.
    // Hotel 2 has a single row, ABETE.
    rs = db::OpenDatabase("ProvaDispo.mdb")
             .OpenRecordset("SELECT QUANTITÀTIPI.Nome FROM quantitàtipi WHERE QuantitàTIPI.NumeroHotel = ? "
                            "ORDER BY QUANTITÀTIPI.Nome",
                            {2});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Nome"].Get(), Value("ABETE"));
}

TEST_F(Sql, AggregatesAreExactAndNamedAsJetNamesThem) {
    // Thirty amounts of 0.1, given as Italian text, have to add up to exactly 3 (30 x 1000 raw =
    // 30000), though 0.1 has no exact binary form. Codes start at 100 to keep clear of 1 to 6, and
    // CognomeNome is left out so that its minimum for hotel 3 is Null.
    for (int i = 0; i < 30; ++i)
        data.add("ProvaNomi.mdb", "ProvaNomi", {{"NumeroHotel", 3}, {"Codice", 100 + i}, {"Importo", "0,1"}});
    db::Recordset rs = db::OpenDatabase("ProvaNomi.mdb")
                           .OpenRecordset("SELECT NumeroHotel, Sum(Importo), Count(*), Max(Importo) AS Massimo, "
                                          "Min(CognomeNome) FROM ProvaNomi GROUP BY NumeroHotel ORDER BY NumeroHotel DESC");
    EXPECT_TRUE(rs.IsReadOnly());
    // An aggregate of a field is named after it, as SumOfImporto; Count(*) has no field and takes
    // the first Expr number; an alias goes before both.
    EXPECT_THAT(rs.Fields(), ElementsAre("NumeroHotel", "SumOfImporto", "Expr1000", "Massimo", "MinOfCognomeNome"));
    // In descending order of hotel. Hotel 1 adds up 0.1 + 0.2 + 10.05 - 1 + 0 = 9.35 over five
    // rows.
    const std::vector<std::vector<Value>> expected = {
        {3, Currency(3), 30, Currency::FromRaw(1000), Value()},
        {2, Currency::FromRaw(12345000), 1, Currency::FromRaw(12345000), "D"},
        {1, Currency::FromRaw(1000 + 2000 + 100500 - 10000), 5, Currency::FromRaw(100500), "CZ"},
    };
    for (const auto& row : expected) {
        ASSERT_FALSE(rs.Eof());
        for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(rs.Field(static_cast<int>(i)).Get(), row[i]) << rs.Fields()[i];
        // The type is checked by itself: a sum must come back as Currency and not as a plain
        // number.
        EXPECT_EQ(rs["SumOfImporto"].Get().GetType(), Value::Type::Currency);
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    // Grouped rows have no single stored row behind them, so adding one is refused with 3027.
    EXPECT_EQ(ErrorNumber([&] { rs.AddNew(); }), 3027);

    // TOP is applied after the sorting: of codes 1 to 6 in descending order the first two are 6
    // and 5.
    EXPECT_THAT(Codes("SELECT TOP 2 Codice FROM ProvaNomi WHERE NumeroHotel < 3 ORDER BY Codice DESC"), ElementsAre(6, 5));
    // The bound value sits inside the derived table. Amounts over 1 leave rows 3 and 5, and the
    // outer condition then drops row 5, of hotel 2.
    EXPECT_THAT(Codes("SELECT X.Codice FROM (SELECT Codice, NumeroHotel FROM ProvaNomi WHERE Importo > ?) AS X "
                      "WHERE X.NumeroHotel = 1",
                      {Currency(1)}),
                ElementsAre(3));
    // Thirty-six rows come down to the three hotels, and the result can still be searched.
    db::Recordset hotels = db::OpenDatabase("ProvaNomi.mdb").OpenRecordset("SELECT DISTINCTROW NumeroHotel FROM ProvaNomi");
    EXPECT_EQ(hotels.RecordCount(), 3);
    EXPECT_TRUE(hotels.FindFirst("NumeroHotel = ?", {2}));
}

TEST_F(Sql, BoundValuesNeverBecomeSql) {
    // Texts with quotes, a statement separator, a comment mark, and the signs that mean something
    // to Like or to parameter binding. No row holds one of them, so a match means that the value
    // was read as SQL.
    for (const char* value : {"' or ''='", "x'; DELETE FROM ProvaNomi; --", "*", "?", "[", "\" or \"\"=\""}) {
        EXPECT_TRUE(Codes("SELECT * FROM ProvaNomi WHERE CognomeNome = ?", {value}).empty()) << value;
        db::Recordset rs = db::OpenDatabase("ProvaNomi.mdb").OpenRecordset("ProvaNomi");
        EXPECT_FALSE(rs.FindFirst("CognomeNome = ? or Sigla = ?", {value, value})) << value;
        // Here a value does act as a pattern in Like: "*" matches any note and "?" matches row 5's
        // "x". Instr takes the same value literally and finds it in no name, so the whole stays
        // false.
        EXPECT_FALSE(rs.FindFirst("Instr(CognomeNome, ?) > 0 and Note Like ?", {value, value})) << value;
    }
    // All six rows are still there, so the DELETE inside a value was never run.
    EXPECT_EQ(data.count("ProvaNomi.mdb", "ProvaNomi"), 6);
}

TEST_F(Sql, UpdateAndDeleteTexts) {
    db::Database d = db::OpenDatabase("ProvaNomi.mdb");
    // The text "1.234,50" is read the Italian way, as 1234.5, which is what row 5 already held;
    // the "!" in its note shows that the row was written.
    EXPECT_EQ(d.Execute("UPDATE ProvaNomi SET Importo = ?, Note = Note & '!' WHERE NumeroHotel = ?", {"1.234,50", 2}), 1);
    // Row 1 goes from 0.1 to 0.2, the upper end of the Between two statements further on, which
    // must still include it.
    EXPECT_EQ(d.Execute("UPDATE ProvaNomi SET Importo = Importo + ? WHERE Codice = ?", {Currency::FromRaw(1000), 1}), 1);
    EXPECT_EQ(d.Execute("Update ProvaNomi Set Sigla = 'X' Where Sigla = ?", {"DBL"}), 2);
    EXPECT_EQ(d.Execute("UPDATE ProvaNomi SET Note = Left(CognomeNome, 3) & '.' WHERE Importo Between ? And ?",
                        {Currency(0), Currency::FromRaw(2000)}),
              3);  // the WHERE is a condition, not more fields to set
    // The rows are taken as codes 1, 2, 5 and 6, in that order, at positions 0 to 3. Code 6 has a
    // name shorter than three letters, so Left gives all of "CZ" and the note becomes "CZ.".
    const auto rows = data.rows("ProvaNomi.mdb", "ProvaNomi", "Codice <= 2 or Codice = 5 or Codice = 6");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].at("Note"), Value("CZ."));
    EXPECT_EQ(rows[0].at("Importo"), Value(Currency::FromRaw(2000)));
    EXPECT_EQ(rows[1].at("Sigla"), Value("X"));
    EXPECT_EQ(rows[2].at("Importo"), Value(Currency::FromRaw(12345000)));
    EXPECT_EQ(rows[2].at("Note"), Value("x!"));
    // Both are refused on writing: a word where an amount is needed, and 11 characters for a field
    // of 6.
    EXPECT_EQ(ErrorNumber([&] { d.Execute("UPDATE ProvaNomi SET Importo = 'dieci' WHERE Codice = 1"); }), 3421);
    EXPECT_EQ(ErrorNumber([&] { d.Execute("UPDATE ProvaNomi SET Sigla = 'TROPPOLUNGO' WHERE Codice = 1"); }), 3163);
    // Rows 4 and 6 go. Row 5 also has a code over 3 but belongs to hotel 2, so 1, 2, 3 and 5
    // remain.
    EXPECT_EQ(d.Execute("DELETE * FROM ProvaNomi WHERE NumeroHotel = ? AND Codice > ?", {1, 3}), 2);
    EXPECT_EQ(data.count("ProvaNomi.mdb", "ProvaNomi"), 4);
}

TEST_F(Sql, FaultyTextsAreRefusedWithJetNumbers) {
    db::Database d = db::OpenDatabase("ProvaNomi.mdb");
    // An unknown field name gives 3061, the number for missing parameters, just as too few or too
    // many bound values do. DataArrivo is no field either, yet the # date literal is reported
    // first, with 3075.
    const struct {
        const char* sql;
        db::Params params;
        int error;
    } cases[] = {
        {"SELECT * FROM ProvaNomi WHERE Format(Importo, '0') = '1'", {}, 3085},
        {"SELECT * FROM ProvaNomi WHERE DataArrivo = #01/02/2024#", {}, 3075},
        {"SELECT * FROM ProvaNomi WHERE Colore = 1", {}, 3061},
        {"SELECT * FROM Mancante", {}, 3078},
        {"SELECT * FROM ProvaNomi WHERE Codice IN (SELECT Sigla FROM TipiCamere IN 'Manca.mdb')", {}, 3024},
        {"SELECT * FROM ProvaNomi WHERE Codice = ?", {}, 3061},
        {"SELECT * FROM ProvaNomi WHERE Codice = ?", {1, 2}, 3061},
        {"SELECT * FROM ProvaNomi WHERE CognomeNome = 'ROSSI", {}, 3075},
        {"Mancante", {}, 3078},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorNumber([&] { d.OpenRecordset(c.sql, c.params); }), c.error) << c.sql;
    // Execute takes UPDATE and DELETE in these tests; an INSERT or a SELECT given to it counts as
    // a syntax error.
    EXPECT_EQ(ErrorNumber([&] { d.Execute("INSERT INTO ProvaNomi (Codice) VALUES (9)"); }), 3075);
    EXPECT_EQ(ErrorNumber([&] { d.Execute("SELECT * FROM ProvaNomi"); }), 3075);
    db::Recordset rs = d.OpenRecordset("ProvaNomi");
    // The same unknown name has two numbers: 3061 inside a criterion, 3265 when read as a field of
    // the recordset.
    EXPECT_EQ(ErrorNumber([&] { rs.FindFirst("Colore = ?", {1}); }), 3061);
    EXPECT_EQ(ErrorNumber([&] { rs.FindFirst("Codice = ?"); }), 3061);
    EXPECT_EQ(ErrorNumber([&] { rs["Colore"].Get(); }), 3265);
}

}  // namespace
