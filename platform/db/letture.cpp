/*
 * Keeps a per-thread chain of live counters, linked through fuori_; steps reported to Aggiungi go
 * to the innermost one only.
 */
#include "platform/db/letture.h"

#include <algorithm>

namespace db {

namespace {
thread_local ConteggioLetture* attivo = nullptr;
}

ConteggioLetture::ConteggioLetture() : fuori_(attivo) { attivo = this; }
// Counters must end in reverse order of creation, on the thread that made them.
ConteggioLetture::~ConteggioLetture() { attivo = fuori_; }

long long ConteggioLetture::Passi() const {
    long long n = 0;
    for (const LetturaIstruzione& i : istruzioni_) n += i.passi;
    return n;
}

void ConteggioLetture::Aggiungi(const char* sql, long long passi) {
    if (!attivo || passi <= 0) return;
    const std::string testo = sql ? sql : "";
    auto& v = attivo->istruzioni_;
    auto it = std::find_if(v.begin(), v.end(), [&](const LetturaIstruzione& i) { return i.sql == testo; });
    // Runs of 10 and 5 steps of one text share an entry: passi 15, volte 2.
    if (it == v.end()) it = v.insert(v.end(), LetturaIstruzione{testo, 0, 0});
    it->passi += passi;
    ++it->volte;
}

}  // namespace db
