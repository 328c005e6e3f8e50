#pragma once
// A workstation of its own for the tests of several workstations on one
// data folder: a child process with its own number (as PCLocal gives it to
// the program) and its own connections, which drives its own windows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/db/db.h"
#include "platform/files/files.h"

// Runs `lavoro` as workstation `numero`; the process ends with status 0 when
// it ran through and no expectation failed in it.
inline pid_t PostazioneDiProva(int numero, const std::function<void()>& lavoro) {
    db::CloseAll();  // connections are never carried across fork
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int rc = 1;
    try {
        ::setenv("PCLocal", std::to_string(numero).c_str(), 1);
        std::string errore;
        if (const auto ws = files::ReadWorkstation(errore)) {
            files::SetWorkstation(*ws);
            lavoro();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        }
    } catch (...) {
    }
    _exit(rc);
}

inline bool PostazioneFinita(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
