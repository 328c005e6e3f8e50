// The program's start on a folder whose tables live on a server, as the
// technician and the clerk meet it when the server is not as it should be.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/presa_server.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;
namespace fs = std::filesystem;

namespace {

std::string ServerDiProva() {
    const char* s = std::getenv("RIVIZIV_TEST_SERVER");
    return s ? s : "";
}

// Rows of one statement run on its own connection; "" and a failed test when it fails.
std::vector<std::vector<std::string>> Righe(const std::string& connessione, const std::string& sql) {
    PGconn* c = PQconnectdb(connessione.c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    EXPECT_TRUE(s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(c);
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        auto& riga = out.emplace_back();
        for (int k = 0; k < PQnfields(r); ++k) riga.push_back(PQgetvalue(r, i, k));
    }
    PQclear(r);
    PQfinish(c);
    return out;
}

// A program at a socket folder that asks every client for a password, as a
// server with password authentication does, and hangs up after asking.
struct ChiedePassword : PresaServer {
    ChiedePassword() : PresaServer("/tmp/riviziv-password-XXXXXX", Chiedi) {}
    std::string Connessione() const { return PresaServer::Connessione(" user=reception"); }
    static void Chiedi(int c) {
        // The start-up packet: its length, then the rest of it.
        unsigned char lunghezza[4];
        if (::recv(c, lunghezza, 4, MSG_WAITALL) == 4) {
            const size_t n = (size_t(lunghezza[0]) << 24 | size_t(lunghezza[1]) << 16 | size_t(lunghezza[2]) << 8 |
                              size_t(lunghezza[3]));
            std::vector<char> resto(n > 4 && n < 10000 ? n - 4 : 0);
            if (!resto.empty()) ::recv(c, resto.data(), resto.size(), MSG_WAITALL);
            // AuthenticationCleartextPassword.
            const char chiede[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            (void)!::send(c, chiede, sizeof chiede, MSG_NOSIGNAL);
            char x;
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 2000) == 1) (void)!::recv(c, &x, 1, 0);
        }
    }
};

class AvvioServer : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        static int n = 0;
        prefisso_ = "t" + std::to_string(getpid()) + "_avvio" + std::to_string(++n) + "_";
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // The start is refused with this text, and nothing of the folder is
    // read or written: the start file is kept, no lock, no flag.
    void Rifiutato(const forms::TextMatch& testo) {
        data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 125 "});
        data.writeText("AggBook.txt", {"S"});
        const auto prima = Contenuto();
        ui.expectMsgBox(testo, "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        EXPECT_FALSE(G().BloccoPostazione);
        EXPECT_EQ(Contenuto(), prima);
    }
    std::map<std::string, std::string> Contenuto() const {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::recursive_directory_iterator(data.path())) {
            std::ifstream in(e.path(), std::ios::binary);
            m[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return m;
    }
    void Impostazione(const std::string& connessione, const std::string& prefisso) {
        db::CloseAll();
        data.writeText("ServerDati.txt", {connessione, prefisso});
    }
    // The copy on the server, under the prefix set, of a folder as the
    // program's first run leaves it.
    void CopiaSulServer(const std::string& server) {
        CopiaSulServerDiProva(server, prefisso_);
        for (const std::string& f : db::OwnFiles()) db::OpenDatabase(f);
        db::CloseAll();
    }

    std::string prefisso_;
    // A folder set to the server: its files are there, not here.
    TestDataFolder data{TestDataFolder::Vuota{}};
    forms::HeadlessDriver ui;
};

// The copy to the server stopped before its end, or a prefix mistyped: the
// server has nothing of the folder. The start says so, and makes nothing
// there (files made empty by it would show an empty hotel, and refuse the
// copy done again).
TEST_F(AvvioServer, AServerThatHasNothingOfTheFolderStopsTheStartNamingThePrefix) {
    const std::string server = ServerDiProva();
    if (server.empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
    const std::string comune = "Impossibile avviare il programma:\r\nSul server dei dati indicato nel file ServerDati.txt "
                               "non ci sono archivi con il prefisso \"" + prefisso_ + "\" (riga 2 del file). Il programma "
                               "non crea gli archivi sul server: vanno copiati dalla cartella con copia-archivi "
                               "verso-server CARTELLA; se il prefisso è sbagliato, correggerlo nel file.";
    const struct {
        std::vector<std::string> file;
        std::string coda;
    } casi[] = {
        {{}, ""},
        {{"Scheda_Prenotazione.mdb"},
         "\r\nIn questa cartella ci sono ancora un file di archivio (*.mdb): la copia sul server non è stata fatta o non "
         "è finita. Ripeterla con copia-archivi verso-server, senza avviare il programma su nessuna postazione prima "
         "che finisca bene."},
        {{"Scheda_Prenotazione.mdb", "Disponibilita.mdb"}, "\r\nIn questa cartella ci sono ancora 2 file di archivio"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file.size());
        for (const std::string& f : caso.file) std::ofstream(data.path() / f) << "archivio";
        Impostazione(server, prefisso_);
        Rifiutato(caso.file.size() < 2 ? forms::TextMatch(comune + caso.coda) : forms::StartsWith(comune + caso.coda));
        EXPECT_EQ(Righe(server, "SELECT count(*) FROM pg_namespace WHERE starts_with(nspname, '" + prefisso_ + "')"),
                  (std::vector<std::vector<std::string>>{{"0"}}));
        for (const std::string& f : caso.file) fs::remove(data.path() / f);
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

// The connection cut while the program starts: it says that it did not
// start, not that an operation may be repeated.
TEST_F(AvvioServer, AConnectionCutDuringTheStartSaysTheProgramDidNotStart) {
    const std::string server = ServerDiProva();
    if (server.empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
    Impostazione(server, prefisso_);
    CopiaSulServer(server);
    data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 2}, {"RagioneSociale", "HOTEL BELVEDERE"}});
    const std::vector<int> sessioni = db::pg::PidSessioniDati();
    ASSERT_FALSE(sessioni.empty());
    for (int pid : sessioni) ASSERT_TRUE(EndServerSession(server, pid));
    // The start file names hotel 2: the register is read first.
    data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 0 "});
    ui.expectMsgBox(forms::MatchesRegex("Impossibile avviare il programma:\r\nIl collegamento al server dei dati indicato "
                                        "nel file ServerDati\\.txt si è interrotto[^\r\n]*\r\nIl programma non è stato "
                                        "avviato: avviarlo di nuovo quando il server dei dati risponde\\."),
                    "Avvio", forms::vbOK, forms::vbCritical);
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(s.WasUnloaded());
    db::CloseAll();
    Righe(server, "SELECT 1");
}

// The server restarted since the program last read (its sessions ended)
// and the start reads nothing before the data: on a server a change is one
// server transaction, so no change is ever left half-done there, and the
// start never reports a recovery that failed and will be tried again. The
// dropped connection is said as the start says it; the next start goes in.
TEST_F(AvvioServer, ARestartBeforeTheStartIsNoRecoveryLeftForLater) {
    const std::string server = ServerDiProva();
    if (server.empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
    Impostazione(server, prefisso_);
    CopiaSulServer(server);
    data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 2}, {"RagioneSociale", "HOTEL BELVEDERE"}});
    const std::vector<int> sessioni = db::pg::PidSessioniDati();
    ASSERT_FALSE(sessioni.empty());
    for (int pid : sessioni) ASSERT_TRUE(EndServerSession(server, pid));
    ui.expectMsgBox(forms::MatchesRegex("Impossibile avviare il programma:\r\nIl collegamento al server dei dati indicato "
                                        "nel file ServerDati\\.txt si è interrotto[^\r\n]*\r\nIl programma non è stato "
                                        "avviato: avviarlo di nuovo quando il server dei dati risponde\\."),
                    "Avvio", forms::vbOK, forms::vbCritical);
    EXPECT_TRUE(ui.start<RIVizivNDT>().WasUnloaded());
    ui.verifyAllExpectationsMet();

    forms::App().DestroyForms();
    core::ResetGlobals();
    files::SetWorkstation({2, 0, ""});
    EXPECT_FALSE(ui.start<RIVizivNDT>().WasUnloaded());
    ui.verifyAllExpectationsMet();
}

// A user the server lets read and write the tables but not create what the
// layer needs (here the functions of a newer program): the start says so
// once, and no restore that nobody started is reported failed first.
TEST_F(AvvioServer, AUserWithoutTheRightToCreateIsToldOnceWhyTheStartStops) {
    const std::string server = ServerDiProva();
    if (server.empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
    const std::string nome = "avvio_ruolo_" + std::to_string(getpid());
    Righe(server, "DROP DATABASE IF EXISTS " + nome);
    Righe(server, "CREATE DATABASE " + nome + " TEMPLATE template0 ENCODING 'UTF8'");
    Righe(server, "DROP ROLE IF EXISTS " + nome);
    Righe(server, "CREATE ROLE " + nome + " LOGIN");
    const std::string proprietario = server + " dbname=" + nome;
    CopiaSulServerDiProva(proprietario, prefisso_);
    Righe(proprietario, "GRANT USAGE ON SCHEMA jet TO " + nome + "; GRANT SELECT ON ALL TABLES IN SCHEMA jet TO " + nome +
                            "; UPDATE jet.versione SET libreria = libreria - 1");
    Impostazione(proprietario + " user=" + nome, prefisso_);
    ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nL'utente del server dei dati non ha il permesso "
                                      "necessario"),
                    "Avvio", forms::vbOK, forms::vbCritical);
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(s.WasUnloaded());
    db::CloseAll();
    Righe(server, "DROP DATABASE " + nome + " WITH (FORCE)");
    Righe(server, "DROP ROLE " + nome);
}

// libpq leaves a password file that others may read unread, and then says
// only that no password was given: the start names the file and its mode.
TEST_F(AvvioServer, APasswordFileOthersMayReadIsNamedWithTheModeItNeeds) {
    ChiedePassword chiede;
    const fs::path passfile = data.path() / "pgpass";
    std::ofstream(passfile) << "*:*:*:*:segreta\n";
    const char* prima = std::getenv("PGPASSFILE");
    const std::string primaValore = prima ? prima : "";
    setenv("PGPASSFILE", passfile.c_str(), 1);
    const struct {
        fs::perms modo;
        std::string spiegazione;
    } casi[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
         "il file delle password " + passfile.string() + " ha i permessi 0644, e libpq lo ignora finché altri utenti "
         "possono leggerlo: i suoi permessi devono essere 0600 (chmod 600 " + passfile.string() + ")."},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         "il file delle password " + passfile.string() + " ha i permessi 0640"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.spiegazione);
        fs::permissions(passfile, caso.modo);
        Impostazione(chiede.Connessione(), "");
        Rifiutato(forms::StartsWith("Impossibile avviare il programma:\r\nCollegamento al server dei dati del file "
                                    "ServerDati.txt non riuscito: " + caso.spiegazione));
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
    // Without the file it is the password that is missing.
    fs::remove(passfile);
    Impostazione(chiede.Connessione(), "");
    Rifiutato(forms::StartsWith("Impossibile avviare il programma:\r\nCollegamento al server dei dati del file "
                                "ServerDati.txt non riuscito: il server chiede una password, ma il file .pgpass "
                                "dell'utente non ne ha una"));
    if (prima) setenv("PGPASSFILE", primaValore.c_str(), 1);
    else unsetenv("PGPASSFILE");
}

}  // namespace
