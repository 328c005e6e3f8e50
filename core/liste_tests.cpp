/*
 * Checks the two list routines against a real SQLite file and a small form. The first test builds
 * a code table in a test data folder, fills it through a recordset and looks codes up in a
 * five-item combo. The second offers lines to a list box and checks both the result and the
 * caller's string.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/globals.h"
#include "core/liste.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

class Finestra : public forms::Form {
public:
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    Finestra() : Form("Finestra") {
        Add(Combo1, 0);
        Add(List1, 0);
    }
};

TEST(PosizionaCombo, FindsTheLastItemEqualToTheCodeDescription) {
    TestDataFolder data;
    ResetGlobals();
    G().NumeroHotel = 2;
    // The code table belongs to the settings archives; a file of the same shape stands in.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("Codici.mdb", &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE CodiciVari (NumeroHotel SHORT INTEGER, Tipo SHORT INTEGER, Sigla TEXT, Descrizione TEXT)",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    // The raw connection only creates the table; it is closed before the db layer opens the same
    // file.
    sqlite3_close(raw);
    db::Recordset rs = db::OpenDatabase("Codici.mdb").OpenRecordset("CodiciVari");
    auto codice = [&](int hotel, int tipo, const char* sigla, const char* descrizione) {
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["Tipo"] = tipo;
        rs["Sigla"] = sigla;
        rs["Descrizione"] = descrizione;
        rs.Update();
    };
    codice(2, 4, "CC", "CARTA DI CREDITO");
    codice(2, 4, "O'K", "CONTANTI");
    codice(2, 4, "ST", "*");
    codice(2, 4, "XX", "ALTRO");
    // BONIFICO is item 2 of the combo, so a lookup that ignored the hotel would give 2 instead of
    // 0.
    codice(1, 4, "BO", "BONIFICO");

    Finestra f;
    // Items 1 and 3 both equal the CC description and item 4 differs in letter case, so an exact
    // scan from the end passes 4 and stops at 3.
    for (const char* item : {"CONTANTI", "CARTA DI CREDITO", "BONIFICO", "CARTA DI CREDITO", "Carta di credito"})
        f.Combo1->AddItem(item);
    EXPECT_EQ(PosizionaCombo(rs, "CC", 4, *f.Combo1), 3);
    EXPECT_EQ(PosizionaCombo(rs, "O'K", 4, *f.Combo1), 0) << "a quote in the code is a bound value";
    EXPECT_EQ(PosizionaCombo(rs, "BO", 4, *f.Combo1), 0) << "another hotel's code is not found";
    // No row has type 5, so this 0 means not found, while the 0 for O'K is a real position.
    EXPECT_EQ(PosizionaCombo(rs, "CC", 5, *f.Combo1), 0);
    EXPECT_EQ(PosizionaCombo(rs, "ST", 4, *f.Combo1), 0);
    EXPECT_EQ(PosizionaCombo(rs, "XX", 4, *f.Combo1), -1) << "no item equals the description";
}

TEST(AggiungiSeNuovo, AddsOnlyLinesNotYetListed) {
    Finestra f;
    f.List1->AddItem("  101 01/08/2024");
    std::string uguale = "  101 01/08/2024";
    EXPECT_FALSE(AggiungiSeNuovo(*f.List1, uguale));
    EXPECT_EQ(uguale, "  101 01/08/2024");
    std::string altra = "  101 01/08/2024 ";  // blanks count
    EXPECT_TRUE(AggiungiSeNuovo(*f.List1, altra));
    EXPECT_EQ(altra, "Ok");
    std::string maiuscola = "  A12";
    std::string minuscola = "  a12";  // letter case counts
    EXPECT_TRUE(AggiungiSeNuovo(*f.List1, maiuscola));
    EXPECT_TRUE(AggiungiSeNuovo(*f.List1, minuscola));
    // One starting line plus three accepted ones; the refused duplicate added nothing.
    EXPECT_EQ(f.List1->ListCount(), 4);
    EXPECT_EQ(f.List1->List(3), "  a12");
}

}  // namespace
