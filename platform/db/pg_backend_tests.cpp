// What the server backend adds to the data layer's contract: one transaction
// across files, counters and snapshots shared by the connections of one
// session. Run on both backends: on SQLite the folder transaction does nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <set>
#include <unistd.h>

#include "platform/db/db.h"
#include "platform/db/integrita.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

namespace {

using db::Value;

const db::TableDecl kMovimenti{db::Table{"ProvaCassa.mdb", "Movimenti",
                                         {{"NumeroHotel", db::Integer}, {"Causale", db::Text(20)}, {"Importo", db::Currency}},
                                         {},
                                         {}}};
const db::TableDecl kSchede{db::Table{"ProvaSchedario.mdb", "Schede",
                                      {{"Codice", db::Counter}, {"NumeroHotel", db::Integer}, {"Numero", db::Long},
                                       {"Nome", db::Text(30)}},
                                      db::PrimaryKey{"NumeroHotel", "Numero"},
                                      {}}};

void AddMovimento(const char* causale) {
    db::Recordset rs = db::OpenDatabase("ProvaCassa.mdb").OpenRecordset("Movimenti");
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["Causale"] = causale;
    rs["Importo"] = "12,5";
    rs.Update();
}

void AddScheda(long numero, const char* nome) {
    db::Recordset rs = db::OpenDatabase("ProvaSchedario.mdb").OpenRecordset("Schede");
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["Numero"] = numero;
    rs["Nome"] = nome;
    rs.Update();
}

// Writes to two files, a failed one among them: on the server they are kept
// or dropped together; with the SQLite files each write stands alone.
TEST(FolderTransactions, WritesToSeveralFilesAreKeptOrDroppedTogether) {
    TestDataFolder data;
    const bool server = !TestServerBackend().empty();
    EXPECT_EQ(db::AtomicAcrossFiles(), server);
    AddScheda(1, "ROSSI");
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        {
            db::FolderTransaction tx;
            EXPECT_EQ(tx.Active(), server);
            AddMovimento(commit ? "tenuto" : "annullato");
            {
                db::Database d = db::OpenDatabase("ProvaSchedario.mdb");
                db::Transaction inner(d);  // a file's own transaction nests inside it
                AddScheda(commit ? 3 : 2, "BIANCHI");
                inner.Commit();
            }
            // A duplicate key, or a text the engine refuses, fails alone: what came
            // before it stays in the transaction, which goes on.
            EXPECT_EQ(ErrorNumber([] { AddScheda(1, "ROSSI"); }), 3022);
            EXPECT_NE(ErrorNumber([] { db::OpenDatabase("ProvaCassa.mdb").OpenRecordset("SELECT Nessuna(Causale) FROM Movimenti"); }), 0);
            db::Recordset somme = db::OpenDatabase("ProvaCassa.mdb")
                                      .OpenRecordset("SELECT Causale, Sum(Importo) AS Totale FROM Movimenti GROUP BY Causale");
            ASSERT_FALSE(somme.Eof());
            EXPECT_EQ(somme["Totale"].Get(), Value(text::Currency::FromRaw(125000)));
            if (commit) tx.Commit();
        }
        const long expected = server && !commit ? 0 : 1;
        EXPECT_EQ(data.count("ProvaCassa.mdb", "Movimenti", "Causale = ?", {commit ? "TENUTO" : "annullato"}), expected);
        EXPECT_EQ(data.count("ProvaSchedario.mdb", "Schede", "Numero = ?", {commit ? 3 : 2}), expected);
    }
}

// Counters drawn as the highest plus one by several workstations at once
// never repeat, and snapshots made by connections opened anew (after CloseAll)
// keep their own rows.
TEST(FolderTransactions, CountersAndSnapshotsOfSeveralConnections) {
    TestDataFolder data;
    AddScheda(1, "PRIMA");
    db::CloseAll();
    ASSERT_TRUE(InChildren(4, [](int i) {
        for (int k = 0; k < 10; ++k) AddScheda(100 * (i + 1) + k, "FIGLIO");
    }));
    std::set<long long> codici;
    for (const auto& r : data.rows("ProvaSchedario.mdb", "Schede")) codici.insert(r.at("Codice").AsLong());
    EXPECT_EQ(codici.size(), 41u);

    db::Recordset prima = db::OpenDatabase("ProvaSchedario.mdb").OpenRecordset("SELECT Nome, Count(*) AS Quante FROM Schede GROUP BY Nome");
    db::CloseAll();
    db::Recordset dopo = db::OpenDatabase("ProvaSchedario.mdb").OpenRecordset("SELECT Nome, Count(*) AS Quante FROM Schede GROUP BY Nome");
    ASSERT_TRUE(prima.FindFirst("Nome = ?", {"figlio"}));
    EXPECT_EQ(prima["Quante"].AsLong(), 40);
    ASSERT_TRUE(dopo.FindFirst("Nome = ?", {"prima"}));
    EXPECT_EQ(dopo["Quante"].AsLong(), 1);
}

// A snapshot made and closed inside a transaction, or a savepoint, that is
// then rolled back goes with it: the next snapshot of the same columns is
// made again, not looked for where the rollback took it from.
TEST(FolderTransactions, ASnapshotMadeInARolledBackTransactionIsNotLookedForAfterIt) {
    TestDataFolder data;
    AddScheda(1, "ROSSI");
    AddScheda(2, "ROSSI");
    const auto conta = [] {
        db::Recordset rs = db::OpenDatabase("ProvaSchedario.mdb")
                               .OpenRecordset("SELECT Max(Numero) AS Alto, Count(*) AS Quante FROM Schede WHERE Nome = ?", {"ROSSI"});
        return rs["Alto"].AsString() + "/" + rs["Quante"].AsString();
    };
    {
        db::FolderTransaction tx;
        EXPECT_EQ(conta(), "2/2");
    }
    EXPECT_EQ(conta(), "2/2");
    {
        db::FolderTransaction tx;
        db::Database d = db::OpenDatabase("ProvaSchedario.mdb");
        {
            db::Transaction interna(d);
            AddScheda(3, "ROSSI");
            EXPECT_EQ(conta(), "3/3");
        }
        EXPECT_EQ(conta(), "2/2");
        tx.Commit();
    }
    EXPECT_EQ(conta(), "2/2");
}

// A working day of rollbacks, each after a snapshot (inside the rolled-back
// transaction, a savepoint of it, or before it and closed inside it): the
// session keeps as many temporary tables as snapshots it had open at once,
// not one more for each rollback, and every snapshot still counts right.
TEST(FolderTransactions, RollbacksAfterSnapshotsKeepTheSessionsTemporaryTablesBounded) {
    TestDataFolder data;
    if (TestServerBackend().empty()) GTEST_SKIP() << "a server's session only";
    AddScheda(1, "ROSSI");
    const auto conta = [] {
        db::Recordset rs = db::OpenDatabase("ProvaSchedario.mdb")
                               .OpenRecordset("SELECT Count(*) AS Quante FROM Schede WHERE Nome = ?", {"ROSSI"});
        return rs["Quante"].AsLong();
    };
    EXPECT_EQ(conta(), 1);
    const int prima = db::pg::TabelleTemporaneeDati();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        db::Database d = db::OpenDatabase("ProvaSchedario.mdb");
        std::optional<db::Recordset> aperto;
        if (i % 3 == 2)
            aperto = d.OpenRecordset("SELECT Count(*) AS Quante FROM Schede WHERE Nome = ?", {"ROSSI"});
        {
            db::FolderTransaction tx;
            if (i % 3 == 1) {
                db::Transaction interna(d);
                AddScheda(2 + i, "ROSSI");
                ASSERT_EQ(conta(), 2);
            } else {
                AddScheda(2 + i, "ROSSI");
                ASSERT_EQ(conta(), 2);
                aperto.reset();
            }
        }
        ASSERT_EQ(conta(), 1);
    }
    EXPECT_LE(db::pg::TabelleTemporaneeDati(), prima + 2);
}

// A workstation's user (a LOGIN role, not the superuser) holding every
// table's rights but one of the rights every reading passes through (its
// file's schema, the library's schema, functions and version table, the
// database's temporary tables) is
// refused by the file's check naming the file and that right; a statement
// the server refuses for the temporary tables names that right too. The
// database's right is taken from everyone, so the folder lives in a database
// of its own: the other tests' users, reading the shared one at the same
// time, never see it taken.
TEST(DirittiServer, TheRightsEveryReadingPassesThroughAreAskedNamingFileAndRight) {
    TestDataFolder data;
    const std::string condiviso = TestServerBackend();
    if (condiviso.empty()) GTEST_SKIP() << "a server's rights";
    const std::string database = "riviziv_diritti_" + std::to_string(::getpid());
    const std::string ruolo = "riviziv_letture_" + std::to_string(::getpid());
    const auto esegui = [&](const std::string& testo) {
        PGconn* c = PQconnectdb(condiviso.c_str());
        PGresult* r = PQexec(c, testo.c_str());
        const bool fatto = PQresultStatus(r) == PGRES_COMMAND_OK;
        EXPECT_TRUE(fatto) << testo << ": " << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        return fatto;
    };
    // Dropped with what the role holds there, also when an assertion stops
    // the test; the data layer's sessions on it are ended first.
    struct Pulizia {
        std::string server, database, ruolo;
        ~Pulizia() {
            db::CloseAll();
            PGconn* c = PQconnectdb(server.c_str());
            PQclear(PQexec(c, ("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)").c_str()));
            PQclear(PQexec(c, ("DROP ROLE IF EXISTS " + ruolo).c_str()));
            PQfinish(c);
        }
    } pulizia{condiviso, database, ruolo};
    esegui("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    ASSERT_TRUE(esegui("CREATE DATABASE " + database + " TEMPLATE template0 ENCODING 'UTF8'"));
    const std::string server = condiviso + " dbname=" + database;
    CopiaSulServerDiProva(server, data.serverPrefix());
    data.writeText(db::kFileServer, {server, data.serverPrefix()});
    db::CloseAll();
    AddScheda(1, "ROSSI");
    PGconn* c = PQconnectdb(server.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    const auto sql = [&](const std::string& testo) {
        PGresult* r = PQexec(c, testo.c_str());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << testo << ": " << PQresultErrorMessage(r);
        PQclear(r);
    };
    const std::string schema = db::pg::NomeSchema(data.serverPrefix(), "ProvaSchedario.mdb");
    sql("CREATE ROLE " + ruolo + " LOGIN");
    for (const std::string& s : {std::string("jet"), schema}) {
        sql("GRANT USAGE ON SCHEMA \"" + s + "\" TO " + ruolo);
        sql("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA \"" + s + "\" TO " + ruolo);
        sql("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA \"" + s + "\" TO " + ruolo);
    }
    data.writeText(db::kFileServer, {server + " user=" + ruolo, data.serverPrefix()});
    db::CloseAll();
    EXPECT_NO_THROW(db::CheckAgainstDeclaration("ProvaSchedario.mdb"));

    const auto rifiuto = [] {
        db::CloseAll();
        try {
            db::CheckAgainstDeclaration("ProvaSchedario.mdb");
        } catch (const db::Error& e) {
            return std::to_string(e.Number()) + " " + e.Description();
        }
        return std::string("nessun rifiuto");
    };
    const std::string chiedi = " (chiedere all'amministratore del server di concedergli il permesso ";
    const struct {
        std::string togli, rendi, atteso;
    } casi[] = {
        {"REVOKE USAGE ON SCHEMA \"" + schema + "\" FROM " + ruolo, "GRANT USAGE ON SCHEMA \"" + schema + "\" TO " + ruolo,
         "3051 Il file ProvaSchedario.mdb non può essere letto da questa postazione: l'utente del server dei dati non ha il "
         "permesso USAGE sullo schema " + schema + chiedi + "USAGE sullo schema " + schema +
             "). Il file non è stato modificato."},
        // (Every file reads through the library's schema: its right is asked
        // as the connection is made, naming the setting file.)
        {"REVOKE USAGE ON SCHEMA jet FROM " + ruolo, "GRANT USAGE ON SCHEMA jet TO " + ruolo,
         "3033 L'utente del server dei dati indicato nel file ServerDati.txt non ha il permesso USAGE sullo schema jet, "
         "che tiene le funzioni del programma" + chiedi + "USAGE sullo schema jet)."},
        // (As a database whose default privileges take EXECUTE from PUBLIC
        // leaves the functions the library installs.)
        {"REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA jet FROM PUBLIC",
         "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA jet TO PUBLIC",
         "3033 L'utente del server dei dati indicato nel file ServerDati.txt non ha il permesso EXECUTE sulla funzione "
         "jet.byte_campo del programma" + chiedi + "EXECUTE sulle funzioni dello schema jet)."},
        {"REVOKE SELECT ON jet.versione FROM " + ruolo, "GRANT SELECT ON jet.versione TO " + ruolo,
         "3033 L'utente del server dei dati indicato nel file ServerDati.txt non ha il permesso SELECT sulla tabella "
         "jet.versione del programma" + chiedi + "SELECT sulla tabella jet.versione)."},
        {"REVOKE TEMPORARY ON DATABASE \"" + database + "\" FROM PUBLIC",
         "GRANT TEMPORARY ON DATABASE \"" + database + "\" TO PUBLIC",
         "3051 Il file ProvaSchedario.mdb non può essere letto da questa postazione: l'utente del server dei dati non ha il "
         "permesso TEMPORARY sul database " + database + ", che le letture e le registrazioni usano" + chiedi +
             "TEMPORARY sul database " + database + "). Il file non è stato modificato."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.togli);
        sql(caso.togli);
        EXPECT_EQ(rifiuto(), caso.atteso);
        if (caso.togli.find("TEMPORARY") != std::string::npos) {
            // The statement that meets the missing right names it.
            std::string box;
            try {
                db::OpenDatabase("ProvaSchedario.mdb")
                    .OpenRecordset("SELECT Count(*) AS Quante FROM Schede WHERE Nome = ?", {"ROSSI"});
            } catch (const db::Error& e) {
                box = std::to_string(e.Number()) + " " + e.Description();
            }
            EXPECT_NE(box.find("3033 "), std::string::npos) << box;
            EXPECT_NE(box.find("va concesso il permesso TEMPORARY sul database."), std::string::npos) << box;
        }
        sql(caso.rendi);
    }
    db::CloseAll();
    EXPECT_NO_THROW(db::CheckAgainstDeclaration("ProvaSchedario.mdb"));
    db::CloseAll();
    PQfinish(c);
}

// A data session whose database was dropped WITH FORCE is ended by the
// server while idle: the sessions this process lists as connected (what the
// restart tests end one by one) leave it out and keep the ones still alive.
TEST(DirittiServer, ASessionEndedWithItsDatabaseIsNotListedAsConnected) {
    TestDataFolder data;
    const std::string condiviso = TestServerBackend();
    if (condiviso.empty()) GTEST_SKIP() << "a server's sessions";
    const std::string database = "riviziv_sessione_" + std::to_string(::getpid());
    const auto esegui = [&](const std::string& testo) {
        PGconn* c = PQconnectdb(condiviso.c_str());
        PGresult* r = PQexec(c, testo.c_str());
        const bool fatto = PQresultStatus(r) == PGRES_COMMAND_OK;
        EXPECT_TRUE(fatto) << testo << ": " << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        return fatto;
    };
    const auto vivi = [&] {
        std::set<int> pid;
        PGconn* c = PQconnectdb(condiviso.c_str());
        PGresult* r = PQexec(c, "SELECT pid FROM pg_catalog.pg_stat_activity");
        for (int i = 0; i < PQntuples(r); ++i) pid.insert(std::atoi(PQgetvalue(r, i, 0)));
        PQclear(r);
        PQfinish(c);
        return pid;
    };
    AddScheda(1, "ROSSI");  // a session on the shared database, which stays
    const std::vector<int> condivise = db::pg::PidSessioniDati();
    ASSERT_EQ(condivise.size(), 1u);
    esegui("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    ASSERT_TRUE(esegui("CREATE DATABASE " + database + " TEMPLATE template0 ENCODING 'UTF8'"));
    const std::string server = condiviso + " dbname=" + database;
    CopiaSulServerDiProva(server, data.serverPrefix());
    data.writeText(db::kFileServer, {server, data.serverPrefix()});
    db::CloseAll();
    AddScheda(1, "ROSSI");
    const std::vector<int> prima = db::pg::PidSessioniDati();
    ASSERT_EQ(prima.size(), 2u);
    ASSERT_TRUE(esegui("DROP DATABASE " + database + " WITH (FORCE)"));
    const std::set<int> attive = vivi();
    const std::vector<int> dopo = db::pg::PidSessioniDati();
    for (int pid : dopo) EXPECT_TRUE(attive.count(pid)) << "session " << pid << " listed, ended by the server";
    EXPECT_EQ(dopo, condivise);
    data.writeText(db::kFileServer, {condiviso, data.serverPrefix()});
    db::CloseAll();
}

// Whether a file exists follows what other workstations make and what a
// rolled-back transaction takes back (on SQLite a file made stays), and a
// file deleted is gone at once.
TEST(FolderTransactions, FileExistsFollowsOtherWorkstationsAndRollbacks) {
    TestDataFolder data;
    const bool server = !TestServerBackend().empty();
    EXPECT_FALSE(db::FileExists("ProvaCassa.mdb"));
    ASSERT_TRUE(InChildren(1, [](int) { AddMovimento("altrove"); }));
    EXPECT_TRUE(db::FileExists("ProvaCassa.mdb"));
    EXPECT_FALSE(db::FileExists("ProvaSchedario.mdb"));
    {
        db::FolderTransaction tx;
        AddScheda(1, "ROSSI");
        EXPECT_TRUE(db::FileExists("ProvaSchedario.mdb"));
    }
    EXPECT_EQ(db::FileExists("ProvaSchedario.mdb"), !server);
    {
        db::FolderTransaction tx;
        db::CopyFile("ProvaCassa.mdb", "ProvaCopia.mdb");
        EXPECT_TRUE(db::FileExists("ProvaCopia.mdb"));
    }
    EXPECT_EQ(db::FileExists("ProvaCopia.mdb"), !server);
    db::DeleteFile("ProvaCassa.mdb");
    EXPECT_FALSE(db::FileExists("ProvaCassa.mdb"));
    AddScheda(2, "BIANCHI");
    EXPECT_TRUE(db::FileExists("ProvaSchedario.mdb"));
}

// A transaction whose commit fails (its connection lost on the way) takes the
// files made in it along, as a rollback does: they are not thought to exist.
TEST(FolderTransactions, AFailedCommitForgetsTheFilesMadeInIt) {
    TestDataFolder data;
    if (TestServerBackend().empty()) GTEST_SKIP() << "a server's commit only";
    PGconn* altro = PQconnectdb(TestServerBackend().c_str());
    ASSERT_EQ(PQstatus(altro), CONNECTION_OK) << PQerrorMessage(altro);
    AddMovimento("prima");
    {
        db::FolderTransaction tx;
        AddScheda(1, "ROSSI");
        ASSERT_TRUE(db::FileExists("ProvaSchedario.mdb"));
        AddMovimento("perso");
        // The session whose transaction holds this folder's tables.
        const char* prefisso = data.serverPrefix().c_str();
        PGresult* r = PQexecParams(altro,
                                   "SELECT pg_terminate_backend(pid) FROM (SELECT DISTINCT l.pid FROM pg_locks l "
                                   "JOIN pg_class c ON c.oid = l.relation JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE starts_with(n.nspname, $1) AND l.pid <> pg_backend_pid()) s",
                                   1, nullptr, &prefisso, nullptr, nullptr, 0);
        ASSERT_EQ(PQntuples(r), 1);
        PQclear(r);
        EXPECT_THROW(tx.Commit(), db::Error);
    }
    PQfinish(altro);
    EXPECT_FALSE(db::FileExists("ProvaSchedario.mdb"));
    AddScheda(2, "BIANCHI");
    EXPECT_TRUE(db::FileExists("ProvaSchedario.mdb"));
}

}  // namespace

