// Makes the demo data folder (see tools/demo_dati.h): HOTEL MIRAMARE ready
// for real bookings, and HOTEL BELVEDERE with its codes. With
// --senza-prenotazioni, the same codes and registers without any booking:
// the start of a hotel's own folder, where the suite's programs that keep
// rooms, arrangements and operators are not installed.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "customers/privacy.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"

namespace {
constexpr const char* PasswordPrivacyDemo = "PRIVACY";
}

int main(int argc, char** argv) {
    const bool soloCodici = argc == 3 && std::string(argv[1]) == "--senza-prenotazioni";
    if (argc != 2 && !soloCodici) {
        std::cerr << "uso: make-demo-data [--senza-prenotazioni] CARTELLA\n";
        return 2;
    }
    std::filesystem::path folder(argv[argc - 1]);
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        std::cerr << "la cartella " << folder << " esiste: non la sovrascrivo\n";
        return 1;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "impossibile creare " << folder << ": " << ec.message() << "\n";
        return 1;
    }
    std::filesystem::current_path(folder);
    try {
        if (soloCodici) {
            demo::CreaSoloCodici();
            if (!customers::ImpostaPasswordPrivacy(PasswordPrivacyDemo))
                throw std::runtime_error(std::string("impossibile scrivere ") + customers::FilePasswordPrivacy);
            std::cout << "HOTEL MIRAMARE: " << demo::Camere().size()
                      << " camere, nessuna prenotazione; operatori ANNA e MARCO; password privacy "
                      << PasswordPrivacyDemo << "\n";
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
