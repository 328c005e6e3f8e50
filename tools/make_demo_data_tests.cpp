// make-demo-data --senza-prenotazioni as its owner runs it: every answer
// checked as the registers will keep it when it is asked, the folder made
// whole or not at all, and the terminal given back as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tools/albergo_proprio.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed after it.
struct Radice {
    fs::path p;
    Radice() {
        std::string modello = (fs::temp_directory_path() / "make-demo-data-XXXXXX").string();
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
    return nomi;
}

std::string RagioneSociale(const fs::path& cartella) {
    sqlite3* c = nullptr;
    std::string nome;
    if (sqlite3_open_v2((cartella / "AnagraficaHotels.mdb").c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c, "SELECT RagioneSociale FROM AnagraficaHotels", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            nome = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return nome;
}

// The tool run on `cartella` with `risposte` as its input: its exit code and what it wrote.
int Esegui(const fs::path& radice, const fs::path& cartella, const std::string& risposte, std::string& uscita) {
    const fs::path in = radice / "risposte.txt", out = radice / "uscita.txt";
    std::ofstream(in, std::ios::binary) << risposte;
    const std::string comando = std::string("'") + MAKE_DEMO_DATA + "' --senza-prenotazioni '" + cartella.string() +
                                "' < '" + in.string() + "' > '" + out.string() + "' 2>&1";
    const int stato = std::system(comando.c_str());
    std::ifstream f(out, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    uscita = ss.str();
    fs::remove(in);
    fs::remove(out);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// An answer as the terminal sends it, in UTF-8.
std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const std::string Fuori =
    "Il testo contiene caratteri che il programma non può registrare: solo lettere, cifre e segni dell'alfabeto "
    "occidentale.";

}  // namespace

// An answer the registers cannot keep as typed (a letter the program's code
// page has no place for, or more letters than its column holds) is refused
// when it is asked, and asked again; the honest answers beside them, accents
// and the widest that fits included, are taken as they are.
TEST(AlbergoProprio, AnAnswerTheRegistersCannotKeepIsAskedAgain) {
    const std::string lungo(300, 'a'), largo(255, 'b'), nome41(41, 'n'), nome40(40, 'm');
    const struct Caso {
        const char* nome;
        std::string risposte;
        std::string detto;  // "" when nothing is refused
        std::string albergo, operatore, password;
    } casi[] = {
        {"a Cyrillic hotel name", U(u8"Отель Нева\nNeva\nlucia\nLucia\n\npw\npw\n"), Fuori, "NEVA", "LUCIA", "pw"},
        {"an emoji in the hotel name", U(u8"Hotel 🌊 Mare\nHotel Mare\nlucia\nLucia\n\npw\npw\n"), Fuori, "HOTEL MARE",
         "LUCIA", "pw"},
        {"a hotel name past its column", lungo + "\n" + largo + "\nlucia\nLucia\n\npw\npw\n",
         "Il nome dell'albergo ha al massimo 255 caratteri.", std::string(255, 'B'), "LUCIA", "pw"},
        {"a Cyrillic operator code", U(u8"Neva\nЛюся\nlucia\nLucia\n\npw\npw\n"), "il codice ha solo lettere", "NEVA",
         "LUCIA", "pw"},
        {"a Cyrillic operator name", U(u8"Neva\nlucia\nЛюся Верди\nLucia\n\npw\npw\n"), Fuori, "NEVA", "LUCIA", "pw"},
        {"an operator name past its column", "Neva\nlucia\n" + nome41 + "\n" + nome40 + "\n\npw\npw\n",
         "Il nome ha da 1 a 40 caratteri.", "NEVA", std::string(40, 'M'), "pw"},
        {"a Cyrillic password", U(u8"Neva\nlucia\nLucia\n\nпароль\nпароль\nmare\nmare\n"), Fuori, "NEVA", "LUCIA", "mare"},
        {"an emoji in the second password", U(u8"Neva\nlucia\nLucia\n\nmare\nmare🌊\nmare\nmare\n"), Fuori, "NEVA", "LUCIA",
         "mare"},
        {"accents and the euro sign are kept", U(u8"Città d'Oro €\nlucia\nNicolò Rossi\n\nperché\nperché\n"), "",
         text::ToUtf8("CITTÀ D´ORO €"), text::ToUtf8("NICOLÒ ROSSI"), U(u8"perché")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::istringstream in(c.risposte);
        std::ostringstream out;
        const auto a = demo::ChiediAlbergoProprio(in, out);
        ASSERT_TRUE(a) << out.str();
        EXPECT_EQ(text::ToUtf8(a->nome), c.albergo);
        ASSERT_EQ(a->operatori.size(), 1u);
        EXPECT_EQ(text::ToUtf8(a->operatori[0].nome), c.operatore);
        EXPECT_EQ(text::ToUtf8(a->passwordPrivacy), c.password);
        if (c.detto.empty())
            EXPECT_EQ(out.str().find(text::ToUtf8(Fuori)), std::string::npos) << out.str();
        else
            EXPECT_NE(out.str().find(text::ToUtf8(c.detto)), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find('?'), std::string::npos) << "nothing is shown as a question mark";
    }
}

// The folder is there whole when the tool ends well, and nothing is left
// beside it; a run that cannot make it (its input ends, the folder exists)
// leaves the place as it found it.
TEST(AlbergoProprio, TheFolderIsMadeWholeOrNotAtAll) {
    Radice r;
    std::string uscita;
    const fs::path cartella = r.p / "albergo";
    EXPECT_EQ(Esegui(r.p, cartella, "Albergo\nlucia\nLucia\n\n", uscita), 1) << uscita;
    EXPECT_EQ(Contenuto(r.p), std::vector<std::string>{}) << "input ended before the password: nothing made";

    const std::string risposte = std::string(300, 'a') + U(u8"\nОтель Нева\nAlbergo Neva\nlucia\nLucia Verdi\n\nmare\nmare\n");
    ASSERT_EQ(Esegui(r.p, cartella, risposte, uscita), 0) << uscita;
    EXPECT_NE(uscita.find("ALBERGO NEVA: 40 camere, nessuna prenotazione; operatori LUCIA VERDI"), std::string::npos)
        << uscita;
    EXPECT_EQ(Contenuto(r.p), std::vector<std::string>{"albergo"}) << "no half-made folder beside it";
    EXPECT_EQ(RagioneSociale(cartella), "ALBERGO NEVA");
    EXPECT_TRUE(fs::exists(cartella / "PasswordPrivacy.txt"));
    const auto fatti = Contenuto(cartella);

    EXPECT_EQ(Esegui(r.p, cartella, risposte, uscita), 1);
    EXPECT_NE(uscita.find("esiste"), std::string::npos) << uscita;
    EXPECT_EQ(Contenuto(r.p), std::vector<std::string>{"albergo"});
    EXPECT_EQ(Contenuto(cartella), fatti) << "the folder made is left as it is";
}

// Ctrl-C while the password is typed unseen ends the tool and gives the
// terminal its echo back; nothing is made.
TEST(AlbergoProprio, CtrlCAtThePasswordGivesTheTerminalBack) {
    Radice r;
    const fs::path cartella = r.p / "albergo";
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(MAKE_DEMO_DATA, MAKE_DEMO_DATA, "--senza-prenotazioni", cartella.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string letto;
    // What the tool wrote until `atteso` shows (or the tool ends).
    const auto aspetta = [&](const std::string& atteso) {
        while (letto.find(atteso) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return false;
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) return false;
            letto.append(buf, static_cast<size_t>(n));
        }
        return true;
    };
    const auto scrivi = [&](const std::string& s) { ASSERT_EQ(::write(master, s.data(), s.size()), static_cast<ssize_t>(s.size())); };
    ASSERT_TRUE(aspetta("Nome dell'albergo: ")) << letto;
    scrivi("Albergo\n");
    ASSERT_TRUE(aspetta("Codice dell'operatore 1: ")) << letto;
    scrivi("lucia\n");
    ASSERT_TRUE(aspetta("Nome e cognome dell'operatore: ")) << letto;
    scrivi("Lucia\n");
    ASSERT_TRUE(aspetta("(vuoto per finire): ")) << letto;
    scrivi("\n");
    ASSERT_TRUE(aspetta("Password privacy: ")) << letto;
    termios t{};
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(t.c_lflag & ECHO, 0u) << "the password is typed unseen";
    scrivi("segre");
    scrivi(std::string(1, static_cast<char>(t.c_cc[VINTR])));
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGINT) << stato;
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_NE(t.c_lflag & ECHO, 0u) << "the echo is back";
    ::close(master);
    EXPECT_EQ(Contenuto(r.p), std::vector<std::string>{});
}
