// Makes the demo data folder (see tools/demo_dati.h): HOTEL MIRAMARE ready
// for real bookings, and HOTEL BELVEDERE with its codes. With
// --senza-prenotazioni, the start of a hotel's own folder, where the suite's
// programs that keep rooms, arrangements and operators are not installed:
// the hotel's name, operators and privacy password, asked here, over the
// demo's rooms and lists, without the demo's registers or bookings.
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "customers/privacy.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "tools/albergo_proprio.h"
#include "tools/demo_dati.h"

namespace {
constexpr const char* PasswordPrivacyDemo = "PRIVACY";

// A password typed on a terminal is not shown.
void Nascondi(bool si) {
    if (!::isatty(STDIN_FILENO)) return;
    termios t{};
    if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
    if (si)
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    else
        t.c_lflag |= ECHO;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
}
}  // namespace

int main(int argc, char** argv) {
    const bool proprio = argc == 3 && std::string(argv[1]) == "--senza-prenotazioni";
    if (argc != 2 && !proprio) {
        std::cerr << "uso: make-demo-data [--senza-prenotazioni] CARTELLA\n";
        return 2;
    }
    std::filesystem::path folder(argv[argc - 1]);
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        std::cerr << "la cartella " << folder << " esiste: non la sovrascrivo\n";
        return 1;
    }
    // Asked before anything is made: a dialogue left halfway leaves no folder.
    std::optional<demo::AlbergoProprio> albergo;
    if (proprio) {
        albergo = demo::ChiediAlbergoProprio(std::cin, std::cout, Nascondi);
        if (!albergo) {
            std::cerr << "make-demo-data: risposte incomplete, nessuna cartella creata\n";
            return 1;
        }
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "impossibile creare " << folder << ": " << ec.message() << "\n";
        return 1;
    }
    std::filesystem::current_path(folder);
    try {
        if (albergo) {
            demo::CreaAlbergoProprio(*albergo);
            // The operators by name: their codes are theirs to type, the password the owner's.
            std::string operatori;
            for (const auto& o : albergo->operatori) operatori += (operatori.empty() ? "" : ", ") + o.nome;
            std::cout << text::ToUtf8(albergo->nome) << ": " << demo::Camere().size()
                      << " camere, nessuna prenotazione; operatori " << text::ToUtf8(operatori)
                      << "; password privacy impostata\n";
            return 0;
        }
        const demo::Riepilogo r = demo::CreaDemo();
        // The password the privacy prompt asks before deleting a customer or printing personal data.
        if (!customers::ImpostaPasswordPrivacy(PasswordPrivacyDemo))
            throw std::runtime_error(std::string("impossibile scrivere ") + customers::FilePasswordPrivacy);
        std::cout << "HOTEL MIRAMARE: " << demo::Camere().size() << " camere, " << r.prenotazioni
                  << " prenotazioni (" << r.annullate << " annullate) dal " << r.primoArrivo << " al "
                  << r.ultimaPartenza << "; operatori ANNA e MARCO; password privacy " << PasswordPrivacyDemo
                  << "\n";
    } catch (const forms::UnexpectedUi& e) {
        std::cerr << "make-demo-data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make-demo-data: " << text::ToUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
