#pragma once
// Tests that need several workstations at once run them as child processes
// of the test (fork), each with its own connections.
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/db.h"

// Runs `work` in `n` child processes at once (each gets its index); true when
// every child ended well (returned without an exception).
inline bool InChildren(int n, const std::function<void(int)>& work) {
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

// Runs `body` in one child process, as it is (connections included: the
// code under test must keep its own apart); its return value is the child's
// exit code, 3 when it throws, -1 when it does not end by itself.
template <class F>
int InChild(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 2;
        try {
            rc = body();
        } catch (...) {
            rc = 3;
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One-byte messages between a test and the processes it started.
class Pipe {
public:
    Pipe() {
        if (::pipe(fd_) != 0) throw std::runtime_error("pipe");
    }
    ~Pipe() {
        ::close(fd_[0]);
        ::close(fd_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void Send() { (void)!::write(fd_[1], "x", 1); }
    bool Wait() {
        char c;
        return ::read(fd_[0], &c, 1) == 1;
    }
    // The same, giving up after `ms` milliseconds.
    bool Wait(int ms) {
        pollfd p{fd_[0], POLLIN, 0};
        return ::poll(&p, 1, ms) == 1 && Wait();
    }
    // A message that carries a short text (one write, so never mixed with
    // another), and waiting for it.
    void Send(const std::string& testo) {
        if (testo.size() > 255) throw std::runtime_error("pipe message too long");
        const std::string messaggio = static_cast<char>(testo.size()) + testo;
        (void)!::write(fd_[1], messaggio.data(), messaggio.size());
    }
    bool Wait(int ms, std::string& testo) {
        pollfd p{fd_[0], POLLIN, 0};
        unsigned char n = 0;
        if (::poll(&p, 1, ms) != 1 || ::read(fd_[0], &n, 1) != 1) return false;
        testo.assign(n, '\0');
        for (std::size_t letti = 0; letti < n;) {
            const ssize_t r = ::read(fd_[0], testo.data() + letti, n - letti);
            if (r <= 0) return false;
            letti += static_cast<std::size_t>(r);
        }
        return true;
    }

private:
    int fd_[2];
};
