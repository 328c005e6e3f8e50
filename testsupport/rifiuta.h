#pragma once
// Makes one table of the test's data folder refuse every deletion (or every
// change), as a file that went read-only or a lock held elsewhere would: the
// data layer's write then fails with a db::Error. The table must exist
// already. Works on the SQLite files and on the test server.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/pg_catalogo.h"
#include "platform/db/server.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

// `operazione`: "DELETE" or "UPDATE".
inline void RifiutaOperazione(std::string_view file, std::string_view tabella, std::string_view operazione) {
    const std::string op(operazione);
    const std::string nome = text::ToUtf8(tabella);
    if (const std::optional<db::ImpostazioneServer> server = db::LeggiImpostazioneServer()) {
        const std::string schema = db::pg::NomeSchema(server->prefisso, file);
        PGconn* c = PQconnectdb(server->connessione.c_str());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        const auto ident = [&](const std::string& s) {
            char* q = PQescapeIdentifier(c, s.c_str(), s.size());
            std::string r(q);
            PQfreemem(q);
            return r;
        };
        const std::string sql =
            "CREATE OR REPLACE FUNCTION " + ident(schema) + ".rifiuta() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'operazione rifiutata'; END$$; "
            "CREATE TRIGGER " + ident("rifiuta_" + op + "_" + nome) + " BEFORE " + op + " ON " + ident(schema) + "." +
            ident(nome) + " FOR EACH ROW EXECUTE FUNCTION " + ident(schema) + ".rifiuta()";
        PGresult* r = PQexec(c, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string errore = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(c);
        ASSERT_TRUE(ok) << sql << ": " << errore;
        return;
    }
    const auto percorso = files::Resolve(std::string(file));
    ASSERT_TRUE(percorso) << file;
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(percorso->c_str(), &c), SQLITE_OK);
    const std::string sql = "CREATE TRIGGER [rifiuta_" + op + "_" + nome + "] BEFORE " + op + " ON [" + nome +
                            "] BEGIN SELECT RAISE(ABORT, 'operazione rifiutata'); END";
    const int rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(c);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

inline void RifiutaCancellazioni(std::string_view file, std::string_view tabella) {
    RifiutaOperazione(file, tabella, "DELETE");
}
