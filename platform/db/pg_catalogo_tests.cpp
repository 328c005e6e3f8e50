// Logical files as schemas on the server: names, creation from the
// declarations, the catalog read back, list, copy and delete. The server
// tests run when RIVIZIV_TEST_SERVER names a database (libpq connection
// string); each works under a schema prefix of its own and drops it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "platform/db/detail.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"
#include "testsupport/server_tests.h"

// Not again: these reach the server in their first run already.
RIVIZIV_SERVER_TESTS("-CatalogoPg.*:NomeSchemaPg.*");

namespace {

using testing::ElementsAre;

// Neither key field is a Counter, so this table gets the server-made "_rowid" as its row identity,
// unlike Tipi below. The third value of Numero makes that index unique, which the key test uses to
// provoke a duplicate apart from the primary key.
const db::TableDecl kPrenotazioni{db::Table{
    "ProvaCatPg.mdb", "Prenotazioni",
    {{"NumeroHotel", db::Integer}, {"NumeroPrenotazione", db::Long}, {"Nome", db::Text(30)}, {"Arrivo", db::Date}},
    db::PrimaryKey{"NumeroHotel", "Nome"},
    {db::Index{"PerArrivo", {"NumeroHotel", "Arrivo"}}, db::Index{"Numero", {"NumeroPrenotazione"}, true}}}};
// Every field kind; a Counter that is the whole key.
const db::TableDecl kTipi{db::Table{"ProvaCatPg.mdb", "Tipi",
                                    {{"Codice", db::Counter},
                                     {"Testo", db::Text(10)},
                                     {"Nota", db::Memo},
                                     {"Piccolo", db::Byte},
                                     {"Intero", db::Integer},
                                     {"Lungo", db::Long},
                                     {"Singolo", db::Single},
                                     {"Doppio", db::Double},
                                     {"Importo", db::Currency},
                                     {"Flag", db::YesNo},
                                     {"Quando", db::Date},
                                     {"Progressivo", db::Counter}},
                                    db::PrimaryKey{"Codice"},
                                    {}}};
// One table under a key (A, B), and the same table declared with C too.
const db::TableDecl kChiaveStretta{db::Table{
    "ProvaCatPgChiave1.mdb", "Riferimenti", {{"A", db::Long}, {"B", db::Text(6)}, {"C", db::Text(6)}}, db::PrimaryKey{"A", "B"}, {}}};
// Declares the same table as kChiaveStretta under another file, with C in the key and one more
// index. Copying the narrow file over this name therefore yields a file that lags behind its own
// declaration.
const db::TableDecl kChiaveLarga{db::Table{"ProvaCatPgChiave2.mdb", "Riferimenti",
                                           {{"A", db::Long}, {"B", db::Text(6)}, {"C", db::Text(6)}},
                                           db::PrimaryKey{"A", "B", "C"},
                                           {db::Index{"PerC", {"C"}}}}};

// ---- names (no server) ----------------------------------------------------------------

TEST(NomeSchemaPg, FoldsTheNameAndKeepsItsExtensionAndFolder) {
    struct Caso {
        const char* prefisso;
        std::string nome;  // 1252
        std::string atteso;  // UTF-8
    };
    // A non-empty prefix is set off by "|", an empty one adds nothing. Folding covers accented
    // letters too: À, one byte in 1252, comes out as the two UTF-8 bytes of à. A backslash becomes
    // a slash and a "." folder is dropped, so different spellings of one path meet in one schema.
    const Caso casi[] = {
        {"t1_", "Scheda_Prenotazione.mdb", "t1_|scheda_prenotazione.mdb"},
        {"", "2023Scheda_Prenotazione.MDB", "2023scheda_prenotazione.mdb"},
        {"t1_", "Località.mdb", "t1_|localit\xc3\xa0.mdb"},
        {"", "ÀÉÿ.MDB", "\xc3\xa0\xc3\xa9\xc3\xbf.mdb"},
        {"", "Arch\\Storico1.mdb", "arch/storico1.mdb"},
        {"x_", "Arch/./STORICO1.mdb", "x_|arch/storico1.mdb"},
    };
    for (const Caso& k : casi) EXPECT_EQ(db::pg::NomeSchema(k.prefisso, k.nome), k.atteso) << k.nome;
}

TEST(NomeSchemaPg, LongNamesKeepTheirStartAndAHashOfTheWhole) {
    // With "t1_|" in front and "1.mdb" behind, the whole is 4 + 70 + 5 = 79 bytes, past the 63
    // that a PostgreSQL identifier holds by default. The server would cut both names to the same
    // text.
    const std::string lungo(70, 'A');
    const std::string a = db::pg::NomeSchema("t1_", lungo + "1.mdb");
    const std::string b = db::pg::NomeSchema("t1_", lungo + "2.mdb");
    EXPECT_EQ(a.size(), 63u);
    // The kept start is 54 bytes, 4 of prefix and separator plus 50 letters. The underscore and
    // eight hex digits checked next add 9, which makes 63.
    EXPECT_EQ(a.substr(0, 54), "t1_|" + std::string(50, 'a'));
    EXPECT_TRUE(std::regex_match(a.substr(54), std::regex("_[0-9a-f]{8}"))) << a;
    EXPECT_NE(a, b);  // they differ only past the cut
    // The hash must not depend on the case of the name, or a long name spelled otherwise would
    // open another file.
    EXPECT_EQ(a, db::pg::NomeSchema("t1_", lungo + "1.MDB"));

    // 63 bytes fit as they are.
    const std::string giusto(59, 'b');
    // 59 letters and the 4 bytes of ".mdb" make exactly 63, the longest name that is kept without
    // a hash.
    EXPECT_EQ(db::pg::NomeSchema("", giusto + ".mdb"), giusto + ".mdb");

    // The cut never splits a character: "tt|" and then two-byte "à"s.
    const std::string accentato = db::pg::NomeSchema("tt", std::string(40, '\xe0') + ".mdb");
    // The start may take 54 bytes: "tt|" is 3 and 25 letters are 50, so 53 are used and a 26th
    // letter would end at 55. The cut falls back to 53, and with the 9 bytes of the hash the name
    // has 62, not 63.
    std::string inizio = "tt|";
    for (int i = 0; i < 25; ++i) inizio += "\xc3\xa0";
    EXPECT_EQ(accentato.substr(0, 53), inizio);
    EXPECT_EQ(accentato.size(), 62u);
}

// Two folders sharing a database never share a schema, whatever their
// prefixes and their files' names (a season's files start with its year).
TEST(NomeSchemaPg, NoTwoPrefixesAndFilesGiveOneSchema) {
    struct Coppia {
        const char* prefissoA;
        std::string fileA;
        const char* prefissoB;
        std::string fileB;
    };
    const std::string lungo(70, 'A');
    // In each pair, prefix and file name joined directly would fold to one text: "hotel" with
    // "2023Scheda_Prenotazione.mdb" and "hotel2023" with "Scheda_Prenotazione.mdb" both read
    // "hotel2023scheda_prenotazione.mdb". Only the separator tells them apart.
    const Coppia coppie[] = {
        {"hotel", "2023Scheda_Prenotazione.mdb", "hotel2023", "Scheda_Prenotazione.mdb"},
        {"", "2024Scheda_Prenotazione.mdb", "2024", "Scheda_Prenotazione.mdb"},
        {"a_", "b.mdb", "a", "_b.mdb"},
        {"", "hotel_x.mdb", "hotel", "_x.mdb"},
        {"t", "Arch\\X.mdb", "ta", "rch\\X.mdb"},
        {"t1_", lungo + "1.mdb", "t1_a", lungo.substr(1) + "1.mdb"},  // past the cut: the hash of the whole
    };
    for (const Coppia& k : coppie)
        EXPECT_NE(db::pg::NomeSchema(k.prefissoA, k.fileA), db::pg::NomeSchema(k.prefissoB, k.fileB))
            << k.prefissoA << " + " << k.fileA << ", " << k.prefissoB << " + " << k.fileB;
}

TEST(NomeSchemaPg, NamesOutsideTheDataFolderOrOfSystemSchemasAreRefused) {
    // The prefix is empty here, so the folded name alone would be the schema: "Public" would land
    // on the server's own "public". A "|" in a name is refused because "a|b.mdb" without a prefix
    // would equal the file "b.mdb" under prefix "a". The name ".\" leaves nothing once its dot is
    // dropped.
    for (const char* nome : {"/tmp/x.mdb", "\\x.mdb", "C:\\x.mdb", "..\\x.mdb", "Arch\\..\\..\\x.mdb", "", ".\\", "jet",
                             "Public", "pg_x.mdb", "Information_Schema", "a|b.mdb", "Arch|1\\x.mdb"}) {
        try {
            db::pg::NomeSchema("", nome);
            ADD_FAILURE() << "accettato: " << nome;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), 3044) << nome;
        }
    }
}

// ---- on the server ------------------------------------------------------------------------

using Risultato = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Runs one command, since PQexecParams takes no more than one per call, with its parameters sent
// as text and nullopt sent as NULL. A failure leaves as the db::Error that Fallisci makes of it,
// which is what ErroreJet reads.
Risultato Sql(PGconn* c, const std::string& sql, const std::vector<std::optional<std::string>>& parametri = {}) {
    std::vector<const char*> v;
    // These pointers look into the caller's strings, which outlive the call; nothing is copied.
    for (const auto& p : parametri) v.push_back(p ? p->c_str() : nullptr);
    Risultato r(PQexecParams(c, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0), PQclear);
    // libpq returns a null result when it could not get one at all, for example out of memory, so
    // that counts as a failure too.
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) db::pg::Fallisci(c, r.get(), sql);
    return r;
}

// Reads a whole result as text. A NULL cell becomes "<null>", so that tests can tell it from an
// empty string; the widened key test depends on that difference.
std::vector<std::vector<std::string>> Righe(PGconn* c, const std::string& sql,
                                            const std::vector<std::optional<std::string>>& parametri = {}) {
    const Risultato r = Sql(c, sql, parametri);
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        std::vector<std::string> riga;
        for (int k = 0; k < PQnfields(r.get()); ++k)
            riga.push_back(PQgetisnull(r.get(), i, k) ? "<null>" : PQgetvalue(r.get(), i, k));
        out.push_back(std::move(riga));
    }
    return out;
}

// Gives the number of the db::Error that f throws, or 0 when it returns normally. Other exceptions
// pass through, which in a test fails it but in a thread would end the process.
int ErroreJet(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return e.Number();
    }
    return 0;
}

// A failed connection still comes back as an object and shows only in PQstatus. The caller owns it
// and must close it with PQfinish. Notices are swallowed to keep them out of the test output.
PGconn* Connetti() {
    PGconn* c = PQconnectdb(std::getenv("RIVIZIV_TEST_SERVER"));
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

// Gives each server test a connection and a schema prefix of its own, and removes what was made
// under that prefix at the end. Tests that open a second session close it themselves.
class CatalogoPg : public testing::Test {
protected:
    void SetUp() override {
        const char* server = std::getenv("RIVIZIV_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        c_ = Connetti();
        ASSERT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
        // The process id keeps concurrent runs on one database apart, and the counter keeps the
        // tests of one run apart, as in "t812_1_" and "t812_2_". The closing underscore matters to
        // the cleanup: without it "t812_1" would also match the schemas of "t812_10".
        static int n = 0;
        p_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++n) + "_";
        db::pg::InstallaLibreria(c_);  // jet.key, which the indexes are built on
        db::pg::PreparaCatalogo(c_);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test, and then there is no connection to clean
        // up with.
        if (!c_) return;
        // A test that stopped inside a transaction may have left it aborted, and the server would
        // refuse the cleanup commands until it is rolled back.
        if (PQtransactionStatus(c_) != PQTRANS_IDLE) PQclear(PQexec(c_, "ROLLBACK"));
        // starts_with is used because LIKE would take the underscores of the prefix as wildcards.
        // Longer prefixes built on this one, such as p_ + "z", are caught as well.
        for (const auto& r : Righe(c_, "SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {p_}))
            Sql(c_, "DROP SCHEMA \"" + r[0] + "\" CASCADE");
        // The list of files lives in the schema jet, so dropping a file's schema leaves its row
        // behind.
        Sql(c_, "DELETE FROM jet.files WHERE starts_with(schema, $1)", {p_});
        PQfinish(c_);
    }
    std::string Schema(std::string_view file) const { return db::pg::NomeSchema(p_, file); }
    // Schema names contain "|" and "." and table names have capitals, so both need quoting. Quotes
    // inside a name are not doubled; the names used here have none.
    std::string Tabella(std::string_view file, std::string_view t) const {
        return "\"" + Schema(file) + "\".\"" + std::string(t) + "\"";
    }
    // The reference points into the given vector, which must outlive it; a temporary is good only
    // until the end of its statement. A missing table marks the test failed but returns an empty
    // table, so the checks that follow can still run.
    const db::pg::TabellaPg& Trova(const std::vector<db::pg::TabellaPg>& tabelle, std::string_view nome) {
        for (const auto& t : tabelle)
            if (t.nome == nome) return t;
        static const db::pg::TabellaPg nessuna{};
        ADD_FAILURE() << "tabella mancante: " << nome;
        return nessuna;
    }
    // A file without a row in jet.files makes at(0) throw, which fails the test.
    std::string Timbro(std::string_view file) {
        return Righe(c_, "SELECT stamp FROM jet.files WHERE schema = $1", {Schema(file)}).at(0).at(0);
    }

    PGconn* c_ = nullptr;
    std::string p_;
};

TEST_F(CatalogoPg, ADeclaredFileIsCreatedWithItsTablesAndIndexesOnFirstUse) {
    EXPECT_FALSE(db::pg::EsisteFile(c_, p_, "ProvaCatPg.mdb"));
    // The declaration spells the name otherwise, so this also shows that it is found regardless of
    // case.
    db::pg::AssicuraFile(c_, p_, "provacatpg.MDB");
    EXPECT_TRUE(db::pg::EsisteFile(c_, p_, "ProvaCatPg.mdb"));
    EXPECT_THAT(db::pg::ElencoFile(c_, p_, "*"), ElementsAre("provacatpg.MDB"));  // as first created
    EXPECT_THAT(db::pg::NomiTabelle(c_, Schema("ProvaCatPg.mdb")), ElementsAre("Prenotazioni", "Tipi"));
    EXPECT_EQ(Timbro("ProvaCatPg.mdb"), std::to_string(db::detail::DeclarationStamp("ProvaCatPg.mdb")));

    // Comparisons written on the Jet key find the indexes: the text key, and
    // a declared index with a text field after a number.
    Sql(c_, "SET enable_seqscan = off");
    // Joins the lines of the plan into one text. On an empty table the planner would choose a
    // sequential scan; with that discouraged, an index name appears if the condition matches the
    // expression the index is built on.
    const auto piano = [&](const std::string& dove) {
        std::string out;
        for (const auto& r : Righe(c_, "EXPLAIN SELECT * FROM " + Tabella("ProvaCatPg.mdb", "Prenotazioni") + " WHERE " + dove))
            out += r[0] + "\n";
        return out;
    };
    EXPECT_THAT(piano("\"NumeroHotel\" = 1 AND jet.key(\"Nome\") = jet.key('x')"), testing::HasSubstr("Prenotazioni_PrimaryKey"));
    EXPECT_THAT(piano("\"NumeroHotel\" = 1 AND jet.key(\"Arrivo\") >= jet.key('2024')"), testing::HasSubstr("Prenotazioni_PerArrivo"));
    Sql(c_, "RESET enable_seqscan");
}

TEST_F(CatalogoPg, ReopeningAFileUpToItsDeclarationsIsOneReadAndNoLock) {
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    const std::string schema = Schema("ProvaCatPg.mdb");
    // The table's oid changes if it is dropped and made again, so an equal oid at the end proves
    // the table was kept.
    const auto oid = db::pg::Tabelle(c_, schema).at(0).oid;

    // Another session holds the file's structure lock: a reopen must not wait for it.
    PGconn* altra = Connetti();
    ASSERT_EQ(PQstatus(altra), CONNECTION_OK);
    // This lock belongs to the session, not to a transaction, and lasts until it is released or
    // the connection closes. It shares its keys with the transaction locks that Blocca takes, so
    // the two exclude each other.
    Sql(altra, "SELECT pg_advisory_lock($1::bigint)", {std::to_string(db::pg::ChiaveSchema(schema))});
    // Turns a wait for the lock into an error after 300 ms; otherwise a failing test would hang on
    // the other session.
    Sql(c_, "SET lock_timeout = '300ms'");
    EXPECT_NO_THROW(db::pg::AssicuraFile(c_, p_, "PROVACATPG.mdb"));
    // A file whose stamp no longer matches does take it.
    Sql(c_, "UPDATE jet.files SET stamp = 0 WHERE schema = $1", {schema});
    EXPECT_EQ(ErroreJet([&] { db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb"); }), 3260);
    // Ending the session gives up the advisory lock, which the update below needs.
    PQfinish(altra);
    Sql(c_, "RESET lock_timeout");

    // Brought up to date again without making anything anew.
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    EXPECT_EQ(Timbro("ProvaCatPg.mdb"), std::to_string(db::detail::DeclarationStamp("ProvaCatPg.mdb")));
    EXPECT_EQ(db::pg::Tabelle(c_, schema).at(0).oid, oid);
}

TEST_F(CatalogoPg, TypesKeysAndRowIdentityReadBackAsDeclared) {
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    const auto tabelle = db::pg::Tabelle(c_, Schema("ProvaCatPg.mdb"));
    ASSERT_EQ(tabelle.size(), 2u);
    for (const db::Table* dichiarata : db::DeclaredTables("ProvaCatPg.mdb")) {
        const db::pg::TabellaPg& t = Trova(tabelle, dichiarata->name);
        ASSERT_EQ(t.colonne.size(), dichiarata->fields.size()) << t.nome;  // "_rowid" is not a field
        for (size_t i = 0; i < t.colonne.size(); ++i) {
            const db::FieldDecl& f = dichiarata->fields[i];
            EXPECT_EQ(t.colonne[i].nome, f.name);
            EXPECT_EQ(t.colonne[i].tipo, f.type) << f.name;
            // A column is expected to refuse NULL exactly when it is part of the key, so one value
            // serves both checks.
            const bool chiave = std::find(dichiarata->key.fields.begin(), dichiarata->key.fields.end(), f.name) !=
                                dichiarata->key.fields.end();
            EXPECT_EQ(t.colonne[i].chiave, chiave) << f.name;
            EXPECT_EQ(t.colonne[i].notNull, chiave) << f.name;
        }
        EXPECT_EQ(t.chiave, dichiarata->key.fields);
    }
    EXPECT_EQ(Trova(tabelle, "Prenotazioni").riga, "_rowid");
    EXPECT_EQ(Trova(tabelle, "Tipi").riga, "Codice");  // the Counter key is the row identity

    // The key counter is drawn by the server; another counter is not.
    Sql(c_, "INSERT INTO " + Tabella("ProvaCatPg.mdb", "Tipi") + " (\"Testo\") VALUES ('a'), ('b')");
    EXPECT_EQ(Righe(c_, "SELECT \"Codice\", \"Progressivo\" FROM " + Tabella("ProvaCatPg.mdb", "Tipi") + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "<null>"}, {"2", "<null>"}}));
}

TEST_F(CatalogoPg, TheKeyComparesTextsIgnoringCaseAndTrailingBlanks) {
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    const std::string t = Tabella("ProvaCatPg.mdb", "Prenotazioni");
    const std::string inserisci = "INSERT INTO " + t + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"Nome\") VALUES ($1, $2, $3)";
    // The row the cases collide with. Rows accepted by one case stay for the next, so the order of
    // the cases counts.
    Sql(c_, inserisci, {"1", "10", "Rossi"});
    struct Caso {
        const char* hotel;
        const char* numero;
        const char* nome;
        int errore;
    };
    const Caso casi[] = {
        {"1", "11", "ROSSI  ", 3022},  // the same key text
        {"1", "12", "rossi", 3022},
        {"2", "13", "ROSSI", 0},       // another hotel
        {"1", "14", "Rossini", 0},
        {"1", "10", "Bianchi", 3022},  // the unique index on a number
        {"1", "15", nullptr, 3058},    // a key field may not be Null
    };
    for (const Caso& k : casi) {
        // The name starts as nullopt and is set only when there is one, because a std::string
        // cannot be built from a null pointer.
        std::vector<std::optional<std::string>> valori{k.hotel, k.numero, std::nullopt};
        if (k.nome) valori[2] = k.nome;
        EXPECT_EQ(ErroreJet([&] { Sql(c_, inserisci, valori); }), k.errore) << (k.nome ? k.nome : "Null");
    }
}

TEST_F(CatalogoPg, ADeclarationThatGrowsAddsItsFieldAndIndexKeepingTheRows) {
    // A file of this test alone, since its declaration changes as it runs.
    const std::string file = "ProvaCatPgCresce" + std::to_string(getpid()) + "x.mdb";
    // Constructing the TableDecl is what makes the declaration known; nothing else hands it to
    // AssicuraFile. It is local so that the first call sees only A and B.
    db::TableDecl prima{db::Table{file, "Voci", {{"A", db::Long}, {"B", db::Text(10)}}, db::PrimaryKey{"A"}, {}}};
    db::pg::AssicuraFile(c_, p_, file);
    const std::string t = Tabella(file, "Voci");
    Sql(c_, "INSERT INTO " + t + " (\"A\", \"B\") VALUES (1, 'uno'), (2, 'due')");
    const auto oid = db::pg::Tabelle(c_, Schema(file)).at(0).oid;

    // Names the same table in another case and gives only what is new, without a key. The two
    // declarations are taken together: A and B stay, C follows them, and the index keeps the first
    // spelling, "Voci_PerC".
    db::TableDecl dopo{db::Table{file, "voci", {{"C", db::Currency}}, {}, {db::Index{"PerC", {"C", "B"}}}}};
    db::pg::AssicuraFile(c_, p_, file);
    const auto tabelle = db::pg::Tabelle(c_, Schema(file));
    ASSERT_EQ(tabelle.size(), 1u);
    EXPECT_EQ(tabelle[0].oid, oid);
    ASSERT_EQ(tabelle[0].colonne.size(), 3u);
    EXPECT_EQ(tabelle[0].colonne[2].nome, "C");
    EXPECT_EQ(tabelle[0].colonne[2].tipo, db::Currency);
    EXPECT_EQ(Righe(c_, "SELECT \"A\", \"B\", \"C\" FROM " + t + " ORDER BY \"_rowid\""),
              (std::vector<std::vector<std::string>>{{"1", "uno", "<null>"}, {"2", "due", "<null>"}}));
    EXPECT_EQ(Righe(c_, "SELECT count(*) FROM pg_indexes WHERE schemaname = $1 AND indexname = 'Voci_PerC'", {Schema(file)})[0][0], "1");
    EXPECT_EQ(Timbro(file), std::to_string(db::detail::DeclarationStamp(file)));
}

TEST_F(CatalogoPg, AKeyWidenedSinceTheFileWasMadeIsWidenedKeepingTheRows) {
    // The copy carries the narrower key and its stamp into a file declared with the wider one.
    db::pg::AssicuraFile(c_, p_, "ProvaCatPgChiave1.mdb");
    const std::string t1 = Tabella("ProvaCatPgChiave1.mdb", "Riferimenti");
    // Two rows leave C NULL, which a key column cannot hold. Widening has to turn those into empty
    // strings, as the rows read back below show.
    Sql(c_, "INSERT INTO " + t1 + " (\"A\", \"B\", \"C\") VALUES (1, 'x', NULL), (1, 'y', 'k'), (2, 'x', NULL)");
    db::pg::CopiaFile(c_, p_, "ProvaCatPgChiave1.mdb", "ProvaCatPgChiave2.mdb");
    EXPECT_THAT(Trova(db::pg::Tabelle(c_, Schema("ProvaCatPgChiave2.mdb")), "Riferimenti").chiave, ElementsAre("A", "B"));

    db::pg::AssicuraFile(c_, p_, "ProvaCatPgChiave2.mdb");
    const auto tabelle = db::pg::Tabelle(c_, Schema("ProvaCatPgChiave2.mdb"));
    const auto& t = Trova(tabelle, "Riferimenti");
    EXPECT_THAT(t.chiave, ElementsAre("A", "B", "C"));
    EXPECT_TRUE(t.colonne.at(2).notNull);
    const std::string t2 = Tabella("ProvaCatPgChiave2.mdb", "Riferimenti");
    EXPECT_EQ(Righe(c_, "SELECT \"A\", \"B\", \"C\" FROM " + t2 + " ORDER BY \"_rowid\""),
              (std::vector<std::vector<std::string>>{{"1", "x", ""}, {"1", "y", "k"}, {"2", "x", ""}}));
    // (1, 'x') may now come again under another C; the whole key may not.
    EXPECT_EQ(ErroreJet([&] { Sql(c_, "INSERT INTO " + t2 + " (\"A\", \"B\", \"C\") VALUES (1, 'X', 'z')"); }), 0);
    // The row just accepted has C = 'z', and 'Z ' has the same key text, so now all three fields
    // repeat.
    EXPECT_EQ(ErroreJet([&] { Sql(c_, "INSERT INTO " + t2 + " (\"A\", \"B\", \"C\") VALUES (1, 'X', 'Z ')"); }), 3022);
    EXPECT_EQ(Righe(c_, "SELECT count(*) FROM pg_indexes WHERE schemaname = $1 AND indexname = 'Riferimenti_PerC'",
                    {Schema("ProvaCatPgChiave2.mdb")})[0][0],
              "1");
}

TEST_F(CatalogoPg, FilesAreListedByPatternUnderTheirOwnPrefixOnly) {
    for (const char* f : {"ProvaCatPg.mdb", "2023ProvaCatPg.mdb", "2024provacatpg.MDB", "Arch\\ProvaCatPg.mdb"})
        db::pg::AssicuraFile(c_, p_, f);
    db::pg::AssicuraFile(c_, p_ + "z_", "ProvaCatPgChiave1.mdb");  // a longer prefix starting with ours

    struct Caso {
        const char* pattern;
        std::vector<std::string> attesi;
    };
    const Caso casi[] = {
        {"*", {"2023ProvaCatPg.mdb", "2024provacatpg.MDB", "ProvaCatPg.mdb"}},
        {"*.mdb", {"2023ProvaCatPg.mdb", "2024provacatpg.MDB", "ProvaCatPg.mdb"}},
        {"20??PROVACATPG.mdb", {"2023ProvaCatPg.mdb", "2024provacatpg.MDB"}},
        {"Prova*", {"ProvaCatPg.mdb"}},
        {"*.txt", {}},
        {"arch\\*.mdb", {"ProvaCatPg.mdb"}},
        {"Arch/Prova*", {"ProvaCatPg.mdb"}},
        {"Altro\\*", {}},
        {"\\*", {}},
    };
    for (const Caso& k : casi) EXPECT_EQ(db::pg::ElencoFile(c_, p_, k.pattern), k.attesi) << k.pattern;
    EXPECT_THAT(db::pg::ElencoFile(c_, p_ + "z_", "*"), ElementsAre("ProvaCatPgChiave1.mdb"));
}

TEST_F(CatalogoPg, ACopyKeepsRowsTheirOrderAndIdentitiesAndReplacesATargetInPlace) {
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    const std::string sp = Tabella("ProvaCatPg.mdb", "Prenotazioni");
    const std::string st = Tabella("ProvaCatPg.mdb", "Tipi");
    Sql(c_, "INSERT INTO " + sp + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"Nome\") VALUES (1, 3, 'Zeta'), (1, 1, 'Alfa'), (1, 2, 'Beta')");
    // The rows were numbered 1, 2 and 3 as inserted, so Zeta keeps 1 and Beta keeps 3. The gap
    // would show a copy that renumbers rows, and the order differs from that of the booking
    // numbers.
    Sql(c_, "DELETE FROM " + sp + " WHERE \"Nome\" = 'Alfa'");
    Sql(c_, "INSERT INTO " + st + " (\"Testo\", \"Importo\") VALUES ('a', 12345), ('b', NULL), ('c', -1)");
    Sql(c_, "DELETE FROM " + st + " WHERE \"Testo\" = 'c'");
    const std::string righe = "SELECT \"_rowid\", \"NumeroPrenotazione\", \"Nome\" FROM ";
    const auto attese = Righe(c_, righe + sp + " ORDER BY \"_rowid\"");
    ASSERT_EQ(attese.size(), 2u);

    // To a new file, not declared itself.
    db::pg::CopiaFile(c_, p_, "ProvaCatPg.mdb", "Copia.mdb");
    EXPECT_TRUE(db::pg::EsisteFile(c_, p_, "Copia.mdb"));
    EXPECT_EQ(Timbro("Copia.mdb"), Timbro("ProvaCatPg.mdb"));
    const std::string cp = Tabella("Copia.mdb", "Prenotazioni");
    const std::string ct = Tabella("Copia.mdb", "Tipi");
    EXPECT_EQ(Righe(c_, righe + cp + " ORDER BY \"_rowid\""), attese);
    EXPECT_EQ(Righe(c_, "SELECT \"Codice\", \"Testo\", \"Importo\" FROM " + ct + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "a", "12345"}, {"2", "b", "<null>"}}));
    // Keys, indexes and identities came along; new rows take the next identity.
    Sql(c_, "INSERT INTO " + cp + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"Nome\") VALUES (1, 9, 'Nuovo')");
    // The highest copied "_rowid" is 3, and the copy sets the sequence to go on from 3 + 1. Had
    // the identities come over without that step, the new row would have drawn 1.
    EXPECT_EQ(Righe(c_, "SELECT max(\"_rowid\") FROM " + cp)[0][0], "4");
    EXPECT_EQ(ErroreJet([&] { Sql(c_, "INSERT INTO " + cp + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"Nome\") VALUES (1, 8, 'zeta ')"); }), 3022);
    Sql(c_, "INSERT INTO " + ct + " (\"Testo\") VALUES ('d')");
    // Codice goes on from the highest value copied, not from the source's counter: 'c' had used 3
    // there, but only 1 and 2 were copied, so the next is 3.
    EXPECT_EQ(Righe(c_, "SELECT max(\"Codice\") FROM " + ct)[0][0], "3");
    // An undeclared file that exists is left as it is.
    EXPECT_NO_THROW(db::pg::AssicuraFile(c_, p_, "copia.mdb"));
    const auto tabelle = db::pg::Tabelle(c_, Schema("Copia.mdb"));
    EXPECT_EQ(Trova(tabelle, "Prenotazioni").chiave, (std::vector<std::string>{"NumeroHotel", "Nome"}));
    EXPECT_EQ(Trova(tabelle, "Tipi").riga, "Codice");

    // Over the existing copy: same tables, emptied and filled; a table the source lacks goes.
    const auto oid = Trova(tabelle, "Prenotazioni").oid;
    // This table must go without making the others be rebuilt: CopiaFile drops it first and only
    // then compares the remaining tables by position.
    Sql(c_, "CREATE TABLE \"" + Schema("Copia.mdb") + "\".\"Extra\" (x bigint)");
    db::pg::CopiaFile(c_, p_, "ProvaCatPg.mdb", "COPIA.mdb");
    EXPECT_EQ(Righe(c_, righe + cp + " ORDER BY \"_rowid\""), attese);
    EXPECT_EQ(Trova(db::pg::Tabelle(c_, Schema("Copia.mdb")), "Prenotazioni").oid, oid);
    EXPECT_THAT(db::pg::NomiTabelle(c_, Schema("Copia.mdb")), ElementsAre("Prenotazioni", "Tipi"));
    EXPECT_THAT(db::pg::ElencoFile(c_, p_, "c*"), ElementsAre("Copia.mdb"));  // the name as first created
    Sql(c_, "INSERT INTO " + cp + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"Nome\") VALUES (1, 9, 'Nuovo')");
    // The earlier 'Nuovo' had already drawn 4, and TRUNCATE alone does not reset a sequence.
    // Getting 4 again shows that the sequence was set anew from the copied rows.
    EXPECT_EQ(Righe(c_, "SELECT max(\"_rowid\") FROM " + cp)[0][0], "4");

    // The source is looked up before anything is changed, so the existing target is not touched.
    EXPECT_EQ(ErroreJet([&] { db::pg::CopiaFile(c_, p_, "Manca.mdb", "Copia.mdb"); }), 3024);

    // To another prefix (another data folder on the same database): the file
    // under its own name there, with the source's rows.
    db::pg::CopiaFile(c_, p_, "ProvaCatPg.mdb", p_ + "z", "ProvaCatPg.mdb");
    EXPECT_THAT(db::pg::ElencoFile(c_, p_ + "z", "*"), ElementsAre("ProvaCatPg.mdb"));
    EXPECT_EQ(Righe(c_, righe + "\"" + db::pg::NomeSchema(p_ + "z", "ProvaCatPg.mdb") + "\".\"Prenotazioni\" ORDER BY \"_rowid\""),
              attese);
}

TEST_F(CatalogoPg, DeletedFilesAreGoneAndMissingOnesAreNoError) {
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    db::pg::CancellaFile(c_, p_, "PROVACATPG.MDB");
    EXPECT_FALSE(db::pg::EsisteFile(c_, p_, "ProvaCatPg.mdb"));
    EXPECT_TRUE(Righe(c_, "SELECT 1 FROM pg_namespace WHERE nspname = $1", {Schema("ProvaCatPg.mdb")}).empty());
    EXPECT_NO_THROW(db::pg::CancellaFile(c_, p_, "ProvaCatPg.mdb"));
    EXPECT_THAT(db::pg::ElencoFile(c_, p_, "*"), ElementsAre());

    // Neither present nor declared.
    EXPECT_EQ(ErroreJet([&] { db::pg::AssicuraFile(c_, p_, "NonDichiarato.mdb"); }), 3024);
    EXPECT_FALSE(db::pg::EsisteFile(c_, p_, "NonDichiarato.mdb"));
}

TEST_F(CatalogoPg, OperationsInsideATransactionBecomeFinalWithIt) {
    Sql(c_, "BEGIN");
    db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb");
    // Had the operation committed by itself, the status would be idle here and the ROLLBACK below
    // would undo nothing.
    EXPECT_EQ(PQtransactionStatus(c_), PQTRANS_INTRANS);  // still the caller's
    Sql(c_, "ROLLBACK");
    EXPECT_FALSE(db::pg::EsisteFile(c_, p_, "ProvaCatPg.mdb"));

    // A failed operation leaves the caller's transaction usable.
    PGconn* altra = Connetti();
    Sql(altra, "SELECT pg_advisory_lock($1::bigint)", {std::to_string(db::pg::ChiaveSchema(Schema("ProvaCatPg.mdb")))});
    Sql(c_, "BEGIN");
    Sql(c_, "SET LOCAL lock_timeout = '300ms'");
    Sql(c_, "CREATE TABLE \"" + p_ + "prima\" (x bigint)");
    EXPECT_EQ(ErroreJet([&] { db::pg::AssicuraFile(c_, p_, "ProvaCatPg.mdb"); }), 3260);
    // After an error PostgreSQL refuses every command until a rollback. That this query works, and
    // finds the table made before the failure, shows that only the failed operation was undone.
    EXPECT_EQ(Righe(c_, "SELECT count(*) FROM \"" + p_ + "prima\"")[0][0], "0");
    Sql(c_, "ROLLBACK");
    PQfinish(altra);
}

TEST_F(CatalogoPg, WorkstationsOpeningANewFileTogetherAllSucceed) {
    std::vector<std::thread> postazioni;
    // Starting from -1 makes a thread that never stored its outcome fail the check. Each thread
    // writes only its own element and the vector never grows, so no lock is needed.
    std::vector<int> errori(4, -1);
    for (int i = 0; i < 4; ++i)
        postazioni.emplace_back([&, i] {
            // A PGconn may not be used by two threads at once, so each thread opens its own.
            PGconn* c = Connetti();
            errori[i] = ErroreJet([&] {
                db::pg::PreparaCatalogo(c);
                db::pg::AssicuraFile(c, p_, "ProvaCatPg.mdb");
                db::pg::AssicuraFile(c, p_, "2023ProvaCatPg.mdb");
            });
            PQfinish(c);
        });
    for (auto& t : postazioni) t.join();
    EXPECT_THAT(errori, testing::Each(0));
    EXPECT_THAT(db::pg::ElencoFile(c_, p_, "*"), ElementsAre("2023ProvaCatPg.mdb", "ProvaCatPg.mdb"));
}

// The copy tool's tables of the catalog are made by whoever first needs them:
// on a new server several at once, each of whom must get the table, none an
// error from the server's own catalog.
TEST_F(CatalogoPg, CatalogTablesMadeByManySessionsAtOnceAllSucceed) {
    const std::string schema = p_ + "gara";
    Sql(c_, "CREATE SCHEMA \"" + schema + "\"");
    // The race exists only while the table is missing, so each round uses a new name.
    for (int giro = 0; giro < 5; ++giro) {
        const std::string tabella = "\"" + schema + "\".corsa" + std::to_string(giro);
        std::vector<std::thread> sessioni;
        std::vector<int> errori(8, -1);
        std::atomic<int> pronte = 0;
        for (int i = 0; i < 8; ++i)
            sessioni.emplace_back([&, i] {
                PGconn* c = Connetti();
                // Each session connects first and then waits for the other seven, so that the
                // differing connection times do not spread out the creations.
                ++pronte;
                while (pronte < 8) std::this_thread::yield();
                errori[i] = ErroreJet([&] {
                    // IF NOT EXISTS is not enough by itself: two sessions can both find the table
                    // missing, and the later one then fails on a unique index of the server's
                    // catalog. AssicuraTabellaCatalogo has to absorb that.
                    db::pg::AssicuraTabellaCatalogo(c, tabella, "CREATE TABLE IF NOT EXISTS " + tabella + " (a integer)");
                });
                PQfinish(c);
            });
        for (auto& t : sessioni) t.join();
        EXPECT_THAT(errori, testing::Each(0)) << tabella;
    }
}

}  // namespace
