// make-demo-data --senza-prenotazioni answered through a pipe, as a script
// answers it: answers exactly at their column's width and one letter over,
// letters of the program's code page outside ASCII, and a kill while the
// folder is being made, after which the same command simply works.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace fs = std::filesystem;

namespace {

struct Radice {
    fs::path p;
    Radice() {
        std::string modello = (fs::temp_directory_path() / "make-demo-data-accanto-XXXXXX").string();
        p = ::mkdtemp(modello.data());
    }
    ~Radice() {
        std::error_code ec;
        fs::remove_all(p, ec);
    }
};

std::vector<std::string> Contenuto(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

std::string Leggi(const fs::path& cartella, const char* file, const char* sql) {
    sqlite3* c = nullptr;
    std::string valore;
    if (sqlite3_open_v2((cartella / file).c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            valore = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return valore;
}

// The tool started on `cartella`, its input the answers' file through a
// pipe-like descriptor (no terminal), its output into `uscita`.
pid_t Avvia(const fs::path& cartella, const fs::path& risposte, const fs::path& uscita) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(risposte.c_str(), O_RDONLY);
        const int out = ::open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0) ::_exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execl(MAKE_DEMO_DATA, MAKE_DEMO_DATA, "--senza-prenotazioni", cartella.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

std::string Testo(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole run: its exit code, and what it wrote into `uscita`.
int Esegui(const fs::path& radice, const fs::path& cartella, const std::string& risposte, std::string& uscita) {
    const fs::path in = radice / "risposte.txt", out = radice / "uscita.txt";
    std::ofstream(in, std::ios::binary) << risposte;
    const pid_t pid = Avvia(cartella, in, out);
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    uscita = Testo(out);
    fs::remove(in);
    fs::remove(out);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// A text of the program's code page as the terminal sends it.
std::string U(const std::string& cp1252) { return text::ToUtf8(cp1252); }

}  // namespace

// Through a pipe, the hotel's and the operator's names are taken up to the
// very width of their columns, counted in the program's letters (an "Ò" or
// a "€" is one letter, though the terminal sends two or three bytes), stored
// and shown as typed; one letter more is refused and asked again.
TEST(AlbergoProprioAccanto, AnswersThroughAPipeAreTakenUpToTheirColumnsWidth) {
    const std::string inizio = "PERÒ € ";  // in the program's code page: 7 letters
    const std::string albergo255 = inizio + std::string(255 - inizio.size(), 'X');
    const std::string operatore40 = "NICOLÒ " + std::string(40 - 7, 'Z');
    ASSERT_EQ(albergo255.size(), 255u);
    ASSERT_EQ(operatore40.size(), 40u);
    const struct Caso {
        const char* nome;
        std::string risposte;
        std::string albergo, operatore;
        const char* detto;  // refused first, or nullptr
    } casi[] = {
        {"both at their width", U(albergo255) + "\nlucia\n" + U(operatore40) + "\n\n" + U("però€\nperò€\n"), albergo255,
         operatore40, nullptr},
        {"the hotel's name a letter over", U(albergo255 + "X") + "\n" + U("Però €") + "\nlucia\nLucia\n\npw\npw\n",
         "PERÒ €", "LUCIA", "Il nome dell'albergo ha al massimo 255 caratteri."},
        {"the operator's name a letter over", "Neva\nlucia\n" + U(operatore40 + "Z") + "\n" + U("Nicolò") + "\n\npw\npw\n",
         "NEVA", "NICOLÒ", "Il nome ha da 1 a 40 caratteri."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Radice r;
        const fs::path cartella = r.p / "albergo";
        std::string uscita;
        ASSERT_EQ(Esegui(r.p, cartella, c.risposte, uscita), 0) << uscita;
        EXPECT_EQ(Contenuto(r.p), std::vector<std::string>{"albergo"});
        EXPECT_EQ(Leggi(cartella, "AnagraficaHotels.mdb", "SELECT RagioneSociale FROM AnagraficaHotels"), U(c.albergo));
        EXPECT_EQ(Leggi(cartella, "CodiciVari.mdb", "SELECT Descrizione FROM CodiciVari WHERE Tipo = 7"), U(c.operatore));
        EXPECT_NE(uscita.find(U(c.albergo) + ": 40 camere, nessuna prenotazione; operatori " + U(c.operatore)),
                  std::string::npos)
            << uscita;
        if (c.detto) {
            EXPECT_NE(uscita.find(U(c.detto)), std::string::npos) << uscita;
        }
        EXPECT_EQ(uscita.find('?'), std::string::npos) << "nothing kept or shown as a question mark: " << uscita;
    }
}

// A kill (SIGKILL: no handler runs) while the folder is being made leaves no
// folder under the name asked for, and the same command run again makes it
// whole, removing what the killed run left; a folder another run is still
// making beside it is left alone.
TEST(AlbergoProprioAccanto, AKillWhileTheFolderIsMadeLeavesNothingTheNextRunKeeps) {
    Radice r;
    const fs::path cartella = r.p / "albergo";
    const std::string risposte = "Albergo Neva\nlucia\nLucia Verdi\n\nmare\nmare\n";
    const fs::path in = r.p / "risposte.txt", out = r.p / "uscita.txt";
    std::ofstream(in, std::ios::binary) << risposte;
    const std::string prefisso = ".albergo.in-costruzione-";
    const auto inCostruzione = [&] {
        std::vector<fs::path> v;
        for (const auto& e : fs::directory_iterator(r.p))
            if (e.path().filename().string().rfind(prefisso, 0) == 0) v.push_back(e.path());
        return v;
    };
    bool ucciso = false;
    for (int prova = 0; prova < 20 && !ucciso; ++prova) {
        const pid_t pid = Avvia(cartella, in, out);
        // Killed once the half-made folder holds a file.
        for (;;) {
            bool pieno = false;
            for (const fs::path& p : inCostruzione()) {
                std::error_code ec;
                pieno = pieno || fs::directory_iterator(p, ec) != fs::directory_iterator();
            }
            int stato = 0;
            if (pieno) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &stato, 0);
                ucciso = WIFSIGNALED(stato);
                break;
            }
            if (::waitpid(pid, &stato, WNOHANG) == pid) break;  // done before the test saw it: again
            ::usleep(200);
        }
        if (!ucciso) fs::remove_all(cartella);
    }
    ASSERT_TRUE(ucciso) << "the tool was never caught making the folder";
    EXPECT_FALSE(fs::exists(cartella)) << "no folder under the name asked for";
    ASSERT_FALSE(inCostruzione().empty());

    // Another run, alive, making the same folder: its lock is held here.
    const fs::path viva = r.p / (prefisso + "vivaXX");
    fs::create_directory(viva);
    std::ofstream(viva / "Tariffari.mdb") << "";
    const int fd = ::open(viva.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    std::string uscita;
    ASSERT_EQ(Esegui(r.p, cartella, risposte, uscita), 0) << uscita;
    EXPECT_NE(uscita.find("ALBERGO NEVA: 40 camere"), std::string::npos) << uscita;
    EXPECT_EQ(Leggi(cartella, "AnagraficaHotels.mdb", "SELECT RagioneSociale FROM AnagraficaHotels"), "ALBERGO NEVA");
    EXPECT_TRUE(fs::exists(cartella / "PasswordPrivacy.txt"));
    EXPECT_EQ(inCostruzione(), std::vector<fs::path>{viva}) << "the killed run's folder removed, the live one kept";
    EXPECT_TRUE(fs::exists(viva / "Tariffari.mdb"));
    ::close(fd);
}
