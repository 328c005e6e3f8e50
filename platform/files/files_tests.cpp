// Literals in this file are 1252 bytes ("à" is 0xE0); UTF-8 is spelt in escapes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/files/clock.h"
#include "platform/files/current_folder.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "testsupport/processes.h"

namespace fs = std::filesystem;
using namespace files;

namespace {

// A fresh data folder made current for the test; the previous folder comes back after.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char tmpl[] = "/tmp/riviziv-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // Writes raw bytes under a file-system (UTF-8) name.
    static void Put(const fs::path& p, std::string_view bytes) {
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path previous_, root_;
};

TEST_F(DataFolder, NamesResolveIgnoringCaseComponentByComponent) {
    Put("Parametri.txt", "S\r\n");
    Put("Modelli/Conferma.doc", "x");
    Put("localit\xC3\xA0.txt", "x");  // the disk holds UTF-8 names
    EXPECT_EQ(Resolve("parametri.TXT"), fs::path("Parametri.txt"));
    EXPECT_EQ(Resolve("Parametri.txt"), fs::path("Parametri.txt"));
    EXPECT_EQ(Resolve("modelli\\CONFERMA.doc"), fs::path("Modelli/Conferma.doc"));
    EXPECT_EQ(Resolve("MODELLI/conferma.DOC"), fs::path("Modelli/Conferma.doc"));
    EXPECT_EQ(Resolve(".\\Modelli\\Conferma.doc"), fs::path("./Modelli/Conferma.doc"));
    EXPECT_EQ(Resolve("LOCALITÀ.TXT"), fs::path("localit\xC3\xA0.txt"));
    EXPECT_EQ(Resolve("modelli"), fs::path("Modelli"));
    EXPECT_EQ(Resolve((root_ / "PARAMETRI.txt").string()), root_ / "Parametri.txt");
    EXPECT_FALSE(Resolve("Parametri.tx"));
    EXPECT_FALSE(Resolve("Altro\\Conferma.doc"));
    EXPECT_FALSE(Resolve(""));
    EXPECT_TRUE(Exists("PARAMETRI.TXT"));
    EXPECT_FALSE(Exists("Storico.mdb"));
    EXPECT_EQ(PathFor("parametri.txt"), fs::path("Parametri.txt"));
    EXPECT_EQ(PathFor("modelli\\Nuovo\\città.doc"), fs::path("Modelli/Nuovo/citt\xC3\xA0.doc"));
}

TEST_F(DataFolder, LinesReadTheSameWhateverTheLineEndsAndEncoding) {
    const std::vector<std::string> expected = {"Località", "", "Sì €"};
    const struct { const char* label; std::string bytes; } cases[] = {
        {"1252 CR LF", "Localit\xE0\r\n\r\nS\xEC \x80\r\n"},
        {"1252 LF, no last terminator", "Localit\xE0\n\nS\xEC \x80"},
        {"1252 CR only", "Localit\xE0\r\rS\xEC \x80\r"},
        {"UTF-8 LF", "Localit\xC3\xA0\n\nS\xC3\xAC \xE2\x82\xAC\n"},
        {"UTF-8 with BOM, CR LF", "\xEF\xBB\xBFLocalit\xC3\xA0\r\n\r\nS\xC3\xAC \xE2\x82\xAC\r\n"},
    };
    for (const auto& c : cases) {
        Put("SetupPre.txt", c.bytes);
        EXPECT_EQ(ReadLines("setuppre.txt"), expected) << c.label;
    }
    Put("Empty.txt", "");
    EXPECT_EQ(ReadLines("Empty.txt"), std::vector<std::string>{});
    Put("Blank.txt", "\r\n");
    EXPECT_EQ(ReadLines("Blank.txt"), std::vector<std::string>{""});
    Put("Bom.txt", "\xEF\xBB\xBF" "N\r\n");
    EXPECT_EQ(ReadLines("Bom.txt"), std::vector<std::string>{"N"});
    EXPECT_FALSE(ReadLines("Missing.txt"));
    EXPECT_FALSE(ReadAll("Missing.txt"));
    EXPECT_EQ(ReadAll("SETUPPRE.TXT"), cases[4].bytes);
}

TEST_F(DataFolder, WritesAreWholeIn1252WithCrLfAndLeaveNoTemporaryFile) {
    ASSERT_TRUE(WriteLines("book1.pss", {"00125,P,101,02/08/2024,09/08/2024,", "Città"}));
    EXPECT_EQ(Get("book1.pss"), "00125,P,101,02/08/2024,09/08/2024,\r\nCitt\xE0\r\n");
    // Rewriting a file under another letter case replaces it, with no second copy.
    Put("Parametri.txt", "old\r\n");
    fs::permissions("Parametri.txt", fs::perms(0640));
    ASSERT_TRUE(WriteLines("PARAMETRI.TXT", {"S"}));
    EXPECT_EQ(Get("Parametri.txt"), "S\r\n");
    EXPECT_EQ(fs::status("Parametri.txt").permissions() & fs::perms::all, fs::perms(0640));
    ASSERT_TRUE(WriteAll("T0", " \r\n"));
    EXPECT_EQ(Get("T0"), " \r\n");
    ASSERT_TRUE(WriteLines("Empty.txt", {}));
    EXPECT_EQ(Get("Empty.txt"), "");
    EXPECT_FALSE(WriteLines("NoFolder\\x.txt", {"a"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Empty.txt", "Parametri.txt", "T0", "book1.pss"}));
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind: the next write of the same file takes it away, unless its
// writer still runs and it is fresh. Temporary files of other names stay.
TEST_F(DataFolder, TheNextWriteRemovesTemporaryFilesOfDeadWriters) {
    Pipe gate;
    const pid_t live = fork();
    if (live == 0) {
        gate.Wait(30000);  // runs until the test lets it go
        _exit(0);
    }
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

    const auto temp = [](const std::string& name, pid_t pid, int n = 0) {
        return "~" + name + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
    };
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {temp("T1", dead), true},
        {temp("t1", dead, 7), true},  // names ignore letter case
        {temp("T1", live), false},
        {temp("T10", dead), false},
        {temp("Parametri.txt", dead), false},
        {"~T1.x.0.tmp", false},
        {"~T1." + std::to_string(dead) + ".0.bak", false},
    };
    for (const auto& c : cases) Put(c.name, "mezzo");
    Put("old", "");
    const std::string stale = temp("T1", live, 9);  // a live writer's number, but too old to be its write
    Put(stale, "mezzo");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(2));

    ASSERT_TRUE(WriteLines("T1", {" "}));
    EXPECT_EQ(Get("T1"), " \r\n");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
    EXPECT_FALSE(fs::exists(stale));

    // Once its writer is gone, the next write takes it too.
    gate.Send();
    ASSERT_EQ(waitpid(live, nullptr, 0), live);
    ASSERT_TRUE(Copy("old", "T1"));
    EXPECT_FALSE(fs::exists(temp("T1", live)));
    EXPECT_TRUE(fs::exists(temp("T10", dead)));
}

TEST_F(DataFolder, AppendLineAddsCrLfLines) {
    ASSERT_TRUE(AppendLine("log.txt", "uno"));
    ASSERT_TRUE(AppendLine("LOG.TXT", "due è"));
    EXPECT_EQ(Get("log.txt"), "uno\r\ndue \xE8\r\n");
}

TEST_F(DataFolder, ListMatchesPatternsIgnoringCaseAndSortsThem) {
    for (const char* name : {"Storico.mdb", "storico1.MDB", "2023Scheda_Prenotazione.mdb", "Parametri.txt",
                             "T0", "T1", "T10", "QXUtils1.txt", "Modelli/b.DOC", "Modelli/A.doc",
                             "citt\xC3\xA0.txt"})
        Put(name, "x");
    fs::create_directory("Cartella.mdb");  // folders are not listed
    const struct { const char* pattern; std::vector<std::string> names; } cases[] = {
        {"*.mdb", {"2023Scheda_Prenotazione.mdb", "Storico.mdb", "storico1.MDB"}},
        {"STORICO*.MDB", {"Storico.mdb", "storico1.MDB"}},
        {"T?", {"T0", "T1"}},
        {"t*", {"T0", "T1", "T10"}},
        {"*.TXT", {"città.txt", "Parametri.txt", "QXUtils1.txt"}},
        {"CITTÀ.*", {"città.txt"}},
        {"QXUtils?.txt", {"QXUtils1.txt"}},
        {"modelli\\*.doc", {"A.doc", "b.DOC"}},
        {"Modelli/*", {"A.doc", "b.DOC"}},
        {"*2023*", {"2023Scheda_Prenotazione.mdb"}},
        {"*.fil", {}},
        {"*SCHEDA_PRENOTAZIONE.MDB", {"2023Scheda_Prenotazione.mdb"}},
        {"*T0", {"T0"}},  // the whole name
        {"*À.TXT", {"città.txt"}},
        {"*Parametri.txt.bak", {}},  // longer than any name
        {"Manca\\*", {}},
        {"Parametri.txt", {"Parametri.txt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(List(c.pattern), c.names) << c.pattern;
}

TEST_F(DataFolder, CopyDeleteAndMakeFolder) {
    Put("Disponibilita.mdb", "data");
    EXPECT_TRUE(Copy("DISPONIBILITA.MDB", "Copia.mdb"));
    EXPECT_EQ(Get("Copia.mdb"), "data");
    Put("Other.mdb", "other");
    EXPECT_FALSE(Copy("Other.mdb", "copia.MDB", /*overwrite=*/false));
    EXPECT_EQ(Get("Copia.mdb"), "data");
    EXPECT_TRUE(Copy("Other.mdb", "copia.MDB"));
    EXPECT_EQ(Get("Copia.mdb"), "other");
    EXPECT_TRUE(Copy("Copia.mdb", "COPIA.mdb"));  // onto itself
    EXPECT_EQ(Get("Copia.mdb"), "other");
    EXPECT_FALSE(Copy("Missing.mdb", "X.mdb"));
    EXPECT_FALSE(Exists("X.mdb"));

    EXPECT_TRUE(MakeFolder("Documenti\\2024"));
    EXPECT_TRUE(fs::is_directory("Documenti/2024"));
    EXPECT_TRUE(MakeFolder("DOCUMENTI"));  // already there
    EXPECT_TRUE(Copy("Copia.mdb", "documenti\\2024\\c.mdb"));
    EXPECT_EQ(Get("Documenti/2024/c.mdb"), "other");

    EXPECT_TRUE(Delete("COPIA.MDB"));
    EXPECT_FALSE(fs::exists("Copia.mdb"));
    EXPECT_TRUE(Delete("Never.there"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Disponibilita.mdb", "Documenti", "Other.mdb"}));
}

// Sets and restores the three workstation variables.
class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : kNames)
            if (const char* v = std::getenv(n)) saved_.emplace_back(n, v);
    }
    void TearDown() override {
        for (const char* n : kNames) ::unsetenv(n);
        for (const auto& [n, v] : saved_) ::setenv(n.c_str(), v.c_str(), 1);
    }
    static void Set(const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    static constexpr const char* kNames[] = {"PCLocal", "NTerm", "DirQX"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Environment, WorkstationValidation) {
    const struct Case {
        const char *pc, *nterm, *dirqx;
        std::optional<Workstation> ws;
        const char* errorPart;
    } cases[] = {
        {"2", "5", "/opt/qx", Workstation{2, 5, "/opt/qx"}, ""},
        {"1", nullptr, nullptr, Workstation{1, 0, ""}, ""},
        {"12", "", "", Workstation{12, 0, ""}, ""},
        {"3", " 4 ", "/opt/qu\xC3\xA0", Workstation{3, 4, "/opt/quà"}, ""},
        {"7", "0", nullptr, Workstation{7, 0, ""}, ""},
        {nullptr, "1", nullptr, std::nullopt, "PCLocal non è impostata"},
        {"", "1", nullptr, std::nullopt, "PCLocal non è impostata"},
        {"abc", "1", nullptr, std::nullopt, "PCLocal deve essere un numero intero maggiore di 0"},
        {"0", "1", nullptr, std::nullopt, "(valore attuale: \"0\")"},
        {"-2", "1", nullptr, std::nullopt, "(valore attuale: \"-2\")"},
        {" 2", "1", nullptr, std::nullopt, "(valore attuale: \" 2\")"},
        {"02", "1", nullptr, std::nullopt, "(valore attuale: \"02\")"},
        {"2.5", "1", nullptr, std::nullopt, "(valore attuale: \"2.5\")"},
        {"9999999999", "1", nullptr, std::nullopt, "PCLocal"},
        {"2", "x", nullptr, std::nullopt,
         "NTerm deve essere un numero intero fra 0 e 999 (valore attuale: \"x\")"},
        {"2", "-1", nullptr, std::nullopt, "NTerm"},
        {"2", "999", nullptr, Workstation{2, 999, ""}, ""},
        {"2", "1000", nullptr, std::nullopt,
         "NTerm deve essere un numero intero fra 0 e 999 (valore attuale: \"1000\")"},
        {"2", "20000", nullptr, std::nullopt, "NTerm deve essere un numero intero fra 0 e 999"},
        {"2", "999999999", nullptr, std::nullopt, "NTerm"},
    };
    for (const auto& c : cases) {
        Set("PCLocal", c.pc);
        Set("NTerm", c.nterm);
        Set("DirQX", c.dirqx);
        std::string error;
        const auto ws = ReadWorkstation(error);
        const std::string label = std::string("PCLocal=") + (c.pc ? c.pc : "(unset)") + " NTerm=" +
                                  (c.nterm ? c.nterm : "(unset)");
        EXPECT_EQ(ws, c.ws) << label;
        if (!c.ws) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << label << ": " << error;
        }
    }
}

TEST_F(Environment, PinnedWorkstationIsTheCurrentOne) {
    SetWorkstation({4, 2, "/opt/qx"});
    EXPECT_EQ(PCLocal(), 4);
    EXPECT_EQ(CurrentWorkstation().DirQX, "/opt/qx");
    SetWorkstation({1, 0, ""});
}

TEST(Clock, FixedNowPinsTheDateAndTime) {
    SetFixedNow(DateTime{2024, 8, 2, 9, 30, 15});
    EXPECT_EQ(TodayYYYYMMDD(), "20240802");
    EXPECT_EQ(NowHHMM(), "0930");
    EXPECT_EQ(Now().second, 15);
    SetFixedNow(std::nullopt);
    const DateTime now = Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_EQ(TodayYYYYMMDD().size(), 8u);
}

// The data folder's modification time set to `at` (seconds from now), as if
// its last change had been stamped then.
void StampFolder(double at) {
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec + static_cast<long long>(at * 1e9);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000LL, ns % 1000000000LL}};
    ASSERT_EQ(::utimensat(AT_FDCWD, ".", times, 0), 0);
}

struct timespec FolderStamp() {
    struct stat st{};
    ::stat(".", &st);
    return st.st_mtim;
}

void RestoreStamp(const struct timespec& t) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, t};
    ::utimensat(AT_FDCWD, ".", times, 0);
}

// Other workstations add and remove files at any time: a look-up after their
// change sees it, whatever this process looked up before.
TEST_F(DataFolder, LookUpsSeeWhatAnotherProcessJustAddedOrRemoved) {
    Put("Parametri.txt", "S\r\n");
    StampFolder(-60);  // a quiet folder: its listing is kept
    EXPECT_EQ(Resolve("PARAMETRI.TXT"), fs::path("Parametri.txt"));
    EXPECT_FALSE(Exists("nuovo.txt"));
    ASSERT_EQ(InChild([] { return std::ofstream("Nuovo.TXT") ? 0 : 1; }), 0);
    EXPECT_EQ(Resolve("nuovo.txt"), fs::path("Nuovo.TXT"));
    EXPECT_EQ(Resolve("NUOVO.TXT"), fs::path("Nuovo.TXT"));

    StampFolder(-60);
    EXPECT_EQ(Resolve("parametri.txt"), fs::path("Parametri.txt"));
    ASSERT_EQ(InChild([] { return fs::remove("Parametri.txt") ? 0 : 1; }), 0);
    EXPECT_FALSE(Exists("parametri.txt"));
    EXPECT_EQ(PathFor("parametri.txt"), fs::path("parametri.txt"));

    // A file removed while the folder kept its stamp (a change within the
    // same tick of a coarse clock) is not given out from the kept listing.
    StampFolder(-60);
    EXPECT_EQ(Resolve("nuovo.txt"), fs::path("Nuovo.TXT"));
    const struct timespec stamp = FolderStamp();
    ASSERT_EQ(InChild([&] {
                  const bool ok = fs::remove("Nuovo.TXT");
                  RestoreStamp(stamp);
                  return ok ? 0 : 1;
              }),
              0);
    EXPECT_FALSE(Exists("nuovo.txt"));
}

// A listing taken while the folder's last change is too recent to tell apart
// from one more change with the same stamp is used once, never kept; a
// listing of a quiet folder is kept until the folder's stamp changes.
TEST_F(DataFolder, AListingTakenTooSoonAfterTheFoldersLastChangeIsNotKept) {
    const auto addedInSameTick = [](const char* name) {
        const struct timespec stamp = FolderStamp();
        ASSERT_EQ(InChild([&] {
                      std::ofstream f(name);
                      RestoreStamp(stamp);
                      return f ? 0 : 1;
                  }),
                  0);
        ASSERT_EQ(FolderStamp().tv_nsec, stamp.tv_nsec);
    };
    StampFolder(1);  // just changed (or by a workstation whose clock runs ahead)
    EXPECT_FALSE(Exists("primo.txt"));
    addedInSameTick("Primo.txt");
    EXPECT_EQ(Resolve("primo.txt"), fs::path("Primo.txt"));

    StampFolder(-60);
    EXPECT_FALSE(Exists("secondo.txt"));
    addedInSameTick("Secondo.txt");
    EXPECT_FALSE(Exists("secondo.txt"));  // the kept listing: the stamp says nothing changed
    EXPECT_EQ(Resolve("Secondo.txt"), fs::path("Secondo.txt"));  // the exact spelling is always tried first
    StampFolder(-30);
    EXPECT_EQ(Resolve("secondo.txt"), fs::path("Secondo.txt"));
}

// Within one action a folder is listed once, whatever the action looks up
// and whatever it writes there itself; another process's change is seen by
// the next action, and by a look-up of the exact spelling at once.
TEST_F(DataFolder, AnActionListsAFolderOnceAndKeepsItsListingUpToDateWithItsOwnWrites) {
    Put("Parametri.txt", "S\r\n");
    Put("Vecchio.txt", "x");
    StampFolder(1);  // just changed: outside an action every look-up would read the folder
    {
        Azione azione;
        const long long prima = FolderReads();
        EXPECT_EQ(Resolve("PARAMETRI.TXT"), fs::path("Parametri.txt"));
        EXPECT_FALSE(Exists("assente.txt"));
        EXPECT_FALSE(Exists("ASSENTE.TXT"));
        EXPECT_EQ(FolderReads() - prima, 1);

        // What the action itself makes, copies or removes, in every way it can.
        ASSERT_TRUE(WriteLines("Nuovo.txt", {"a"}));
        ASSERT_TRUE(AppendLine("Registro.log", "riga"));
        ASSERT_TRUE(Copy("parametri.txt", "Copia.TXT"));
        ASSERT_TRUE(MakeFolder("Stampe"));
        ASSERT_TRUE(Delete("vecchio.txt"));
        EXPECT_EQ(Resolve("NUOVO.TXT"), fs::path("Nuovo.txt"));
        EXPECT_EQ(Resolve("registro.LOG"), fs::path("Registro.log"));
        EXPECT_EQ(Resolve("copia.txt"), fs::path("Copia.TXT"));
        EXPECT_EQ(Resolve("STAMPE"), fs::path("Stampe"));
        EXPECT_FALSE(Exists("VECCHIO.TXT"));
        EXPECT_EQ(List("*.txt"), (std::vector<std::string>{"Copia.TXT", "Nuovo.txt", "Parametri.txt"}));
        EXPECT_EQ(List("*"), (std::vector<std::string>{"Copia.TXT", "Nuovo.txt", "Parametri.txt", "Registro.log"}));
        EXPECT_EQ(FolderReads() - prima, 1);

        // Another workstation's file: not in this action's listing, but its
        // exact spelling is found.
        ASSERT_EQ(InChild([] { return std::ofstream("Altrui.txt") ? 0 : 1; }), 0);
        EXPECT_FALSE(Exists("altrui.txt"));
        EXPECT_EQ(Resolve("Altrui.txt"), fs::path("Altrui.txt"));
        // One it removed is never given out.
        ASSERT_EQ(InChild([] { return fs::remove("Nuovo.txt") ? 0 : 1; }), 0);
        EXPECT_FALSE(Exists("nuovo.txt"));
    }
    Azione dopo;
    EXPECT_EQ(Resolve("altrui.txt"), fs::path("Altrui.txt"));
    EXPECT_FALSE(Exists("nuovo.txt"));
}

// A save writes its own files, so the folder's stamp stays recent and each
// action after a box reads the folder again. What it reads is what the
// folder holds now, though the listing and the lists worked out from it are
// kept while the entries stay the same: another workstation's rename within
// the same tick, and a link whose target changed kind, are seen by the next
// action, by a look-up and by a list alike.
TEST_F(DataFolder, EachActionReadsARecentlyChangedFolderAgainAndListsWhatItHoldsNow) {
    Put("Uno.mdb", "1");
    Put("Due.mdb", "2");
    Put("sub/Bersaglio", "3");
    fs::create_symlink("sub/Bersaglio", "Collegato.mdb");
    const auto renamedInSameTick = [](const char* from, const char* to) {
        const struct timespec stamp = FolderStamp();
        ASSERT_EQ(InChild([&] {
                      std::error_code ec;
                      fs::rename(from, to, ec);
                      RestoreStamp(stamp);
                      return ec ? 1 : 0;
                  }),
                  0);
    };
    const std::vector<std::string> tutti{"Collegato.mdb", "Due.mdb", "Uno.mdb"};
    StampFolder(0);
    {
        Azione azione;
        EXPECT_EQ(List("*.mdb"), tutti);
        EXPECT_FALSE(Exists("tre.mdb"));
    }
    for (int volta = 0; volta < 2; ++volta) {  // the same folder: every action reads it, and finds the same
        StampFolder(0);
        Azione azione;
        const long long prima = FolderReads();
        EXPECT_EQ(List("*.mdb"), tutti);
        EXPECT_EQ(List("*.MDB"), tutti);
        EXPECT_EQ(Resolve("uno.MDB"), fs::path("Uno.mdb"));
        EXPECT_EQ(FolderReads() - prima, 1);
    }
    StampFolder(0);
    renamedInSameTick("Due.mdb", "Tre.MDB");
    {
        Azione azione;
        EXPECT_EQ(List("*.mdb"), (std::vector<std::string>{"Collegato.mdb", "Tre.MDB", "Uno.mdb"}));
        EXPECT_EQ(Resolve("tre.mdb"), fs::path("Tre.MDB"));
        EXPECT_FALSE(Exists("due.mdb"));
    }
    StampFolder(0);
    const struct timespec stamp = FolderStamp();
    ASSERT_EQ(InChild([&] {
                  const bool ok = fs::remove("Uno.mdb");
                  RestoreStamp(stamp);
                  return ok ? 0 : 1;
              }),
              0);
    {
        Azione azione;
        EXPECT_EQ(List("*.mdb"), (std::vector<std::string>{"Collegato.mdb", "Tre.MDB"}));
        EXPECT_FALSE(Exists("uno.mdb"));
    }
    // The link's entry is unchanged, and the folder too; what it leads to is not a file any more.
    ASSERT_EQ(InChild([] {
                  fs::remove("sub/Bersaglio");
                  return fs::create_directory("sub/Bersaglio") ? 0 : 1;
              }),
              0);
    StampFolder(0);
    Azione azione;
    EXPECT_EQ(List("*.mdb"), (std::vector<std::string>{"Tre.MDB"}));
}

// The current folder, which the data layer keys its files by, is asked once
// per action; a folder made current between two actions, or outside any, is
// the one the next look sees.
TEST_F(DataFolder, TheCurrentFolderIsAskedOncePerActionAndAChangeBetweenActionsIsSeen) {
    fs::create_directory("sub");
    const std::string radice = fs::current_path().string(), sotto = (fs::current_path() / "sub").string();
    {
        Azione azione;
        const long long prima = CurrentFolderAsks();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(CurrentFolder(), radice);
        EXPECT_EQ(CurrentFolderAsks() - prima, 1);
    }
    fs::current_path("sub");
    EXPECT_EQ(CurrentFolder(), sotto);
    {
        Azione azione;
        EXPECT_EQ(CurrentFolder(), sotto);
        {
            Azione dialogo;
            EXPECT_EQ(CurrentFolder(), sotto);
        }
    }
    fs::current_path(root_);
    Azione dopo;
    EXPECT_EQ(CurrentFolder(), radice);
}

// A dialog opened within an action is an action of its own, and the action
// around it lists again when it goes on: a dialog may stay open for long.
TEST_F(DataFolder, AnActionWithinAnActionAndTheOneAroundItAfterItListAfresh) {
    Put("Uno.txt", "1");
    Azione click;
    EXPECT_FALSE(Exists("due.txt"));
    const long long fuori = AzioneCorrente();
    EXPECT_NE(fuori, 0);
    ASSERT_EQ(InChild([] { return std::ofstream("Due.txt") ? 0 : 1; }), 0);
    {
        Azione dialogo;
        EXPECT_NE(AzioneCorrente(), fuori);
        EXPECT_EQ(Resolve("DUE.TXT"), fs::path("Due.txt"));
        ASSERT_EQ(InChild([] { return std::ofstream("Tre.txt") ? 0 : 1; }), 0);
    }
    EXPECT_NE(AzioneCorrente(), fuori);
    EXPECT_EQ(Resolve("tre.txt"), fs::path("Tre.txt"));
}

// A lock file the action makes is in the action's listing: a look-up of it
// under another spelling later in the action finds it, and a second lock
// under that spelling (which would lock nothing against the first) is not made.
TEST_F(DataFolder, ALockFileMadeWithinAnActionIsFoundUnderAnySpelling) {
    Azione azione;
    EXPECT_FALSE(Exists("blocco.LCK"));  // the folder listed for the action, without it
    DataFolderLock primo("Blocco.lck");
    ASSERT_TRUE(primo.TryLock(0));
    EXPECT_EQ(Resolve("BLOCCO.LCK"), fs::path("Blocco.lck"));
    DataFolderLock secondo("blocco.LCK");
    EXPECT_FALSE(secondo.TryLock(0));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Blocco.lck"});
}

// A file written again with the bytes it holds stays the same file (other
// workstations that hold it open keep reading it), its time touched; other
// bytes replace it whole. Neither leaves a temporary file.
TEST_F(DataFolder, AFileWrittenWithTheBytesItHoldsIsTouchedNotReplaced) {
    struct Caso {
        const char* prima;
        std::vector<std::string> righe;
        bool stessoFile;
    };
    const Caso casi[] = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"", {}, true},
        {"a\r\nb\r\n", {"a", "c"}, false},
        {"a\r\nb\r\n", {"a", "b", ""}, false},
        {"a\nb\n", {"a", "b"}, false},  // the same lines in other bytes
    };
    for (const Caso& c : casi) {
        Put("Flag.txt", c.prima);
        const struct timespec vecchio = {1000000000, 0};
        const struct timespec tempi[2] = {{0, UTIME_OMIT}, vecchio};
        ASSERT_EQ(::utimensat(AT_FDCWD, "Flag.txt", tempi, 0), 0);
        struct stat prima{};
        ASSERT_EQ(::stat("Flag.txt", &prima), 0);
        ASSERT_TRUE(WriteLines("flag.TXT", c.righe));
        struct stat dopo{};
        ASSERT_EQ(::stat("Flag.txt", &dopo), 0);
        EXPECT_EQ(dopo.st_ino == prima.st_ino, c.stessoFile) << c.prima;
        EXPECT_GT(dopo.st_mtim.tv_sec, vecchio.tv_sec) << c.prima;
        std::string atteso;
        for (const auto& r : c.righe) atteso += r + "\r\n";
        EXPECT_EQ(Get("Flag.txt"), atteso);
        EXPECT_EQ(Entries(), std::vector<std::string>{"Flag.txt"});
    }
}

TEST_F(DataFolder, LockIsExclusiveAcrossProcesses) {
    {
        DataFolderLock lock;
        ASSERT_TRUE(lock.TryLock(0));
        EXPECT_TRUE(lock.TryLock(0));  // held already
        EXPECT_TRUE(fs::exists("RIViziv.lck"));
        // Another process cannot take it while we hold it.
        EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(100) ? 1 : 0; }), 0);
        lock.Unlock();
        EXPECT_FALSE(lock.Locked());
        EXPECT_EQ(InChild([] { return DataFolderLock("riviziv.LCK").TryLock(0) ? 1 : 0; }), 1);
        ASSERT_TRUE(lock.TryLock(0));
    }  // released by the destructor
    EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(0) ? 1 : 0; }), 1);
}

// Held for the run or for a piece of work, a lock file is held while the
// process lives.
TEST_F(DataFolder, ALockOfTheRunIsTheLockFileHeldWhileTheProcessLives) {
    DataFolderLock lock("Postazione2-2.lck", LockHold::ForTheRun);
    ASSERT_TRUE(lock.TryLock(0));
    EXPECT_TRUE(lock.Locked());
    EXPECT_TRUE(lock.Verify());
    EXPECT_TRUE(fs::exists("Postazione2-2.lck"));
    EXPECT_EQ(InChild([] { return DataFolderLock("Postazione2-2.lck", LockHold::ForTheRun).TryLock(100) ? 1 : 0; }), 0);
    EXPECT_EQ(InChild([] { return DataFolderLock("Postazione2-2.lck").TryLock(0) ? 1 : 0; }), 0);
    lock.Unlock();
    EXPECT_FALSE(lock.Verify());
    EXPECT_EQ(InChild([] { return DataFolderLock("Postazione2-2.lck", LockHold::ForTheRun).TryLock(0) ? 1 : 0; }), 1);
}

TEST_F(DataFolder, LockIsReleasedWhenItsProcessDiesAndWaitersGetIt) {
    Pipe ready, muori;
    const pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderLock lock;
        if (!lock.TryLock(1000)) ::_exit(1);
        ready.Send();
        // Held until the parent has found it held, however late it is
        // scheduled.
        muori.Wait(60000);
        ::_exit(0);  // dies holding the lock
    }
    ASSERT_TRUE(ready.Wait(60000));
    DataFolderLock lock;
    EXPECT_FALSE(lock.TryLock(0));
    muori.Send();
    EXPECT_TRUE(lock.TryLock(60000));  // waits for the child to end
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST_F(DataFolder, LockFollowsTheFolderItWasMadeIn) {
    DataFolderLock lock;
    fs::create_directory("sub");
    fs::current_path("sub");
    ASSERT_TRUE(lock.TryLock(0));
    EXPECT_FALSE(fs::exists("RIViziv.lck"));
    EXPECT_TRUE(fs::exists(root_ / "RIViziv.lck"));
}

// The data layer puts the locks of a folder whose tables live on a server
// somewhere else; the factory decides per lock, when the lock is made.
class LockFactory : public DataFolder {
protected:
    struct Fake : FolderLockImpl {
        bool TryLock(int timeoutMs) override {
            log() += "try" + std::to_string(timeoutMs) + " ";
            return held = true;
        }
        void Unlock() override {
            log() += "unlock ";
            held = false;
        }
        bool Locked() const override { return held; }
        bool held = false;
    };
    static std::string& log() {
        static std::string l;
        return l;
    }
    static std::unique_ptr<FolderLockImpl> OnlyFake(std::string_view name, LockHold hold) {
        if (name != "Fake.lck") return nullptr;
        log() += hold == LockHold::ForTheRun ? "made for the run " : "made ";
        return std::make_unique<Fake>();
    }
    void SetUp() override {
        DataFolder::SetUp();
        saved_ = CurrentFolderLockFactory();
        log().clear();
    }
    void TearDown() override {
        SetFolderLockFactory(saved_);
        DataFolder::TearDown();
    }
    FolderLockFactory saved_ = nullptr;
};

TEST_F(LockFactory, TheFactoryChoosesPerLockAndTheFileLockStaysForTheRest) {
    SetFolderLockFactory(OnlyFake);
    {
        DataFolderLock fake("Fake.lck"), file;
        EXPECT_EQ(log(), "made ");
        EXPECT_TRUE(fake.TryLock(250));
        EXPECT_TRUE(fake.Locked());
        fake.Unlock();
        EXPECT_FALSE(fake.Locked());
        EXPECT_TRUE(fake.TryLock(0));
        EXPECT_TRUE(file.TryLock(0));
    }  // the destructor lets go
    EXPECT_EQ(log(), "made try250 unlock try0 unlock ");
    EXPECT_EQ(Entries(), std::vector<std::string>{"RIViziv.lck"});
    log().clear();
    DataFolderLock perLaCorsa("Fake.lck", LockHold::ForTheRun);
    EXPECT_EQ(log(), "made for the run ");
}

// Every program links the table declarations, which install the data layer's
// server locks: even this one, which knows nothing of the server, asks the
// server of the folder's setting for every lock, and makes no lock file.
TEST_F(LockFactory, EveryProgramAsksTheServerOfTheFoldersSettingForItsLocks) {
    ASSERT_NE(saved_, nullptr);
    Put("ServerDati.txt", "host=127.0.0.1 port=1 dbname=hotel\r\nt_blocchi_\r\n");  // nobody listens there
    for (const char* name : {"RIViziv.lck", "Postazione2.lck", "WBValuesRooms.lck", "webqx.lck"}) {
        DataFolderLock lock(name);
        EXPECT_ANY_THROW(lock.TryLock(0)) << name;
        EXPECT_FALSE(lock.Locked());
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"ServerDati.txt"});
}

// A program that was built without the server's locks must not take a file
// lock in a folder shared by several PCs.
TEST_F(LockFactory, WithoutTheServersLocksAFolderWithTheServerSettingRefusesLocks) {
    SetFolderLockFactory(nullptr);
    Put("ServerDati.txt", "host=server dbname=hotel\r\n");
    DataFolderLock lock;
    try {
        lock.TryLock(0);
        ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ServerDati.txt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(Entries(), std::vector<std::string>{"ServerDati.txt"});
}

}  // namespace
