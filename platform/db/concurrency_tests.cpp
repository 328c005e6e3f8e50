// Several processes on one data folder: counters drawn atomically, increments
// not lost, committed rows seen by the other process at its next query, and
// no workstation ever takes a file another one still has open for its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "platform/db/db.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

namespace {

const db::TableDecl kContatori{db::Table{"ProvaProcessi.mdb", "Contatori",
                                         {{"NumeroHotel", db::Integer}, {"Nome", db::Text(20)}, {"Valore", db::Long}},
                                         db::PrimaryKey{"NumeroHotel", "Nome"},
                                         {}}};
const db::TableDecl kStorico{db::Table{"ProvaProcessi.mdb", "Storico",
                                       {{"NumeroHotel", db::Integer}, {"Operazione", db::Text(100)}},
                                       {},
                                       {}}};
const db::TableDecl kAltro{db::Table{"ProvaProcessiAltro.mdb", "Altro", {{"Codice", db::Long}}, {}, {}}};


TEST(Processes, CountersDrawnByTwoProcessesAreAllDistinct) {
    TestDataFolder data;
    data.add("ProvaProcessi.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "Preno"}, {"Valore", 0}});
    ASSERT_TRUE(InChildren(2, [](int i) {
        db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
        std::ofstream out("estratti" + std::to_string(i) + ".txt");
        for (int k = 0; k < 1000; ++k)
            out << db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "Preno"}) << '\n';
    }));
    std::set<long long> drawn;
    for (int i = 0; i < 2; ++i) {
        std::ifstream in("estratti" + std::to_string(i) + ".txt");
        for (long long v; in >> v;) drawn.insert(v);
    }
    EXPECT_EQ(drawn.size(), 2000u);
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 2000);
}

const db::TableDecl kNumerata{db::Table{"ProvaProcessiAltro.mdb", "Numerata",
                                        {{"NumeroHotel", db::Integer}, {"Nome", db::Text(20)}, {"Numero", db::Long}},
                                        db::PrimaryKey{"NumeroHotel", "Nome", "Numero"},
                                        {}}};
const db::NumberedBy kNumerataContatore{{"Contatori", "Valore", "ProvaProcessiAltro.mdb", "Numerata", "Numero"}};

void Aggiungi(db::Database& numerata, long long numero) {
    db::Recordset rs = numerata.OpenRecordset("Numerata");
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["Nome"] = "Preno";
    rs["Numero"] = numero;
    rs.Update();
}

// Two workstations each drawing a number and storing its record at once: a
// record the other stored under a number it drew meanwhile is no reason to
// climb, so no number is shared and none is skipped; a record stored past the
// counter by other means is still climbed over.
TEST(Processes, NumbersDrawnAndStoredByTwoProcessesAreNeitherSharedNorSkipped) {
    TestDataFolder data;
    data.add("ProvaProcessi.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "Preno"}, {"Valore", 0}});
    // Another counter's record, higher: no concern of this one.
    data.add("ProvaProcessiAltro.mdb", "Numerata", {{"NumeroHotel", 1}, {"Nome", "Altro"}, {"Numero", 900}});
    ASSERT_TRUE(InChildren(2, [](int) {
        db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
        db::Database numerata = db::OpenDatabase("ProvaProcessiAltro.mdb");
        for (int k = 0; k < 300; ++k) {
            const long long n = db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "Preno"});
            Aggiungi(numerata, n);  // a shared number fails on the key
        }
    }));
    EXPECT_EQ(data.count("ProvaProcessiAltro.mdb", "Numerata", "Nome = ?", {"Preno"}), 600);
    EXPECT_EQ(data.rows("ProvaProcessi.mdb", "Contatori").at(0).at("Valore"), db::Value(600));

    db::Database numerata = db::OpenDatabase("ProvaProcessiAltro.mdb");
    Aggiungi(numerata, 650);
    db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
    EXPECT_EQ(db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "Preno"}), 651);
}

TEST(Processes, IncrementsOfOneRowByTwoProcessesAreNotLost) {
    TestDataFolder data;
    data.add("ProvaProcessi.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "Libere"}, {"Valore", 5}});
    ASSERT_TRUE(InChildren(2, [](int) {
        db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
        for (int k = 0; k < 1000; ++k) db::AddToField(d, "Contatori", "Valore", 1, "Nome = ?", {"Libere"});
    }));
    EXPECT_EQ(data.rows("ProvaProcessi.mdb", "Contatori").at(0).at("Valore"), db::Value(2005));
}

// A recordset kept open (as the operations log is, for the whole run) neither
// blocks the other process nor misses its committed rows.
TEST(Processes, ACommittedRowIsSeenAtTheNextQuery) {
    TestDataFolder data;
    data.add("ProvaProcessi.mdb", "Storico", {{"NumeroHotel", 1}, {"Operazione", "prima"}});
    db::Recordset kept = db::OpenDatabase("ProvaProcessi.mdb").OpenRecordset("SELECT * FROM Storico WHERE NumeroHotel = ?", {1});
    ASSERT_FALSE(kept.Eof());
    ASSERT_TRUE(InChildren(1, [](int) {
        db::Recordset rs = db::OpenDatabase("ProvaProcessi.mdb").OpenRecordset("Storico");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Operazione"] = "dall'altra postazione";
        rs.Update();
        rs.MoveFirst();
        rs.Edit();
        rs["Operazione"] = "cambiata";
        rs.Update();
    }));
    EXPECT_TRUE(kept.FindFirst("Operazione = ?", {"DALL'ALTRA POSTAZIONE"}));
    kept.MoveFirst();
    EXPECT_EQ(kept["Operazione"].AsString(), "cambiata");
    EXPECT_EQ(kept.RecordCount(), 2);
}


// A Find walk reads its matches ahead a chunk at a time: what another
// workstation commits meanwhile is seen once the chunk read is a moment old.
TEST(Processes, AFindWalkSeesWhatAnotherWorkstationChangedAhead) {
    TestDataFolder data;
    for (int i = 1; i <= 40; ++i) data.add("ProvaProcessi.mdb", "Storico", {{"NumeroHotel", 1}, {"Operazione", "A" + std::to_string(i)}});
    db::Recordset rs = db::OpenDatabase("ProvaProcessi.mdb").OpenRecordset("Storico");
    std::vector<std::string> seen;
    for (rs.FindFirst("NumeroHotel = ?", {1}); !rs.NoMatch(); rs.FindNext("NumeroHotel = ?", {1})) {
        seen.push_back(rs["Operazione"].AsString());
        if (seen.size() != 3) continue;
        ASSERT_TRUE(InChildren(1, [](int) {
            db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
            d.Execute("DELETE FROM Storico WHERE Operazione = ?", {"A5"});
            d.Execute("UPDATE Storico SET NumeroHotel = 2 WHERE Operazione = ?", {"A6"});
            d.Execute("UPDATE Storico SET Operazione = ? WHERE Operazione = ?", {"A7 cambiata", "A7"});
            d.Execute("UPDATE Storico SET Operazione = ? WHERE Operazione = ?", {"A30 cambiata", "A30"});
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(seen.size(), 38u);
    EXPECT_THAT(std::vector<std::string>(seen.begin() + 2, seen.begin() + 5), testing::ElementsAre("A3", "A4", "A7 cambiata"));
    EXPECT_EQ(seen[27], "A30 cambiata");
}

void AddStorico(std::string_view operazione) {
    db::Recordset rs = db::OpenDatabase("ProvaProcessi.mdb").OpenRecordset("Storico");
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["Operazione"] = std::string(operazione);
    rs.Update();
}

// The other file reaches ProvaProcessi.mdb through a cross-file text, which attaches it.
void ReadThroughOtherFile() {
    db::Recordset rs = db::OpenDatabase("ProvaProcessiAltro.mdb")
                           .OpenRecordset("SELECT * FROM Altro WHERE Codice NOT IN (SELECT NumeroHotel FROM Storico IN 'ProvaProcessi.mdb')");
    (void)rs.RecordCount();
}

pid_t Spawn(const std::function<void()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 0;
        try {
            work();
        } catch (...) {
            rc = 1;
        }
        _exit(rc);
    }
    return pid;
}

bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Workstation A has ProvaProcessi.mdb open twice: through its own connection
// and attached to the connection of another file. Workstation B opens the
// file, saves and leaves, twice. A leaving workstation that believes it is the
// last user checkpoints and deletes the "-wal" while A still writes into it:
// then commits of both are lost. Both orders of A's two opens are tried.
TEST(Processes, AWorkstationLeavingNeverTakesTheLogOfOneStillWorking) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "SQLite's write-ahead log";
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"own connection, then attached", [] { AddStorico("A0"); ReadThroughOtherFile(); }},
        {"attached, then own connection", [] { ReadThroughOtherFile(); AddStorico("A0"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        data.add("ProvaProcessiAltro.mdb", "Altro", {{"Codice", 7}});
        data.add("ProvaProcessi.mdb", "Storico", {{"NumeroHotel", 1}, {"Operazione", "prima"}});
        db::CloseAll();

        Pipe ready, go, saved, leave;
        const pid_t a = Spawn([&] {
            c.open();
            ready.Send();
            go.Wait();
            for (int i = 1; i <= 5; ++i) AddStorico("A" + std::to_string(i));
            ReadThroughOtherFile();
            saved.Send();
            leave.Wait();
            AddStorico("A6");
            db::CloseAll();
        });
        ASSERT_TRUE(ready.Wait());
        EXPECT_TRUE(Ended(Spawn([] {
            AddStorico("B0");
            db::CloseAll();
        })));
        EXPECT_TRUE(std::filesystem::exists("ProvaProcessi.mdb-wal")) << "the live workstation lost its log";
        go.Send();
        ASSERT_TRUE(saved.Wait());
        EXPECT_TRUE(Ended(Spawn([] {
            AddStorico("B1");
            std::exit(0);  // leaves as the program ends, its connections closed on the way out
        })));
        EXPECT_TRUE(std::filesystem::exists("ProvaProcessi.mdb-wal")) << "the live workstation lost its log";
        leave.Send();
        EXPECT_TRUE(Ended(a));

        std::vector<std::string> saved_rows;
        for (const auto& r : data.rows("ProvaProcessi.mdb", "Storico")) saved_rows.push_back(r.at("Operazione").AsString());
        EXPECT_THAT(saved_rows, testing::UnorderedElementsAre("prima", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1"));
    }
}

// A copy over a file another workstation has open changes its content, not
// the file: the other one reads the copy and its own later saves stay in it.
TEST(Processes, ACopyOverAFileInUseReachesTheWorkstationUsingIt) {
    TestDataFolder data;
    data.add("ProvaProcessi.mdb", "Storico", {{"NumeroHotel", 1}, {"Operazione", "vecchia"}});
    data.add("2023ProvaProcessi.mdb", "Storico", {{"NumeroHotel", 1}, {"Operazione", "copiata"}});
    db::CloseAll();
    Pipe ready, copied;
    const pid_t a = Spawn([&] {
        AddStorico("A0");
        ReadThroughOtherFile();
        ready.Send();
        copied.Wait();
        db::Recordset rs = db::OpenDatabase("ProvaProcessi.mdb").OpenRecordset("Storico");
        if (!rs.FindFirst("Operazione = ?", {"copiata"}) || rs.FindFirst("Operazione = ?", {"A0"})) _exit(2);
        AddStorico("A1");
        db::CloseAll();
    });
    ASSERT_TRUE(ready.Wait());
    db::CopyFile("2023ProvaProcessi.mdb", "ProvaProcessi.mdb");
    copied.Send();
    EXPECT_TRUE(Ended(a));
    std::vector<std::string> rows;
    for (const auto& r : data.rows("ProvaProcessi.mdb", "Storico")) rows.push_back(r.at("Operazione").AsString());
    EXPECT_THAT(rows, testing::ElementsAre("copiata", "A1"));
}

}  // namespace

// Workstations that touch a table whose file does not exist yet, all at once:
// every one of them gets the file, none is told it is locked.
TEST(Processes, SeveralProcessesCreatingOneNewFileAtOnceAllSucceed) {
    TestDataFolder data;
    for (int round = 0; round < 20; ++round) {
        db::DeleteFile("ProvaProcessi.mdb");
        ASSERT_TRUE(InChildren(4, [](int i) {
            db::Database d = db::OpenDatabase("ProvaProcessi.mdb");
            db::Recordset rs = d.OpenRecordset("Storico");
            rs.AddNew();
            rs["NumeroHotel"] = i;
            rs["Operazione"] = "aperto";
            rs.Update();
        })) << "round " << round;
        EXPECT_EQ(data.count("ProvaProcessi.mdb", "Storico"), 4);
        db::CloseAll();
    }
}
