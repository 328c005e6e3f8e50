/*
 * Checks the rows that the operations log and the booking history store, by writing them under a
 * fixed clock and reading the tables back. Each test gets its own data folder and freshly reset
 * globals from the fixture, and also checks that the other table, which has the same name in
 * another file, stayed empty.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/storico.h"
#include "platform/files/clock.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

class Storico : public ::testing::Test {
protected:
    // The clock is pinned with 59 seconds, so a stored "0905" also shows that the time is cut to
    // the minute, not rounded.
    void SetUp() override {
        ResetGlobals();
        files::SetFixedNow(files::DateTime{2024, 3, 5, 9, 5, 59});
    }
    // The fixed time outlives the fixture object, so it is lifted here before another test runs.
    void TearDown() override { files::SetFixedNow(std::nullopt); }
    TestDataFolder data;
};

TEST_F(Storico, OperationsLogRowTakesHotelDateTimeOfTheCallAndTheNormalisedOperator) {
    G().NumeroHotel = 3;
    ScriviStorico("PR", "Dell'Acqua", "Registrata Prenotazione n. 12 (ROSSI)");
    files::SetFixedNow(files::DateTime{2024, 12, 31, 23, 59, 59});
    // 130 characters against a limit of 100: the row read back below must hold exactly the first
    // 100.
    ScriviStorico("AB", "", std::string(130, 'x'));
    files::SetFixedNow(files::DateTime{2025, 1, 1, 0, 0, 1});  // a run that passes midnight
    // Opened for 31 December while the clock already reads 1 January: the row added through it
    // must still carry "20250101" and "0000".
    G().RsStorico = db::OpenDatabase("Storico.mdb").OpenRecordset("SELECT * FROM Storico WHERE DataOp = ?", {"20241231"});
    ScriviStorico("ST", " bianchi ", "Stampa");  // through the recordset kept open since the start day
    // The global would outlive this test's data folder, so the recordset is dropped here.
    G().RsStorico.reset();

    auto righe = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0]["NumeroHotel"], db::Value(3));
    EXPECT_EQ(righe[0]["DataOp"], db::Value("20240305"));
    EXPECT_EQ(righe[0]["OraOp"], db::Value("0905"));
    EXPECT_EQ(righe[0]["TipoOp"], db::Value("PR"));
    EXPECT_EQ(righe[0]["Operatore"], db::Value("DELL´ACQUA"));
    EXPECT_EQ(righe[1]["Operatore"], db::Value(" ")) << "no operator";
    EXPECT_EQ(righe[2]["Operatore"], db::Value("BIANCHI"));
    EXPECT_EQ(righe[0]["Operazione"], db::Value("Registrata Prenotazione n. 12 (ROSSI)"));
    EXPECT_EQ(righe[1]["DataOp"], db::Value("20241231"));
    EXPECT_EQ(righe[1]["OraOp"], db::Value("2359"));
    EXPECT_EQ(righe[1]["Operazione"], db::Value(std::string(100, 'x')));
    EXPECT_EQ(righe[2]["DataOp"], db::Value("20250101"));
    EXPECT_EQ(righe[2]["OraOp"], db::Value("0000"));
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0) << "the booking history is another table";
}

// The hotel comes from the argument, not from the globals: rows for hotels 2 and 1 are written
// without setting G().NumeroHotel.
TEST_F(Storico, BookingHistoryRowNormalisesTheOperator) {
    RegStoPreno(2, 125, "I", "Dell'Acqua", "Registrata nuova prenotazione");
    RegStoPreno(2, 125, "M", "", "Effettuata modifica");
    RegStoPreno(1, -3, "C", "rossi", "Cliente rinuncia");

    auto righe = data.rows("Storico1.mdb", "Storico");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0]["NumeroHotel"], db::Value(2));
    EXPECT_EQ(righe[0]["NumeroPrenotazione"], db::Value(125));
    EXPECT_EQ(righe[0]["DataOp"], db::Value("20240305"));
    EXPECT_EQ(righe[0]["OraOp"], db::Value("0905"));
    EXPECT_EQ(righe[0]["Operazione"], db::Value("I"));
    EXPECT_EQ(righe[0]["Operatore"], db::Value("DELL´ACQUA"));
    EXPECT_EQ(righe[0]["Note"], db::Value("Registrata nuova prenotazione"));
    EXPECT_EQ(righe[1]["Operatore"], db::Value(" "));
    EXPECT_EQ(righe[2]["Operatore"], db::Value("ROSSI"));
    // A negative booking number is stored with its sign.
    EXPECT_EQ(righe[2]["NumeroPrenotazione"], db::Value(-3));
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

}  // namespace
