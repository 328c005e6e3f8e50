// Makes the seeded data folder the front-desk benchmark measures on:
//   make-bench-data CARTELLA PRENOTAZIONI [SEME]
// The folder must not exist or be empty; the same size and seed always give
// the same content. 20,000 bookings take a minute or two.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/text/text.h"
#include "tools/dati_prova.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "uso: make-bench-data CARTELLA PRENOTAZIONI [SEME]\n");
        return 2;
    }
    const std::filesystem::path cartella = std::filesystem::absolute(argv[1]);
    const int prenotazioni = std::atoi(argv[2]);
    const auto seme = static_cast<uint32_t>(argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1);
    if (prenotazioni < 1) {
        std::fprintf(stderr, "PRENOTAZIONI deve essere un numero maggiore di 0\n");
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(cartella, ec) && !std::filesystem::is_empty(cartella, ec)) {
        // Literals are Windows-1252 in the program: the terminal wants UTF-8.
        std::fprintf(stderr, "%s", text::ToUtf8("la cartella " + cartella.string() + " non è vuota: non la tocco\n").c_str());
        return 1;
    }
    std::filesystem::create_directories(cartella, ec);
    if (ec) {
        std::fprintf(stderr, "impossibile creare %s: %s\n", cartella.c_str(), ec.message().c_str());
        return 1;
    }
    std::filesystem::current_path(cartella);
    const auto inizio = std::chrono::steady_clock::now();
    try {
        const dati_prova::Riepilogo r = dati_prova::CreaDatiProva(prenotazioni, seme, [&](int fatte, int totale) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
            std::printf("%6d/%d prenotazioni registrate (%.0f s)\n", fatte, totale, s);
            std::fflush(stdout);
        });
        std::printf("%s: %d prenotazioni dal %s al %s (%d giorni), %d a nome Rossi\n", cartella.c_str(),
                    r.prenotazioni, r.primo.c_str(), r.ultimo.c_str(), r.giorni, r.rossi);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "errore: %s\n", text::ToUtf8(e.what()).c_str());
        return 1;
    }
    return 0;
}
