// Literals in this file are 1252 bytes ("à" is 0xE0); UTF-8 is spelt in escapes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/files/files.h"
#include "platform/process/process.h"

namespace fs = std::filesystem;
using namespace process;

namespace {

// A second copy of this test program started by StartSelf writes its
// arguments (one a line) into the file named by RIVIZIV_SELF_OUT, in its
// current folder, and ends before any test runs.
[[maybe_unused]] const bool selfCopy = [] {
    // This runs during static initialisation, before main. Without the variable it returns false
    // and the test run goes on as usual.
    const char* out = std::getenv("RIVIZIV_SELF_OUT");
    if (!out) return false;
    // The kernel lists the arguments here with a NUL after each, so blanks inside an argument do
    // not split it.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::ofstream o(std::string(out) + ".part", std::ios::binary);
    size_t start = all.find('\0') + 1;  // skip argv[0]
    for (size_t end; start < all.size() && (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        o << all.substr(start, end - start) << "\n";
    o.close();
    // The rename comes after the close, so a test polling for the final name finds the complete
    // text.
    fs::rename(std::string(out) + ".part", out);
    // _Exit flushes no C++ streams and runs no destructors of static objects, which is why the
    // file had to be closed by hand above.
    std::_Exit(0);
}();

std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits for a file a started program writes.
bool AppearsWithin(const fs::path& p, int ms = 60000) {
    // Only the sleeps are counted, so the default limit means 3000 polls of 20 ms and the real
    // wait can be somewhat longer.
    for (int waited = 0; waited < ms; waited += 20) {
        if (fs::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void Script(const fs::path& p, const std::string& body, bool executable = true) {
    // The temporary stream closes at the end of this statement. Linux refuses to execute a file
    // still open for writing, so the script must be closed before a test starts it.
    std::ofstream(p, std::ios::binary) << body;
    fs::permissions(p, executable ? fs::perms(0755) : fs::perms(0644));
}

// A data folder (current) and a suite folder (DirQX) side by side; the
// current folder, workstation and PATH come back afterwards.
class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything TearDown puts back is saved before the first assertion, because gtest calls
        // TearDown even when SetUp stops there.
        previous_ = fs::current_path();
        savedWorkstation_ = files::CurrentWorkstation();
        if (const char* p = std::getenv("PATH")) savedPath_ = p;
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/riviziv-process-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "dati");
        fs::create_directories(root_ / "qx");
        fs::current_path(root_ / "dati");
        files::SetWorkstation({2, 0, (root_ / "qx").string()});
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        files::SetWorkstation(savedWorkstation_);
        // The tests run inside root_/dati, so the process goes back to its former folder before
        // the tree is deleted.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // A fake desktop opener first in PATH, writing what it was asked to open.
    void FakeXdgOpen() {
        fs::create_directories(root_ / "bin");
        // Written aside and renamed, so the test never reads a half-written file.
        const std::string out = (root_ / "opened.txt").string();
        // printf puts each argument on its own line, so the file shows how many arguments the
        // opener got as well as their text.
        Script(root_ / "bin" / "xdg-open",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out + ".part\"\nmv \"" + out + ".part\" \"" + out + "\"\n");
        ::setenv("PATH", ((root_ / "bin").string() + ":" + savedPath_).c_str(), 1);
    }
    static void ExpectNoZombie() {
        // waitpid fails with ECHILD only when this process has no children at all. A child still
        // running would give 0 and an unreaped one its pid, so this also shows that the launcher
        // leaves no intermediate process behind.
        int status;
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    fs::path previous_, root_;
    std::string savedPath_;
    files::Workstation savedWorkstation_;
    RealLauncher real_;
};

TEST_F(Launch, StartsAProgramOfTheSuiteFolderDetachedWithArgumentsAsGiven) {
    // The output names are relative, so ran.txt turns up in whatever folder the launcher gave the
    // program.
    Script(root_ / "qx" / "Stampe3", "#!/bin/sh\nprintf '%s\\n' \"$@\" > ran.txt.part\nmv ran.txt.part ran.txt\n");
    std::string error;
    // The file on disk is "Stampe3", so both the letter case and the extension differ from the
    // request. The blank and the semicolon would split an argument if a shell read the line.
    ASSERT_TRUE(real_.StartProgram("STAMPE3.EXE", {"Stampa2.pss", "a b", "x; rm -rf /", "città"}, error)) << error;
    ExpectNoZombie();
    ASSERT_TRUE(AppearsWithin("ran.txt"));  // the program runs in the data folder
    // The single byte 0xE0 passed in "città" comes out as the two bytes C3 A0: arguments are 1252
    // text here and reach the program as UTF-8.
    EXPECT_EQ(Get("ran.txt"), "Stampa2.pss\na b\nx; rm -rf /\ncitt\xC3\xA0\n");
}

TEST_F(Launch, ATaskIsKnownWhileItRunsAndNotAfter) {
    // Runs until ferma.txt appears.
    Script(root_ / "qx" / "EuroC", "#!/bin/sh\nwhile [ ! -e ferma.txt ]; do sleep 0.05; done\n");
    std::string error;
    Task task;
    ASSERT_TRUE(real_.StartTask("EuroC.exe", {}, task, error)) << error;
    ExpectNoZombie();
    ASSERT_FALSE(task.empty());
    EXPECT_TRUE(real_.TaskRunning(task));
    // The pid is right but the start time is one tick off, so a launcher that compared pids alone
    // would fail here.
    EXPECT_FALSE(real_.TaskRunning(Task{task.pid, task.start + 1})) << "another process under a reused pid";
    std::ofstream("ferma.txt") << "x";
    bool finita = false;
    // The script notices ferma.txt only at its next turn, and it is no child of this process that
    // could be awaited, so its end is polled for, with up to a minute of sleeps.
    for (int i = 0; i < 3000 && !finita; ++i) {
        finita = !real_.TaskRunning(task);
        if (!finita) ::usleep(20000);
    }
    EXPECT_TRUE(finita);
    EXPECT_FALSE(real_.ActivateTask(task));
}

TEST_F(Launch, FindsTheProgramWithOrWithoutExe) {
    // One file has the extension and is asked for without it, the other the reverse; the letter
    // case of both names differs too.
    Script(root_ / "qx" / "Diduro2.exe", "#!/bin/sh\ntouch diduro.txt\n");
    Script(root_ / "qx" / "veride", "#!/bin/sh\ntouch veride.txt\n");
    std::string error;
    EXPECT_TRUE(real_.StartProgram("diduro2", {}, error)) << error;
    EXPECT_TRUE(real_.StartProgram("Veride.exe", {}, error)) << error;
    EXPECT_TRUE(AppearsWithin("diduro.txt"));
    EXPECT_TRUE(AppearsWithin("veride.txt"));
}

TEST_F(Launch, RefusesWhatIsNotAnExecutableProgramOfTheSuiteFolder) {
    // Present in the data folder and on PATH, but not in the suite folder.
    Script(root_ / "dati" / "RegMail.exe", "#!/bin/sh\ntouch regmail.txt\n");
    Script(root_ / "qx" / "EuroC.exe", "#!/bin/sh\ntouch euroc.txt\n", /*executable=*/false);
    // The mode allows execution but the content cannot be loaded, so the failure comes only at
    // exec and must still reach the caller. The literal is split because E is a hex digit and
    // would be read as part of the \x7f escape.
    Script(root_ / "qx" / "Broken.exe", "\x7f" "ELF not really\n");
    // Each entry pairs a requested name with a fragment of the expected message. For the name with
    // a path, the message quotes just the last component, "RegMail.exe".
    const struct { const char* name; const char* errorPart; } cases[] = {
        {"Diduro2.exe", "Impossibile avviare il programma \"Diduro2.exe\": non si trova nella cartella dei programmi"},
        {"RegMail.exe", "\"RegMail.exe\": non si trova"},
        {"sh", "\"sh\": non si trova"},
        {"..\\dati\\RegMail.exe", "\"RegMail.exe\": non si trova"},
        {"EuroC.exe", "non è eseguibile"},
        {"Broken.exe", "Impossibile avviare il programma \"Broken.exe\": "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(real_.StartProgram(c.name, {}, error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
    ExpectNoZombie();
    // A script started by mistake would need a moment to create its file; checking at once could
    // miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists("regmail.txt"));
    EXPECT_FALSE(fs::exists("euroc.txt"));

    // No suite folder, or one that is the data folder itself.
    for (const std::string& dirQX : {std::string(), std::string("."), (root_ / "dati").string(), std::string("../DATI")}) {
        // The current folder is root_/dati, where an executable RegMail.exe does exist. Every
        // spelling of DirQX in the list must be refused all the same, with a message that names
        // the setting.
        files::SetWorkstation({2, 0, dirQX});
        std::string error;
        EXPECT_FALSE(real_.StartProgram("RegMail.exe", {}, error)) << dirQX;
        EXPECT_NE(error.find("DirQX"), std::string::npos) << dirQX << ": " << error;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists("regmail.txt"));
}

TEST_F(Launch, DocumentsOpenThroughTheDesktopOnlyWhenTheyExist) {
    FakeXdgOpen();
    std::ofstream("Conferma.doc") << "x";
    std::string error;
    EXPECT_FALSE(real_.OpenDocument("Manca.doc", error));
    EXPECT_EQ(error, "Il documento \"Manca.doc\" non esiste.");
    // The request differs from the file name in case. The opener must receive the absolute path
    // with the name as it stands on disk, which the comparison below checks.
    ASSERT_TRUE(real_.OpenDocument("CONFERMA.DOC", error)) << error;
    ASSERT_TRUE(AppearsWithin(root_ / "opened.txt"));
    EXPECT_EQ(Get(root_ / "opened.txt"), (root_ / "dati" / "Conferma.doc").string() + "\n");
    ExpectNoZombie();
}

TEST_F(Launch, NotepadIsTheDesktopTextEditor) {
    FakeXdgOpen();
    std::ofstream("fd2") << "x";
    std::string error;
    ASSERT_TRUE(real_.StartProgram("notepad", {"FD2"}, error)) << error;
    ASSERT_TRUE(AppearsWithin(root_ / "opened.txt"));
    EXPECT_EQ(Get(root_ / "opened.txt"), (root_ / "dati" / "fd2").string() + "\n");
    // Without an argument there is nothing to open, so the call fails instead of starting an empty
    // editor.
    EXPECT_FALSE(real_.StartProgram("Notepad.exe", {}, error));
    EXPECT_FALSE(real_.StartProgram("notepad", {"Manca.txt"}, error));
    EXPECT_EQ(error, "Il documento \"Manca.txt\" non esiste.");
}

TEST_F(Launch, StartSelfRunsASecondCopyInTheSameFolderAndEnvironment) {
    ::setenv("RIVIZIV_SELF_OUT", "self.txt", 1);
    std::string error;
    // The result is kept so that the variable is removed before an assertion can leave the test;
    // otherwise later copies would inherit it. The copy started here finds it set and takes the
    // selfCopy branch at the top.
    const bool started = real_.StartSelf({"uno", "città"}, error);
    ::unsetenv("RIVIZIV_SELF_OUT");
    ASSERT_TRUE(started) << error;
    ASSERT_TRUE(AppearsWithin("self.txt"));
    EXPECT_EQ(Get("self.txt"), "uno\ncitt\xC3\xA0\n");
    ExpectNoZombie();
}

TEST(Launcher, RecordingLauncherStandsInForTheRealOne) {
    EXPECT_NE(dynamic_cast<RealLauncher*>(&CurrentLauncher()), nullptr);
    // This test has no fixture, so it saves and restores the workstation itself. The folder set
    // next matters only for the text of the not-found message.
    const auto saved = files::CurrentWorkstation();
    files::SetWorkstation({1, 0, "/opt/qx"});
    RecordingLauncher rec;
    // The lower-case entry without extension has to match the request for "STAMPE3.EXE" below.
    rec.missingPrograms = {"stampe3"};
    SetLauncher(&rec);
    std::string error;
    EXPECT_TRUE(CurrentLauncher().StartProgram("Diduro2.exe", {"Stampa2.pss"}, error));
    EXPECT_FALSE(CurrentLauncher().StartProgram("STAMPE3.EXE", {}, error));
    EXPECT_EQ(error, ProgramNotFoundMessage("STAMPE3.EXE", "/opt/qx"));
    EXPECT_TRUE(CurrentLauncher().StartSelf({}, error));
    rec.documentResult = false;
    rec.errorText = "no";
    EXPECT_FALSE(CurrentLauncher().OpenDocument("Modelli\\a.doc", error));
    EXPECT_EQ(error, "no");
    using K = RecordingLauncher::Kind;
    // Refused calls are recorded as well, in order, and names are kept exactly as the caller wrote
    // them.
    EXPECT_EQ(rec.calls, (std::vector<RecordingLauncher::Call>{{K::Program, "Diduro2.exe", {"Stampa2.pss"}},
                                                               {K::Program, "STAMPE3.EXE", {}},
                                                               {K::Self, "", {}},
                                                               {K::Document, "Modelli\\a.doc", {}}}));
    // rec is a local object, so the real launcher goes back in before rec is destroyed.
    SetLauncher(nullptr);
    EXPECT_NE(dynamic_cast<RealLauncher*>(&CurrentLauncher()), nullptr);
    files::SetWorkstation(saved);
}

}  // namespace
