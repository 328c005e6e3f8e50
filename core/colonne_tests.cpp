/*
 * Checks how recordset rows become the lines, heading and totals of a fixed-width list, and how a
 * layout is emptied. The fixture sets a four-column layout in the globals and holds a test data
 * folder and a form with the list box and label to fill. A test adds rows or alters the layout
 * first, then fills the list, mostly through Carica, which returns the totals line. Results are
 * compared as exact strings, so fill and separating blanks count.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/colonne.h"
#include "core/globals.h"
#include "testsupport/list_form.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

class ColonneLista : public ::testing::Test {
protected:
    // The layout lives in G(), which tests change, so the globals are reset and the columns set
    // again before each one.
    void SetUp() override {
        ResetGlobals();
        LayoutColonne& l = G().ColonneLista2;
        l(1) = {"Camera", "NumeroCamera", 7, "S", "L"};
        l(2) = {"Arrivo", "DataArrivo", 11, "S", "L"};
        l(3) = {"Importo", "Prezzo", 12, "N", "R"};
        l(4) = {"Pers", "NumeroPersone", 4, "N", "R"};
    }

    // The booking number is no column of the layout, so calls differing only in `numero` give
    // equal lines, which the duplicate tests rely on. The price is a db::Value so that it can be
    // text such as "1.234,50" or a plain number.
    void Camera(int hotel, int numero, std::string camera, std::string arrivo, db::Value prezzo, db::Value persone) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", camera}, {"DataArrivo", arrivo}, {"Prezzo", prezzo}, {"NumeroPersone", persone}});
    }

    std::string Carica(int limite = 9999, std::string_view criterio = "NumeroHotel = ?", db::Params p = {1}) {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
        return CaricaListaColonne(rs, criterio, p, *form.List1, *form.Label1, G().ColonneLista2, limite);
    }

    std::vector<std::string> Righe() const {
        std::vector<std::string> r;
        for (int i = 0; i < form.List1->ListCount(); ++i) r.push_back(form.List1->List(i));
        return r;
    }

    TestDataFolder data;
    ElencoDiProva form;
};

TEST_F(ColonneLista, FillsFixedColumnsWithHeadingAndTotals) {
    Camera(1, 1, "101", "20240305", "1.234,50", 2);
    Camera(1, 2, "12", "20241231", 80, 3);
    Camera(2, 3, "999", "20240101", 5, 1);  // another hotel
    form.List1->AddItem("riga vecchia");

    const std::string totali = Carica();

    EXPECT_EQ(form.Label1->Caption(), "Camera  Arrivo      Importo      Pers ");
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "101     05/03/2024      1.234,50    2 ",
                           "12      31/12/2024         80,00    3 ",
                       }));
    // Totals carry two decimals even for persons: 2 + 3 reads 5,00, though the rows show 2 and 3.
    const std::string vuote(7 + 1 + 11 + 1, ' ');  // the two columns that are not totalled
    EXPECT_EQ(totali, vuote + "    1.314,50 " + "5,00 ");
}

TEST_F(ColonneLista, DuplicatesAreHiddenButCountedUnlessOptionL) {
    Camera(1, 1, "101", "20240305", 100, 2);
    Camera(1, 2, "101", "20240305", 100, 2);
    const std::string totali = Carica();
    EXPECT_EQ(Righe().size(), 1u);
    // TestoColonna sums while the line is being built, before it is compared with those already
    // shown: 100 + 100 and 2 + 2 come from one visible line.
    EXPECT_EQ(totali, std::string(20, ' ') + "      200,00 " + "4,00 ");

    G().CodiceAssistenza = "AL^";
    EXPECT_EQ(Carica(), totali);
    EXPECT_EQ(Righe().size(), 2u);
}

TEST_F(ColonneLista, RowLimitCountsOnlyLinesAdded) {
    Camera(1, 1, "101", "20240305", 1, 1);
    Camera(1, 2, "101", "20240305", 1, 1);  // hidden duplicate: read, counted, not a line
    for (int n = 3; n <= 151; ++n) Camera(1, n, "R" + std::to_string(n), "20240305", 1, 1);
    // Bookings 1 and 2 give one line, rooms R3 to R101 the other 99: 101 rows are read, and R102
    // onward are not reached. The persons total, six characters in a column of 4, overruns it
    // rather than being cut.
    const std::string totali = Carica(100);
    EXPECT_EQ(Righe().size(), 100u);
    EXPECT_EQ(totali, std::string(20, ' ') + "      101,00 " + "101,00 ") << "rows read until the 100th line";
}

TEST_F(ColonneLista, NoMatchingRowGivesHeadingAndEmptyTotals) {
    Camera(2, 1, "101", "20240305", 1, 1);
    // With no row read the result is an empty string, not the line of blanks that rows summing to
    // 0 give.
    EXPECT_EQ(Carica(), "");
    EXPECT_TRUE(Righe().empty());
    EXPECT_EQ(form.Label1->Caption(), "Camera  Arrivo      Importo      Pers ");
}

TEST_F(ColonneLista, CutsValuesAndHeadingsAndSkipsWhatCannotBeRead) {
    LayoutColonne& l = G().ColonneLista2;
    AzzeraColonne(l);
    l(1) = {"Tipo camera", "TipoCamera", 4, "S", "L"};  // heading cut to 4, value to 3
    l(2) = {"Nota", "Inesistente", 5, "N", "L"};       // no such field: a blank column
    l(3) = {"Arrivo", "DataArrivo", 11, "S", "L"};
    l(4) = {"Pers.", "NumeroPersone", 3, "N", "R"};
    l(6) = {"Oltre", "NumeroCamera", 3, "S", "L"};     // after an empty heading: not used
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"TipoCamera", "SUITE"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "101"}, {"DataArrivo", " "}, {"NumeroPersone", nullptr}});
    const std::string totali = Carica();
    EXPECT_EQ(form.Label1->Caption(), "Tipo Nota  Arrivo      Per ");
    // SUITE is cut to 3 characters, filled back to 4, then the separator follows. The missing
    // field, the blank date and the null still take their full width, so later columns keep their
    // place.
    EXPECT_EQ(Righe(), std::vector<std::string>{"SUI  " + std::string(5 + 1 + 11 + 1 + 3 + 1, ' ')});
    EXPECT_EQ(totali, std::string(4 + 1 + 5 + 1 + 11 + 1 + 3 + 1, ' ')) << "a null adds nothing";
}

TEST_F(ColonneLista, ACriterionThatCannotBeEvaluatedEndsTheFilling) {
    Camera(1, 1, "101", "20240305", 1, 1);
    // The search throws a db::Error, which ends the filling quietly; only a lost connection would
    // be thrown on to the caller.
    EXPECT_EQ(Carica(9999, "CampoIgnoto = ?", {1}), "");
    EXPECT_TRUE(Righe().empty());
}

// Only names that begin with "Data" in that case hold YYYYMMDD dates; amounts
// and dates are converted whole, so a narrow column never shows another value.
TEST_F(ColonneLista, DatesByExactNameAndWholeAmountsAndDates) {
    // A table of another archive stands in, with the names the cases need.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("Prova.mdb", &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE Prova (NumeroHotel INTEGER, DataArrivo TEXT, dataora TEXT, "
                                "DATAFINE TEXT, Importo CURRENCY INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    db::Recordset rs = db::OpenDatabase("Prova.mdb").OpenRecordset("Prova");
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    for (const char* campo : {"DataArrivo", "dataora", "DATAFINE"}) rs[campo] = "20240305";
    rs["Importo"] = "12.345,56";
    rs.Update();

    // The columns are right-aligned: 05/03/2024 has 10 characters, so it gets one leading blank in
    // width 11 and none in 6, where it overruns. The field dataora in width 5 is plain text, cut
    // to 4 characters and filled back to 5.
    struct { const char* campo; int16_t larghezza; const char* testo; } casi[] = {
        {"DataArrivo", 11, " 05/03/2024 "}, {"dataora", 11, "   20240305 "}, {"DATAFINE", 11, "   20240305 "},
        {"DataArrivo", 6, "05/03/2024 "},  // 2024030 cut first would read 0/03/2024
        {"Importo", 14, "     12.345,56 "}, {"Importo", 5, "12.345,56 "},  // 1234 cut first would read 1.234,00
        {"dataora", 5, " 2024 "},
    };
    for (auto& c : casi) {
        LayoutColonne l;
        l(1) = {"X", c.campo, c.larghezza, "S", "R"};
        CaricaListaColonne(rs, "NumeroHotel = ?", {1}, *form.List1, *form.Label1, l, 9999);
        EXPECT_EQ(Righe(), std::vector<std::string>{c.testo}) << c.campo << " width " << c.larghezza;
    }
}

// Columns 1 and 50 are the ends of the range, so a loop starting late or stopping early would
// leave a value behind.
TEST(AzzeraColonne, ResetsAllFiftyColumns) {
    LayoutColonne l;
    l(1) = {"A", "B", 3, "N", "R"};
    l(50) = {"Z", "Y", 9, "N", "R"};
    AzzeraColonne(l);
    for (int i : {1, 50}) {
        EXPECT_EQ(l(i).TitoloColonna, "");
        EXPECT_EQ(l(i).CampoColonna, "");
        EXPECT_EQ(l(i).LarghezzaColonna, 0);
        EXPECT_EQ(l(i).TipoColonna, "S");
        EXPECT_EQ(l(i).AllineamentoColonna, "L");
    }
}

}  // namespace
