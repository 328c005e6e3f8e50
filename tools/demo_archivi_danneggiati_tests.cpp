// Every database file of the demo folder, damaged from its second page on,
// as a disk or a copy cut short leaves it: its first page and its schema
// still read, so nothing shows until a read meets the damage. Either the
// start refuses naming the file, or the clerk's roads that read it work or
// say that they could not read it: the first booking typed on the card, the
// change of a stored one, and the name's look-up in the unwanted guests.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/server.h"
#include "platform/db/schema.h"
#include "platform/text/text.h"
#include "testsupport/utente_non_root.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
namespace fs = std::filesystem;

}  // namespace

#include "testsupport/server_tests.h"

// The files' tables and fields on the server: a server's alone, so they run with the data folders
// on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("DemoArchiviDanneggiati.OnTheServer*");

namespace {

class DemoArchiviDanneggiati : public DemoStrade {
protected:
    DemoArchiviDanneggiati() {
        db::CloseAll();  // the logs written back into the files
        integra = data.path().parent_path() / (data.path().filename().string() + "-integra");
        fs::copy(data.path(), integra, fs::copy_options::recursive);
    }
    ~DemoArchiviDanneggiati() override { fs::remove_all(integra); }

    // The database files of the folder as delivered.
    std::vector<std::string> FileDemo() const {
        std::vector<std::string> file;
        for (const auto& voce : fs::directory_iterator(integra))
            if (text::EqualsNoCase(voce.path().extension().string(), ".mdb")) file.push_back(voce.path().filename().string());
        std::sort(file.begin(), file.end());
        return file;
    }

    // The folder as delivered again, once no connection of this process is
    // left on any of its files.
    void Ripristina() {
        forms::App().DestroyForms();
        core::ResetGlobals();
        db::CloseAll();
        for (const auto& voce : fs::directory_iterator(data.path())) fs::remove_all(voce.path());
        fs::copy(integra, data.path(), fs::copy_options::recursive);
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
    }
    // The folder as delivered, with `file` damaged from its second page on.
    void Danneggiata(const std::string& file) {
        Ripristina();
        const fs::path percorso = data.path() / file;
        std::string byte;
        {
            std::ifstream in(percorso, std::ios::binary);
            byte.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t pagina = (static_cast<unsigned char>(byte.at(16)) << 8) | static_cast<unsigned char>(byte.at(17));
        ASSERT_GT(byte.size(), pagina) << file << " has no second page";
        for (size_t i = pagina; i < byte.size(); ++i) byte[i] = '\x5A';
        std::ofstream(percorso, std::ios::binary | std::ios::trunc) << byte;
    }

    // The first declared table of the file that has a field no key or index
    // uses (SQLite drops no other), and that field.
    struct Bersaglio {
        std::string tabella, campo;
    };
    static Bersaglio BersaglioDi(const std::string& file) {
        const auto tra = [](const std::vector<std::string>& campi, const std::string& c) {
            return std::any_of(campi.begin(), campi.end(), [&](const std::string& k) { return text::EqualsNoCase(k, c); });
        };
        for (const db::Table* t : db::DeclaredTables(file))
            for (const db::FieldDecl& f : t->fields)
                if (!tra(t->key.fields, f.name) &&
                    std::none_of(t->indexes.begin(), t->indexes.end(), [&](const db::Index& ix) { return tra(ix.fields, f.name); }))
                    return {t->name, f.name};
        return {};
    }
    // Whether a start that goes on makes the file when it is missing.
    static bool FattoSeManca(const std::string& file) { return !db::IsReadOnlyFile(file) && !db::IsOptionalFile(file); }
    // Whether the demo's stored bookings need the file: missing beside them,
    // it is refused (demo_archivi_mancanti_tests.cpp holds the whole table).
    static bool Necessario(const std::string& file) {
        return FattoSeManca(file) && !db::IsLackableFile(file) && !db::IsRebuiltFile(file);
    }
    // A missing file made again from the bookings is said once.
    void RifattoDetto(const std::string& file) {
        if (FattoSeManca(file) && db::IsRebuiltFile(file))
            ui.expectMsgBox(forms::StartsWith("Il file " + file + " non c'era tra gli archivi dei dati"), "Avvio",
                            forms::vbOK, forms::vbInformation);
    }
    static std::string Nome(const std::string& nome1252) { return "\"" + text::ToUtf8(nome1252) + "\""; }
    // Every file of the data folder and what it holds.
    std::map<std::string, std::string> Contenuti() const {
        std::map<std::string, std::string> c;
        for (const auto& voce : fs::recursive_directory_iterator(data.path())) {
            if (!voce.is_regular_file()) continue;
            std::ifstream in(voce.path(), std::ios::binary);
            c[fs::relative(voce.path(), data.path()).string()].assign(std::istreambuf_iterator<char>(in), {});
        }
        return c;
    }
    // A statement run on the file with SQLite itself, as a tool would.
    void SuSQLite(const std::string& file, const std::string& sql) {
        db::CloseAll();
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open((data.path() / file).c_str(), &c), SQLITE_OK);
        // The program's collation, for a tool that rewrites the table.
        sqlite3_create_collation(c, "JETCI", SQLITE_UTF8, nullptr, [](void*, int n, const void* a, int m, const void* b) {
            const int r = std::memcmp(a, b, static_cast<size_t>(std::min(n, m)));
            return r ? r : n - m;
        });
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, &errore), SQLITE_OK) << sql << ": " << (errore ? errore : "");
        sqlite3_free(errore);
        sqlite3_close(c);
    }

    // A new booking typed on the card: a name, two persons, the calendar, a double on
    // bed and breakfast for three low-season nights, saved. `indesiderati`:
    // the box the name's look-up in the unwanted guests shows.
    void NuovaPrenotazione(RIVizivNDT& s, const std::string& indesiderati) {
        ScriviNuova(s, indesiderati);
        Salva(s, riepilogo.prenotazioni + 2);
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?",
                             {riepilogo.prenotazioni + 2}),
                  1);
    }
    // The same booking typed, not saved.
    void ScriviNuova(RIVizivNDT& s, const std::string& indesiderati) {
        s.Text1(0).focus();
        s.Text1(0).type("ZANETTI LUCIA");
        if (!indesiderati.empty())
            ui.expectMsgBox(forms::StartsWith(indesiderati), "Clienti Indesiderati", forms::vbOK, forms::vbExclamation);
        s.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
        s.Text1(4).SetText("2");
        s.Text1(27).focus();
        s.Text1(27).SetText("");
        s.Text1(27).type(std::string(demo::Calendario) + "\r");
        EXPECT_NE(RigaCamera(s, Bassa(45, 3), 3, "DBL", "BB"), "") << "the night's price from the calendar's list";
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                        forms::vbQuestion);
        s.List1(2).select(0);
        ui.verifyAllExpectationsMet();
    }

    // Booking 2 found, its phone changed, saved again.
    void Modifica(RIVizivNDT& s) {
        Trova(s, 2);
        s.Text1(3).SetText("0541 123456");
        Salva(s, 2);
        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = 2",
                                 {demo::Hotel});
        ASSERT_EQ(testata.size(), 1u);
        EXPECT_EQ(text::Trim(testata[0]["Telefono"].AsString()), "0541 123456");
    }

    fs::path integra;
};

// Files that a save never opens pass the start, and their reader on the
// card says it could not read them; every other is refused by the start,
// which names it and leaves it as it is.
TEST_F(DemoArchiviDanneggiati, EachFileStopsTheStartNamingItOrIsSaidWhereItIsRead) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const std::map<std::string, std::string> lettiFuori{
        {"ClientiIndesiderati.mdb",
         "Impossibile leggere l'elenco dei clienti indesiderati:\r\nIl file ClientiIndesiderati.mdb è danneggiato"}};
    const std::vector<std::string> file = FileDemo();
    ASSERT_GT(file.size(), 30u);
    for (const std::string& f : file) {
        SCOPED_TRACE(f);
        Danneggiata(f);
        if (HasFatalFailure()) return;
        const auto fuori = lettiFuori.find(f);
        if (fuori == lettiFuori.end()) {
            ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + f + " è danneggiato"),
                            "Avvio", forms::vbOK, forms::vbCritical);
            RIVizivNDT& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(s.WasUnloaded());
            continue;
        }
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        ASSERT_FALSE(s.WasUnloaded());
        NuovaPrenotazione(s, fuori->second);
        Modifica(s);
    }
    // The folder as delivered: the same roads, without a box.
    Ripristina();
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    NuovaPrenotazione(s, "");
    Modifica(s);
}

// Every file of the folder held to its declaration at the start: a file
// that lost a table or a field, or that the workstation's user cannot write,
// is refused naming the file and what is wrong, where it would otherwise
// pass the start and fail every save, or a save half-way. A file the
// demo's bookings need that is not there (their own rows, the log, the
// registers, the codes) is refused naming it: made again empty it would
// hide theirs. It is refused before anything is made or written: the folder
// stays as it was. The board and the counters are made again from the
// bookings, and said; a file no booking needs is made empty, as the first
// run makes it (an older folder without the events), except those a folder
// may lack (db::OptionalFile) and those another program keeps, which are
// not made. The unwanted guests,
// read only outside a save, are said where they are read; a file another
// program keeps and this one only reads need not be writable.
TEST_F(DemoArchiviDanneggiati, EachFileThatLostATableOrAFieldOrCannotBeWrittenStopsTheStartNamingIt) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const std::optional<passwd> utente = UtenteNonRoot();
    const std::vector<std::string> file = FileDemo();
    ASSERT_GT(file.size(), 30u);
    enum class Guasto { Tabella, Campo, SolaLettura, Mancante };
    for (const std::string& f : file) {
        const bool fuori = text::EqualsNoCase(f, "ClientiIndesiderati.mdb");
        const Bersaglio b = BersaglioDi(f);
        ASSERT_FALSE(b.tabella.empty()) << f << " is no declared file, or has no field to drop";
        for (const Guasto g : {Guasto::Tabella, Guasto::Campo, Guasto::SolaLettura, Guasto::Mancante}) {
            SCOPED_TRACE(f + (g == Guasto::Tabella ? ": table " : g == Guasto::Campo ? ": field " : g == Guasto::SolaLettura ? ": read-only " : ": missing ") +
                         b.tabella + "." + b.campo);
            Ripristina();
            std::string atteso = "Impossibile avviare il programma:\r\nIl file " + f;
            bool passa = fuori;
            switch (g) {
            case Guasto::Tabella:
                SuSQLite(f, "DROP TABLE " + Nome(b.tabella));
                atteso += " è danneggiato: manca la tabella " + b.tabella + ".";
                break;
            case Guasto::Campo:
                SuSQLite(f, "ALTER TABLE " + Nome(b.tabella) + " DROP COLUMN " + Nome(b.campo));
                atteso += " è danneggiato: alla tabella " + b.tabella + " manca il campo " + b.campo + ".";
                break;
            case Guasto::SolaLettura:
                atteso += " non può essere scritto da questa postazione: controllarne i permessi.";
                passa = passa || db::IsReadOnlyFile(f);
                break;
            case Guasto::Mancante:
                fs::remove(data.path() / f);
                atteso += " non c'è tra gli archivi dei dati";
                passa = !Necessario(f);
                if (passa) RifattoDetto(f);
                break;
            }
            if (HasFatalFailure()) return;
            const auto avvio = [&] {
                if (!passa) ui.expectMsgBox(forms::StartsWith(atteso), "Avvio", forms::vbOK, forms::vbCritical);
                RIVizivNDT& s = ui.start<RIVizivNDT>();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(s.WasUnloaded(), !passa);
            };
            if (g == Guasto::Mancante) {
                const std::map<std::string, std::string> prima = Contenuti();
                avvio();
                forms::App().DestroyForms();
                db::CloseAll();
                EXPECT_EQ(fs::exists(data.path() / f), passa && FattoSeManca(f));
                if (!passa) {
                    EXPECT_TRUE(Contenuti() == prima) << "the refused start changed the folder";
                }
                continue;
            }
            if (g != Guasto::SolaLettura) {
                avvio();
                continue;
            }
            if (!utente) {
                ADD_FAILURE() << "no user but root on this machine to start the program as";
                return;
            }
            // The folder open to the user, the file to read only.
            db::CloseAll();
            for (const auto& voce : fs::recursive_directory_iterator(data.path()))
                ::chmod(voce.path().c_str(), voce.is_directory() ? 0777 : 0666);
            ::chmod(data.path().c_str(), 0777);
            ::chmod((data.path() / f).c_str(), 0444);
            const auto& risultato = *::testing::UnitTest::GetInstance()->current_test_info()->result();
            EXPECT_EQ(ComeUtenteNonRoot(*utente, [&] {
                          const int prima = risultato.total_part_count();
                          avvio();
                          return risultato.total_part_count() == prima ? 0 : 1;
                      }),
                      0);
        }
    }
}

// A file that loses a table while the program runs: the save is refused
// before it writes anything (no header or room of the booking without its
// charge lines, no number spent, no recovery left to hold the next save
// up), and once the file is whole again the same save stores the booking
// under the number it would have had.
TEST_F(DemoArchiviDanneggiati, ASaveMeetingAFileThatLostATableStoresNothingAndTheNextSaveStores) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    Ripristina();
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    ScriviNuova(s, "");
    const auto conta = [&](const char* file, const char* tabella, const char* campo) {
        return data.count(file, tabella, std::string(campo) + " = ?", {riepilogo.prenotazioni + 2});
    };
    SuSQLite("Caparre_Prenotazione.mdb", "DROP TABLE Caparre_Prenotazione");
    Operatore();
    const std::string errore =
        "Il file Caparre_Prenotazione.mdb è danneggiato: manca la tabella Caparre_Prenotazione. Il file non è stato "
        "modificato.";
    ui.expectMsgBox("L'errore (3078 - " + errore + ")\r\nha interrotto la registrazione: nulla è stato registrato, riprovo.",
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox("La registrazione non è riuscita:\r\nerrore 3078 - " + errore, "Registra Prenotazione", forms::vbOK,
                    forms::vbCritical);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"), 0);
    EXPECT_EQ(conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"), 0);
    EXPECT_EQ(conta("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente"), 0);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    // The file whole again: the same card saved.
    db::CloseAll();
    fs::copy_file(integra / "Caparre_Prenotazione.mdb", data.path() / "Caparre_Prenotazione.mdb",
                  fs::copy_options::overwrite_existing);
    Salva(s, riepilogo.prenotazioni + 2);
    EXPECT_EQ(conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"), 1);
    EXPECT_EQ(conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"), 1);
}

// A file removed while the program runs, past the start's look: the save
// that meets it stores the booking whole (its header, rooms and charge
// lines, no recovery left behind), and the next save stores too.
TEST_F(DemoArchiviDanneggiati, ASaveMeetingAFileRemovedWhileRunningStoresTheBookingWholeAndTheNextSaveStores) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    Ripristina();
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    ScriviNuova(s, "");
    db::CloseAll();
    ASSERT_TRUE(fs::remove(data.path() / "Caparre_Prenotazione.mdb"));
    Salva(s, riepilogo.prenotazioni + 2);
    const auto conta = [&](const char* file, const char* tabella, const char* campo) {
        return data.count(file, tabella, std::string(campo) + " = ?", {riepilogo.prenotazioni + 2});
    };
    EXPECT_EQ(conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"), 1);
    EXPECT_EQ(conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"), 1);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    Modifica(s);
}

// On the server, where each file is a schema of the server's: a table or a
// field taken from one stops the start naming the file and what is missing;
// so does a table the workstation's user may not write (not the server's
// superuser, whom no right stops), naming the file and the table. A file
// that is not there is as in a folder: refused where the bookings need it,
// otherwise made (but one a folder may lack). A file's pages are
// the server's own to keep.
TEST_F(DemoArchiviDanneggiati, OnTheServerEachFileThatLostATableOrAFieldStopsTheStartNamingIt) {
    const std::string server = TestServerBackend();
    if (server.empty()) GTEST_SKIP() << "a file's schema on the server";
    PGconn* c = PQconnectdb(server.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    const auto sql = [&](const std::string& testo, std::vector<std::string> valori) {
        std::vector<const char*> v;
        for (const std::string& x : valori) v.push_back(x.c_str());
        PGresult* r = PQexecParams(c, testo.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        std::string uno;
        const bool righe = PQresultStatus(r) == PGRES_TUPLES_OK;
        if (righe && PQntuples(r) > 0) uno = PQgetvalue(r, 0, 0);
        if (!righe) {
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << testo << ": " << PQresultErrorMessage(r);
        }
        PQclear(r);
        return uno;
    };
    const auto ident = [&](const std::string& nome) {
        char* q = PQescapeIdentifier(c, nome.c_str(), nome.size());
        std::string out = q;
        PQfreemem(q);
        return out;
    };
    std::vector<std::string> file;
    for (const std::string& f : db::DeclaredFiles())
        if (db::FileExists(f)) file.push_back(f);
    ASSERT_GT(file.size(), 30u);
    // A workstation's user that is not the server's superuser: it may read
    // and write every table of the folder, until a case takes the writing of
    // one away.
    const std::string ruolo = "riviziv_postazione_" + std::to_string(::getpid());
    sql("CREATE ROLE " + ident(ruolo) + " LOGIN", {});
    // Gone with its rights however the test ends.
    struct Pulizia {
        std::string server, drop;
        ~Pulizia() {
            PGconn* c = PQconnectdb(server.c_str());
            PQclear(PQexec(c, drop.c_str()));
            PQfinish(c);
        }
    } pulizia{server, "DROP OWNED BY " + ident(ruolo) + "; DROP ROLE " + ident(ruolo)};
    const auto concedi = [&](const std::string& schema) {
        sql("GRANT USAGE ON SCHEMA " + ident(schema) + " TO " + ident(ruolo), {});
        sql("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + ident(schema) + " TO " + ident(ruolo), {});
        sql("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + ident(schema) + " TO " + ident(ruolo), {});
    };
    concedi("jet");
    for (const std::string& f : file) concedi(db::pg::NomeSchema(data.serverPrefix(), f));
    const auto impostazione = [&](const std::string& connessione) {
        data.writeText(db::kFileServer, {connessione, data.serverPrefix()});
    };
    for (const std::string& f : file) {
        const Bersaglio b = BersaglioDi(f);
        ASSERT_FALSE(b.tabella.empty()) << f << " is no declared file, or has no field to drop";
        const std::string schema = db::pg::NomeSchema(data.serverPrefix(), f);
        const std::string tabella = sql("SELECT table_name FROM information_schema.tables WHERE table_schema = $1 "
                                        "AND lower(table_name) = lower($2)",
                                        {schema, text::ToUtf8(b.tabella)});
        const std::string campo = sql("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 AND "
                                      "table_name = $2 AND lower(column_name) = lower($3)",
                                      {schema, tabella, text::ToUtf8(b.campo)});
        ASSERT_FALSE(tabella.empty() || campo.empty()) << f;
        const std::string qualificata = ident(schema) + "." + ident(tabella);
        enum class Guasto { Tabella, Campo, SolaLettura, Mancante };
        for (const Guasto g : {Guasto::Tabella, Guasto::Campo, Guasto::SolaLettura, Guasto::Mancante}) {
            SCOPED_TRACE(f + (g == Guasto::Mancante ? ": missing " : g == Guasto::Campo ? ": field " : g == Guasto::SolaLettura ? ": read-only " : ": table ") +
                         b.tabella + "." + b.campo);
            forms::App().DestroyForms();
            core::ResetGlobals();
            db::CloseAll();
            files::SetWorkstation({1, 0, ""});
            core::G().NumeroHotel = demo::Hotel;
            std::string atteso = "Impossibile avviare il programma:\r\nIl file " + f;
            bool passa = text::EqualsNoCase(f, "ClientiIndesiderati.mdb");
            // The missing file kept aside under a season's name.
            const std::string accantonato = "ZZ9" + f;
            switch (g) {
            case Guasto::Tabella:
                sql("ALTER TABLE " + qualificata + " RENAME TO " + ident(tabella + "_via"), {});
                atteso += " è danneggiato: manca la tabella " + b.tabella + ".";
                break;
            case Guasto::Campo:
                sql("ALTER TABLE " + qualificata + " RENAME COLUMN " + ident(campo) + " TO " + ident(campo + "_via"), {});
                atteso += " è danneggiato: alla tabella " + b.tabella + " manca il campo " + b.campo + ".";
                break;
            case Guasto::SolaLettura:
                sql("REVOKE INSERT, UPDATE, DELETE ON " + qualificata + " FROM " + ident(ruolo), {});
                impostazione(server + " user=" + ruolo);
                atteso += " non può essere scritto da questa postazione: l'utente del server dei dati non ha il permesso "
                          "di scrivere nella tabella " + b.tabella + " ";
                passa = passa || db::IsReadOnlyFile(f);
                break;
            case Guasto::Mancante:
                db::CopyFile(f, accantonato);
                db::DeleteFile(f);
                db::CloseAll();
                atteso += " non c'è tra gli archivi dei dati";
                passa = !Necessario(f);
                if (passa) RifattoDetto(f);
                break;
            }
            if (!passa) ui.expectMsgBox(forms::StartsWith(atteso), "Avvio", forms::vbOK, forms::vbCritical);
            RIVizivNDT& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(s.WasUnloaded(), !passa);
            forms::App().DestroyForms();
            db::CloseAll();
            switch (g) {
            case Guasto::Tabella:
                sql("ALTER TABLE " + ident(schema) + "." + ident(tabella + "_via") + " RENAME TO " + ident(tabella), {});
                break;
            case Guasto::Campo:
                sql("ALTER TABLE " + qualificata + " RENAME COLUMN " + ident(campo + "_via") + " TO " + ident(campo), {});
                break;
            case Guasto::SolaLettura:
                sql("GRANT INSERT, UPDATE, DELETE ON " + qualificata + " TO " + ident(ruolo), {});
                impostazione(server);
                break;
            case Guasto::Mancante:
                EXPECT_EQ(db::FileExists(f), passa && FattoSeManca(f));
                if (db::FileExists(f)) db::DeleteFile(f);
                db::CopyFile(accantonato, f);
                db::DeleteFile(accantonato);
                db::CloseAll();
                concedi(schema);  // its tables made again
                break;
            }
        }
    }
    PQfinish(c);
}

}  // namespace
