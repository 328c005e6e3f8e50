// The data folder's locks held by the server, and the check of the server at
// start. The lock tests need a server (RIVIZIV_TEST_SERVER, a libpq
// connection string) and skip without one.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/files/lock.h"
#include "testsupport/linea.h"
#include "testsupport/presa_server.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// Not again: these reach the server in their first run already.
RIVIZIV_SERVER_TESTS("-BlocchiServer.*:CartellaServer.*");

namespace fs = std::filesystem;
using files::DataFolderLock;

namespace {

std::string TestServer() {
    const char* s = std::getenv("RIVIZIV_TEST_SERVER");
    return s ? s : "";
}

// Runs one statement; true when the server did it.
bool Esegui(const std::string& connessione, const std::string& sql) {
    PGconn* c = PQconnectdb(connessione.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    PQfinish(c);
    return ok;
}

// A program at a socket folder that takes a connection and hangs up at once,
// as one that is not the data server may.
struct Riattacca : PresaServer {
    Riattacca() : PresaServer("/tmp/riviziv-security-XXXXXX", {}) {}  // libpq quotes the folder in its message
};

// A fresh data folder made current, its server setting written by the test.
class CartellaServer : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char tmpl[] = "/tmp/riviziv-blocchi-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    static void Impostazione(const std::string& connessione, const std::string& prefisso) {
        std::ofstream(db::kFileServer, std::ios::binary) << connessione << "\r\n" << prefisso << "\r\n";
    }
    static std::string NuovoPrefisso() {
        static int n = 0;
        return "t" + std::to_string(::getpid()) + "_b" + std::to_string(++n) + "_";
    }
    std::vector<std::string> Voci() const {
        std::vector<std::string> v;
        for (const auto& e : fs::recursive_directory_iterator(root_)) v.push_back(fs::relative(e.path(), root_));
        std::sort(v.begin(), v.end());
        return v;
    }

    fs::path previous_, root_;
};

// The same, on the test server: a folder whose setting has a prefix of its own.
class BlocchiServer : public CartellaServer {
protected:
    void SetUp() override {
        server_ = TestServer();
        if (server_.empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
        CartellaServer::SetUp();
        prefisso_ = NuovoPrefisso();
        Impostazione(server_, prefisso_);
    }
    void TearDown() override {
        if (!server_.empty()) CartellaServer::TearDown();
    }
    // Advisory locks of this folder's class and `nome` that the server holds now.
    int TenutiDalServer(const std::string& nome) const {
        PGconn* c = PQconnectdb(server_.c_str());
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave = std::to_string(static_cast<std::uint32_t>(db::pg::ChiaveBlocco(prefisso_, nome)));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        PGresult* r = PQexecParams(c,
                                   "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                   "AND classid = $1::oid AND objid = $2::oid AND objsubid = 2",
                                   2, nullptr, valori, nullptr, nullptr, 0);
        const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        PQfinish(c);
        return n;
    }

    // The server's process of the session that holds the lock `nome`, 0 none.
    int SessioneDelBlocco(const std::string& nome) const {
        PGconn* c = PQconnectdb(server_.c_str());
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave = std::to_string(static_cast<std::uint32_t>(db::pg::ChiaveBlocco(prefisso_, nome)));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        PGresult* r = PQexecParams(c,
                                   "SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                   "AND classid = $1::oid AND objid = $2::oid AND objsubid = 2",
                                   2, nullptr, valori, nullptr, nullptr, 0);
        const int pid = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? std::atoi(PQgetvalue(r, 0, 0)) : 0;
        PQclear(r);
        PQfinish(c);
        return pid;
    }

    std::string server_, prefisso_;
};

TEST_F(BlocchiServer, TheServerHoldsTheLockAcrossProcessesAndNoFileIsMade) {
    ASSERT_NE(files::CurrentFolderLockFactory(), nullptr) << "the data layer installs the server's locks";
    {
        DataFolderLock lock;
        ASSERT_TRUE(lock.TryLock(0));
        EXPECT_TRUE(lock.TryLock(0));  // held already
        EXPECT_TRUE(lock.Locked());
        EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
        EXPECT_EQ(Voci(), std::vector<std::string>{db::kFileServer});
        EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(100) ? 1 : 0; }), 0);
        lock.Unlock();
        EXPECT_FALSE(lock.Locked());
        EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 0);
        // Letter case does not make another lock, as with file names.
        EXPECT_EQ(InChild([] { return DataFolderLock("riviziv.LCK").TryLock(0) ? 1 : 0; }), 1);
        ASSERT_TRUE(lock.TryLock(0));
        // Other names, and the same name in a folder with another prefix, are other locks.
        EXPECT_EQ(InChild([] { return DataFolderLock("webqx.lck").TryLock(0) ? 1 : 0; }), 1);
        fs::create_directory("altra");
        fs::current_path("altra");
        Impostazione(server_, prefisso_ + "x_");
        EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(0) ? 1 : 0; }), 1);
        fs::current_path(root_);
    }  // released by the destructor
    EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(0) ? 1 : 0; }), 1);
    EXPECT_EQ(Voci(), (std::vector<std::string>{db::kFileServer, "altra", "altra/" + std::string(db::kFileServer)}));
}

TEST_F(BlocchiServer, ALockIsReleasedWhenItsProcessDiesAndAWaiterGetsIt) {
    Pipe pronto, muori;
    const pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderLock lock;
        if (!lock.TryLock(1000)) ::_exit(1);
        pronto.Send();
        // Held until the parent has found it held, however late it is
        // scheduled.
        muori.Wait(60000);
        ::_exit(0);  // dies holding the lock
    }
    ASSERT_TRUE(pronto.Wait(60000));
    DataFolderLock lock;
    EXPECT_FALSE(lock.TryLock(0));
    muori.Send();
    EXPECT_TRUE(lock.TryLock(60000));  // waits for the child to end
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// As with a lock file: the server's locks are per session, so one process
// holding a name twice would not be refused by the server itself.
TEST_F(BlocchiServer, ASecondObjectInTheSameProcessIsRefusedUntilTheFirstLetsGo) {
    DataFolderLock primo, secondo("riviziv.lck"), altro("WBValuesRooms.lck");
    ASSERT_TRUE(primo.TryLock(0));
    EXPECT_FALSE(secondo.TryLock(0));
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_FALSE(secondo.TryLock(150));
    EXPECT_GE(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(150));
    EXPECT_FALSE(secondo.Locked());
    EXPECT_TRUE(altro.TryLock(0));
    primo.Unlock();
    EXPECT_TRUE(secondo.TryLock(0));
    EXPECT_FALSE(primo.TryLock(0));
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
    secondo.Unlock();
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 0);
    EXPECT_TRUE(primo.TryLock(0));
}

TEST_F(BlocchiServer, AForkedChildLeavesItsParentsConnectionAndLocksAlone) {
    DataFolderLock lock;
    ASSERT_TRUE(lock.TryLock(0));
    EXPECT_EQ(InChild([&lock] {
                  // The parent's lock is not the child's, and letting it go here
                  // must not reach the parent's session.
                  lock.Unlock();
                  if (lock.Locked()) return 10;
                  if (DataFolderLock().TryLock(0)) return 11;
                  DataFolderLock proprio("Postazione3.lck");  // on a connection of its own
                  if (!proprio.TryLock(0)) return 12;
                  std::exit(0);  // ends as a program does, statics and all
              }),
              0);
    EXPECT_TRUE(lock.Locked());
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
    EXPECT_EQ(TenutiDalServer("Postazione3.lck"), 0) << "taken by the child's session, which has ended";
    EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(0) ? 1 : 0; }), 0);
    lock.Unlock();  // the parent's connection still works
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 0);
    EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(0) ? 1 : 0; }), 1);
}

TEST_F(BlocchiServer, ALostConnectionIsToldToTheHolderNotBelieved) {
    db::pg::VerificaServer();
    const int pid = db::pg::PidConnessioneBlocchi();
    ASSERT_NE(pid, 0);
    DataFolderLock lock, postazione("Postazione1.lck");
    ASSERT_TRUE(lock.TryLock(0));
    ASSERT_TRUE(postazione.TryLock(0));
    EXPECT_EQ(db::pg::PidConnessioneBlocchi(), pid) << "the checked connection serves the locks";

    ASSERT_TRUE(EndServerSession(server_, pid));
    // Until the lock's holder has heard of the ended session, however late.
    for (int i = 0; i < 6000 && lock.Locked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(lock.Locked());
    EXPECT_FALSE(postazione.Locked());
    // Another workstation may take it meanwhile.
    EXPECT_EQ(InChild([] { return DataFolderLock().TryLock(1000) ? 1 : 0; }), 1);

    std::string messaggio;
    try {
        lock.TryLock(0);
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 3260);
        messaggio = e.Description();
    }
    EXPECT_NE(messaggio.find("ServerDati.txt"), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("\"RIViziv.lck\""), std::string::npos) << messaggio;
    EXPECT_EQ(ErrorNumber([&] { postazione.TryLock(0); }), 3260);
    // Told once: the next attempt takes it again on a new connection.
    EXPECT_TRUE(lock.TryLock(0));
    EXPECT_NE(db::pg::PidConnessioneBlocchi(), pid);
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
}

// A lock of the run (a copy's slot) outlives the session that held it: taken
// back as soon as the server lets it, by the watcher or by the first who asks;
// lost for good when another session took it in between, even once that one
// let it go. A lock of a piece of work lost meanwhile stays lost.
TEST_F(BlocchiServer, ALockOfTheRunIsTakenBackAfterItsSessionEndsOrLostForGoodToAnother) {
    const struct {
        const char* caso;
        bool chiesto;  // asked at once, before the watcher's turn
        bool altri;    // another session takes it as the session ends
    } casi[] = {{"taken back by the watcher", false, false},
                {"taken back by the one who asks", true, false},
                {"taken by another meanwhile", true, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        DataFolderLock posto("Postazione1-2.lck", files::LockHold::ForTheRun), lavoro;
        ASSERT_TRUE(posto.TryLock(0));
        ASSERT_TRUE(lavoro.TryLock(0));
        EXPECT_TRUE(posto.Verify());
        EXPECT_EQ(InChild([] { return DataFolderLock("Postazione1-2.lck", files::LockHold::ForTheRun).TryLock(0) ? 1 : 0; }), 0);
        const int prima = SessioneDelBlocco("Postazione1-2.lck");
        ASSERT_NE(prima, 0);
        ASSERT_NE(prima, db::pg::PidConnessioneBlocchi()) << "a connection of its own";

        PGconn* altro = PQconnectdb(server_.c_str());
        ASSERT_EQ(PQstatus(altro), CONNECTION_OK);
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave = std::to_string(db::pg::ChiaveBlocco(prefisso_, "Postazione1-2.lck"));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        // Waiting as the session ends: the server gives it the lock as it lets it go.
        if (c.altri) {
            ASSERT_EQ(PQsendQueryParams(altro, "SELECT pg_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori,
                                        nullptr, nullptr, 0),
                      1);
        }
        ASSERT_TRUE(EndServerSession(server_, prima));
        if (c.altri) {
            PGresult* r = PQgetResult(altro);
            ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(altro);
            PQclear(r);
            while ((r = PQgetResult(altro))) PQclear(r);
        }
        if (c.chiesto) {
            EXPECT_EQ(posto.Verify(), !c.altri);
        } else {
            // The watcher's turns, however late it is scheduled.
            for (int i = 0; i < 1000 && SessioneDelBlocco("Postazione1-2.lck") == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (c.altri) {
            PQfinish(altro);
            // Free now, and never taken back: what it guarded was another's in between.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            EXPECT_EQ(TenutiDalServer("Postazione1-2.lck"), 0);
        } else {
            PQfinish(altro);
            EXPECT_NE(SessioneDelBlocco("Postazione1-2.lck"), prima);
            EXPECT_EQ(TenutiDalServer("Postazione1-2.lck"), 1);
        }
        EXPECT_EQ(posto.Verify(), !c.altri);
        EXPECT_EQ(posto.Locked(), !c.altri);
        EXPECT_EQ(posto.TryLock(0), !c.altri);
        // The work's lock was on the other connection, untouched.
        EXPECT_TRUE(lavoro.Verify());
        posto.Unlock();
        lavoro.Unlock();
        EXPECT_EQ(TenutiDalServer("Postazione1-2.lck"), 0);
        EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 0);
    }
}

// A lock the server refuses while the session stands (here the function is
// not the user's to call) is refused alone: the other locks the process
// holds on that session stay held.
TEST_F(BlocchiServer, ALockTheServerRefusesLeavesTheOthersHeld) {
    const std::string n = std::to_string(::getpid()) + "_" + prefisso_;
    const std::string ruolo = "riviziv_r" + n, base = "riviziv_d" + n;
    const std::string funzione = "FUNCTION pg_try_advisory_lock(int4, int4)";
    if (!Esegui(server_, "CREATE ROLE " + ruolo + " LOGIN"))
        GTEST_SKIP() << "the test server's user cannot make a user of its own";
    struct Pulizia {
        std::string server, ruolo, base;
        ~Pulizia() {
            Esegui(server, "DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
            Esegui(server, "DROP ROLE " + ruolo);
        }
    } pulizia{server_, ruolo, base};
    ASSERT_TRUE(Esegui(server_, "CREATE DATABASE " + base));
    const std::string amministra = server_ + " dbname=" + base;
    ASSERT_TRUE(Esegui(amministra, "REVOKE EXECUTE ON " + funzione + " FROM PUBLIC"));
    ASSERT_TRUE(Esegui(amministra, "GRANT EXECUTE ON " + funzione + " TO " + ruolo));
    Impostazione(server_ + " dbname=" + base + " user=" + ruolo, prefisso_);

    DataFolderLock lock, postazione("Postazione1.lck");
    ASSERT_TRUE(lock.TryLock(0));
    ASSERT_TRUE(Esegui(amministra, "REVOKE EXECUTE ON " + funzione + " FROM " + ruolo));
    std::string messaggio;
    try {
        postazione.TryLock(0);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 3260);
        messaggio = e.Description();
    }
    EXPECT_NE(messaggio.find("\"Postazione1.lck\""), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("pg_try_advisory_lock"), std::string::npos) << messaggio;
    EXPECT_FALSE(postazione.Locked());
    EXPECT_TRUE(lock.Locked());
    EXPECT_TRUE(lock.Verify());
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
    lock.Unlock();  // on the same session, which still works
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 0);
}

TEST_F(CartellaServer, WithoutTheSettingTheLockIsTheFileAndNoServerIsAsked) {
    EXPECT_NO_THROW(db::pg::VerificaServer());
    DataFolderLock lock;
    ASSERT_TRUE(lock.TryLock(0));
    EXPECT_TRUE(fs::exists("RIViziv.lck"));
    EXPECT_EQ(db::pg::PidConnessioneBlocchi(), 0);
}

// What the start tells the user about a setting that does not work, and that
// the check leaves the folder as it was.
TEST_F(CartellaServer, AServerThatCannotBeUsedIsToldByItsSettingFile) {
    const std::string server = TestServer();
    const Riattacca riattacca;
    const struct Caso {
        std::string connessione;
        bool conServer;
        const char* spiegazione;
        int erroreBlocco;  // what a lock says: it cannot be had (3260), or the setting is refused
    } casi[] = {
        {"host=127.0.0.1 port=1 dbname=hotel user=reception", false,
         "nessun server dei dati è in ascolto all'indirizzo indicato", 3260},
        {"host=/tmp/riviziv-nessun-server port=5 dbname=hotel", false,
         "nessun server dei dati è in ascolto all'indirizzo indicato", 3260},
        {"host=127.0.0.1 port=1 dbname=hotel password=segreta", false, "la password del server non va scritta",
         3051},
        {"host=127.0.0.1 port=uno", false, "la prima riga del file non è una connessione valida", 3260},
        {"postgresql://[::1/hotel", false, "la prima riga del file non è una connessione valida", 3260},
        {"postgresql://127.0.0.1:1/hotel?applicazione", false, "la prima riga del file non è una connessione valida",
         3260},
        {"postgresql://127.0.0.1:1/hotel%zz", false, "la prima riga del file non è una connessione valida", 3260},
        // A line that is fine, to a folder whose name says "security".
        {riattacca.Connessione(), false, "il collegamento non è riuscito", 3260},
        {server + " dbname=riviziv_nessun_database", true, "il database indicato non esiste sul server", 3260},
        {server + " user=riviziv_nessun_utente", true, "l'utente indicato non esiste sul server", 3260},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.connessione);
        if (caso.conServer && server.empty()) continue;
        Impostazione(caso.connessione, "t_verifica_");
        const auto prima = Voci();
        std::string messaggio;
        try {
            db::pg::VerificaServer();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), 3051);
            messaggio = e.Description();
        }
        EXPECT_NE(messaggio.find("ServerDati.txt"), std::string::npos) << messaggio;
        EXPECT_NE(messaggio.find(caso.spiegazione), std::string::npos) << messaggio;
        // A lock cannot be had either, and says why.
        DataFolderLock lock;
        EXPECT_EQ(ErrorNumber([&] { lock.TryLock(0); }), caso.erroreBlocco);
        EXPECT_FALSE(lock.Locked());
        EXPECT_EQ(Voci(), prima);
    }
}

// The server restarting while the lock's session was away: a lock asked
// for while it starts up is refused by it. That is the lost connection, in
// the words of a statement that meets the restart, not a lock another
// workstation keeps; once the server is up, the next attempt takes it.
TEST_F(BlocchiServer, ALockAskedWhileTheServerStartsUpIsALostConnection) {
    Linea linea(server_);
    if (linea.Connessione().empty()) GTEST_SKIP() << "the starting server stands on a socket folder";
    Impostazione(linea.Connessione(), prefisso_);
    db::pg::VerificaServer();
    ASSERT_TRUE(EndServerSession(server_, db::pg::PidConnessioneBlocchi()));
    linea.InAvvio(true);
    DataFolderLock lock;
    std::string messaggio;
    try {
        lock.TryLock(0);
        ADD_FAILURE() << "taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), db::pg::kErroreServer);
        messaggio = e.Description();
    }
    EXPECT_NE(messaggio.find("ServerDati.txt si è interrotto (il server dice: "), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("starting up"), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("Il server per ora non risponde"), std::string::npos) << messaggio;
    EXPECT_FALSE(lock.Locked());
    linea.InAvvio(false);
    EXPECT_TRUE(lock.TryLock(0));
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
}

// Between the stop and the start of a restart nothing listens at the
// server's address. For a server this process already worked with, that is
// the same lost connection as a server starting up, not a setting to mend.
TEST_F(BlocchiServer, ALockAskedWhileNothingListensAfterTheServerWasReachedIsALostConnection) {
    auto linea = std::make_unique<Linea>(server_);
    if (linea->Connessione().empty()) GTEST_SKIP() << "the stopped server stands on a socket folder";
    Impostazione(linea->Connessione(), prefisso_);
    db::pg::VerificaServer();
    ASSERT_TRUE(EndServerSession(server_, db::pg::PidConnessioneBlocchi()));
    linea.reset();  // nothing listens there any more
    DataFolderLock lock;
    int numero = 0;
    std::string messaggio;
    try {
        lock.TryLock(0);
        ADD_FAILURE() << "taken";
    } catch (const db::Error& e) {
        numero = e.Number();
        messaggio = e.Description();
    }
    EXPECT_EQ(numero, db::pg::kErroreServer) << messaggio;
    EXPECT_NE(messaggio.find("ServerDati.txt si è interrotto"), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("Il server per ora non risponde"), std::string::npos) << messaggio;
    EXPECT_FALSE(lock.Locked());
}

// A server that stops answering (paused) within one action of the user: the
// first wait ends at the bound, and every later call of the same action to
// that server, on whatever connection, fails at once as the same lost
// connection, marked as said already. The next action connects again.
TEST_F(BlocchiServer, WithinOneActionAServerPastTheBoundIsWaitedForOnceOnEveryConnection) {
    Linea linea(server_);
    if (linea.Connessione().empty()) GTEST_SKIP() << "a line to hold is a server's on a socket folder";
    Impostazione(linea.Connessione(), prefisso_);
    const auto prima = db::pg::ImpostaAttesaMassima(std::chrono::seconds(2));
    struct Ripristina {
        std::chrono::milliseconds bound;
        ~Ripristina() { db::pg::ImpostaAttesaMassima(bound); }
    } ripristina{prima};
    const std::shared_ptr<db::pg::Sessione> s = db::pg::Sessione::Apri({linea.Connessione(), ""});
    s->Exec("SELECT 1");
    {
        DataFolderLock lock;  // the lock's connection, made and kept
        ASSERT_TRUE(lock.TryLock(0));
    }
    const auto perso = [](const std::function<void()>& strada, bool ripetuta) {
        try {
            strada();
            ADD_FAILURE() << "passed on a server that does not answer";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
            EXPECT_NE(e.Description().find("si è interrotto (il server non ha risposto per 2 secondi)"), std::string::npos)
                << e.Description();
            EXPECT_EQ(e.Ripetuta(), ripetuta) << e.Description();
        }
    };
    const long long scadute = db::pg::AtteseScadute();
    {
        const db::pg::Azione azione;
        linea.Sospendi();
        perso([&] { s->Exec("SELECT 2"); }, false);
        EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
        const struct Caso {
            const char* nome;
            std::function<void()> strada;
        } casi[] = {
            {"the same session again", [&] { s->Exec("SELECT 3"); }},
            {"the outcome of a transaction", [&] { s->StatoTransazione("1"); }},
            {"the booking lock on its connection", [&] { DataFolderLock().TryLock(0); }},
            {"the booking lock on a new connection", [&] { DataFolderLock().TryLock(0); }},
            {"a session of another folder", [&] { db::pg::Sessione::Apri({linea.Connessione(), "altro_"}); }},
            {"the presence on its own connection", [&] { s->TieniPresenza(db::pg::kClassePresenza, 12345); }},
        };
        for (const Caso& caso : casi) {
            SCOPED_TRACE(caso.nome);
            perso(caso.strada, true);
            EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
        }
        EXPECT_TRUE(linea.Sospesa());
    }
    linea.Riprendi();
    const db::pg::Azione dopo;
    EXPECT_NO_THROW(s->Exec("SELECT 4"));
    DataFolderLock lock;
    EXPECT_TRUE(lock.TryLock(0));
    EXPECT_EQ(TenutiDalServer("RIViziv.lck"), 1);
    EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
}

TEST_F(BlocchiServer, AServerThatAnswersPasses) {
    EXPECT_NO_THROW(db::pg::VerificaServer());
    EXPECT_NE(db::pg::PidConnessioneBlocchi(), 0);
    EXPECT_EQ(Voci(), std::vector<std::string>{db::kFileServer});
}

}  // namespace
