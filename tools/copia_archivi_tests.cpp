// copia-archivi: a small data folder made through the data layer copied to
// the server and back, and the tool's refusals and comparison as a user
// running it sees them (the program is started, its exit code read).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/server.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "tools/copia_archivi_comandi.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// A file of these tests only: every Jet type, and a Counter that is the
// whole key (the row identity itself). The program started by the tests
// does not declare it, so there it is a file of tables made elsewhere.
const db::TableDecl ProvaTipi{db::Table{
    "ProvaCopia.mdb", "Tipi",
    {{"Id", db::Counter}, {"Testo", db::Text(20)}, {"Nota", db::Memo}, {"Giorno", db::Date}, {"Piccolo", db::Byte},
     {"Intero", db::Integer}, {"Lungo", db::Long}, {"Singolo", db::Single}, {"Doppio", db::Double},
     {"Importo", db::Currency}, {"Sì", db::YesNo}},
    db::PrimaryKey{"Id"},
    {db::Index{"Testo", {"Testo"}}}}};

const char* Server() { return std::getenv("RIVIZIV_TEST_SERVER"); }

// A connection setting with its database changed.
std::string ConDatabase(const std::string& conninfo, const std::string& database) {
    char* errore = nullptr;
    PQconninfoOption* opzioni = PQconninfoParse(conninfo.c_str(), &errore);
    if (!opzioni) {
        const std::string msg = errore ? errore : "conninfo";
        PQfreemem(errore);
        throw std::runtime_error(msg);
    }
    const auto quota = [](std::string_view v) {
        std::string out = "'";
        for (char ch : v) {
            if (ch == '\\' || ch == '\'') out += '\\';
            out += ch;
        }
        return out + "'";
    };
    std::string out;
    for (const PQconninfoOption* o = opzioni; o->keyword; ++o)
        if (o->val && *o->val && std::string_view(o->keyword) != "dbname") out += std::string(o->keyword) + "=" + quota(o->val) + " ";
    PQconninfoFree(opzioni);
    return out + "dbname=" + quota(database);
}

struct Esito {
    int codice = -1;
    std::string out, err;  // UTF-8
};

std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program as a user does, its output caught in files.
Esito Avvia(const std::vector<std::string>& argomenti) {
    static int n = 0;
    const fs::path base = fs::temp_directory_path() / ("copia-archivi-" + std::to_string(getpid()) + "-" + std::to_string(++n));
    const std::string out = base.string() + ".out", err = base.string() + ".err";
    db::CloseAll();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fo, 1);
        dup2(fe, 2);
        std::vector<char*> argv{const_cast<char*>(COPIA_ARCHIVI_PROGRAMMA)};
        for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(COPIA_ARCHIVI_PROGRAMMA, argv.data());
        _exit(127);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    Esito e;
    e.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    e.out = Leggi(out);
    e.err = Leggi(err);
    fs::remove(out);
    fs::remove(err);
    return e;
}

std::string U(std::string_view testo1252) { return text::ToUtf8(testo1252); }

class CopiaArchivi : public testing::Test {
protected:
    // A database of the tests' own: replacing files is refused while the
    // program has sessions on the database, and the other tests that run
    // meanwhile on the test server have theirs.
    static void SetUpTestSuite() {
        if (!Server() || !*Server()) return;
        PGconn* c = PQconnectdb(Server());
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        if (PQstatus(c) == CONNECTION_OK) {
            const std::string nome = "copia_archivi_" + std::to_string(getpid());
            PQclear(PQexec(c, ("DROP DATABASE IF EXISTS " + nome).c_str()));
            PGresult* r = PQexec(c, ("CREATE DATABASE " + nome + " TEMPLATE template0 ENCODING 'UTF8'").c_str());
            if (PQresultStatus(r) == PGRES_COMMAND_OK) server_ = ConDatabase(Server(), nome);
            PQclear(r);
        }
        PQfinish(c);
    }
    static void TearDownTestSuite() {
        if (server_.empty()) return;
        PGconn* c = PQconnectdb(Server());
        PQclear(PQexec(c, ("DROP DATABASE IF EXISTS copia_archivi_" + std::to_string(getpid()) + " WITH (FORCE)").c_str()));
        PQfinish(c);
        server_.clear();
    }

    void SetUp() override {
        if (!Server() || !*Server()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        ASSERT_FALSE(server_.empty()) << "database di prova non creato";
        unsetenv("RIVIZIV_TEST_BACKEND");  // the folders here are SQLite folders, whatever the run
        c_ = PQconnectdb(server_.c_str());
        ASSERT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
        PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
        static int n = 0;
        prefisso_ = "t" + std::to_string(getpid()) + "_copia" + std::to_string(++n) + "_";
        data_.emplace();
    }

    void TearDown() override {
        data_.reset();
        for (const fs::path& p : altre_) fs::remove_all(p);
        if (!c_) return;
        for (const auto& r : Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso_}))
            Righe("DROP SCHEMA \"" + r[0] + "\" CASCADE");
        if (!Righe("SELECT to_regclass('jet.files') IS NOT NULL").at(0).at(0).starts_with("f"))
            Righe("DELETE FROM jet.files WHERE starts_with(schema, $1)", {prefisso_});
        PQfinish(c_);
    }

    // Rows of a query on the server, "<null>" for Null.
    std::vector<std::vector<std::string>> Righe(const std::string& sql, const std::vector<std::string>& parametri = {}) {
        std::vector<const char*> valori;
        for (const std::string& p : parametri) valori.push_back(p.c_str());
        PGresult* r = PQexecParams(c_, sql.c_str(), static_cast<int>(valori.size()), nullptr, valori.data(), nullptr, nullptr, 0);
        std::vector<std::vector<std::string>> out;
        const ExecStatusType s = PQresultStatus(r);
        EXPECT_TRUE(s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK) << sql << ": " << PQresultErrorMessage(r);
        for (int i = 0; i < PQntuples(r); ++i) {
            auto& riga = out.emplace_back();
            for (int k = 0; k < PQnfields(r); ++k) riga.push_back(PQgetisnull(r, i, k) ? "<null>" : PQgetvalue(r, i, k));
        }
        PQclear(r);
        return out;
    }

    std::string Tabella(std::string_view file, std::string_view tabella) const {
        return "\"" + db::pg::NomeSchema(prefisso_, file) + "\".\"" + U(tabella) + "\"";
    }

    // The folder of the fixture: bookings of this season and of 2023 with
    // accented texts, amounts, a blank and a Null, a row deleted between two
    // others; the test file with every type; a table no declaration makes;
    // a ".mdb" that is no database and a text file, both left alone.
    void Riempi() {
        data_->add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"NomeCliente", "Rossi Niccolò"}, {"Località", "Forlì"},
                    {"ImpoDoc1", text::Currency::FromRaw(12345678)}, {"Telefono", ""}});
        data_->add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 2}, {"NomeCliente", "Da cancellare"}});
        data_->add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 3}, {"NomeCliente", "Ÿves Œuvre €"},
                    {"ImpoDoc1", text::Currency::FromRaw(-1)}});
        db::OpenDatabase("Scheda_Prenotazione.mdb").Execute("DELETE FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {2});
        data_->add("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"NomeCliente", "Bühler"}});
        data_->add("ProvaCopia.mdb", "Tipi",
                   {{"Testo", "àèìòù ÀÈÌÒÙ"}, {"Nota", "riga 1\r\nriga\t2 \\ fine"}, {"Giorno", "20240229"}, {"Piccolo", 255},
                    {"Intero", -32768}, {"Lungo", 2147483647}, {"Singolo", 0.1f}, {"Doppio", 1.0 / 3.0},
                    {"Importo", text::Currency::FromRaw(-922337203685477)}, {"Sì", true}});
        data_->add("ProvaCopia.mdb", "Tipi", {{"Testo", "vuota"}});
        data_->add("ProvaCopia.mdb", "Tipi", {{"Testo", "terza"}, {"Sì", false}});
        db::OpenDatabase("ProvaCopia.mdb").Execute("DELETE FROM Tipi WHERE Testo = ?", {"vuota"});
        db::CloseAll();
        // A table of the file that no declaration makes, with a text key.
        sqlite3* d = nullptr;
        ASSERT_EQ(sqlite3_open((data_->path() / "ProvaCopia.mdb").c_str(), &d), SQLITE_OK);
        db::detail::RegisterFunctions(d);
        ASSERT_EQ(sqlite3_exec(d,
                               "CREATE TABLE Altro (Sigla TEXT(5) COLLATE JETCI NOT NULL, Valore CURRENCY INTEGER, "
                               "PRIMARY KEY (Sigla));"
                               "INSERT INTO Altro VALUES ('ab', 50000), ('Cd ', NULL)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(d);
        sqlite3_close(d);
        data_->writeText("Vecchio.mdb", {std::string("\x00\x01\x00\x00Standard Jet DB", 19)});
        data_->writeText("Parametri.txt", {"S"});
    }

    std::vector<std::string> Opzioni() const { return {"--server", server_, "--prefisso", prefisso_}; }

    Esito Esegui(std::vector<std::string> argomenti) {
        for (const std::string& o : Opzioni()) argomenti.push_back(o);
        std::ostringstream out, err;
        db::CloseAll();
        Esito e;
        e.codice = copia_archivi::Esegui(argomenti, out, err);
        e.out = out.str();
        e.err = err.str();
        return e;
    }

    Esito Programma(std::vector<std::string> argomenti, bool opzioni = true) {
        if (opzioni)
            for (const std::string& o : Opzioni()) argomenti.push_back(o);
        return Avvia(argomenti);
    }

    fs::path NuovaCartella() {
        std::string modello = (fs::temp_directory_path() / "copia-archivi-XXXXXX").string();
        if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
        altre_.emplace_back(modello);
        return modello;
    }

    std::vector<std::string> Voci(const fs::path& cartella) {
        std::vector<std::string> out;
        for (const auto& v : fs::directory_iterator(cartella)) out.push_back(v.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    static inline std::string server_;
    PGconn* c_ = nullptr;
    std::string prefisso_;
    std::optional<TestDataFolder> data_;
    std::vector<fs::path> altre_;
};

TEST_F(CopiaArchivi, AFolderGoesToTheServerAndBackWithItsRowIdsAndValues) {
    Riempi();
    const fs::path prima = data_->path();
    const Esito verso = Esegui({"verso-server", prima.string()});
    ASSERT_EQ(verso.codice, 0) << verso.out << verso.err;
    EXPECT_THAT(verso.err, HasSubstr("Vecchio.mdb"));  // named as skipped, not copied
    EXPECT_THAT(verso.out, HasSubstr("ProvaCopia.mdb: 2 tabelle, 4 righe"));

    // Stored as the server backend stores them: the row ids with their gap,
    // texts in UTF-8, Null apart from "", amounts in ten-thousandths.
    const std::string scheda = Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione");
    EXPECT_EQ(Righe("SELECT \"_rowid\", \"NomeCliente\", \"" + U("Località") + "\", \"ImpoDoc1\", \"Telefono\" FROM " + scheda +
                    " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", U("Rossi Niccolò"), U("Forlì"), "12345678", ""},
                                                     {"3", U("Ÿves Œuvre €"), "<null>", "-1", "<null>"}}));
    EXPECT_EQ(Righe("SELECT \"_rowid\", \"NomeCliente\" FROM " + Tabella("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione")),
              (std::vector<std::vector<std::string>>{{"1", U("Bühler")}}));
    EXPECT_EQ(Righe("SELECT \"Id\", \"Testo\" FROM " + Tabella("ProvaCopia.mdb", "Tipi") + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", U("àèìòù ÀÈÌÒÙ")}, {"3", "terza"}}));
    EXPECT_EQ(Righe("SELECT \"Sigla\", \"Valore\" FROM " + Tabella("ProvaCopia.mdb", "Altro") + " ORDER BY \"_rowid\""),
              (std::vector<std::vector<std::string>>{{"ab", "50000"}, {"Cd ", "<null>"}}));
    EXPECT_EQ(Righe("SELECT name FROM jet.files WHERE starts_with(schema, $1) ORDER BY 1", {prefisso_}),
              (std::vector<std::vector<std::string>>{{"2023Scheda_Prenotazione.mdb"}, {"ProvaCopia.mdb"}, {"Scheda_Prenotazione.mdb"}}));
    // A table no declaration makes is made as the catalog makes a declared
    // one: its key's index in the layer's order, Nulls first, so that an
    // ordered walk reads it instead of sorting the rows.
    EXPECT_THAT(Righe("SELECT indexdef FROM pg_indexes WHERE schemaname = $1 AND indexname = 'Altro_PrimaryKey'",
                      {db::pg::NomeSchema(prefisso_, "ProvaCopia.mdb")})
                    .at(0)
                    .at(0),
                HasSubstr("NULLS FIRST"));
    // Every table copied has its statistics, for the planner to use from the first search.
    EXPECT_EQ(Righe("SELECT count(*) >= 4, count(*) FILTER (WHERE c.reltuples < 0) FROM pg_class c JOIN pg_namespace n ON "
                    "n.oid = c.relnamespace WHERE starts_with(n.nspname, $1) AND c.relkind = 'r'",
                    {prefisso_}),
              (std::vector<std::vector<std::string>>{{"t", "0"}}));
    // New rows on the server take ids past the copied ones, as SQLite would give.
    EXPECT_EQ(Righe("INSERT INTO " + scheda + " (\"NumeroHotel\", \"NumeroPrenotazione\") VALUES (1, 4) RETURNING \"_rowid\""),
              (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_EQ(Righe("INSERT INTO " + Tabella("ProvaCopia.mdb", "Tipi") + " (\"Testo\") VALUES ('x') RETURNING \"Id\""),
              (std::vector<std::vector<std::string>>{{"4"}}));
    Righe("DELETE FROM " + scheda + " WHERE \"_rowid\" = 4");
    Righe("DELETE FROM " + Tabella("ProvaCopia.mdb", "Tipi") + " WHERE \"Id\" = 4");

    // Back into another folder: the same files, row for row.
    const fs::path dopo = NuovaCartella();
    const Esito da = Esegui({"da-server", dopo.string()});
    ASSERT_EQ(da.codice, 0) << da.out << da.err;
    // The folder's lock was taken, its file made for it: a workstation that
    // starts a booking change meanwhile waits for the copy.
    EXPECT_EQ(Voci(dopo), (std::vector<std::string>{"2023Scheda_Prenotazione.mdb", "ProvaCopia.mdb", "RIViziv.lck",
                                                    "Scheda_Prenotazione.mdb"}));
    {
        copia_archivi::CartellaSqlite a(prima), b(dopo, "nella copia");
        std::ostringstream differenze;
        EXPECT_EQ(copia_archivi::Confronta(a, b, differenze), 0) << differenze.str();
    }

    // The program reads the copy as it read the original.
    const auto tipi = data_->rows("ProvaCopia.mdb", "Tipi");
    const auto trovata = data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "Località = ?", {"FORLÌ  "});
    ASSERT_EQ(trovata.size(), 1u);
    EXPECT_EQ(trovata[0].at("ImpoDoc1"), db::Value(text::Currency::FromRaw(12345678)));
    fs::current_path(dopo);
    db::CloseAll();
    EXPECT_EQ(data_->rows("ProvaCopia.mdb", "Tipi"), tipi);
    EXPECT_EQ(data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "Località = ?", {"FORLÌ  "}), trovata);
    db::CloseAll();
    fs::current_path(prima);
}

TEST_F(CopiaArchivi, ConfrontaNamesEachDifferenceAndEndsWithOne) {
    Riempi();
    ASSERT_EQ(Programma({"verso-server", data_->path().string()}).codice, 0);
    const Esito uguale = Programma({"confronta", data_->path().string()});
    EXPECT_EQ(uguale.codice, 0) << uguale.out << uguale.err;

    Righe("UPDATE " + Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione") +
              " SET \"NomeCliente\" = 'ROSSI', \"ImpoDoc1\" = 12345679 WHERE \"_rowid\" = 1");
    Righe("UPDATE " + Tabella("ProvaCopia.mdb", "Tipi") + " SET \"Nota\" = '' WHERE \"Id\" = 3");
    Righe("DELETE FROM " + Tabella("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione"));
    const Esito diverso = Programma({"confronta", data_->path().string()});
    EXPECT_EQ(diverso.codice, 1) << diverso.out << diverso.err;
    EXPECT_THAT(diverso.out, HasSubstr(U("Scheda_Prenotazione.mdb, Scheda_Prenotazione, riga 1, NomeCliente: nella cartella "
                                         "\"Rossi Niccolò\", sul server \"ROSSI\"")));
    EXPECT_THAT(diverso.out, HasSubstr("Scheda_Prenotazione.mdb, Scheda_Prenotazione, riga 1, ImpoDoc1: nella cartella "
                                       "1234.5678, sul server 1234.5679"));
    EXPECT_THAT(diverso.out, HasSubstr("ProvaCopia.mdb, Tipi, riga 3, Nota: nella cartella Null, sul server \"\""));
    EXPECT_THAT(diverso.out, HasSubstr("2023Scheda_Prenotazione.mdb, Scheda_Prenotazione, riga 1: solo nella cartella"));
    EXPECT_THAT(diverso.out, HasSubstr("4 differenze"));
}

// A workstation started as a child process: it opens `file` of the current
// folder through the data layer, reads it, says so, and keeps it open until
// told to go on; then it renames the first booking to `nome` (when given),
// says so, and ends.
class Postazione {
public:
    Postazione(std::string file, std::string nome = {}) {
        db::CloseAll();  // connections are never carried across fork
        pid_ = fork();
        if (pid_ == 0) {
            int rc = 0;
            try {
                db::Database d = db::OpenDatabase(file);
                d.OpenRecordset("Scheda_Prenotazione").RecordCount();
                pronta_.Send();
                vai_.Wait();
                if (!nome.empty())
                    d.Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = 1", {db::Value(nome)});
                fatto_.Send();
                vai_.Wait();
                db::CloseAll();
            } catch (...) {
                rc = 1;
            }
            _exit(rc);
        }
        pronta_.Wait(10000);
    }
    ~Postazione() { Fine(); }
    bool Scrivi() {
        vai_.Send();
        return fatto_.Wait(15000);
    }
    // True when it ended well.
    bool Fine() {
        if (pid_ <= 0) return esito_;
        vai_.Send();
        vai_.Send();
        int stato = 0;
        waitpid(pid_, &stato, 0);
        pid_ = -1;
        esito_ = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
        return esito_;
    }

private:
    Pipe pronta_, vai_, fatto_;
    pid_t pid_ = -1;
    bool esito_ = false;
};

TEST_F(CopiaArchivi, FilesTheOtherSideHasAreReplacedOnlyWhenAsked) {
    Riempi();
    db::CloseAll();
    // The server named by the folder's own setting.
    data_->writeText(db::kFileServer, {server_, prefisso_});
    const std::string cartella = data_->path().string();
    const Esito prima = Programma({"verso-server", cartella}, false);
    ASSERT_EQ(prima.codice, 0) << prima.err;
    // The folder works on the server from now on: its database files are
    // moved aside, and only the copy's own files stay.
    const std::vector<std::string> voci = Voci(data_->path());
    ASSERT_EQ(voci.size(), 5u);
    const std::string accanto = voci[0];
    EXPECT_THAT(accanto, testing::StartsWith("ArchiviSQLite-"));
    EXPECT_THAT(prima.out, HasSubstr(accanto));
    EXPECT_EQ(voci, (std::vector<std::string>{accanto, "Parametri.txt", "RIViziv.lck", "ServerDati.txt", "Vecchio.mdb"}));
    EXPECT_EQ(Voci(data_->path() / accanto),
              (std::vector<std::string>{"2023Scheda_Prenotazione.mdb", "ProvaCopia.mdb", "Scheda_Prenotazione.mdb"}));
    const std::string scheda = Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione");
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'cambiato' WHERE \"_rowid\" = 1");

    // The technician puts them back to copy them again.
    const auto riporta = [&] {
        for (const std::string& v : Voci(data_->path())) {
            if (!v.starts_with("ArchiviSQLite-")) continue;
            for (const std::string& f : Voci(data_->path() / v)) fs::rename(data_->path() / v / f, data_->path() / f);
            fs::remove(data_->path() / v);
        }
    };
    riporta();
    const Esito rifiutata = Programma({"verso-server", cartella}, false);
    EXPECT_EQ(rifiutata.codice, 2);
    EXPECT_THAT(rifiutata.err, HasSubstr("--sostituisci"));
    EXPECT_THAT(rifiutata.err, HasSubstr("Scheda_Prenotazione.mdb"));
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), "cambiato");

    // While a workstation has one of them open they are not moved, and the
    // server keeps what it had.
    // (One started before the setting was written, on the files.)
    {
        fs::rename(data_->path() / db::kFileServer, data_->path() / "ServerDati.da-parte");
        Postazione postazione("Scheda_Prenotazione.mdb");
        fs::rename(data_->path() / "ServerDati.da-parte", data_->path() / db::kFileServer);
        const Esito inUso = Programma({"verso-server", cartella, "--sostituisci"}, false);
        EXPECT_EQ(inUso.codice, 2) << inUso.out << inUso.err;
        EXPECT_THAT(inUso.err, HasSubstr(U("Il file Scheda_Prenotazione.mdb è in uso")));
        EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), "cambiato");
        EXPECT_TRUE(fs::exists(data_->path() / "Scheda_Prenotazione.mdb"));
        ASSERT_TRUE(postazione.Fine());
    }
    db::CloseAll();

    const Esito sostituita = Programma({"verso-server", cartella, "--sostituisci"}, false);
    EXPECT_EQ(sostituita.codice, 0) << sostituita.err;
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), U("Rossi Niccolò"));
    ASSERT_FALSE(fs::exists(data_->path() / "Scheda_Prenotazione.mdb"));

    // The other way, into the folder that holds the files already.
    riporta();
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'dal server' WHERE \"_rowid\" = 3");
    const std::vector<std::string> conIFile = Voci(data_->path());
    const Esito nellaCartella = Programma({"da-server", cartella}, false);
    EXPECT_EQ(nellaCartella.codice, 2);
    EXPECT_THAT(nellaCartella.err, HasSubstr("--sostituisci"));
    EXPECT_EQ(Voci(data_->path()), conIFile);
    const Esito sostituitaCartella = Programma({"da-server", cartella, "--sostituisci"}, false);
    EXPECT_EQ(sostituitaCartella.codice, 0) << sostituitaCartella.err;
    EXPECT_EQ(Voci(data_->path()), conIFile);
    EXPECT_EQ(Programma({"confronta", cartella}, false).codice, 0);
    copia_archivi::CartellaSqlite letta(data_->path());
    EXPECT_EQ(letta.Saltati().size(), 1u);  // the old Jet file stays where it was
}

TEST_F(CopiaArchivi, TheFolderIsReplacedOnlyWhenNoWorkstationHasItsFilesOpen) {
    Riempi();
    const std::string cartella = data_->path().string();
    ASSERT_EQ(Programma({"verso-server", cartella}).codice, 0);
    const std::string scheda = Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione");
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'dal server' WHERE \"_rowid\" = 3");

    // A workstation has the bookings open: nothing of the folder is touched,
    // and what the workstation saves afterwards stays in the folder.
    Postazione postazione("Scheda_Prenotazione.mdb", "salvato dalla postazione");
    const std::vector<std::string> voci = Voci(data_->path());
    const std::string prima = Leggi(data_->path() / "ProvaCopia.mdb");
    const Esito rifiutata = Programma({"da-server", cartella, "--sostituisci"});
    EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
    EXPECT_THAT(rifiutata.err, HasSubstr("Scheda_Prenotazione.mdb"));
    EXPECT_THAT(rifiutata.err, HasSubstr("in uso: chiudere il programma su ogni postazione"));
    EXPECT_EQ(Voci(data_->path()), voci);
    EXPECT_TRUE(Leggi(data_->path() / "ProvaCopia.mdb") == prima);  // not even the files nobody had open
    ASSERT_TRUE(postazione.Scrivi());
    ASSERT_TRUE(postazione.Fine());
    EXPECT_EQ(data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1").at(0).at("NomeCliente"),
              db::Value("salvato dalla postazione"));
    db::CloseAll();

    // Once it is closed, the copy goes through, and the next workstation reads the server's rows.
    const Esito fatta = Programma({"da-server", cartella, "--sostituisci"});
    EXPECT_EQ(fatta.codice, 0) << fatta.out << fatta.err;
    const auto righe = data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].at("NomeCliente"), db::Value("Rossi Niccolò"));
    EXPECT_EQ(righe[1].at("NomeCliente"), db::Value("dal server"));
    db::CloseAll();
    EXPECT_EQ(Programma({"confronta", cartella}).codice, 0);
}

// A workstation with many files open is found out at once: the folder's
// files are tried together, and the refusal names every one still in use.
TEST_F(CopiaArchivi, FilesInUseAreNamedTogetherInOneRefusal) {
    std::vector<std::string> file;
    for (int anno = 2010; anno < 2022; ++anno) {
        file.push_back(std::to_string(anno) + "Scheda_Prenotazione.mdb");
        data_->add(file.back(), "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", anno}});
    }
    db::CloseAll();
    const std::string cartella = data_->path().string();
    ASSERT_EQ(Programma({"verso-server", cartella}).codice, 0);

    Pipe pronta, vai;
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<db::Database> aperti;
        for (const std::string& f : file) {
            aperti.push_back(db::OpenDatabase(f));
            aperti.back().OpenRecordset("Scheda_Prenotazione").RecordCount();
        }
        pronta.Send();
        vai.Wait();
        _exit(0);
    }
    ASSERT_TRUE(pronta.Wait(10000));
    const Esito rifiutata = Programma({"da-server", cartella, "--sostituisci"});
    vai.Send();
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
    EXPECT_THAT(rifiutata.err, HasSubstr(U("I file 2010Scheda_Prenotazione.mdb, 2011Scheda_Prenotazione.mdb")));
    EXPECT_THAT(rifiutata.err, HasSubstr(U("2021Scheda_Prenotazione.mdb sono in uso")));
}

TEST_F(CopiaArchivi, TheServerIsReplacedOnlyWhenNoWorkstationIsOnIt) {
    Riempi();
    const std::string cartella = data_->path().string();
    ASSERT_EQ(Programma({"verso-server", cartella}).codice, 0);
    const std::string scheda = Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione");
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'sul server' WHERE \"_rowid\" = 1");

    // A workstation of a folder whose tables are on the server.
    const fs::path altra = NuovaCartella();
    {
        std::ofstream(altra / db::kFileServer) << server_ << "\r\n" << prefisso_ << "\r\n";
    }
    fs::current_path(altra);
    Postazione postazione("Scheda_Prenotazione.mdb");
    fs::current_path(data_->path());
    const Esito rifiutata = Programma({"verso-server", cartella, "--sostituisci"});
    EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
    EXPECT_THAT(rifiutata.err, HasSubstr("chiudere il programma su ogni postazione"));
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), "sul server");
    // Nor is a folder replaced from the server while the program works on it.
    const std::string bytes = Leggi(data_->path() / "Scheda_Prenotazione.mdb");
    const Esito rifiutataCartella = Programma({"da-server", cartella, "--sostituisci"});
    EXPECT_EQ(rifiutataCartella.codice, 2) << rifiutataCartella.out << rifiutataCartella.err;
    EXPECT_THAT(rifiutataCartella.err, HasSubstr("chiudere il programma su ogni postazione"));
    EXPECT_TRUE(Leggi(data_->path() / "Scheda_Prenotazione.mdb") == bytes);
    ASSERT_TRUE(postazione.Fine());

    const Esito fatta = Programma({"verso-server", cartella, "--sostituisci"});
    EXPECT_EQ(fatta.codice, 0) << fatta.out << fatta.err;
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), U("Rossi Niccolò"));
}

// The copy back stopped dead at each of its steps: the folder is the old
// one, or it carries the mark that every later run names, until a copy
// done again whole clears it; no hidden folder outlives the next run.
TEST_F(CopiaArchivi, ACopyBackStoppedAtAnyStepLeavesTheOldFolderOrANamedMark) {
    struct Caso {
        const char* passo;
        int volta;
        bool segnata;        // the mark is left
        int nuoviPrima;      // files already the server's when stopped
    };
    for (const Caso caso : {Caso{"copiato", 1, false, 0}, Caso{"segnato", 1, true, 0}, Caso{"spostato", 1, true, 1},
                            Caso{"spostato", 2, true, 2}}) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        static constexpr const char* kFile[] = {"2022Scheda_Prenotazione.mdb", "2023Scheda_Prenotazione.mdb",
                                                "Scheda_Prenotazione.mdb"};
        const fs::path cartella = NuovaCartella();
        const std::string prefisso = prefisso_;
        fs::current_path(cartella);
        db::CloseAll();
        for (const char* f : kFile)
            data_->add(f, "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"NomeCliente", "vecchio"}});
        db::CloseAll();
        ASSERT_EQ(Programma({"verso-server", cartella.string(), "--sostituisci"}).codice, 0);
        for (const char* f : kFile)
            Righe("INSERT INTO " + Tabella(f, "Scheda_Prenotazione") + " (\"NumeroHotel\", \"NumeroPrenotazione\", \"NomeCliente\") VALUES (1, 2, 'nuovo')");

        // Files are put in place in name order.
        const auto nuovi = [&] {
            int n = 0;
            for (const char* f : kFile) {
                fs::current_path(cartella);
                n += data_->count(f, "Scheda_Prenotazione") == 2;
            }
            db::CloseAll();
            return n;
        };
        const auto nascoste = [&] {
            int n = 0;
            for (const std::string& v : Voci(cartella)) n += v.starts_with(".copia-archivi-");
            return n;
        };
        db::CloseAll();
        const int stato = [&] {
            const pid_t pid = fork();
            if (pid == 0) {
                int volte = 0;
                copia_archivi::OsservaPassi([&](std::string_view p) {
                    if (p == caso.passo && ++volte == caso.volta) raise(SIGKILL);
                });
                std::ostringstream out, err;
                _exit(copia_archivi::Esegui({"da-server", cartella.string(), "--sostituisci", "--server", server_,
                                             "--prefisso", prefisso},
                                            out, err));
            }
            int st = 0;
            waitpid(pid, &st, 0);
            return st;
        }();
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the copy was not stopped at its step";
        EXPECT_EQ(nuovi(), caso.nuoviPrima);
        EXPECT_EQ(fs::exists(cartella / db::kFileServer), false);
        EXPECT_EQ(fs::exists(cartella / db::kCopiaInterrotta), caso.segnata);

        if (caso.segnata) {
            // Every run but a replacement names the folder half-way, and the files still to move.
            for (const std::vector<std::string>& comando :
                 {std::vector<std::string>{"confronta", cartella.string()}, std::vector<std::string>{"verso-server", cartella.string()},
                  std::vector<std::string>{"da-server", cartella.string()}}) {
                const Esito e = Programma(comando);
                EXPECT_EQ(e.codice, 2) << comando[0] << ": " << e.out << e.err;
                EXPECT_THAT(e.err, HasSubstr("copia dal server interrotta")) << comando[0];
                EXPECT_THAT(e.err, HasSubstr("da-server CARTELLA --sostituisci")) << comando[0];
                EXPECT_THAT(e.err, HasSubstr(".copia-archivi-")) << comando[0];
                if (caso.nuoviPrima == 1) {
                    EXPECT_THAT(e.err, HasSubstr(U("2023Scheda_Prenotazione.mdb, Scheda_Prenotazione.mdb sono rimasti nella "
                                                   "cartella nascosta")));
                    EXPECT_THAT(e.err, HasSubstr(U("2022Scheda_Prenotazione.mdb è già quello nuovo")));
                }
            }
            EXPECT_EQ(nuovi(), caso.nuoviPrima) << "nothing changed by the refusals";
        } else {
            EXPECT_EQ(nascoste(), 1) << "the killed copy's work is left";
        }

        const Esito ripetuta = Programma({"da-server", cartella.string(), "--sostituisci"});
        EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
        EXPECT_EQ(nuovi(), 3);
        EXPECT_EQ(nascoste(), 0);
        EXPECT_FALSE(fs::exists(cartella / db::kCopiaInterrotta));
        EXPECT_EQ(Programma({"confronta", cartella.string()}).codice, 0);
        fs::current_path(data_->path());
        db::CloseAll();
    }
}

// A role that may not create the schemas is told so in one line, not with
// the statement that failed.
TEST_F(CopiaArchivi, ARoleWithoutThePermissionToCreateIsToldInOneLine) {
    Riempi();
    const std::string ruolo = "copia_senza_permessi_" + std::to_string(getpid());
    Righe("DROP ROLE IF EXISTS " + ruolo);
    Righe("CREATE ROLE " + ruolo + " LOGIN");
    const Esito e = Programma({"verso-server", data_->path().string(), "--server", server_ + " user=" + ruolo}, false);
    Righe("DROP ROLE " + ruolo);
    EXPECT_EQ(e.codice, 2) << e.out << e.err;
    // (for the database, or for the library's schema when another copy made it)
    EXPECT_THAT(e.err, HasSubstr("\nL'utente del server dei dati non ha il permesso necessario: permission denied for "));
    EXPECT_THAT(e.err, HasSubstr("proprietario del database"));
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 2) << "the skipped file's line and this one: " << e.err;
    EXPECT_THAT(e.err, testing::Not(HasSubstr("CREATE SCHEMA")));
}

TEST_F(CopiaArchivi, AFolderWithAnUnfinishedBookingChangeIsRefused) {
    Riempi();
    data_->add("Ripristino.mdb", "Modifiche", {{"Operazione", "Registra"}, {"Postazione", 1}});
    const Esito e = Programma({"verso-server", data_->path().string()});
    EXPECT_EQ(e.codice, 2);
    EXPECT_THAT(e.err, HasSubstr("modifica di prenotazione non conclusa"));
    EXPECT_THAT(e.err, HasSubstr("aprire una volta il programma"));
    EXPECT_THAT(Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso_}), IsEmpty());
}

}  // namespace

// Needs no server: nobody answers at that address.
TEST(CopiaArchiviSenzaServer, AnUnreachableServerIsNamedAndTheFolderLeftAlone) {
    unsetenv("RIVIZIV_TEST_BACKEND");
    TestDataFolder data;
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}});
    db::CloseAll();
    data.writeText(db::kFileServer, {"host=127.0.0.1 port=1 dbname=hotel connect_timeout=2", ""});
    std::vector<std::string> prima;
    for (const auto& v : fs::directory_iterator(data.path())) prima.push_back(v.path().filename().string());
    std::sort(prima.begin(), prima.end());
    for (const char* comando : {"verso-server", "da-server", "confronta"}) {
        const Esito e = Avvia({comando, data.path().string()});
        EXPECT_EQ(e.codice, 2) << comando;
        EXPECT_THAT(e.err, HasSubstr("ServerDati.txt")) << comando;
        EXPECT_THAT(e.err, HasSubstr("Impossibile collegarsi")) << comando;
        std::vector<std::string> dopo;
        for (const auto& v : fs::directory_iterator(data.path())) dopo.push_back(v.path().filename().string());
        std::sort(dopo.begin(), dopo.end());
        EXPECT_EQ(dopo, prima) << comando;
    }
}
