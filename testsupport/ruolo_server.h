#pragma once
// A workstation's user on the test server that is not its superuser: a
// LOGIN role of the test's own, given every right the program's work needs
// on the schemas of the files named, which a case takes away and gives back;
// dropped with its rights however the test ends.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/db/pg_catalogo.h"

class RuoloServer {
public:
    // `server`: the superuser's connection string; `prefisso`: the folder's
    // prefix of its schemas on the server.
    RuoloServer(const std::string& server, std::string prefisso)
        : server_(server), prefisso_(std::move(prefisso)), c_(PQconnectdb(server.c_str())),
          nome_("riviziv_diritti_" + std::to_string(::getpid()) + "_" + std::to_string(++Creati())) {
        EXPECT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
        Sql("CREATE ROLE " + Ident(nome_) + " LOGIN");
        ConcediSchema("jet");
    }
    ~RuoloServer() {
        PQclear(PQexec(c_, ("DROP OWNED BY " + Ident(nome_) + "; DROP ROLE " + Ident(nome_)).c_str()));
        PQfinish(c_);
    }
    RuoloServer(const RuoloServer&) = delete;
    RuoloServer& operator=(const RuoloServer&) = delete;

    // The connection string of a workstation that logs in as the role.
    std::string Connessione() const { return server_ + " user=" + nome_; }

    void Sql(const std::string& testo) {
        PGresult* r = PQexec(c_, testo.c_str());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << testo << ": " << PQresultErrorMessage(r);
        PQclear(r);
    }
    std::string Ident(const std::string& nome) {
        char* q = PQescapeIdentifier(c_, nome.c_str(), nome.size());
        std::string out = q;
        PQfreemem(q);
        return out;
    }
    std::string Schema(const std::string& file) const { return db::pg::NomeSchema(prefisso_, file); }
    // A file's table, qualified by the file's schema.
    std::string Tabella(const std::string& file, const std::string& tabella) {
        return Ident(Schema(file)) + "." + Ident(tabella);
    }

    // Every right the work needs on each file's schema.
    void Concedi(const std::vector<std::string>& file) {
        for (const std::string& f : file) ConcediSchema(Schema(f));
    }
    // One right (SELECT, INSERT, UPDATE, DELETE) on a file's table, taken away or given back.
    void Revoca(const std::string& diritto, const std::string& file, const std::string& tabella) {
        Sql("REVOKE " + diritto + " ON " + Tabella(file, tabella) + " FROM " + Ident(nome_));
    }
    void Concedi(const std::string& diritto, const std::string& file, const std::string& tabella) {
        Sql("GRANT " + diritto + " ON " + Tabella(file, tabella) + " TO " + Ident(nome_));
    }
    // The USAGE of a file's schema, taken away or given back.
    void RevocaUso(const std::string& file) {
        Sql("REVOKE USAGE ON SCHEMA " + Ident(Schema(file)) + " FROM " + Ident(nome_));
    }
    void ConcediUso(const std::string& file) {
        Sql("GRANT USAGE ON SCHEMA " + Ident(Schema(file)) + " TO " + Ident(nome_));
    }

private:
    // A role of its own for each: a connection the program keeps open for
    // the run, as the role before, is no connection of this one.
    static int& Creati() {
        static int n = 0;
        return n;
    }
    void ConcediSchema(const std::string& schema) {
        Sql("GRANT USAGE ON SCHEMA " + Ident(schema) + " TO " + Ident(nome_));
        Sql("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + Ident(schema) + " TO " + Ident(nome_));
        Sql("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + Ident(schema) + " TO " + Ident(nome_));
    }

    std::string server_, prefisso_;
    PGconn* c_;
    std::string nome_;
};
