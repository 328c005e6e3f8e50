// The guard of a holder's rows, seen from its watcher: every kind of write
// that touches a guarded row is told with its table and whether the check
// refused it, and a refused write leaves the rows as they were; a write
// that touches no guarded row asks nothing and is told nothing.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/custodia.h"
#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

namespace {

// Quantita is there to hold the guarded number without being the guarded column, which separates a
// value merely written from one that picks rows.
const db::TableDecl kRighe{db::Table{"ProvaCustodia.mdb", "Righe",
                                     {{"NumeroHotel", db::Integer},
                                      {"NumeroPrenotazione", db::Long},
                                      {"Quantita", db::Long}},
                                     {},
                                     {db::Index{"Preno", {"NumeroHotel", "NumeroPrenotazione"}}}}};

constexpr long long kGuardato = -1, kAltro = 42;

// A type of its own, so that EXPECT_THROW tells the check's refusal from an error of the database
// layer and shows that it arrives unchanged.
struct Rifiuto : std::runtime_error {
    Rifiuto() : std::runtime_error("posto perso") {}
};

// Runs each write of the table twice, first with the check allowing and then refusing, on two
// freshly made rows, one under -1 and one under 42. After each it compares what the watcher was
// told with what the write should cause.
TEST(Custodia, EveryWriteTouchingTheGuardedRowsIsToldWithItsTableAndTheCheckAnswer) {
    TestDataFolder data;
    struct Visto {
        std::string tabella;
        bool rifiutata;
        // EXPECT_EQ compares whole vectors of these, which needs equality on the elements.
        bool operator==(const Visto&) const = default;
    };
    std::vector<Visto> visti;
    db::OsservaCustodia([&](const std::string& t, bool r) { visti.push_back({t, r}); });
    // The check reads this by reference at each call, so the loop changes the answer without
    // setting the guard again.
    bool rifiuta = false;
    // Spelled in another letter case than the declaration on purpose: the guard must match all the
    // same, while the watcher is expected to hear "Righe".
    db::Custodisci({{"RIGHE", "numeroprenotazione"}}, kGuardato, [&] {
        if (rifiuta) throw Rifiuto();
    });
    const auto quante = [&](long long n) {
        return data.count("ProvaCustodia.mdb", "Righe", "NumeroPrenotazione = ?", {n});
    };
    const struct Scrittura {
        const char* nome;
        bool tocca;  // a guarded row before or after it
        std::function<void(db::Database&)> scrivi;
    } scritture[] = {
        {"a row added under the number", true,
         [](db::Database& d) {
             db::Recordset rs = d.OpenRecordset("Righe");
             rs.AddNew();
             rs["NumeroHotel"] = 1;
             rs["NumeroPrenotazione"] = kGuardato;
             rs.Update();
         }},
        {"a row edited under the number", true,
         [](db::Database& d) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM Righe WHERE NumeroPrenotazione = ?", {kGuardato});
             rs.Edit();
             rs["Quantita"] = 5;
             rs.Update();
         }},
        {"a row deleted through a recordset that does not read the number", true,
         [](db::Database& d) {
             // Only Quantita is read, so the row itself cannot show its number; the -1 is known
             // only from the value the recordset was opened with.
             db::Recordset rs = d.OpenRecordset("SELECT Quantita FROM Righe WHERE NumeroPrenotazione = ?", {kGuardato});
             rs.Delete();
         }},
        {"rows moved from the number by text", true,
         [](db::Database& d) {
             // The first value sets the guarded column but is 42, so it asks nothing; the second,
             // -1 in the WHERE, calls the check.
             d.Execute("UPDATE Righe SET NumeroPrenotazione = ? WHERE NumeroPrenotazione = ?", {kAltro, kGuardato});
         }},
        {"rows deleted together with others", true,
         [](db::Database& d) {
             // The number is only in the second text. Its refusal comes while the statements are
             // still being prepared, before any runs, so the row under 42 must survive as well.
             db::ExecuteTogether({{d, "DELETE FROM Righe WHERE NumeroPrenotazione = ?", {kAltro}},
                                  {d, "DELETE FROM Righe WHERE NumeroPrenotazione = ?", {kGuardato}}});
         }},
        {"an amount added to a row under the number", true,
         [](db::Database& d) { db::AddToField(d, "Righe", "Quantita", 2, "NumeroPrenotazione = ?", {kGuardato}); }},
        {"rows moved onto the number by text", true,
         [](db::Database& d) {
             // Here the SET value is the one that counts: it goes into the guarded column itself,
             // so it is not passed over as another column's value would be.
             d.Execute("UPDATE Righe SET NumeroPrenotazione = ? WHERE NumeroPrenotazione = ?", {kGuardato, kAltro});
         }},
        {"rows picked by the number whatever another column is set to", true,
         [](db::Database& d) {
             // The same -1 stands twice: as Quantita's new value it is passed over, in the WHERE
             // it calls the check, so the watcher hears of one write and not two.
             d.Execute("UPDATE Righe SET Quantita = ? WHERE NumeroPrenotazione = ?", {kGuardato, kGuardato});
         }},
        // The honest writes beside them: another booking's rows, the
        // number among them only as a value another column is set to.
        {"another booking's row edited", false,
         [](db::Database& d) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM Righe WHERE NumeroPrenotazione = ?", {kAltro});
             rs.Edit();
             rs["Quantita"] = 5;
             rs.Update();
         }},
        {"another booking's rows changed by text", false,
         [](db::Database& d) { d.Execute("UPDATE Righe SET Quantita = ? WHERE NumeroPrenotazione = ?", {7, kAltro}); }},
        {"another booking's rows given the number in another column", false,
         [](db::Database& d) {
             d.Execute("UPDATE Righe SET Quantita = ? WHERE NumeroPrenotazione = ?", {kGuardato, kAltro});
         }},
        {"another booking's rows given the number in parentheses, beside another value", false,
         [](db::Database& d) {
             // Value 2 must still be recognised as Quantita's despite the parentheses, and value 3
             // as the WHERE's. Were the -1 taken for a value that picks rows, the check would be
             // called and the test would fail.
             d.Execute("UPDATE Righe SET NumeroHotel = ?, Quantita = (?) WHERE NumeroPrenotazione = ?",
                       {2, kGuardato, kAltro});
         }},
    };
    for (const bool r : {false, true}) {
        rifiuta = r;
        for (const Scrittura& w : scritture) {
            SCOPED_TRACE(std::string(w.nome) + (r ? " (refused)" : " (allowed)"));
            db::Database d = db::OpenDatabase("ProvaCustodia.mdb");
            // The guard stays set while the rows are prepared, and these writes touch the number
            // too. In the second pass the answer is still "refuse" from the previous write, and
            // the preparation itself would throw.
            rifiuta = false;
            d.Execute("DELETE FROM Righe WHERE NumeroPrenotazione IN (?, ?)", {kGuardato, kAltro});
            data.add("ProvaCustodia.mdb", "Righe", {{"NumeroHotel", 1}, {"NumeroPrenotazione", kGuardato}, {"Quantita", 1}});
            data.add("ProvaCustodia.mdb", "Righe", {{"NumeroHotel", 1}, {"NumeroPrenotazione", kAltro}, {"Quantita", 1}});
            // Taken after both rows are in and before the write, so a refused write is held
            // against the full content of the table.
            const auto prima = data.rows("ProvaCustodia.mdb", "Righe");
            rifiuta = r;
            // Drops what the watcher heard of the preparation, leaving only the write under test.
            visti.clear();
            if (r && w.tocca) {
                EXPECT_THROW(w.scrivi(d), Rifiuto);
                EXPECT_EQ(data.rows("ProvaCustodia.mdb", "Righe"), prima) << "a refused write made";
            } else {
                EXPECT_NO_THROW(w.scrivi(d));
            }
            // One entry for each touching write, even for the two texts run together, and none for
            // the others.
            const std::vector<Visto> attesi =
                w.tocca ? std::vector<Visto>{{"Righe", r}} : std::vector<Visto>{};
            EXPECT_EQ(visti, attesi);
        }
    }
    // Nothing guarded: nothing asked, nothing told.
    db::NonCustodire();
    visti.clear();
    db::Database d = db::OpenDatabase("ProvaCustodia.mdb");
    // The last pass left `rifiuta` true, so a guard still in force would make this delete throw.
    d.Execute("DELETE FROM Righe WHERE NumeroPrenotazione = ?", {kGuardato});
    EXPECT_EQ(quante(kGuardato), 0);
    EXPECT_TRUE(visti.empty());
    // The watcher holds a reference to the local `visti` but is stored for the whole process, so
    // it must be removed before the test returns.
    db::OsservaCustodia({});
}

}  // namespace
