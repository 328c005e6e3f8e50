// Several processes on one data folder: counters drawn atomically, increments
// not lost, committed rows seen by the other process at its next query.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

#include "platform/db/db.h"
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

// Runs `work` in `n` child processes at once; true when every child ended well.
bool InChildren(int n, const std::function<void(int)>& work) {
    db::CloseAll();  // connections are never carried across fork
    std::vector<pid_t> children;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 0;
            try {
                work(i);
            } catch (...) {
                rc = 1;
            }
            _exit(rc);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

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
