// The server session: errors as Jet numbers, values there and back, the
// transaction that survives a failed statement, nesting, fork, and the
// statements prepared again when the server no longer takes them.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"
#include "platform/text/text.h"
#include "testsupport/linea.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// Not again: these reach the server in their first run already.
RIVIZIV_SERVER_TESTS("-ErroriPg.*:SessionePg*");

namespace {

using db::pg::Comando;
using db::pg::Sessione;
using db::pg::TipoParam;

// ---- mapping, no server needed ---------------------------------------------------------------

TEST(ErroriPg, SqlstateGivesTheJetNumber) {
    struct Caso {
        const char* stato;
        const char* messaggio;
        int numero;
    };
    const Caso casi[] = {
        {"23505", "duplicate key value violates unique constraint", 3022},
        {"23502", "null value in column", 3058},
        {"P0001", "#3163 Il testo è troppo lungo", 3163},
        {"P0001", "#13 Tipo non corrispondente", 13},
        {"P0001", "#x not a number", 3075},
        {"P0001", "plain exception", 3075},
        {"22001", "value too long", 3163},
        {"55P03", "lock timeout", 3260},
        {"40P01", "deadlock detected", 3260},
        {"40001", "could not serialize", 3260},
        {"57014", "canceling statement", 3260},
        {"42P01", "relation does not exist", 3078},
        {"42703", "column does not exist", 3061},
        {"42883", "function does not exist", 3085},
        {"42601", "syntax error", 3075},
        {"42804", "datatype mismatch", 3075},
        {"22P02", "invalid input syntax", 3075},
        {"42725", "function is not unique", 3075},
        {"25006", "read-only transaction", 3051},
        {"53100", "disk full", 3035},
        {"08006", "connection failure", db::pg::kErroreServer},
        {"08001", "unable to connect", db::pg::kErroreServer},
        {"57P01", "terminating connection due to administrator command", db::pg::kErroreServer},
        {"08P01", "bind message supplies 0 parameters, but prepared statement requires 1", 3061},
    };
    for (const Caso& c : casi) EXPECT_EQ(db::pg::NumeroJet(c.stato, c.messaggio), c.numero) << c.stato << " " << c.messaggio;
}

TEST(ErroriPg, ANullResultIsALostConnectionNamingTheSetting) {
    try {
        db::pg::Fallisci(nullptr, nullptr, "SELECT 1");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), db::pg::kErroreServer);
        EXPECT_NE(e.Description().find(db::kFileServer), std::string::npos) << e.Description();
    }
}

// ---- on the server -----------------------------------------------------------------------------

std::string Server() {
    const char* s = std::getenv("RIVIZIV_TEST_SERVER");
    return s ? s : "";
}

// A second connection of the test's own, to watch from outside or to hold locks.
struct Osservatore {
    PGconn* c = nullptr;
    explicit Osservatore(const std::string& conninfo) : c(PQconnectdb(conninfo.c_str())) {}
    ~Osservatore() { PQfinish(c); }
    std::string Valore(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "?";
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) v = PQresultErrorMessage(r);
        PQclear(r);
        return v;
    }
};

class SessionePg : public ::testing::Test {
protected:
    void SetUp() override {
        if (Server().empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        static int contatore = 0;
        schema = "\"t" + std::to_string(getpid()) + "_" + std::to_string(++contatore) + "_sessione\"";
        s = Sessione::Apri({Server(), ""});
        s->Exec("CREATE SCHEMA " + schema);
        s->Exec("CREATE TABLE " + schema + ".t (id bigint PRIMARY KEY, nome varchar(10), n bigint NOT NULL DEFAULT 0)");
    }
    void TearDown() override {
        if (!s) return;
        while (s->InTransazione()) s->Rollback();
        s->Exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    }
    std::string T() const { return schema + ".t"; }
    void Inserisci(long long id, const std::string& nome = "x") {
        Comando c = s->Prepara("INSERT INTO " + T() + " (id, nome) VALUES ($1, $2)", {TipoParam::Intero, TipoParam::Testo});
        c.BindInt(1, id);
        c.Bind(2, db::Value(nome));
        c.Step();
    }
    std::string Ids() {
        Comando c = s->Prepara("SELECT string_agg(id::text, ',' ORDER BY id) FROM " + T());
        c.Step();
        return c.IsNull(0) ? "" : std::string(c.Text(0));
    }
    int Numero(const std::string& sql) {
        try {
            s->Exec(sql);
        } catch (const db::Error& e) {
            descrizione = e.Description();
            return e.Number();
        }
        return 0;
    }
    std::shared_ptr<Sessione> s;
    std::string schema;
    std::string descrizione;
};

TEST_F(SessionePg, ServerErrorsComeAsJetNumbers) {
    Inserisci(1);
    s->Exec(text::ToUtf8("CREATE FUNCTION " + schema + ".alza() RETURNS int LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION '#3163 Il testo è troppo lungo per il campo Nome'; END $$"));
    struct Caso {
        std::string sql;
        int numero;
    };
    const Caso casi[] = {
        {"INSERT INTO " + T() + " (id) VALUES (1)", 3022},
        {"INSERT INTO " + T() + " (id, n) VALUES (2, NULL)", 3058},
        {"INSERT INTO " + T() + " (id, nome) VALUES (3, 'troppo lungo qui')", 3163},
        {"SELECT " + schema + ".alza()", 3163},
        {"SELECT * FROM " + schema + ".manca", 3078},
        {"SELECT manca FROM " + T(), 3061},
        {"SELECT nessuna_funzione(1)", 3085},
        {"SELEC 1", 3075},
        {"SELECT 'abc'::bigint", 3075},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Numero(c.sql), c.numero) << c.sql << "\n" << descrizione;
        s->Begin();  // the same inside a transaction, which stays usable
        EXPECT_EQ(Numero(c.sql), c.numero) << c.sql << "\n" << descrizione;
        Inserisci(100);
        s->Rollback();
    }
    EXPECT_EQ(Numero("SELECT " + schema + ".alza()"), 3163);
    EXPECT_EQ(descrizione, "Il testo è troppo lungo per il campo Nome");  // in 1252, without the number
    EXPECT_EQ(Numero("INSERT INTO " + T() + " (id) VALUES (1)"), 3022);
    EXPECT_NE(descrizione.find("Valore duplicato"), std::string::npos) << descrizione;

    Comando senzaValori = s->Prepara("SELECT id FROM " + T() + " WHERE id = $1");
    try {
        senzaValori.Step();
        FAIL() << "a statement run without its parameter";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 3061) << e.Description();
    }
    EXPECT_EQ(Ids(), "1");  // the connection stays

    s->Exec("SET default_transaction_read_only = on");
    EXPECT_EQ(Numero("INSERT INTO " + T() + " (id) VALUES (5)"), 3051);
    s->Exec("SET default_transaction_read_only = off");
}

TEST_F(SessionePg, TheConnectionHasTheLayersSettings) {
    Comando c = s->Prepara("SELECT current_setting('lock_timeout'), current_setting('search_path'), "
                           "current_setting('application_name'), current_setting('client_encoding')");
    ASSERT_TRUE(c.Step());
    EXPECT_EQ(c.Text(0), "10s");  // as SQLite's busy wait
    EXPECT_EQ(c.Text(1), "jet");
    EXPECT_EQ(c.Text(2), "riviziv");
    EXPECT_EQ(c.Text(3), "UTF8");
}

TEST_F(SessionePg, AWaitForALockEndsAsLocked) {
    Osservatore altro(Server());
    ASSERT_EQ(altro.Valore("SELECT pg_advisory_lock(424242)"), "");
    s->Exec("SET lock_timeout = '200ms'");
    s->Begin();
    try {
        s->AdvisoryXactLock(424242);
        FAIL() << "lock taken twice";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 3260) << e.Description();
    }
    Inserisci(1);  // the transaction goes on
    s->Commit();
    s->Exec("SET lock_timeout = '10s'");
    EXPECT_EQ(Ids(), "1");
    altro.Valore("SELECT pg_advisory_unlock(424242)");
    s->Begin();
    s->AdvisoryXactLock(424242);
    EXPECT_EQ(altro.Valore("SELECT pg_try_advisory_lock(424242)"), "f");  // held until the end
    s->Commit();
    EXPECT_EQ(altro.Valore("SELECT pg_try_advisory_lock(424242)"), "t");
}

TEST_F(SessionePg, ALostConnectionNamesTheSettingAndTheNextStatementConnectsAgain) {
    Comando pid = s->Prepara("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.Step());
    const std::string prima(pid.Text(0));
    Osservatore altro(Server());
    altro.Valore("SELECT pg_terminate_backend(" + prima + ")");
    try {
        Inserisci(1);
        FAIL() << "statement on a closed connection";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), db::pg::kErroreServer);
        EXPECT_NE(e.Description().find("ServerDati.txt"), std::string::npos) << e.Description();
    }
    Inserisci(2);
    pid.Reset();
    ASSERT_TRUE(pid.Step());
    EXPECT_NE(std::string(pid.Text(0)), prima);
    EXPECT_EQ(Ids(), "2");
}

// A transaction lost with its connection is not carried on outside it: every
// statement and the commit fail, and nothing of it stays.
TEST_F(SessionePg, AConnectionLostInATransactionFailsTheRestOfItAndItsCommit) {
    Comando pid = s->Prepara("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.Step());
    const std::string prima(pid.Text(0));
    s->Begin();
    Inserisci(1);
    s->Begin();
    Inserisci(2);
    Osservatore(Server()).Valore("SELECT pg_terminate_backend(" + prima + ")");
    for (int n : {3, 4}) {
        try {
            Inserisci(n);
            FAIL() << "statement " << n << " ran after its transaction was lost";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
        }
    }
    s->Commit();  // the inner level
    EXPECT_THROW(s->Commit(), db::Error);
    EXPECT_FALSE(s->InTransazione());
    Inserisci(5);
    EXPECT_EQ(Ids(), "5");
}

// A connection lost with a level's first statement, its BEGIN sent along:
// the level is rolled back as any other, or its commit fails (never passes
// for a level the server did not hear of), and the session goes on.
TEST_F(SessionePg, ALevelLostWithItsFirstStatementEndsAndTheSessionGoesOn) {
    for (const bool conferma : {false, true}) {
        SCOPED_TRACE(conferma ? "commit" : "rollback");
        Comando pid = s->Prepara("SELECT pg_backend_pid()");
        ASSERT_TRUE(pid.Step());
        Osservatore(Server()).Valore("SELECT pg_terminate_backend(" + std::string(pid.Text(0)) + ")");
        s->Begin();
        EXPECT_THROW(Inserisci(1), db::Error);
        if (conferma) EXPECT_THROW(s->Commit(), db::Error);
        else s->Rollback();
        EXPECT_FALSE(s->InTransazione());
        Inserisci(conferma ? 3 : 2);
    }
    EXPECT_EQ(Ids(), "2,3");
}

// A line to the test server (on a socket folder) on which the server's last
// word reaches the client before the line's close, as it does when the
// server shuts down in the middle of a pipeline: armed, it gives the client,
// instead of the answer that closes the next pipeline (ReadyForQuery), the
// server's FATAL for a shutdown, ends the server's side, and keeps the
// client's open and silent until the client closes it.
class LineaUltimaParola {
public:
    explicit LineaUltimaParola(const std::string& connessione) {
        PresaInMezzo p = ApriPresaInMezzo(connessione, "/tmp/riviziv-parola-XXXXXX");
        server_ = p.server;
        cartella_ = p.cartella;
        ascolto_ = p.ascolto;
        connessione_ = p.connessione;
        if (!connessione_.empty()) filo_ = std::thread([this] { Passa(); });
    }
    ~LineaUltimaParola() {
        fine_ = true;
        if (filo_.joinable()) filo_.join();
        if (ascolto_ >= 0) ::close(ascolto_);
        if (!cartella_.empty()) std::filesystem::remove_all(cartella_);
    }
    const std::string& Connessione() const { return connessione_; }
    void Arma() { armata_ = true; }
    bool Scattata() const { return scattata_; }

private:
    struct Capo {
        int cliente, server;
        std::string dalServer;  // a message not yet whole
    };
    static sockaddr_un Indirizzo(const std::string& percorso) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", percorso.c_str());
        return a;
    }
    static void Scrivi(int fd, const char* p, size_t n) {
        for (ssize_t w; n > 0 && (w = ::send(fd, p, n, MSG_NOSIGNAL)) > 0; p += w, n -= static_cast<size_t>(w)) {
        }
    }
    static void Chiudi(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // The server's messages as whole ones (a type byte, then a length that
    // counts itself): the one that closes a pipeline is replaced when armed.
    void DalServer(Capo& c) {
        while (c.server >= 0 && c.dalServer.size() >= 5) {
            const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(c.dalServer[i])); };
            const size_t n = 1 + ((byte(1) << 24) | (byte(2) << 16) | (byte(3) << 8) | byte(4));
            if (c.dalServer.size() < n) return;
            if (c.dalServer[0] == 'Z' && armata_) {
                static const char campi[] = "SFATAL\0VFATAL\0C57P01\0Mterminating connection due to administrator command\0";
                std::string corpo(campi, sizeof campi - 1);
                corpo += '\0';
                const uint32_t lunghezza = static_cast<uint32_t>(corpo.size() + 4);
                const char testa[] = {'E', static_cast<char>(lunghezza >> 24), static_cast<char>(lunghezza >> 16),
                                      static_cast<char>(lunghezza >> 8), static_cast<char>(lunghezza)};
                Scrivi(c.cliente, testa, sizeof testa);
                Scrivi(c.cliente, corpo.data(), corpo.size());
                Chiudi(c.server);
                c.dalServer.clear();
                armata_ = false;
                scattata_ = true;
                return;
            }
            Scrivi(c.cliente, c.dalServer.data(), n);
            c.dalServer.erase(0, n);
        }
    }
    void Passa() {
        std::vector<Capo> capi;
        char buf[8192];
        while (!fine_) {
            std::vector<pollfd> p{{ascolto_, POLLIN, 0}};
            for (const Capo& c : capi) {
                p.push_back({c.cliente, POLLIN, 0});
                p.push_back({c.server, POLLIN, 0});  // a closed side (-1) is not polled
            }
            if (::poll(p.data(), p.size(), 20) <= 0) continue;
            for (size_t i = 0; i < capi.size(); ++i) {
                Capo& c = capi[i];
                if (c.cliente >= 0 && p[1 + 2 * i].revents) {
                    const ssize_t n = ::read(c.cliente, buf, sizeof buf);
                    if (n <= 0) {
                        Chiudi(c.cliente);
                        Chiudi(c.server);
                    } else if (c.server >= 0) {
                        Scrivi(c.server, buf, static_cast<size_t>(n));
                    }
                }
                if (c.server >= 0 && p[2 + 2 * i].revents) {
                    const ssize_t n = ::read(c.server, buf, sizeof buf);
                    if (n <= 0) {
                        Chiudi(c.server);
                        Chiudi(c.cliente);
                    } else {
                        c.dalServer.append(buf, static_cast<size_t>(n));
                        DalServer(c);
                    }
                }
            }
            std::erase_if(capi, [](const Capo& c) { return c.cliente < 0 && c.server < 0; });
            if (p[0].revents & POLLIN) {
                Capo c{::accept4(ascolto_, nullptr, nullptr, SOCK_CLOEXEC), ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), {}};
                const sockaddr_un a = Indirizzo(server_);
                if (c.cliente >= 0 && ::connect(c.server, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
                    capi.push_back(std::move(c));
                } else {
                    Chiudi(c.cliente);
                    Chiudi(c.server);
                }
            }
        }
        for (Capo& c : capi) {
            Chiudi(c.cliente);
            Chiudi(c.server);
        }
    }

    std::string server_, cartella_, connessione_;
    int ascolto_ = -1;
    std::atomic<bool> fine_{false}, armata_{false}, scattata_{false};
    std::thread filo_;
};

// The rollback of a level as the backend runs it, where nothing may be
// thrown (a transaction ended while an error unwinds).
void AnnullaSenzaEccezioni(Sessione& s) noexcept { s.Rollback(); }

// The server shutting down as a statement of a transaction is answered: its
// shutdown is read before the line's close, so the pipeline is never
// finished. The statement fails as a lost connection; the rollback that
// follows, where nothing may be thrown, throws nothing; and the session goes
// on, on a connection made again, with nothing of the transaction stored.
TEST_F(SessionePg, AShutdownReadInTheMiddleOfAPipelineEndsTheTransactionQuietly) {
    LineaUltimaParola linea(Server());
    if (linea.Connessione().empty()) GTEST_SKIP() << "a line to hold is a server's on a socket folder";
    const std::shared_ptr<Sessione> t = Sessione::Apri({linea.Connessione(), ""});
    const auto inserisci = [&](long long id) {
        Comando c = t->Prepara("INSERT INTO " + T() + " (id) VALUES ($1)", {TipoParam::Intero});
        c.BindInt(1, id);
        c.Step();
    };
    t->Begin();
    inserisci(1);
    linea.Arma();
    try {
        inserisci(2);
        FAIL() << "a statement whose pipeline was cut passed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
    }
    EXPECT_TRUE(linea.Scattata());
    AnnullaSenzaEccezioni(*t);
    EXPECT_FALSE(t->InTransazione());
    inserisci(3);
    EXPECT_EQ(Ids(), "3");
}

// A bound on the waits shorter than the program's, for the time of a test.
class AttesaBreve {
public:
    explicit AttesaBreve(std::chrono::milliseconds bound) : prima_(db::pg::ImpostaAttesaMassima(bound)) {}
    ~AttesaBreve() { db::pg::ImpostaAttesaMassima(prima_); }
    AttesaBreve(const AttesaBreve&) = delete;
    AttesaBreve& operator=(const AttesaBreve&) = delete;

private:
    std::chrono::milliseconds prima_;
};

// A server that stops answering while the connection stays open (a paused
// server), met by each kind of wait of the session: every one ends at the
// bound as a lost connection, in its words; whatever transaction was open
// ends; and once the server answers again the next statement runs on a new
// connection.
TEST_F(SessionePg, AServerThatStopsAnsweringIsALostConnectionAtTheBound) {
    Linea linea(Server());
    if (linea.Connessione().empty()) GTEST_SKIP() << "a line to hold is a server's on a socket folder";
    const AttesaBreve attesa(std::chrono::seconds(2));
    const std::shared_ptr<Sessione> t = Sessione::Apri({linea.Connessione(), ""});
    const auto inserisci = [&](long long id) {
        Comando c = t->Prepara("INSERT INTO " + T() + " (id) VALUES ($1)", {TipoParam::Intero});
        c.BindInt(1, id);
        c.Step();
    };
    const auto pid = [&] {
        Comando c = t->Prepara("SELECT pg_backend_pid()");
        EXPECT_TRUE(c.Step());
        return std::string(c.Text(0));
    };
    struct Caso {
        const char* nome;
        const char* al;  // what the server is paused at; nullptr: before the road
        std::function<void()> strada;
    };
    const Caso casi[] = {
        {"a statement alone", nullptr, [&] { inserisci(1); }},
        {"a statement in a transaction", nullptr, [&] { t->Begin(), inserisci(2); }},
        {"a text run as it is", nullptr, [&] { t->Exec("SET application_name = 'riviziv'"); }},
        {"a text in a transaction", nullptr, [&] { t->Begin(), t->Exec("SET LOCAL lock_timeout = '10s'"); }},
        {"the savepoint's rollback after a failed statement", "ROLLBACK TO",
         [&] { t->Begin(), inserisci(3), inserisci(3); }},
        {"the commit", "COMMIT", [&] { t->Begin(), inserisci(4), t->Commit(); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::string prima = pid();
        if (caso.al) linea.SospendiAl(caso.al);
        else linea.Sospendi();
        try {
            caso.strada();
            ADD_FAILURE() << "the road passed on a server that does not answer";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), db::pg::kErroreServer);
            EXPECT_EQ(e.Description(),
                      "Il collegamento al server dei dati indicato nel file ServerDati.txt si è interrotto (il server non "
                      "ha risposto per 2 secondi).\r\nIl server per ora non risponde: il collegamento sarà ripreso alla "
                      "prossima operazione, quando il server sarà di nuovo raggiungibile.");
        }
        EXPECT_TRUE(linea.Sospesa());
        while (t->InTransazione()) AnnullaSenzaEccezioni(*t);
        EXPECT_FALSE(t->InTransazione());
        linea.Riprendi();
        EXPECT_NE(pid(), prima);
    }
    // The statement alone and the commit reached the server, which did them
    // when it went on, their answers lost; what a transaction did before it
    // was cut is not stored.
    EXPECT_EQ(Ids(), "1,4");
}

TEST(SessionePgApri, AServerThatDoesNotAnswerNamesTheSetting) {
    try {
        Sessione::Apri({"host=/tmp/nessun-server-qui port=1 connect_timeout=2", ""});
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), db::pg::kErroreServer);
        EXPECT_NE(e.Description().find("ServerDati.txt"), std::string::npos) << e.Description();
    }
}

TEST_F(SessionePg, StoredValuesReadBackExactly) {
    s->Exec("CREATE TABLE " + schema + ".v (k int, i bigint, d double precision, t text)");
    struct Caso {
        db::Value v;
        db::FieldType tipo;
    };
    const Caso casi[] = {
        {db::Value(1234567890123LL), db::Long},
        {db::Value(-7), db::Integer},
        {db::Value(0.1), db::Double},
        {db::Value(-1.5e300), db::Double},
        {db::Value(text::Currency::FromRaw(123456789012345LL)), db::Currency},  // 12.345.678.901,2345
        {db::Value(text::Currency::FromRaw(-1)), db::Currency},
        {db::Value("Località àèìòù € ´ ÿ"), db::Text(50)},
        {db::Value(""), db::Memo},
        {db::Value(), db::Long},
        {db::Value(), db::Currency},
        {db::Value(), db::Double},
        {db::Value(), db::Text(10)},
    };
    int k = 0;
    for (const Caso& c : casi) {
        const bool testo = c.tipo.kind == db::Kind::Text || c.tipo.kind == db::Kind::Memo;
        const bool reale = c.tipo.kind == db::Kind::Double;
        const std::string col = testo ? "t" : reale ? "d" : "i";
        Comando ins = s->Prepara("INSERT INTO " + schema + ".v (k, " + col + ") VALUES ($1, $2)");
        ins.BindInt(1, ++k);
        ins.BindStored(2, c.v, c.tipo);
        ins.Step();
        EXPECT_EQ(ins.Changes(), 1);
        Comando sel = s->Prepara("SELECT " + col + " FROM " + schema + ".v WHERE k = $1");
        sel.BindInt(1, k);
        ASSERT_TRUE(sel.Step());
        const db::Value letto = sel.Read(0, c.tipo);
        EXPECT_EQ(letto, c.v) << k;
        EXPECT_EQ(letto.GetType(), c.v.GetType()) << k;
        EXPECT_FALSE(sel.Step());
    }
    // Currency is stored as ten-thousandths.
    Comando raw = s->Prepara("SELECT i FROM " + schema + ".v WHERE k = 5");
    ASSERT_TRUE(raw.Step());
    EXPECT_EQ(raw.Int(0), 123456789012345LL);
}

TEST_F(SessionePg, ComputedValuesReadAsSqliteGivesThem) {
    struct Caso {
        const char* sql;
        db::FieldType tipo;
        db::Value atteso;
    };
    const Caso casi[] = {
        {"SELECT sum(x) FROM (VALUES (1::bigint), (2)) v(x)", db::Long, db::Value(3)},  // numeric, no decimals
        {"SELECT sum(x) FROM (VALUES (100001::bigint), (2)) v(x)", db::Currency,
         db::Value(text::Currency::FromRaw(100003))},
        {"SELECT 3::bigint / 10000.0 + 0.1", db::Currency, db::Value(text::Currency::FromRaw(1003))},  // exact
        {"SELECT 1::double precision / 3", db::Single, db::Value(0.33333334)},  // as a float holds it
        {"SELECT 2 > 1", db::Long, db::Value(1)},
        {"SELECT 'àb'::text", db::Text(5), db::Value("àb")},
        {"SELECT decode('00ff41', 'hex')", db::FieldType{}, db::Value(std::string("\0\xff" "A", 3))},
    };
    for (const Caso& c : casi) {
        Comando cmd = s->Prepara(text::ToUtf8(c.sql));  // SQL texts travel in UTF-8
        ASSERT_TRUE(cmd.Step()) << c.sql;
        EXPECT_EQ(cmd.Read(0, c.tipo), c.atteso) << c.sql;
    }
}

TEST_F(SessionePg, RawValuesBindBackUnchanged) {
    Comando c = s->Prepara(
        text::ToUtf8("SELECT decode('00ff41', 'hex'), 0.1::double precision, 12.3400::numeric, 'é'::text, NULL::text"));
    ASSERT_TRUE(c.Step());
    for (int col = 0; col < c.Columns(); ++col) {
        const db::pg::Grezzo g = c.Raw(col);
        Comando back = s->Prepara("SELECT $1 IS NOT DISTINCT FROM $2, $1");
        back.BindRaw(1, g);
        back.BindRaw(2, g);
        ASSERT_TRUE(back.Step());
        EXPECT_EQ(back.Text(0), "t") << col;
        EXPECT_EQ(back.Raw(1), g) << col;
    }
}

TEST_F(SessionePg, CriteriaCompareAsSqliteDoes) {
    s->Exec("INSERT INTO " + T() + " (id, nome, n) VALUES (1, '12', 12), (2, 'abc', 120000), (3, 'x', 3)");
    struct Caso {
        const char* where;
        TipoParam tipo;
        db::Value v;
        const char* righe;
    };
    const Caso casi[] = {
        {"n = $1", TipoParam::Intero, db::Value("12"), "1"},
        {"n = $1", TipoParam::Intero, db::Value(" 12 "), "1"},
        {"n = $1", TipoParam::Intero, db::Value("12.5"), ""},
        {"n = $1", TipoParam::Intero, db::Value("abc"), ""},
        {"n <> $1", TipoParam::Intero, db::Value("abc"), "1,2,3"},  // a text follows every number
        {"n < $1", TipoParam::Intero, db::Value("abc"), "1,2,3"},
        {"n < $1", TipoParam::Intero, db::Value(12.5), "1,3"},
        {"n = $1", TipoParam::Intero, db::Value(), ""},
        {"nome = $1", TipoParam::Testo, db::Value(12), "1"},
        {"n / 10000.0 = $1", TipoParam::Valuta, db::Value(text::Currency(12)), "2"},
        {"n / 10000.0 = $1", TipoParam::Valuta, db::Value(12.0), "2"},
        {"n / 10000.0 = $1", TipoParam::Valuta, db::Value("12.0"), "2"},
        {"n / 10000.0 + 0.0001 = $1", TipoParam::Valuta, db::Value(text::Currency::FromRaw(120001)), "2"},
        {"$1::bigint IS NULL", TipoParam::Sconosciuto, db::Value(), "1,2,3"},
    };
    for (const Caso& c : casi) {
        Comando cmd = s->Prepara(std::string("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM ") + T() +
                                     " WHERE " + c.where,
                                 std::vector<TipoParam>{c.tipo});
        cmd.Bind(1, c.v);
        ASSERT_TRUE(cmd.Step()) << c.where;
        EXPECT_EQ(cmd.Text(0), c.righe) << c.where << " with " << testing::PrintToString(c.v);
    }
    Comando ids = s->Prepara("SELECT count(*) FROM " + T() + " WHERE id = ANY($1)");
    ids.BindIds(1, {1, 3, 99});
    ASSERT_TRUE(ids.Step());
    EXPECT_EQ(ids.Int(0), 2);
    ids.Reset();
    ids.BindIds(1, {});
    ASSERT_TRUE(ids.Step());
    EXPECT_EQ(ids.Int(0), 0);

    Comando upd = s->Prepara("UPDATE " + T() + " SET n = n + 1 WHERE id < $1");
    upd.BindInt(1, 3);
    EXPECT_FALSE(upd.Step());
    EXPECT_EQ(upd.Changes(), 2);
}

TEST_F(SessionePg, AFailedStatementLeavesTheTransactionUsable) {
    Osservatore altro(Server());
    s->Begin();
    Inserisci(1);
    EXPECT_THROW(Inserisci(1), db::Error);
    EXPECT_THROW(s->Exec("SELECT manca FROM " + T()), db::Error);
    Inserisci(2);
    // Several statements in one text: all or none of them.
    s->Exec("INSERT INTO " + T() + " (id) VALUES (3); INSERT INTO " + T() + " (id) VALUES (4)");
    EXPECT_EQ(Numero("INSERT INTO " + T() + " (id) VALUES (5); INSERT INTO " + T() + " (id) VALUES (1)"), 3022);
    EXPECT_EQ(Numero("INSERT INTO " + T() + " (id) VALUES (6); SELEC 1"), 3075);
    EXPECT_EQ(altro.Valore("SELECT count(*) FROM " + T()), "0");  // a real transaction
    s->Commit();
    EXPECT_FALSE(s->InTransazione());
    EXPECT_EQ(Ids(), "1,2,3,4");
    EXPECT_EQ(altro.Valore("SELECT count(*) FROM " + T()), "4");
}

TEST_F(SessionePg, NestedLevelsCommitAndRollBackTheirOwnWork) {
    s->Begin();
    Inserisci(1);
    s->Begin();
    Inserisci(2);
    s->Rollback();
    s->Begin();
    Inserisci(3);
    s->Begin();  // a level where nothing runs
    s->Commit();
    s->Commit();
    s->Begin();
    s->Begin();
    Inserisci(4);
    s->Commit();
    s->Rollback();
    EXPECT_EQ(s->Livello(), 1);
    Inserisci(5);
    s->Commit();
    EXPECT_EQ(Ids(), "1,3,5");

    s->Begin();
    Inserisci(6);
    s->Begin();
    Inserisci(7);
    s->Commit();
    s->Rollback();  // the outer drops the inner's work too
    EXPECT_EQ(Ids(), "1,3,5");

    s->Begin();  // nothing ran: nothing to commit or roll back on the server
    s->Rollback();
    s->Begin();
    s->Commit();
    EXPECT_FALSE(s->InTransazione());
    EXPECT_EQ(Ids(), "1,3,5");

    // A transaction broken behind the session's back is not committed, and
    // not left open either.
    s->Begin();
    Inserisci(8);
    s->Begin();
    Inserisci(9);
    PQclear(PQexec(s->Connessione(), "SELECT 1/0"));
    s->Commit();
    try {
        s->Commit();
        FAIL() << "a broken transaction committed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 3000) << e.Description();
    }
    EXPECT_FALSE(s->InTransazione());
    EXPECT_EQ(Ids(), "1,3,5");
}

TEST_F(SessionePg, AForkedChildWorksOnItsOwnConnectionWhileTheParentGoesOn) {
    Comando pid = s->Prepara("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.Step());
    const long long genitore = pid.Int(0);
    Inserisci(1);  // statements prepared before the fork
    const std::string server = Server();
    const std::string tabella = T();
    Pipe inizia, fatto;
    const pid_t figlio = fork();
    if (figlio == 0) {
        int rc = 1;
        try {
            inizia.Wait();
            auto f = Sessione::Apri({server, ""});
            Comando p = f->Prepara("SELECT pg_backend_pid()");
            p.Step();
            f->Begin();
            Comando ins = f->Prepara("INSERT INTO " + tabella + " (id, nome) VALUES ($1, $2)",
                                     {TipoParam::Intero, TipoParam::Testo});
            ins.BindInt(1, 10);
            ins.Bind(2, db::Value("figlio"));
            ins.Step();
            f->Commit();
            rc = p.Int(0) != genitore ? 0 : 2;
        } catch (...) {
            rc = 3;
        }
        fatto.Send();
        std::exit(rc);  // static destructors run: they must not close the parent's connection
    }
    inizia.Send();
    Inserisci(2);  // the parent keeps working meanwhile
    fatto.Wait();
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    Inserisci(3);
    pid.Reset();
    ASSERT_TRUE(pid.Step());
    EXPECT_EQ(pid.Int(0), genitore);  // the same connection, still open
    EXPECT_EQ(Ids(), "1,2,3,10");

    const bool ok = InChildren(3, [&](int i) {
        auto f = Sessione::Apri({server, ""});
        Comando ins = f->Prepara("INSERT INTO " + tabella + " (id) VALUES ($1)", {TipoParam::Intero});
        ins.BindInt(1, 20 + i);
        ins.Step();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Ids(), "1,2,3,10,20,21,22");
}

TEST_F(SessionePg, AStatementIsPreparedAgainWhenTheServerNoLongerTakesIt) {
    Inserisci(1);
    const std::string sql = "SELECT * FROM " + T() + " WHERE id = $1";
    auto leggi = [&] {
        Comando c = s->Prepara(sql, {TipoParam::Intero});
        c.BindInt(1, 1);
        EXPECT_TRUE(c.Step());
        return c.Columns();
    };
    EXPECT_EQ(leggi(), 3);
    s->Exec("ALTER TABLE " + T() + " ADD COLUMN extra text");  // the row type changes
    EXPECT_EQ(leggi(), 4);
    s->Begin();  // inside a transaction too
    s->Exec("ALTER TABLE " + T() + " DROP COLUMN extra");
    EXPECT_EQ(leggi(), 3);
    s->Commit();
    s->Exec("DEALLOCATE ALL");  // the statement is gone
    EXPECT_EQ(leggi(), 3);
}

// Texts comparing a parameter by order under a LIMIT are planned for each
// run's values and never kept on the server; the others are prepared once. Both give the rows
// whatever values come, in and out of a transaction, failures included.
TEST_F(SessionePg, OrderComparisonsArePlannedForTheirValues) {
    for (long long id = 1; id <= 20; ++id) Inserisci(id);
    struct Caso {
        std::string sql;
        bool tenuto;
    };
    const Caso casi[] = {
        {"SELECT id FROM " + T() + " WHERE n = 0 AND id > $1 ORDER BY id LIMIT 1", false},
        {"SELECT id FROM " + T() + " WHERE n = 0 AND $1 < id ORDER BY id LIMIT 1", false},
        {"SELECT id FROM " + T() + " WHERE (id, n) >= ($1 + 1, 0) ORDER BY id LIMIT 1", false},
        {"SELECT id FROM " + T() + " WHERE id BETWEEN $1 + 1 AND 100 ORDER BY id LIMIT 1", false},
        {"SELECT id FROM " + T() + " WHERE id IN ($1 + 1, 50) ORDER BY id LIMIT 1", true},
        {"SELECT min(id) FROM " + T() + " WHERE id > $1", true},
        {"SELECT id FROM " + T() + " WHERE id = $1 + 1 AND id <> 0 AND nome <> '>' ORDER BY id LIMIT 1", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.sql);
        const int prima = s->Preparate();
        for (const bool tx : {false, true}) {
            if (tx) s->Begin();
            for (long long da : {19, 1, 5, 0, 12, 3, 7, 15}) {
                Comando c = s->Prepara(caso.sql, {TipoParam::Intero});
                c.BindInt(1, da);
                ASSERT_TRUE(c.Step());
                EXPECT_EQ(c.Int(0), da + 1);
            }
            if (!tx) continue;
            EXPECT_EQ(ErrorNumber([&] { Inserisci(1); }), 3022);
            Comando dopo = s->Prepara(caso.sql, {TipoParam::Intero});  // the transaction goes on
            dopo.BindInt(1, 8);
            ASSERT_TRUE(dopo.Step());
            EXPECT_EQ(dopo.Int(0), 9);
            s->Rollback();
        }
        EXPECT_EQ(s->Preparate() > prima, caso.tenuto);
    }
    EXPECT_EQ(Ids(), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
}

// A text prepared ahead of its use is on the server before it first runs,
// and its run uses it; inside a transaction nothing is sent.
TEST_F(SessionePg, ATextCanBePreparedAheadOfItsFirstRun) {
    Inserisci(1, "uno");
    Osservatore altro(Server());
    const std::string sql = "SELECT nome FROM " + T() + " WHERE id = $1";
    const auto sulServer = [&] {
        Comando c = s->Prepara("SELECT count(*) FROM pg_prepared_statements WHERE statement = $1", {TipoParam::Testo});
        c.BindText(1, sql);
        c.Step();
        return c.Int(0);
    };
    s->Begin();
    s->PreparaOra(s->Prepara(sql, {TipoParam::Intero}));
    s->Commit();
    EXPECT_EQ(sulServer(), 0);
    const int prima = s->Preparate();
    s->PreparaOra(s->Prepara(sql, {TipoParam::Intero}));
    EXPECT_EQ(sulServer(), 1);
    EXPECT_EQ(s->Preparate(), prima + 1);
    Comando c = s->Prepara(sql, {TipoParam::Intero});
    c.BindInt(1, 1);
    ASSERT_TRUE(c.Step());
    EXPECT_EQ(c.Text(0), "uno");
    EXPECT_EQ(s->Preparate(), prima + 1);
    EXPECT_EQ(sulServer(), 1);
    // A text the server refuses is left to fail when it runs.
    Comando rotto = s->Prepara("SELECT nessuna FROM " + T());
    s->PreparaOra(rotto);
    EXPECT_EQ(ErrorNumber([&] { rotto.Step(); }), 3061);
}

TEST_F(SessionePg, PreparedStatementsStayWithinTheirNumber) {
    Osservatore altro(Server());
    for (int i = 0; i < Sessione::kMaxPreparate + 300; ++i) {
        Comando c = s->Prepara("SELECT " + std::to_string(i) + " FROM " + T());
        c.Step();
    }
    EXPECT_LE(s->Preparate(), Sessione::kMaxPreparate);
    Comando c = s->Prepara("SELECT count(*) FROM pg_prepared_statements");
    ASSERT_TRUE(c.Step());
    EXPECT_LE(c.Int(0), Sessione::kMaxPreparate + 1);
}

}  // namespace
