#pragma once
// The tests run as root, whom no file permission stops: what a file that a
// workstation's user may not write does is seen from a child process that
// has given root up for an ordinary user.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "testsupport/processes.h"

// The user the child becomes ("nobody"), nullopt when the machine has none.
inline std::optional<passwd> UtenteNonRoot() {
    const passwd* p = ::getpwnam("nobody");
    if (!p || p->pw_uid == 0) return std::nullopt;
    return *p;
}

// Runs `body` in a child process as that user (connections are not carried
// across: db::CloseAll first); its return value is the child's exit code, 4
// when the child could not give root up.
template <class F>
int ComeUtenteNonRoot(const passwd& utente, F body) {
    db::CloseAll();
    std::fflush(stdout);
    std::fflush(stderr);
    return InChild([&]() -> int {
        if (::setgroups(0, nullptr) != 0 || ::setgid(utente.pw_gid) != 0 || ::setuid(utente.pw_uid) != 0) return 4;
        const int rc = body();
        std::fflush(stdout);
        return rc;
    });
}
