// Logical files, the schema registry, field types and conversions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/files/files.h"
#include "platform/db/server.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The whole data layer, but for the tests that reach the server in their first run already (each
// file takes its own out), with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("*");

namespace {

using db::Value;
using text::Currency;

const db::TableDecl kSchede{db::Table{
    "ProvaSchede.mdb", "ProvaSchede",
    {{"NumeroHotel", db::Integer}, {"NumeroPrenotazione", db::Long}, {"NomeCliente", db::Text(30)}},
    db::PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
    {db::Index{"Nome", {"NumeroHotel", "NomeCliente"}}}}};

// Every field kind, for the store-and-reload test.
const db::TableDecl kTipi{db::Table{"ProvaTipi.mdb", "ProvaTipi",
                                    {{"Codice", db::Counter},
                                     {"Testo", db::Text(10)},
                                     {"Nota", db::Memo},
                                     {"Piccolo", db::Byte},
                                     {"Intero", db::Integer},
                                     {"Lungo", db::Long},
                                     {"Singolo", db::Single},
                                     {"Doppio", db::Double},
                                     {"Importo", db::Currency},
                                     {"Flag", db::YesNo},
                                     {"Quando", db::Date},
                                     {"DataArrivo", db::Text(8)}},
                                    db::PrimaryKey{"Codice"},
                                    {}}};

// Two declarations of one table merge their fields; a type clash is reported when the file opens.
const db::TableDecl kUnione1{db::Table{"ProvaUnione.mdb", "Unione", {{"A", db::Long}}, {}, {}}};
const db::TableDecl kUnione2{db::Table{"ProvaUnione.mdb", "unione", {{"B", db::Text(5)}}, {}, {}}};
// Stored by an earlier version under the key (A, B); declared now with C too.
const db::TableDecl kChiaveAllargata{db::Table{
    "ProvaChiave.mdb", "Riferimenti", {{"A", db::Long}, {"B", db::Text(6)}, {"C", db::Text(6)}, {"D", db::Text(6)}},
    db::PrimaryKey{"A", "B", "C"}, {db::Index{"PerD", {"D"}}}}};
const db::TableDecl kConflitto1{db::Table{"ProvaConflitto.mdb", "Conflitto", {{"A", db::Long}}, {}, {}}};
const db::TableDecl kConflitto2{db::Table{"ProvaConflitto.mdb", "Conflitto", {{"A", db::Text(5)}}, {}, {}}};

std::string ReadBytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

TEST(DbFiles, AnEmptyFolderGetsDeclaredFilesAndTablesOnFirstOpen) {
    TestDataFolder data;
    EXPECT_FALSE(db::FileExists("ProvaSchede.mdb"));
    db::Database d = db::OpenDatabase("provaschede.MDB");
    EXPECT_TRUE(db::FileExists("ProvaSchede.mdb"));
    EXPECT_THAT(d.TableNames(), testing::ElementsAre("ProvaSchede"));
    db::Recordset rs = d.OpenRecordset("PROVASCHEDE");
    EXPECT_THAT(rs.Fields(), testing::ElementsAre("NumeroHotel", "NumeroPrenotazione", "NomeCliente"));
    EXPECT_TRUE(rs.Eof());

    // The declared index exists, and is used for a criterion on it.
    if (!TestServerBackend().empty()) return;  // the server's indexes: pg_catalogo_tests
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(std::filesystem::directory_iterator(data.path())->path().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'ProvaSchede_Nome'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST(DbFiles, NamesIgnoreLetterCaseAndSeasonPrefixesTakeTheDeclaration) {
    TestDataFolder data;
    data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NomeCliente", "ROSSI"}});
    EXPECT_EQ(data.count("PROVASCHEDE.MDB", "provaschede"), 1);
    EXPECT_THAT(db::ListFiles("*"), testing::ElementsAre("ProvaSchede.mdb"));

    data.add("2023ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 8}});
    data.add("AB12provaschede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 9}});
    EXPECT_EQ(data.count("2023ProvaSchede.mdb", "ProvaSchede"), 1);
    EXPECT_THAT(db::ListFiles("*PROVASCHEDE.MDB"),
                testing::ElementsAre("2023ProvaSchede.mdb", "AB12provaschede.mdb", "ProvaSchede.mdb"));

    // Only letters and digits make a prefix; a file neither present nor declared is not created.
    for (const char* name : {"2023_ProvaSchede.mdb", "Sconosciuto.mdb", "ProvaSchede"})
        EXPECT_EQ(ErrorNumber([&] { db::OpenDatabase(name); }), 3024) << name;
    EXPECT_FALSE(db::FileExists("Sconosciuto.mdb"));
}

TEST(DbFiles, CopyDeleteAndExistence) {
    TestDataFolder data;
    data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    data.add("2023ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 2}, {"NumeroPrenotazione", 1}});
    db::CopyFile("provaschede.mdb", "2023ProvaSchede.mdb");  // replaces the older copy, even while it is open
    EXPECT_EQ(data.count("2023ProvaSchede.mdb", "ProvaSchede", "NumeroPrenotazione = ?", {7}), 1);
    EXPECT_EQ(data.count("2023ProvaSchede.mdb", "ProvaSchede"), 1);
    db::CopyFile("ProvaSchede.mdb", "2022ProvaSchede.mdb");  // a new file
    EXPECT_EQ(data.count("2022ProvaSchede.mdb", "ProvaSchede", "NumeroPrenotazione = ?", {7}), 1);
    db::DeleteFile("2022ProvaSchede.mdb");
    WriteBytes("2021ProvaSchede.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20));  // an old file is replaced whole
    db::CopyFile("ProvaSchede.mdb", "2021ProvaSchede.mdb");
    EXPECT_EQ(data.count("2021ProvaSchede.mdb", "ProvaSchede", "NumeroPrenotazione = ?", {7}), 1);
    db::DeleteFile("2021ProvaSchede.mdb");

    db::DeleteFile("2023PROVASCHEDE.mdb");
    EXPECT_FALSE(db::FileExists("2023ProvaSchede.mdb"));
    EXPECT_THAT(db::ListFiles("*"), testing::ElementsAre("ProvaSchede.mdb"));  // SQLite's -wal and -shm are not listed
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith("2023")));
    EXPECT_EQ(ErrorNumber([] { db::CopyFile("Manca.mdb", "Altro.mdb"); }), 3024);
}

// Within one action of the user the folder's files are read once; what the
// action itself copies, makes or deletes shows at once.
TEST(DbFiles, WithinOneActionTheFolderIsReadOnceAndItsOwnChangesShow) {
    TestDataFolder data;
    data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    db::pg::Azione azione;
    EXPECT_THAT(db::ListFiles("*SCHEDE.MDB"), testing::ElementsAre("ProvaSchede.mdb"));
    const db::pg::Traffico prima = db::pg::TrafficoServer();
    EXPECT_FALSE(db::FileExists("2023ProvaSchede.mdb"));
    EXPECT_THAT(db::ListFiles("*.mdb"), testing::ElementsAre("ProvaSchede.mdb"));
    EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 0);
    db::CopyFile("ProvaSchede.mdb", "2023ProvaSchede.mdb");
    EXPECT_TRUE(db::FileExists("2023ProvaSchede.mdb"));
    EXPECT_THAT(db::ListFiles("*SCHEDE.MDB"), testing::ElementsAre("2023ProvaSchede.mdb", "ProvaSchede.mdb"));
    db::DeleteFile("2023ProvaSchede.mdb");
    EXPECT_FALSE(db::FileExists("2023ProvaSchede.mdb"));
    EXPECT_THAT(db::ListFiles("*SCHEDE.MDB"), testing::ElementsAre("ProvaSchede.mdb"));
}

// A file the data layer makes within an action (a declared file made at its
// first use, a copy onto a new name) is found under any spelling later in
// the same action, after the folder was listed without it: a second file
// under the other spelling would split the rows between the two.
TEST(DbFiles, WithinOneActionAFileMadeIsFoundUnderAnySpelling) {
    TestDataFolder data;
    data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    files::Azione cartella;
    db::pg::Azione server;
    EXPECT_TRUE(db::FileExists("PROVASCHEDE.MDB"));  // the folder listed for the action
    EXPECT_FALSE(db::FileExists("2024provaschede.mdb"));

    data.add("2024ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 9}});
    EXPECT_TRUE(db::FileExists("2024PROVASCHEDE.MDB"));
    data.add("2024provaschede.MDB", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 10}});
    EXPECT_EQ(data.count("2024ProvaSchede.mdb", "ProvaSchede"), 2);

    db::CopyFile("ProvaSchede.mdb", "2023ProvaSchede.mdb");
    EXPECT_TRUE(db::FileExists("2023provaschede.MDB"));
    EXPECT_EQ(data.count("2023PROVASCHEDE.mdb", "ProvaSchede", "NumeroPrenotazione = ?", {7}), 1);
    EXPECT_THAT(db::ListFiles("*SCHEDE.MDB"),
                testing::ElementsAre("2023ProvaSchede.mdb", "2024ProvaSchede.mdb", "ProvaSchede.mdb"));

    db::DeleteFile("2023provaschede.mdb");
    EXPECT_FALSE(db::FileExists("2023PROVASCHEDE.MDB"));
    if (!TestServerBackend().empty()) return;  // no database files in the folder
    std::vector<std::string> nomi;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        if (entry.path().extension() == ".mdb" || entry.path().extension() == ".MDB")
            nomi.push_back(entry.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    EXPECT_THAT(nomi, testing::ElementsAre("2024ProvaSchede.mdb", "ProvaSchede.mdb"));
}

// Writes run together: each gives its rows changed; on the server they go
// in one round trip and a failure leaves none of them done, the transaction
// around them usable; on SQLite each file's write stands alone.
TEST(DbScritture, WritesRunTogetherAreAllDoneOrOnTheServerNone) {
    TestDataFolder data;
    for (int n : {1, 2, 3}) data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}});
    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Testo", "A"}, {"Lungo", 5}});
    const bool server = !data.serverPrefix().empty();
    db::Database schede = db::OpenDatabase("ProvaSchede.mdb"), tipi = db::OpenDatabase("ProvaTipi.mdb");
    const auto nomi = [&] {
        std::vector<std::string> out;
        for (auto& r : data.rows("ProvaSchede.mdb", "ProvaSchede")) out.push_back(r["NomeCliente"].AsString());
        return out;
    };
    const std::vector<db::DaEseguire> riuscite{
        {schede, "UPDATE ProvaSchede SET NomeCliente = ? WHERE NumeroPrenotazione <= ?", {"ROSSI", 2}},
        {tipi, "UPDATE ProvaTipi SET Lungo = Lungo + ? WHERE Testo = ?", {1, "a"}},
        {schede, "DELETE FROM ProvaSchede WHERE NumeroPrenotazione > ?", {9}},
    };
    EXPECT_THAT(db::ExecuteTogether(riuscite), testing::ElementsAre(2, 1, 0));
    const db::pg::Traffico prima = db::pg::TrafficoServer();
    EXPECT_THAT(db::ExecuteTogether(riuscite), testing::ElementsAre(2, 1, 0));
    if (server) {
        EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 1);
    }
    EXPECT_THAT(nomi(), testing::ElementsAre("ROSSI", "ROSSI", ""));
    EXPECT_EQ(data.rows("ProvaTipi.mdb", "ProvaTipi")[0]["Lungo"].AsLong(), 7);

    // The second one takes a key another row holds.
    const std::vector<db::DaEseguire> rifiutate{
        {schede, "UPDATE ProvaSchede SET NomeCliente = ? WHERE NumeroPrenotazione = ?", {"VERDI", 1}},
        {schede, "UPDATE ProvaSchede SET NumeroPrenotazione = ? WHERE NumeroPrenotazione = ?", {2, 3}},
        {tipi, "UPDATE ProvaTipi SET Lungo = ? WHERE Testo = ?", {0, "A"}},
    };
    {
        db::FolderTransaction tx;
        EXPECT_EQ(ErrorNumber([&] { db::ExecuteTogether(rifiutate); }), 3022);
        schede.Execute("UPDATE ProvaSchede SET NomeCliente = ? WHERE NumeroPrenotazione = ?", {"BIANCHI", 3});
        tx.Commit();
    }
    EXPECT_THAT(nomi(), testing::ElementsAre(server ? "ROSSI" : "VERDI", "ROSSI", "BIANCHI"));
    EXPECT_EQ(data.rows("ProvaTipi.mdb", "ProvaTipi")[0]["Lungo"].AsLong(), 7);
    // Outside a transaction alike.
    EXPECT_EQ(ErrorNumber([&] { db::ExecuteTogether(rifiutate); }), 3022);
    EXPECT_EQ(nomi()[0], server ? "ROSSI" : "VERDI");
}

// One text several times in a batch, each with its own values: a text met
// for the first time is prepared once, ahead of its first run, inside a
// transaction and outside one.
TEST(DbScritture, OneTextSeveralTimesInABatchRunsWithEachOnesValues) {
    TestDataFolder data;
    for (int n : {1, 2, 3}) data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}});
    db::Database schede = db::OpenDatabase("ProvaSchede.mdb");
    const auto lotto = [&](const char* sql, const std::string& nome) {
        std::vector<db::DaEseguire> out;
        for (int n : {3, 1, 2}) out.push_back({schede, sql, {nome + std::to_string(n), n}});
        return out;
    };
    const auto nomi = [&] {
        std::vector<std::string> out;
        for (auto& r : data.rows("ProvaSchede.mdb", "ProvaSchede")) out.push_back(r["NomeCliente"].AsString());
        return out;
    };
    {
        db::FolderTransaction tx;
        EXPECT_THAT(db::ExecuteTogether(lotto("UPDATE ProvaSchede SET NomeCliente = ? WHERE NumeroPrenotazione = ?", "R")),
                    testing::ElementsAre(1, 1, 1));
        tx.Commit();
    }
    EXPECT_THAT(nomi(), testing::ElementsAre("R1", "R2", "R3"));
    EXPECT_THAT(db::ExecuteTogether(lotto("UPDATE ProvaSchede SET NomeCliente = ? WHERE NumeroPrenotazione = ? ", "V")),
                testing::ElementsAre(1, 1, 1));
    EXPECT_THAT(nomi(), testing::ElementsAre("V1", "V2", "V3"));
}

// Reads opened together: each recordset holds its own rows (one text twice
// with other values, another file, one without rows) and walks, finds and
// writes them as one opened alone; on the server their first reads go in
// one round trip, which brings every row.
TEST(DbLetture, ReadsOpenedTogetherEachHoldTheirOwnRows) {
    TestDataFolder data;
    for (int n : {1, 2, 3})
        data.add("ProvaSchede.mdb", "ProvaSchede",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", "N" + std::to_string(n)}});
    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Testo", "A"}, {"Lungo", 5}});
    const bool server = !data.serverPrefix().empty();
    db::Database schede = db::OpenDatabase("ProvaSchede.mdb"), tipi = db::OpenDatabase("ProvaTipi.mdb");
    const char* dalNumero = "SELECT * FROM ProvaSchede WHERE NumeroPrenotazione >= ?";
    const std::vector<db::DaAprire> letture{{schede, dalNumero, {2}},
                                            {tipi, "SELECT Testo, Lungo FROM ProvaTipi WHERE Testo = ?", {"a"}},
                                            {schede, dalNumero, {9}},
                                            {schede, dalNumero, {1}}};
    db::OpenTogether(letture);  // the texts met once, as a workstation's later saves find them
    const auto numeri = [](db::Recordset& rs) {
        std::vector<long> out;
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs["NumeroPrenotazione"].AsLong());
        return out;
    };
    const db::pg::Traffico prima = db::pg::TrafficoServer();
    std::vector<db::Recordset> letti = db::OpenTogether(letture);
    ASSERT_EQ(letti.size(), 4u);
    EXPECT_THAT(numeri(letti[0]), testing::ElementsAre(2, 3));
    ASSERT_FALSE(letti[1].Eof());
    EXPECT_EQ(letti[1]["Lungo"].AsLong(), 5);
    EXPECT_TRUE(letti[2].Eof());
    EXPECT_THAT(numeri(letti[3]), testing::ElementsAre(1, 2, 3));
    if (server) {
        EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 1);
    }
    letti[0].MoveFirst();
    EXPECT_EQ(letti[0]["NomeCliente"].AsString(), "N2");
    ASSERT_TRUE(letti[3].FindFirst("NumeroPrenotazione = ?", {3}));
    letti[3].Edit();
    letti[3]["NomeCliente"] = "VERDI";
    letti[3].Update();
    EXPECT_EQ(data.rows("ProvaSchede.mdb", "ProvaSchede", "NumeroPrenotazione = ?", {3})[0]["NomeCliente"].AsString(),
              "VERDI");
    EXPECT_TRUE(db::OpenTogether({}).empty());
}

// Another file's connection that reached the file by a cross-file text sees
// what a copy or a deletion left, not the file as it was.
TEST(DbFiles, ConnectionsThatAttachedAFileFollowItsCopyAndDeletion) {
    TestDataFolder data;
    data.add("ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    data.add("2023ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 8}});
    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Lungo", 7}});
    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Lungo", 8}});
    db::Database d = db::OpenDatabase("ProvaTipi.mdb");
    const auto found = [&] {
        db::Recordset rs = d.OpenRecordset("SELECT * FROM ProvaTipi WHERE Lungo IN (SELECT NumeroPrenotazione FROM ProvaSchede IN 'ProvaSchede.mdb')");
        std::vector<long long> out;
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs["Lungo"].AsLong());
        return out;
    };
    EXPECT_THAT(found(), testing::ElementsAre(7));
    db::CopyFile("2023ProvaSchede.mdb", "ProvaSchede.mdb");
    EXPECT_THAT(found(), testing::ElementsAre(8));
    db::DeleteFile("ProvaSchede.mdb");
    EXPECT_THAT(found(), testing::ElementsAre());
    EXPECT_TRUE(db::FileExists("ProvaSchede.mdb"));  // made again, empty, by the text that needs it
}

// SQLite attaches ten files at most to a connection; older ones make way and come back when used.
TEST(DbFiles, CrossFileTextsReachAnyNumberOfSeasons) {
    TestDataFolder data;
    for (int year = 2001; year <= 2014; ++year) {
        data.add(std::to_string(year) + "ProvaSchede.mdb", "ProvaSchede", {{"NumeroHotel", 1}, {"NumeroPrenotazione", year}});
        data.add("ProvaTipi.mdb", "ProvaTipi", {{"Lungo", year}});
    }
    db::Database d = db::OpenDatabase("ProvaTipi.mdb");
    for (int round = 0; round < 2; ++round) {
        for (int year = 2001; year <= 2014; ++year) {
            db::Recordset rs = d.OpenRecordset("SELECT * FROM ProvaTipi WHERE Lungo IN (SELECT NumeroPrenotazione FROM ProvaSchede IN '" +
                                               std::to_string(year) + "ProvaSchede.mdb')");
            ASSERT_FALSE(rs.Eof()) << year;
            EXPECT_EQ(rs["Lungo"].AsLong(), year);
            EXPECT_EQ(rs.RecordCount(), 1);
        }
    }
}

// A key the declaration has widened: the stored table is rebuilt under it at
// the first open, every row kept in its order with a blank in the new key
// field, and two rows that differ only in that field can then be stored;
// whether the stored table had the field already (without it in the key) or
// lacks it altogether, as a file of an earlier version does.
TEST(DbFiles, AStoredTableTakesItsWidenedKeyWithItsRows) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "an old SQLite file written directly; the server's widening: pg_catalogo_tests";
    const struct {
        const char* caso;
        const char* tabella;
        const char* righe;
    } casi[] = {
        {"the new key field stored already", "CREATE TABLE Riferimenti (A INTEGER NOT NULL, B TEXT NOT NULL, C TEXT, D TEXT, PRIMARY KEY (A, B))",
         "INSERT INTO Riferimenti VALUES (2, 'y', 'z', 'd2'), (3, 'q', 'q', 'd3'), (1, 'x', NULL, 'd1')"},
        {"the new key field not stored", "CREATE TABLE Riferimenti (A INTEGER NOT NULL, B TEXT NOT NULL, D TEXT, PRIMARY KEY (A, B))",
         "INSERT INTO Riferimenti VALUES (2, 'y', 'd2'), (3, 'q', 'd3'), (1, 'x', 'd1')"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TestDataFolder data;
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open((data.path() / "ProvaChiave.mdb").c_str(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw, (std::string(c.tabella) + ";" + c.righe + "; DELETE FROM Riferimenti WHERE A = 3").c_str(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(raw);
        }
        // Each row keeps its identity (1 and 3: the one between was deleted).
        const auto identita = [&] {
            db::CloseAll();
            sqlite3* raw = nullptr;
            std::vector<long long> v;
            EXPECT_EQ(sqlite3_open((data.path() / "ProvaChiave.mdb").c_str(), &raw), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "SELECT rowid FROM Riferimenti ORDER BY rowid", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) v.push_back(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            sqlite3_close(raw);
            return v;
        };
        auto righe = data.rows("ProvaChiave.mdb", "Riferimenti");
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0]["A"], db::Value(2));
        EXPECT_EQ(righe[0]["D"], db::Value("d2"));
        EXPECT_EQ(righe[1]["A"], db::Value(1));
        EXPECT_EQ(righe[1]["C"], db::Value(""));  // a blank where the new key field held nothing
        EXPECT_EQ(righe[1]["D"], db::Value("d1"));
        EXPECT_THAT(identita(), testing::ElementsAre(1, 3));
        data.add("ProvaChiave.mdb", "Riferimenti", {{"A", 1}, {"B", "x"}, {"C", "w"}});
        EXPECT_EQ(data.count("ProvaChiave.mdb", "Riferimenti", "A = 1"), 2);
        EXPECT_EQ(ErrorNumber([&] { data.add("ProvaChiave.mdb", "Riferimenti", {{"A", 1}, {"B", "x"}, {"C", "w"}}); }), 3022);
        db::CloseAll();  // a second open finds nothing to change
        EXPECT_EQ(data.count("ProvaChiave.mdb", "Riferimenti"), 3);
        db::CloseAll();
    }
}

// A file brought up to its declarations is marked with them: later opens see
// the mark in one read and compare nothing. A mark of other declarations (an
// earlier version's, or another file's that came with a copy) has the file
// compared and brought up again.
TEST(DbFiles, AFileMarkedWithItsDeclarationsIsNotComparedAgain) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "reads the SQLite file's user_version directly";
    TestDataFolder data;
    const auto raw = [&](const std::string& file, const char* sql) {
        sqlite3* c = nullptr;
        long long out = -1;
        EXPECT_EQ(sqlite3_open((data.path() / file).c_str(), &c), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(c, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(c);
        return out;
    };
    const auto reopen = [](const char* file) {
        db::CloseAll();
        return db::OpenDatabase(file).TableNames();
    };
    const char* indice = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'ProvaSchede_Nome'";
    reopen("ProvaSchede.mdb");
    db::CloseAll();
    raw("ProvaSchede.mdb", "DROP INDEX ProvaSchede_Nome");  // behind the layer's back, mark kept
    reopen("ProvaSchede.mdb");
    EXPECT_EQ(raw("ProvaSchede.mdb", indice), 0);
    db::CloseAll();
    raw("ProvaSchede.mdb", "PRAGMA user_version = 12345");
    reopen("ProvaSchede.mdb");
    EXPECT_EQ(raw("ProvaSchede.mdb", indice), 1);
    db::CloseAll();
    EXPECT_NE(raw("ProvaSchede.mdb", "PRAGMA user_version"), 12345);

    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Lungo", 1}});
    db::CopyFile("ProvaTipi.mdb", "ProvaSchede.mdb");
    EXPECT_THAT(reopen("ProvaSchede.mdb"), testing::UnorderedElementsAre("ProvaTipi", "ProvaSchede"));
    EXPECT_EQ(raw("ProvaSchede.mdb", indice), 1);
}

TEST(DbFiles, OldJetAndDamagedFilesAreRefusedNamedAndLeftUntouched) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "files of the data folder are no databases on the server";
    TestDataFolder data;
    const std::string jet = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, '\x55');
    const std::string ace = std::string("\0\1\0\0Standard ACE DB\0", 20) + std::string(2000, '\x66');
    std::string corrupt = std::string("SQLite format 3\0", 16) + std::string(4080, '\xff');
    const struct {
        const char* name;
        std::string bytes;
        int error;
        const char* says;
    } cases[] = {
        {"ProvaSchede.mdb", jet, 3343, "formato non supportato"},
        {"Vecchio.mdb", ace, 3343, "formato non supportato"},
        {"Rotto.mdb", "questo non è un archivio", 3343, "danneggiato"},
        {"Guasto.mdb", corrupt, 3343, "danneggiato"},
        // Empty, though declared: a file that is there is never taken for a new one.
        {"Vuoto.mdb", "", 3343, "vuoto (0 byte)"},
        {"2024ProvaSchede.mdb", "", 3343, "vuoto (0 byte)"},
    };
    for (const auto& c : cases) {
        WriteBytes(c.name, c.bytes);
        try {
            db::OpenDatabase(c.name).OpenRecordset("ProvaSchede");
            ADD_FAILURE() << c.name << " was opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), c.error) << c.name;
            EXPECT_THAT(e.Description(), testing::HasSubstr(c.name));
            EXPECT_THAT(e.Description(), testing::HasSubstr(c.says));
        }
        EXPECT_EQ(ReadBytes(c.name), c.bytes) << c.name;
    }
    // Reached through a cross-file SQL text too.
    data.add("ProvaTipi.mdb", "ProvaTipi", {{"Testo", "A"}});
    EXPECT_EQ(ErrorNumber([] {
                  db::OpenDatabase("ProvaTipi.mdb")
                      .OpenRecordset("SELECT * FROM ProvaTipi WHERE Lungo IN (SELECT NumeroHotel FROM ProvaSchede IN 'ProvaSchede.mdb')");
              }),
              3343);
    EXPECT_EQ(ReadBytes("ProvaSchede.mdb"), jet);
    EXPECT_EQ(ErrorNumber([] {
                  db::OpenDatabase("ProvaTipi.mdb")
                      .OpenRecordset("SELECT * FROM ProvaTipi WHERE Lungo IN (SELECT NumeroHotel FROM ProvaSchede IN '2024ProvaSchede.mdb')");
              }),
              3343);
    EXPECT_EQ(std::filesystem::file_size("2024ProvaSchede.mdb"), 0u);
}

TEST(DbSchema, DeclarationsOfOneTableMergeAndClashesAreReported) {
    TestDataFolder data;
    EXPECT_THAT(db::OpenDatabase("ProvaUnione.mdb").OpenRecordset("Unione").Fields(), testing::ElementsAre("A", "B"));
    try {
        db::OpenDatabase("ProvaConflitto.mdb");
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_THAT(e.Description(), testing::HasSubstr("Conflitto"));
    }
}

TEST(DbSchema, ATableWrittenByAnotherProgramIsReadAndWritten) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "a table made with SQLite directly";
    TestDataFolder data;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("Altro.mdb", &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE Estranea (Nome TEXT, Numero INTEGER, Importo CURRENCY INTEGER, Peso REAL);"
                           "INSERT INTO Estranea VALUES ('Citt\xc3\xa0', 3, 12345, 1.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    db::Recordset rs = db::OpenDatabase("altro.mdb").OpenRecordset("estranea");
    EXPECT_EQ(rs["Nome"].Get(), Value("Città"));
    EXPECT_EQ(rs["Numero"].Get(), Value(3));
    EXPECT_EQ(rs["Importo"].Get(), Value(Currency::FromRaw(12345)));
    EXPECT_EQ(rs["Peso"].Get(), Value(1.5));
    rs.AddNew();
    rs["Nome"] = "Forlì";
    rs["Importo"] = "2,5";
    rs.Update();
    EXPECT_TRUE(rs.FindFirst("Nome = ?", {"Forlì"}));  // its text column has SQLite's own collation
    EXPECT_EQ(rs["Importo"].AsCurrency(), Currency::FromRaw(25000));
    EXPECT_TRUE(db::IsKnownField("Altro.mdb", "ESTRANEA", "peso"));
    EXPECT_FALSE(db::IsKnownField("Altro.mdb", "Estranea", "Colore"));
}

TEST(DbSchema, KnownTablesAndFieldsComeFromTheFileOrItsDeclaration) {
    TestDataFolder data;
    EXPECT_TRUE(db::IsKnownTable("ProvaSchede.mdb", "provaschede"));  // declared, file not there yet
    EXPECT_TRUE(db::IsKnownField("ProvaSchede.mdb", "ProvaSchede", "NOMECLIENTE"));
    EXPECT_FALSE(db::FileExists("ProvaSchede.mdb"));
    EXPECT_FALSE(db::IsKnownField("ProvaSchede.mdb", "ProvaSchede", "NomeCliente; DROP TABLE x"));
    EXPECT_FALSE(db::IsKnownTable("Sconosciuto.mdb", "ProvaSchede"));
    EXPECT_FALSE(db::IsKnownTable("ProvaSchede.mdb", "Altra"));
}

// One row with every field kind at its limits, written, the file closed, read back.
TEST(DbTypes, StoreAndReloadEveryFieldKind) {
    TestDataFolder data;
    const std::string longMemo(20000, 'x');
    const std::vector<std::pair<std::string, Value>> rows[] = {
        {{"Testo", "àèìòù´€ÿŸ"},  // accented 1252 text, 9 of 10 characters
         {"Nota", longMemo},
         {"Piccolo", 255},
         {"Intero", -32768},
         {"Lungo", 2147483647},
         {"Singolo", 0.1},
         {"Doppio", 1.0 / 3},
         {"Importo", Currency::FromRaw(-123456789012345)},
         {"Flag", true},
         {"Quando", "20240229"},
         {"DataArrivo", "20240301"}},
        {{"Testo", "1234567890"}, {"Nota", " "}, {"Importo", Currency::FromRaw(1)}, {"Flag", false}, {"DataArrivo", "        "}},
        {{"Testo", ""}, {"Nota", Value()}, {"Importo", Value()}},
    };
    for (const auto& row : rows) {
        db::Recordset rs = db::OpenDatabase("ProvaTipi.mdb").OpenRecordset("ProvaTipi");
        rs.AddNew();
        for (const auto& [f, v] : row) rs[f] = v;
        rs.Update();
    }
    db::CloseAll();

    db::Recordset rs = db::OpenDatabase("ProvaTipi.mdb").OpenRecordset("ProvaTipi");
    for (int i = 0; i < 3; ++i, rs.MoveNext()) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["Codice"].Get(), Value(i + 1)) << "the counter numbers rows in order";
        for (const std::string& f : rs.Fields()) {
            if (f == "Codice") continue;
            const auto it = std::find_if(rows[i].begin(), rows[i].end(), [&](const auto& p) { return p.first == f; });
            Value expected = it == rows[i].end() ? Value() : it->second;
            if (f == "Flag" && !expected.IsNull()) expected = Value(expected.AsBool() ? -1 : 0);
            EXPECT_EQ(rs[f].Get(), expected) << "row " << i << " field " << f;
        }
    }
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    EXPECT_EQ(rs["Singolo"].Get().GetType(), Value::Type::Double);
    EXPECT_EQ(rs["Singolo"].AsString(), "0,1");
    EXPECT_EQ(rs["Importo"].Get().GetType(), Value::Type::Currency);
}

TEST(DbTypes, ValuesWrittenIntoFieldsAreConvertedAsJetDoes) {
    TestDataFolder data;
    const struct {
        const char* field;
        Value in;
        Value out;  // Null here means: refused with `error`
        int error;
    } cases[] = {
        {"Importo", "1.234,50", Currency::FromRaw(12345000), 0},
        {"Importo", "1234,5", Currency::FromRaw(12345000), 0},
        {"Importo", " -12,30 ", Currency::FromRaw(-123000), 0},
        {"Importo", 0.1 + 0.2, Currency::FromRaw(3000), 0},
        {"Importo", 7, Currency(7), 0},
        {"Importo", "dieci", Value(), 3421},
        {"Importo", "", Value(), 3421},
        {"Lungo", "1.234", 1234, 0},
        {"Lungo", 2.5, 2, 0},  // half to even
        {"Lungo", "3,5", 4, 0},
        {"Lungo", Currency::FromRaw(15000), 2, 0},
        {"Lungo", "abc", Value(), 3421},
        {"Lungo", 2147483648LL, Value(), 3349},
        {"Intero", 40000, Value(), 3349},
        {"Piccolo", -1, Value(), 3349},
        {"Singolo", "0,1", 0.1, 0},
        {"Doppio", "1.234,5678", 1234.5678, 0},
        {"Flag", "Vero", -1, 0},
        {"Flag", 5, -1, 0},
        {"Flag", "0", 0, 0},
        {"Testo", 12.5, "12,5", 0},
        {"Testo", Currency::FromRaw(12345), "1,2345", 0},
        {"Testo", "12345678901", Value(), 3163},
    };
    db::Recordset rs = db::OpenDatabase("ProvaTipi.mdb").OpenRecordset("ProvaTipi");
    for (const auto& c : cases) {
        rs.AddNew();
        if (c.error) {
            EXPECT_EQ(ErrorNumber([&] { rs[c.field] = c.in; }), c.error) << c.field << " " << testing::PrintToString(c.in);
            rs.CancelUpdate();
            continue;
        }
        rs[c.field] = c.in;
        rs.Update();
        rs.MoveToLastModified();
        EXPECT_EQ(rs[c.field].Get(), c.out) << c.field << " " << testing::PrintToString(c.in);
    }
}

TEST(DbTypes, ValueConversionsFollowVbOnAnItalianSystem) {
    EXPECT_EQ(Value().AsString(), "");
    EXPECT_EQ(Value().AsLong(), 0);
    EXPECT_EQ(Value(1234.5).AsString(), "1234,5");
    EXPECT_EQ(Value(Currency::FromRaw(-5)).AsString(), "-0,0005");
    EXPECT_EQ(Value(-7).AsString(), "-7");
    EXPECT_EQ(Value(true).AsLong(), -1);
    EXPECT_EQ(Value(2.5).AsLong(), 2);
    EXPECT_EQ(Value(3.5).AsLong(), 4);
    EXPECT_EQ(Value(Currency::FromRaw(-25000)).AsLong(), -2);
    EXPECT_EQ(Value("1.234,50").AsCurrency(), Currency::FromRaw(12345000));
    EXPECT_EQ(Value(" ").AsDouble(), 0);
    EXPECT_EQ(ErrorNumber([] { Value("x1").AsLong(); }), 13);
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(Currency(2)), Value(2));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(), Value(""));
}


// The server setting, read as the folder's other settings are; what it may
// not hold is refused before any connection is tried.
TEST(ImpostazioneServer, IsReadAsTheFolderWritesItAndRefusesWhatItMayNotHold) {
    struct Caso {
        const char* nome;
        std::string contenuto;
        std::optional<db::ImpostazioneServer> attesa;  // nothing: no setting
        bool rifiutata = false;
    };
    const Caso casi[] = {
        {"ServerDati.txt", "host=srv dbname=hotel user=reception\r\nHotel1_\r\n",
         db::ImpostazioneServer{"host=srv dbname=hotel user=reception", "hotel1_"}},
        {"serverdati.TXT", "host=srv dbname=hotel\n", db::ImpostazioneServer{"host=srv dbname=hotel", ""}},
        {"ServerDati.txt", "\xEF\xBB\xBF  host=srv dbname=password \t\n", db::ImpostazioneServer{"host=srv dbname=password", ""}},
        // Present, the file decides even when it holds no connection.
        {"ServerDati.txt", "\r\nhotel1_\r\n", std::nullopt, true},
        {"ServerDati.txt", "", std::nullopt, true},
        {"SERVERDATI.txt", " \t \r\n", std::nullopt, true},
        {"Altro.txt", "host=srv\n", std::nullopt},
        {"ServerDati.txt", "host=srv password=segreta\n", std::nullopt, true},
        {"ServerDati.txt", "host=srv\tPASSWORD = segreta\n", std::nullopt, true},
        {"ServerDati.txt", "postgresql://reception:segreta@srv/hotel\n", std::nullopt, true},
        {"ServerDati.txt", "postgresql://srv/hotel?password=segreta\n", std::nullopt, true},
        // Spelt as libpq decodes it, or as it would not read it at all.
        {"ServerDati.txt", "postgresql://srv/hotel?pass%77ord=segreta\n", std::nullopt, true},
        {"ServerDati.txt", "postgresql://srv/hotel?sslmode=disable&%70assword=segreta\n", std::nullopt, true},
        {"ServerDati.txt", "postgresql://reception:%73egreta@srv/hotel\n", std::nullopt, true},
        {"ServerDati.txt", "host=srv pass%77ord=segreta\n", std::nullopt, true},
        {"ServerDati.txt", "host=srv password = 'seg reta'\n", std::nullopt, true},
        {"ServerDati.txt", "postgresql://reception@srv/hotel?application_name=banco\n",
         db::ImpostazioneServer{"postgresql://reception@srv/hotel?application_name=banco", ""}},
        {"ServerDati.txt", "host=srv\nhotel-1\n", std::nullopt, true},
        // The server keeps schemas beginning so for its own.
        {"ServerDati.txt", "host=srv\nPG_hotel1_\n", std::nullopt, true},
        {"ServerDati.txt", "host=srv\nhotel_pg_\n", db::ImpostazioneServer{"host=srv", "hotel_pg_"}},
    };
    for (const Caso& c : casi) {
        TestDataFolder cartella;
        for (const auto& f : std::filesystem::directory_iterator(cartella.path())) std::filesystem::remove(f.path());
        std::ofstream(cartella.path() / c.nome, std::ios::binary) << c.contenuto;
        SCOPED_TRACE(c.contenuto);
        if (c.rifiutata) {
            try {
                db::LeggiImpostazioneServer();
                ADD_FAILURE() << "accepted";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.Number(), 3051);
                EXPECT_NE(e.Description().find("ServerDati.txt"), std::string::npos) << e.Description();
                EXPECT_EQ(e.Description().find("greta"), std::string::npos) << e.Description();
            }
            EXPECT_THROW(db::OpenDatabase("ProvaSchede.mdb"), db::Error) << "never the files instead";
            db::CloseAll();
            EXPECT_FALSE(std::filesystem::exists(cartella.path() / "ProvaSchede.mdb"));
            continue;
        }
        const auto letta = db::LeggiImpostazioneServer();
        ASSERT_EQ(letta.has_value(), c.attesa.has_value());
        if (!letta) continue;
        EXPECT_EQ(letta->connessione, c.attesa->connessione);
        EXPECT_EQ(letta->prefisso, c.attesa->prefisso);
    }
}

// A connection line in a message or a log: the line as written, but for
// its passwords, however spelt; libpq's own words about it lose them too.
TEST(ImpostazioneServer, AConnectionLineIsShownWithoutItsPassword) {
    const struct {
        const char* linea;
        const char* mostrata;
        const char* segreto;  // as libpq would quote it back, decoded
    } casi[] = {
        {"host=srv dbname=hotel user=reception", "host=srv dbname=hotel user=reception", ""},
        {"host=srv password=segreta dbname=hotel", "host=srv password=*** dbname=hotel", "segreta"},
        {"host=srv PASSWORD = 'seg reta' port=5432", "host=srv PASSWORD = *** port=5432", "seg reta"},
        {"host=srv pass%77ord=segreta", "host=srv pass%77ord=***", "segreta"},
        {"host=srv password segreta", "host=srv password ***", "segreta"},
        {"postgresql://reception:segreta@srv:5432/hotel", "postgresql://reception:***@srv:5432/hotel", "segreta"},
        {"postgresql://reception:se%67reta@srv/hotel?pass%77ord=altra&sslmode=disable",
         "postgresql://reception:***@srv/hotel?pass%77ord=***&sslmode=disable", "segreta"},
        {"postgres://reception@srv/hotel?application_name=banco", "postgres://reception@srv/hotel?application_name=banco", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(db::ConnessioneMostrata(c.linea), c.mostrata);
        const std::string detto = db::SenzaPassword(std::string("invalid connection option \"") + c.linea + "\" (" +
                                                        c.segreto + ")", c.linea);
        if (*c.segreto) {
            EXPECT_EQ(detto.find(c.segreto), std::string::npos) << detto;
        } else {
            EXPECT_EQ(detto, std::string("invalid connection option \"") + c.linea + "\" ()");
        }
    }
}

}  // namespace
