#pragma once
// The seeded data folders of tools/dati_prova that the front-desk and the
// printing benchmarks share: built once under <build>/bench-data (or under
// BANCO_DATI), one per size and seed, and the workstation the program sets
// up at start on the day their bookings were taken.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tools/dati_prova.h"

namespace cartella_prova {

inline std::filesystem::path Percorso(int dimensione, uint32_t seme) {
    const char* altrove = std::getenv("BANCO_DATI");
    const std::filesystem::path base = altrove && *altrove ? std::filesystem::path(altrove)
                                                           : std::filesystem::path(BANCO_DATI_DIR);
    return base / (std::to_string(dimensione) + "-" + std::to_string(seme));
}

// What the program does at start for workstation 1 on the day the folder's
// bookings were taken.
inline void Postazione() {
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    files::SetFixedNow(files::DateTime{dati_prova::AnnoOggi, dati_prova::MeseOggi, dati_prova::GiornoOggi, 10, 0, 0});
}

// Builds the folder of that size when it is missing, in a child process so
// that this one starts the figures with nothing open; an interrupted build
// never passes for a whole folder. With `avanzamento` the child tells on
// stderr how far it has got.
inline void Assicura(int dimensione, uint32_t seme, bool avanzamento) {
    namespace fs = std::filesystem;
    const fs::path cartella = Percorso(dimensione, seme);
    if (fs::exists(cartella / dati_prova::FileRiepilogo)) return;
    const fs::path parziale = cartella.string() + ".parziale";
    fs::remove_all(parziale);
    fs::create_directories(parziale);
    std::fprintf(stderr, "Creo %s (%d prenotazioni)...\n", cartella.c_str(), dimensione);
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 0;
        try {
            fs::current_path(parziale);
            if (avanzamento)
                dati_prova::CreaDatiProva(dimensione, seme, [](int fatte, int totale) {
                    std::fprintf(stderr, "  %d/%d\n", fatte, totale);
                });
            else
                dati_prova::CreaDatiProva(dimensione, seme);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "errore: %s\n", text::ToUtf8(e.what()).c_str());
            rc = 1;
        }
        std::exit(rc);  // the databases closed as at the end of the tool: no journal left beside them
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
        std::fprintf(stderr, "la cartella di %d prenotazioni non e' stata creata\n", dimensione);
        std::exit(1);
    }
    fs::remove_all(cartella);
    fs::rename(parziale, cartella);
}

}  // namespace cartella_prova
