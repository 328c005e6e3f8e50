#pragma once
// A fresh, empty data folder for one test: it becomes the current folder and
// the data layer's cached connections are dropped; on destruction the
// previous folder comes back and the folder is removed. Tables are created
// from the schema registry when first opened, so a test inserts only the few
// rows its case needs.
//
// With RIVIZIV_TEST_BACKEND=server in the environment the folder's tables live
// on the server named by RIVIZIV_TEST_SERVER: the folder gets the server
// setting with a schema prefix of its own, whose files are put there as the
// copy tool puts a folder's (the program makes none for a prefix the server
// has nothing of), and its schemas are dropped with it.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/db.h"

class TestDataFolder {
public:
    // In the tests of the program (cmake/riviziv.cmake links
    // testsupport/cartelle_avviate.cpp into them) a folder holds, from the
    // start, every file the program keeps (db::OwnFiles), empty, as the
    // program's first run leaves it: a start refuses a folder holding
    // bookings that lacks a file of a booking's rows, and makes the others.
    // The platform's own tests get an empty folder.
    TestDataFolder();
    // An empty folder in any test: the program's first run.
    struct Vuota {};
    explicit TestDataFolder(Vuota);
    // Whether a folder gets the program's files; set once, before any folder.
    static void ConIFileDelProgramma(bool si);
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The schema prefix of this folder on the server; empty on SQLite.
    const std::string& serverPrefix() const { return prefix_; }

    // Inserts one row through the data layer (AddNew/Update).
    void add(std::string_view file, std::string_view table,
             std::initializer_list<std::pair<std::string, db::Value>> fields);
    // A Windows-1252 text file with CR LF line ends.
    void writeText(std::string_view name, const std::vector<std::string>& lines);
    // "Parametri.txt" with the given lines (numbered from 1) set, every other line "N".
    void writeParametri(const std::vector<std::pair<int, std::string>>& lines);
    // The rows meeting a Jet criterion ("" for all), in stored order, field by field.
    std::vector<std::map<std::string, db::Value>> rows(std::string_view file, std::string_view table,
                                                       std::string_view criterion = "", const db::Params& params = {});
    long count(std::string_view file, std::string_view table, std::string_view criterion = "",
               const db::Params& params = {});

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    std::string prefix_;
};

// The test server's connection string when the tests run with the server
// backend (RIVIZIV_TEST_BACKEND=server), else empty.
std::string TestServerBackend();

// Does on the server what the copy tool does for a folder it copies, for a
// folder of tests that has no file yet: the library and the catalog in
// place, and the copy recorded under the prefix, so that the program works
// there as on a copied folder.
void CopiaSulServerDiProva(const std::string& server, const std::string& prefix);

// Ends the server session of backend `pid` from a connection of its own, as
// the server does with a workstation gone, and waits until it is gone; false
// (with the reason on stderr) when it could not.
bool EndServerSession(const std::string& server, int pid);

// The Jet-like number of the db::Error that `f` throws, 0 when it throws none.
inline int ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return e.Number();
    }
    return 0;
}
