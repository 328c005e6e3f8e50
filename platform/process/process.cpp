#include "platform/process/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace fs = std::filesystem;

namespace process {

namespace {

// The bare program name: folder parts dropped (programs come only from the
// suite folder), so "Diduro2.exe" and "C:\QX\Diduro2.exe" name the same one.
std::string BaseName(std::string_view name) {
    const size_t cut = name.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

std::string WithoutExe(std::string_view name) {
    std::string base = BaseName(name);
    if (base.size() > 4 && text::EqualsNoCase(std::string_view(base).substr(base.size() - 4), ".exe"))
        base.resize(base.size() - 4);
    return base;
}

bool IsNotepad(std::string_view name) { return text::EqualsNoCase(WithoutExe(name), "notepad"); }

// Starts `file` detached: double fork with setsid, so it is never awaited and
// leaves no zombie. The started process's pid and a failure to exec come back
// through a close-on-exec pipe. `searchPath` only for system tools such as
// xdg-open.
bool Spawn(const std::string& file, const std::vector<std::string>& argv, bool searchPath, int& err,
           pid_t* started = nullptr) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // Messages on the pipe: {PidMsg, pid} from the middle process, {ErrMsg, errno} on failure.
    enum : int { PidMsg = 1, ErrMsg = 2 };
    struct Msg {
        int kind, value;
    };
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        err = errno;
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        err = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            const Msg m = grandchild < 0 ? Msg{ErrMsg, errno} : Msg{PidMsg, grandchild};
            (void)!::write(pipeFds[1], &m, sizeof m);
            ::_exit(0);
        }
        // Our descriptors (databases, the data folder lock) stay with us.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGCHLD, SIG_DFL);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            if (devNull != 0) ::close(devNull);
        }
        if (searchPath) ::execvp(file.c_str(), args.data());
        else ::execv(file.c_str(), args.data());
        const Msg m{ErrMsg, errno};
        (void)!::write(pipeFds[1], &m, sizeof m);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    bool ok = true;
    for (;;) {
        Msg m{};
        ssize_t n;
        while ((n = ::read(pipeFds[0], &m, sizeof m)) < 0 && errno == EINTR) {
        }
        if (n != static_cast<ssize_t>(sizeof m)) break;
        if (m.kind == ErrMsg) {
            err = m.value;
            ok = false;
        } else if (m.kind == PidMsg && started) {
            *started = m.value;
        }
    }
    ::close(pipeFds[0]);
    return ok;
}

// The start time of a running process (field 22 of /proc/<pid>/stat); 0 for
// a process that is gone or ended and not yet reaped.
unsigned long long StartTime(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    // The name in parentheses may hold blanks: count fields after its end.
    const size_t chiusa = stat.rfind(')');
    if (chiusa == std::string::npos) return 0;
    std::istringstream rest(stat.substr(chiusa + 1));
    std::string campo;
    unsigned long long start = 0;
    for (int n = 3; rest >> campo; ++n) {
        if (n == 3 && (campo == "Z" || campo == "X")) return 0;
        if (n == 22) {
            start = std::strtoull(campo.c_str(), nullptr, 10);
            break;
        }
    }
    return start;
}

std::vector<std::string> Utf8Args(std::string_view argv0, const std::vector<std::string>& args) {
    std::vector<std::string> out{std::string(argv0)};
    for (const auto& a : args) out.push_back(text::ToUtf8(a));
    return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The file of the suite folder for a program name, ".exe" optional.
std::optional<fs::path> FindProgram(std::string_view dirQX, std::string_view name) {
    const std::string base = BaseName(name);
    const std::string stem = WithoutExe(base);
    const std::string candidates[] = {base, stem == base ? base + ".exe" : stem};
    for (const auto& candidate : candidates) {
        std::error_code ec;
        const auto path = files::Resolve(std::string(dirQX) + "/" + candidate);
        if (path && fs::is_regular_file(*path, ec)) return path;
    }
    return std::nullopt;
}

}  // namespace

std::string ProgramNotFoundMessage(std::string_view name, std::string_view folder) {
    return "Impossibile avviare il programma " + Quoted(BaseName(name)) +
           ": non si trova nella cartella dei programmi " + Quoted(folder) + ".";
}

bool RealLauncher::StartTask(std::string_view name, const std::vector<std::string>& args, Task& task,
                             std::string& error) {
    task = {};
    if (IsNotepad(name)) {
        if (args.empty()) {
            error = "Nessun documento da aprire con l'editor di testo.";
            return false;
        }
        return OpenDocument(args[0], error);
    }
    const std::string dirQX = files::CurrentWorkstation().DirQX;
    if (dirQX.empty()) {
        error = "Impossibile avviare il programma " + Quoted(BaseName(name)) +
                ": la variabile d'ambiente DirQX (cartella dei programmi) non è impostata.";
        return false;
    }
    const auto path = FindProgram(dirQX, name);
    if (!path) {
        error = ProgramNotFoundMessage(name, dirQX);
        return false;
    }
    // The data folder is shared and written by every workstation: a program
    // left there must never run, even when DirQX names that same folder.
    std::error_code ec;
    if (fs::equivalent(path->parent_path().empty() ? fs::path(".") : path->parent_path(), fs::current_path(ec), ec)) {
        error = "Impossibile avviare il programma " + Quoted(BaseName(name)) +
                ": la cartella dei programmi DirQX non può essere la cartella dei dati.";
        return false;
    }
    if (::access(path->c_str(), X_OK) != 0) {
        error = "Impossibile avviare il programma " + Quoted(BaseName(name)) + ": il file " +
                Quoted(text::FromUtf8(path->string())) + " non è eseguibile.";
        return false;
    }
    int err = 0;
    pid_t pid = 0;
    if (!Spawn(path->string(), Utf8Args(path->string(), args), false, err, &pid)) {
        error = "Impossibile avviare il programma " + Quoted(BaseName(name)) + ": " +
                text::FromUtf8(std::strerror(err)) + ".";
        return false;
    }
    if (pid > 0) task = {pid, StartTime(pid)};
    return true;
}

bool RealLauncher::StartProgram(std::string_view name, const std::vector<std::string>& args,
                                std::string& error) {
    Task task;
    return StartTask(name, args, task, error);
}

void TieniLaMemoriaLiberata() {
    // The heap's top is given back past 64 MB free, and blocks up to 32 MB
    // (the most the allocator's own adjustment would reach) come from the
    // heap: setting one limit stops that adjustment.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

Task ThisProcess() {
    // A process's start never changes; a child made by fork is another pid.
    thread_local long pid = 0;
    thread_local unsigned long long start = 0;
    if (::getpid() != pid || start == 0) {
        pid = ::getpid();
        start = StartTime(pid);
    }
    return {pid, start};
}

bool Running(const Task& task) { return !task.empty() && task.start != 0 && StartTime(task.pid) == task.start; }

bool RealLauncher::TaskRunning(const Task& task) { return Running(task); }

// Desktops differ in how a window is raised; where xdotool is at hand it
// raises the task's windows, elsewhere nothing can be done.
bool RealLauncher::ActivateTask(const Task& task) {
    if (!TaskRunning(task)) return false;
    int err = 0;
    return Spawn("xdotool", {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(task.pid), "windowactivate"},
                 true, err);
}

bool RealLauncher::StartSelf(const std::vector<std::string>& args, std::string& error) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    int err = ec.value();
    if (ec || !Spawn(self.string(), Utf8Args(self.string(), args), false, err)) {
        error = "Impossibile avviare una nuova copia del programma: " + text::FromUtf8(std::strerror(err)) + ".";
        return false;
    }
    return true;
}

bool RealLauncher::OpenDocument(std::string_view path, std::string& error) {
    const auto resolved = files::Resolve(path);
    if (!resolved) {
        error = "Il documento " + Quoted(path) + " non esiste.";
        return false;
    }
    // Absolute, so a name starting with "-" can never read as an option.
    std::error_code ec;
    const fs::path absolute = fs::absolute(*resolved, ec);
    int err = 0;
    if (!Spawn("xdg-open", {"xdg-open", absolute.string()}, true, err)) {
        error = "Impossibile aprire il documento " + Quoted(path) +
                (err == ENOENT ? std::string(": xdg-open non è disponibile.")
                               : ": " + text::FromUtf8(std::strerror(err)) + ".");
        return false;
    }
    return true;
}

bool RecordingLauncher::StartProgram(std::string_view name, const std::vector<std::string>& args,
                                     std::string& error) {
    calls.push_back({Kind::Program, std::string(name), args});
    for (const auto& missing : missingPrograms) {
        if (text::EqualsNoCase(WithoutExe(missing), WithoutExe(name))) {
            error = ProgramNotFoundMessage(name, files::CurrentWorkstation().DirQX);
            return false;
        }
    }
    if (!programResult) error = errorText;
    return programResult;
}

bool RecordingLauncher::StartTask(std::string_view name, const std::vector<std::string>& args, Task& task,
                                  std::string& error) {
    task = {};
    if (!StartProgram(name, args, error)) return false;
    task = {++lastTask, 1};
    runningTasks.insert(task.pid);
    return true;
}

bool RecordingLauncher::TaskRunning(const Task& task) { return runningTasks.count(task.pid) > 0; }

bool RecordingLauncher::ActivateTask(const Task& task) {
    if (!TaskRunning(task)) return false;
    calls.push_back({Kind::Activate, std::to_string(task.pid), {}});
    return true;
}

bool RecordingLauncher::StartSelf(const std::vector<std::string>& args, std::string& error) {
    calls.push_back({Kind::Self, "", args});
    if (!selfResult) error = errorText;
    return selfResult;
}

bool RecordingLauncher::OpenDocument(std::string_view path, std::string& error) {
    calls.push_back({Kind::Document, std::string(path), {}});
    if (!documentResult) error = errorText;
    return documentResult;
}

namespace {
Launcher*& Installed() {
    static Launcher* installed = nullptr;
    return installed;
}
}  // namespace

Launcher& CurrentLauncher() {
    static RealLauncher real;
    Launcher* installed = Installed();
    return installed ? *installed : real;
}

void SetLauncher(Launcher* launcher) { Installed() = launcher; }

}  // namespace process
