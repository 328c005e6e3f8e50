#pragma once
// What a piece of work costs in memory, measured in a child process of the
// test: its address space is bounded (a fault costs the test a failed
// allocation, not the machine gigabytes) and so is its processor time, and
// the growth of its resident memory is reported with its result.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace testsupport {

struct EsitoLimitato {
    std::string testo;  // what the work returned
    long crescitaMB;    // how far its resident memory grew beyond what the child started with
};

// nullopt when the child did not end by itself (out of processor time,
// crashed, threw).
template <class Lavoro>
std::optional<EsitoLimitato> InFiglioLimitato(long indirizziMB, Lavoro lavoro) {
    int fd[2];
    if (::pipe(fd) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        long pagine = 0;
        std::ifstream("/proc/self/statm") >> pagine;
        const rlim_t spazio = rlim_t(pagine) * ::sysconf(_SC_PAGESIZE) + (rlim_t(indirizziMB) << 20);
        const rlimit as{spazio, spazio}, cpu{60, 60};
        ::setrlimit(RLIMIT_AS, &as);
        ::setrlimit(RLIMIT_CPU, &cpu);
        rusage prima{}, dopo{};
        ::getrusage(RUSAGE_SELF, &prima);
        int rc = 0;
        std::string testo;
        try {
            testo = lavoro();
        } catch (...) {
            rc = 3;
        }
        ::getrusage(RUSAGE_SELF, &dopo);
        const std::string out = std::to_string((dopo.ru_maxrss - prima.ru_maxrss) / 1024) + "\n" + testo;
        for (size_t at = 0; at < out.size();) {
            const ssize_t n = ::write(fd[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::_exit(rc);
    }
    ::close(fd[1]);
    std::string out;
    char b[4096];
    for (ssize_t n; (n = ::read(fd[0], b, sizeof b)) > 0;) out.append(b, size_t(n));
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const size_t a_capo = out.find('\n');
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || a_capo == std::string::npos) return std::nullopt;
    return EsitoLimitato{out.substr(a_capo + 1), std::stol(out.substr(0, a_capo))};
}

}  // namespace testsupport
