// What a recordset's own writes leave it: the row as stored after Update, and
// rows written here staying in a dynaset they no longer meet the WHERE of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

namespace {

using db::Value;
using testing::ElementsAre;
using text::Currency;

const db::TableDecl kVoci{db::Table{"ProvaScritture.mdb", "Voci",
                                    {{"NumeroHotel", db::Integer},
                                     {"NumeroPrenotazione", db::Long},
                                     {"Voce", db::Long},
                                     {"Importo", db::Currency}},
                                    {},
                                    {db::Index{"Preno", {"NumeroHotel", "NumeroPrenotazione"}}}}};

std::vector<long long> Walk(db::Recordset& rs) {
    std::vector<long long> out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out.push_back(rs["Voce"].AsLong());
    return out;
}

// The same whether the WHERE reads only the row or also the table again
// (the row written then comes back from a query of its own).
TEST(RecordsetScritture, WrittenRowsAreReadBackAndStayInTheDynaset) {
    TestDataFolder data;
    const char* sources[] = {
        "SELECT *, Voce * 2 AS Doppio FROM Voci WHERE NumeroPrenotazione = ? ORDER BY Voce",
        "SELECT *, Voce * 2 AS Doppio FROM Voci WHERE NumeroPrenotazione = ? AND Voce IN (SELECT Voce FROM Voci) "
        "ORDER BY Voce",
    };
    for (const char* sql : sources) {
        SCOPED_TRACE(sql);
        db::Database d = db::OpenDatabase("ProvaScritture.mdb");
        d.Execute("DELETE FROM Voci");
        data.add("ProvaScritture.mdb", "Voci", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 10}, {"Voce", 1}});
        data.add("ProvaScritture.mdb", "Voci", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 10}, {"Voce", 2}});
        db::Recordset rs = d.OpenRecordset(sql, {10});
        ASSERT_FALSE(rs.Eof());
        rs.Edit();
        rs["Voce"] = 7;
        rs["Importo"] = "1.234,50";
        rs.Update();
        EXPECT_EQ(rs["Doppio"].AsLong(), 14);
        EXPECT_EQ(rs["Importo"].AsCurrency(), Currency::FromRaw(12345000));
        rs.Edit();
        rs["NumeroPrenotazione"] = 11;  // out of the WHERE
        rs.Update();
        EXPECT_EQ(rs["NumeroPrenotazione"].AsLong(), 11);
        rs.AddNew();
        rs["NumeroPrenotazione"] = 12;  // added outside the WHERE
        rs["Voce"] = 5;
        rs.Update();
        rs.AddNew();
        rs["NumeroPrenotazione"] = 10;
        rs["Voce"] = 3;
        rs.Update();
        EXPECT_EQ(rs.RecordCount(), 4);
        EXPECT_THAT(Walk(rs), ElementsAre(2, 3, 5, 7));
        EXPECT_EQ(d.OpenRecordset(sql, {10}).RecordCount(), 2);
    }
}

}  // namespace
