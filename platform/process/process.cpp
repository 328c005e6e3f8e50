#include "platform/process/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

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
// leaves no zombie. Failure to exec is reported back through a close-on-exec
// pipe. `searchPath` only for system tools such as xdg-open.
bool Spawn(const std::string& file, const std::vector<std::string>& argv, bool searchPath, int& err) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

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
            if (grandchild < 0) {
                const int e = errno;
                (void)!::write(pipeFds[1], &e, sizeof e);
            }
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
        const int e = errno;
        (void)!::write(pipeFds[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int childErr = 0;
    ssize_t n;
    while ((n = ::read(pipeFds[0], &childErr, sizeof childErr)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    if (n == static_cast<ssize_t>(sizeof childErr)) {
        err = childErr;
        return false;
    }
    return true;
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

bool RealLauncher::StartProgram(std::string_view name, const std::vector<std::string>& args,
                                std::string& error) {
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
    if (!Spawn(path->string(), Utf8Args(path->string(), args), false, err)) {
        error = "Impossibile avviare il programma " + Quoted(BaseName(name)) + ": " +
                text::FromUtf8(std::strerror(err)) + ".";
        return false;
    }
    return true;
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
