// Makes the demo data folder (see tools/demo_dati.h): HOTEL MIRAMARE ready
// for real bookings, and HOTEL BELVEDERE with its codes. With
// --senza-prenotazioni, the start of a hotel's own folder, where the suite's
// programs that keep rooms, arrangements and operators are not installed:
// the hotel's name, operators and privacy password, asked here, over the
// demo's rooms and lists, without the demo's registers or bookings.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "customers/privacy.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "tools/albergo_proprio.h"
#include "tools/demo_dati.h"

namespace {
constexpr const char* PasswordPrivacyDemo = "PRIVACY";

// The terminal as it was before a password hid what is typed: put back as
// the password is read, and by a signal that ends the tool meanwhile (Ctrl-C),
// so that the shell is never left without echo.
termios TerminaleSalvato{};
volatile sig_atomic_t TerminaleNascosto = 0;

void RipristinaTerminale() {
    if (TerminaleNascosto) ::tcsetattr(STDIN_FILENO, TCSANOW, &TerminaleSalvato);
    TerminaleNascosto = 0;
}

extern "C" void FineDaSegnale(int segnale) {
    RipristinaTerminale();  // tcsetattr is safe in a signal handler
    ::signal(segnale, SIG_DFL);
    ::raise(segnale);
}

// A password typed on a terminal is not shown.
void Nascondi(bool si) {
    if (!si) return RipristinaTerminale();
    if (!::isatty(STDIN_FILENO)) return;
    termios t{};
    if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
    TerminaleSalvato = t;
    for (int segnale : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        struct sigaction sa {};
        sa.sa_handler = FineDaSegnale;
        sigemptyset(&sa.sa_mask);
        ::sigaction(segnale, &sa, nullptr);
    }
    TerminaleNascosto = 1;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

// A lock held on a folder through an open descriptor of it: the system lets
// it go when the holder ends, however it ends (a kill included).
class Presa {
public:
    Presa() = default;
    // Held when it converts to true; a Presa not taken when another holds it
    // and `bloccante` is false.
    static Presa Prendi(const std::filesystem::path& cartella, bool bloccante) {
        Presa p;
        p.fd_ = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (p.fd_ < 0) return p;
        if (::flock(p.fd_, LOCK_EX | (bloccante ? 0 : LOCK_NB)) != 0) p.Lascia();
        return p;
    }
    Presa(Presa&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Presa& operator=(Presa&& o) noexcept {
        if (this != &o) {
            Lascia();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    Presa(const Presa&) = delete;
    Presa& operator=(const Presa&) = delete;
    ~Presa() { Lascia(); }
    explicit operator bool() const { return fd_ >= 0; }
    void Lascia() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The folder is made under a hidden name beside the one asked for and
// renamed into place only whole: a failure on the way (an answer the
// registers cannot keep, a full disk) removes it and leaves nothing, so the
// same command can simply be run again. A run killed on the way cannot
// remove its own: its maker holds a lock on it for as long as it lives, and
// the next run for the same folder removes every such folder nobody holds.
// Both steps are taken under a lock on the parent folder, so a folder just
// made is never taken for one left behind.
class CartellaInCostruzione {
public:
    explicit CartellaInCostruzione(const std::filesystem::path& finale) : finale_(finale) {
        const std::filesystem::path genitore = finale.parent_path();
        std::filesystem::create_directories(genitore);
        const std::string prefisso = "." + finale.filename().string() + ".in-costruzione-";
        const Presa delGenitore = Presa::Prendi(genitore, true);
        if (!delGenitore) throw std::runtime_error("impossibile creare la cartella accanto a " + finale.string());
        RimuoviAbbandonate(genitore, prefisso);
        std::string modello = (genitore / (prefisso + "XXXXXX")).string();
        if (!::mkdtemp(modello.data())) throw std::runtime_error("impossibile creare la cartella accanto a " + finale.string());
        temporanea_ = modello;
        presa_ = Presa::Prendi(temporanea_, false);
        if (!presa_) {
            std::error_code ec;
            std::filesystem::remove(temporanea_, ec);
            temporanea_.clear();
            throw std::runtime_error("impossibile creare la cartella accanto a " + finale.string());
        }
        // As a folder made directly would be: mkdtemp keeps it to its owner.
        const mode_t maschera = ::umask(0);
        ::umask(maschera);
        std::filesystem::permissions(temporanea_, static_cast<std::filesystem::perms>(0777 & ~maschera));
    }
    ~CartellaInCostruzione() {
        if (temporanea_.empty()) return;
        try {
            db::CloseAll();
        } catch (...) {
        }
        std::error_code ec;
        std::filesystem::current_path(temporanea_.parent_path(), ec);
        std::filesystem::remove_all(temporanea_, ec);
    }
    const std::filesystem::path& Percorso() const { return temporanea_; }
    // Every database file let go of first: its log is folded into it.
    void Completa() {
        db::CloseAll();
        std::filesystem::current_path(temporanea_.parent_path());
        std::error_code ec;
        if (std::filesystem::exists(finale_, ec))
            throw std::runtime_error("la cartella " + finale_.string() + " è stata creata nel frattempo");
        std::filesystem::rename(temporanea_, finale_);
        temporanea_.clear();
        presa_.Lascia();
    }

private:
    // The folders a killed run left half made for this same folder: removed
    // whole, each while its lock is held, so that a run still making one is
    // never touched.
    static void RimuoviAbbandonate(const std::filesystem::path& genitore, const std::string& prefisso) {
        std::error_code ec;
        std::vector<std::filesystem::path> lasciate;
        for (const auto& e : std::filesystem::directory_iterator(genitore, ec)) {
            const std::string nome = e.path().filename().string();
            if (nome.size() == prefisso.size() + 6 && nome.compare(0, prefisso.size(), prefisso) == 0 &&
                e.is_directory(ec) && !e.is_symlink(ec))
                lasciate.push_back(e.path());
        }
        for (const auto& p : lasciate)
            if (const Presa presa = Presa::Prendi(p, false)) std::filesystem::remove_all(p, ec);
    }

    std::filesystem::path finale_, temporanea_;
    Presa presa_;
};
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
    folder = std::filesystem::absolute(folder).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "demo/"
    try {
        CartellaInCostruzione cartella(folder);
        std::filesystem::current_path(cartella.Percorso());
        if (albergo) {
            demo::CreaAlbergoProprio(*albergo);
            cartella.Completa();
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
        cartella.Completa();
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
