#pragma once
// What the statements of a piece of work read, for the tests that hold a
// front-desk wait to the rows it returns, never to a time. On the SQLite
// files each statement's virtual-machine steps (the engine's work, which
// grows with every row an index range or a scan visits), counted on the
// calling thread while a ConteggioLetture lives; on the server the rows the
// server read for the folder's tables (RigheLetteServer, pg_sessione.h).
#include <string>
#include <vector>

namespace db {

struct LetturaIstruzione {
    std::string sql;      // the text as the engine ran it (UTF-8)
    long long passi = 0;  // steps of its runs, summed
    long long volte = 0;  // its runs
};

class ConteggioLetture {
public:
    ConteggioLetture();
    ~ConteggioLetture();
    ConteggioLetture(const ConteggioLetture&) = delete;
    ConteggioLetture& operator=(const ConteggioLetture&) = delete;

    // Every statement that ran on this thread since the count began, in the
    // order first run.
    const std::vector<LetturaIstruzione>& Istruzioni() const { return istruzioni_; }
    long long Passi() const;

    // The engine's side: `passi` steps of a run of `sql`.
    static void Aggiungi(const char* sql, long long passi);

private:
    std::vector<LetturaIstruzione> istruzioni_;
    ConteggioLetture* fuori_;
};

}  // namespace db
