#pragma once
// The fixture of copia-archivi's tests: a database of their own on the test
// server, a data folder made through the data layer, the program run as a
// user runs it, and a workstation as a child process.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/server.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/currency.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/linea.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "tools/copia_archivi_comandi.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

inline const char* Server() { return std::getenv("RIVIZIV_TEST_SERVER"); }

// A connection setting with its database changed.
inline std::string ConDatabase(const std::string& conninfo, const std::string& database) {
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

inline std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program as a user does, its output caught in files.
inline Esito Avvia(const std::vector<std::string>& argomenti) {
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

// Runs the copy in a child process killed at the `volta`-th pass through
// step `passo`, as a power cut would stop it; the child's wait status.
inline int FermataAlPasso(const std::vector<std::string>& argomenti, std::string_view passo, int volta) {
    db::CloseAll();  // connections are never carried across fork
    const pid_t pid = fork();
    if (pid == 0) {
        int volte = 0;
        copia_archivi::OsservaPassi([&](std::string_view p) {
            if (p == passo && ++volte == volta) raise(SIGKILL);
        });
        std::ostringstream out, err;
        _exit(copia_archivi::Esegui(argomenti, out, err));
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    return stato;
}

inline std::string U(std::string_view testo1252) { return text::ToUtf8(testo1252); }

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
        // The copy carries the files a folder holds, whatever they are: the
        // folder holds only those each case writes.
        data_.emplace(TestDataFolder::Vuota{});
    }

    void TearDown() override {
        data_.reset();
        for (const fs::path& p : altre_) fs::remove_all(p);
        if (!c_) return;
        TogliDalServer(prefisso_);
        PQfinish(c_);
    }

    // The server's files under prefixes beginning so, gone.
    void TogliDalServer(const std::string& prefisso) {
        for (const auto& r : Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso}))
            Righe("DROP SCHEMA \"" + r[0] + "\" CASCADE");
        if (!Righe("SELECT to_regclass('jet.files') IS NOT NULL").at(0).at(0).starts_with("f"))
            Righe("DELETE FROM jet.files WHERE starts_with(schema, $1)", {prefisso});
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

    // Every file under `cartella` with its bytes.
    static std::map<std::string, std::string> Contenuto(const fs::path& cartella) {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::recursive_directory_iterator(cartella))
            m[e.path().string()] = e.is_regular_file() ? Leggi(e.path()) : "(cartella)";
        return m;
    }

    static inline std::string server_;
    PGconn* c_ = nullptr;
    std::string prefisso_;
    std::optional<TestDataFolder> data_;
    std::vector<fs::path> altre_;
};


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

// The roads of a folder whose own setting names the server: its files, the
// subfolder they go to, the program started on it.
class CopiaVersoServer : public CopiaArchivi {
protected:
    // `file` made in `cartella` through the data layer, each with booking 1.
    void Archivi(const fs::path& cartella, const std::vector<std::string>& file, const std::string& nome = "vecchio") {
        fs::current_path(cartella);
        db::CloseAll();
        for (const std::string& f : file)
            data_->add(f, "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"NomeCliente", nome}});
        db::CloseAll();
        fs::current_path(data_->path());
    }
    static int Archivi(const fs::path& cartella) {
        int n = 0;
        for (const auto& v : fs::directory_iterator(cartella)) n += v.path().extension() == ".mdb";
        return n;
    }
    // The subfolder the folder's files went aside to; empty when none.
    fs::path Sottocartella(const fs::path& cartella) {
        for (const std::string& v : Voci(cartella))
            if (v.starts_with("ArchiviSQLite-")) return cartella / v;
        return {};
    }
    std::vector<std::string> Accantonati(const fs::path& cartella) {
        const fs::path accanto = Sottocartella(cartella);
        return accanto.empty() ? std::vector<std::string>{} : Voci(accanto);
    }
    // A folder with `file` and a setting that names the test server under a prefix of its own.
    fs::path CartellaSulServer(const std::vector<std::string>& file, std::string& prefisso) {
        static int n = 0;
        const fs::path cartella = NuovaCartella();
        prefisso = prefisso_ + "s" + std::to_string(++n) + "_";
        Archivi(cartella, file);
        std::ofstream(cartella / db::kFileServer) << server_ << "\r\n" << prefisso << "\r\n";
        return cartella;
    }
    // The program's files the case did not make, made on the server under
    // the folder's prefix as a first run makes them: the program starts only
    // where all of its files are.
    void CompletaSulServer(const fs::path& cartella) {
        fs::current_path(cartella);
        db::CloseAll();
        core::ResetGlobals();
        db::PreparaArchivi();
        const std::vector<std::string> presenti = db::ListFiles("*.mdb");
        for (const std::string& f : db::OwnFiles())
            if (std::none_of(presenti.begin(), presenti.end(),
                             [&](const std::string& p) { return text::EqualsNoCase(p, f); }))
                db::OpenDatabase(f);
        db::CloseAll();
        fs::current_path(data_->path());
    }
    // The program started on `cartella` as a workstation starts it: refused
    // with a box matching `rifiuto`, or, without one, started without a word.
    void AvviaProgramma(const fs::path& cartella, const std::optional<forms::TextMatch>& rifiuto = std::nullopt) {
        fs::current_path(cartella);
        db::CloseAll();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        {
            forms::HeadlessDriver ui;
            if (rifiuto) ui.expectMsgBox(*rifiuto, "Avvio", forms::vbOK, forms::vbCritical);
            auto& schermo = ui.start<booking_screen::RIVizivNDT>();
            EXPECT_EQ(schermo.WasUnloaded(), rifiuto.has_value());
            ui.verifyAllExpectationsMet();
        }
        core::ResetGlobals();
        db::CloseAll();
        fs::current_path(data_->path());
    }
};

}  // namespace
