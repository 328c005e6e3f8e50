/*
 * Gives each test a temporary current folder and, with the server backend, a schema prefix of its
 * own on the test server. The constructor closes the data layer's connections, moves into the new
 * folder and, on the server, writes the setting file and prepares the catalog; the destructor
 * undoes this in reverse. When the program's files are wanted, they are copied from one model
 * folder kept for the process, or opened one by one on the server. The row helpers reach tables
 * through the data layer by file name, so they work on whichever folder is current.
 */
#include "testsupport/test_data_folder.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/db/server.h"
#include "platform/files/files.h"

// Needs both variables: the backend must be exactly "server" and the connection string not empty.
// The environment is read again at each call.
std::string TestServerBackend() {
    const char* backend = getenv("RIVIZIV_TEST_BACKEND");
    const char* server = getenv("RIVIZIV_TEST_SERVER");
    if (!backend || std::string_view(backend) != "server" || !server || !*server) return {};
    return server;
}

// pg_terminate_backend only signals the session, so a true answer does not yet mean that it is
// gone. The function therefore also watches pg_stat_activity until the pid disappears.
bool EndServerSession(const std::string& server, int pid) {
    PGconn* c = PQconnectdb(server.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "EndServerSession: %s", PQerrorMessage(c));
        PQfinish(c);
        return false;
    }
    const std::string p = std::to_string(pid);
    const char* valori[] = {p.c_str()};
    PGresult* r = PQexecParams(c, "SELECT pg_terminate_backend($1::int)", 1, nullptr, valori, nullptr, nullptr, 0);
    // Results are asked for in text format, where a boolean true reads "t".
    bool finita = PQresultStatus(r) == PGRES_TUPLES_OK && std::string_view(PQgetvalue(r, 0, 0)) == "t";
    if (!finita) std::fprintf(stderr, "EndServerSession: session %d not ended %s", pid, PQresultErrorMessage(r));
    PQclear(r);
    bool via = false;
    // At most 500 looks 10 ms apart, about 5 seconds; the loop is not entered when the signal
    // failed. A failed query counts as "still there".
    for (int i = 0; finita && !via && i < 500; ++i) {
        r = PQexecParams(c, "SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int", 1, nullptr, valori, nullptr,
                         nullptr, 0);
        via = PQresultStatus(r) == PGRES_TUPLES_OK && std::string_view(PQgetvalue(r, 0, 0)) == "0";
        PQclear(r);
        if (!via) usleep(10000);
    }
    PQfinish(c);
    return finita && via;
}

void CopiaSulServerDiProva(const std::string& server, const std::string& prefix) {
    PGconn* c = PQconnectdb(server.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string errore = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("CopiaSulServerDiProva: " + errore);
    }
    // Replaces libpq's default processor, which would print each server notice on stderr.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    try {
        db::pg::InstallaLibreria(c);
        db::pg::PreparaCatalogo(c);
        db::pg::AnnotaCopia(c, prefix, "prova");
    } catch (...) {
        // The connection is a plain C handle that no destructor closes, so it is finished here
        // before the error goes on to the caller.
        PQfinish(c);
        throw;
    }
    PQfinish(c);
}

namespace {

// A test run for the server with no server named is skipped, not run on the
// SQLite files again under the server's name.
class ServerRichiesto : public testing::Environment {
public:
    void SetUp() override {
        const char* backend = getenv("RIVIZIV_TEST_BACKEND");
        if (backend && std::string_view(backend) == "server" && TestServerBackend().empty()) {
            // The line ctest takes for a skipped test: gtest reports the
            // tests skipped here as passed.
            std::printf("[  SKIPPED ] RIVIZIV_TEST_SERVER is not set\n");
            GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
        }
    }
};
// Runs during static initialisation, so the environment is known before the tests start; gtest
// takes ownership of the object.
[[maybe_unused]] testing::Environment* const kServerRichiesto = testing::AddGlobalTestEnvironment(new ServerRichiesto);

// Drops every schema of a test folder, and its rows in the file catalog.
void DropServerSchemas(const std::string& conninfo, const std::string& prefix) {
    // Called from a destructor, so failures are passed over without throwing: with no connection
    // nothing is dropped.
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) == CONNECTION_OK) {
        PQclear(PQexec(c, "SET client_min_messages = warning"));
        // Every schema of the prefix starts with it ('_' in a LIKE pattern
        // would take any character, and "t1_1_" would take "t1a1_|...").
        const char* values[] = {prefix.c_str()};
        // quote_ident returns each name ready to be joined into the DROP text, since a schema name
        // cannot be a query parameter.
        PGresult* r = PQexecParams(c, "SELECT quote_ident(nspname) FROM pg_namespace WHERE starts_with(nspname, $1)", 1,
                                   nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(r); ++i) {
                const std::string drop = std::string("DROP SCHEMA IF EXISTS ") + PQgetvalue(r, i, 0) + " CASCADE";
                PQclear(PQexec(c, drop.c_str()));
            }
        }
        PQclear(r);
        PQclear(PQexecParams(c, "DELETE FROM jet.files WHERE starts_with(schema, $1)", 1, nullptr, values, nullptr, nullptr, 0));
        PQclear(PQexecParams(c, "DELETE FROM jet.copie WHERE prefisso = $1", 1, nullptr, values, nullptr, nullptr, 0));
    }
    PQfinish(c);
}

}  // namespace

namespace {

// A static inside a function is set up at its first use, so the flag can be set from another
// file's static initialiser whatever the order.
bool& FileDelProgramma() {
    static bool si = false;
    return si;
}

// The program's files made once for the process in a folder of their own,
// and copied from there into each folder: making them one by one costs far
// more. Made again when the declared files changed.
class Modello {
public:
    ~Modello() {
        std::error_code ec;
        // A child of a test that exits normally leaves it to its parent.
        if (!cartella_.empty() && getpid() == processo_) std::filesystem::remove_all(cartella_, ec);
    }
    void CopiaIn(const std::filesystem::path& dove) {
        const std::vector<std::string> file = db::OwnFiles();
        if (cartella_.empty() || file != file_) Prepara(file);
        // Copies one level only, and copy_file throws if the target already has a file of that
        // name, so the folder must not hold these files yet.
        for (const auto& voce : std::filesystem::directory_iterator(cartella_))
            std::filesystem::copy_file(voce.path(), dove / voce.path().filename());
    }

private:
    void Prepara(const std::vector<std::string>& file) {
        std::error_code ec;
        if (!cartella_.empty()) std::filesystem::remove_all(cartella_, ec);
        std::string pattern = (std::filesystem::temp_directory_path() / "riviziv-modello-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the folder of the program's files");
        cartella_ = pattern;
        processo_ = getpid();
        const std::filesystem::path qui = std::filesystem::current_path();
        db::CloseAll();
        // The files are made in the current folder, so the process moves into the model while they
        // are opened, then goes back to where it was.
        std::filesystem::current_path(cartella_);
        for (const std::string& f : file) db::OpenDatabase(f);
        db::CloseAll();  // nothing but the database files left in it
        std::filesystem::current_path(qui);
        // Recorded last: if an open throws, the old list stays and the next request for these
        // files builds the model again.
        file_ = file;
    }
    std::filesystem::path cartella_;
    pid_t processo_ = 0;
    std::vector<std::string> file_;
};

}  // namespace

void TestDataFolder::ConIFileDelProgramma(bool si) { FileDelProgramma() = si; }

// Once the delegated constructor has finished, the object counts as built, so an exception in this
// body still runs the destructor and removes the folder and its schemas.
TestDataFolder::TestDataFolder() : TestDataFolder(Vuota{}) {
    if (!FileDelProgramma()) return;
    if (prefix_.empty()) {
        static Modello modello;
        modello.CopiaIn(path_);
        return;
    }
    for (const std::string& f : db::OwnFiles()) {
        try {
            db::OpenDatabase(f);
        } catch (const db::Error& e) {
            // A session of the process that an earlier test's restart ended
            // says so once, and is taken again.
            if (e.Number() != db::pg::kErroreServer) throw;
            // Tried once more only; a second failure reaches the test.
            db::OpenDatabase(f);
        }
    }
    db::CloseAll();
}

TestDataFolder::TestDataFolder(Vuota) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "riviziv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    path_ = pattern;
    db::CloseAll();
    // Must come before writeText, which is given a bare file name.
    std::filesystem::current_path(path_);
    const std::string server = TestServerBackend();
    if (!server.empty()) {
        static std::atomic<int> counter{0};
        // Process 4242 gets "t4242_1_" for its first folder. The closing underscore keeps that
        // prefix from also matching the schemas of "t4242_10_" when they are dropped.
        prefix_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_";
        writeText(db::kFileServer, {server, prefix_});
        CopiaSulServerDiProva(server, prefix_);
    }
}

TestDataFolder::~TestDataFolder() {
    // Closed before the drop, so that no session held here keeps locks on the schemas, and before
    // the files are removed.
    db::CloseAll();
    if (!prefix_.empty()) DropServerSchemas(TestServerBackend(), prefix_);
    std::error_code ec;
    // Leaves the folder before deleting it; the error_code forms keep a failure from throwing out
    // of the destructor.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void TestDataFolder::add(std::string_view file, std::string_view table,
                         std::initializer_list<std::pair<std::string, db::Value>> fields) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    rs.AddNew();
    for (const auto& [name, value] : fields) rs[name] = value;
    rs.Update();
}

void TestDataFolder::writeText(std::string_view name, const std::vector<std::string>& lines) {
    if (!files::WriteLines(name, lines)) throw std::runtime_error("cannot write " + std::string(name));
}

void TestDataFolder::writeParametri(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<std::string> all(90, "N");
    for (const auto& [n, value] : lines) {
        if (n > static_cast<int>(all.size())) all.resize(n, "N");
        all[n - 1] = value;
    }
    writeText("Parametri.txt", all);
}

std::vector<std::map<std::string, db::Value>> TestDataFolder::rows(std::string_view file, std::string_view table,
                                                                   std::string_view criterion,
                                                                   const db::Params& params) {
    std::vector<std::map<std::string, db::Value>> out;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    const auto take = [&]() {
        // The reference is used only within this call, as the next emplace_back may move the rows.
        std::map<std::string, db::Value>& row = out.emplace_back();
        for (const std::string& f : rs.Fields()) row[f] = rs[f].Get();
    };
    if (criterion.empty()) {
        for (; !rs.Eof(); rs.MoveNext()) take();
    } else {
        // The same criterion and parameters go to both calls, and NoMatch ends the walk, at once
        // when nothing matches.
        for (rs.FindFirst(criterion, params); !rs.NoMatch(); rs.FindNext(criterion, params)) take();
    }
    return out;
}

// Without a criterion the recordset's own count is used; otherwise matches are counted one by one,
// without reading their fields.
long TestDataFolder::count(std::string_view file, std::string_view table, std::string_view criterion,
                           const db::Params& params) {
    if (criterion.empty()) return static_cast<long>(db::OpenDatabase(file).OpenRecordset(table).RecordCount());
    long n = 0;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    for (rs.FindFirst(criterion, params); !rs.NoMatch(); rs.FindNext(criterion, params)) ++n;
    return n;
}
