// copia-archivi: a small data folder made through the data layer copied to
// the server and back, and the tool's refusals and comparison as a user
// running it sees them (the program is started, its exit code read).
#include "tools/copia_archivi_prova.h"

#include "core/soggiorni.h"
#include "platform/db/schema.h"

namespace {

// A file of these tests only: every Jet type, and a Counter that is the
// whole key (the row identity itself). The program started by the tests
// does not declare it, so there it is a file of tables made elsewhere.
[[maybe_unused]] const db::TableDecl ProvaTipi{db::Table{
    "ProvaCopia.mdb", "Tipi",
    {{"Id", db::Counter}, {"Testo", db::Text(20)}, {"Nota", db::Memo}, {"Giorno", db::Date}, {"Piccolo", db::Byte},
     {"Intero", db::Integer}, {"Lungo", db::Long}, {"Singolo", db::Single}, {"Doppio", db::Double},
     {"Importo", db::Currency}, {"Sì", db::YesNo}},
    db::PrimaryKey{"Id"},
    {db::Index{"Testo", {"Testo"}}}}};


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

// A server that stops answering in the middle of the comparison, its
// connection open (a paused server): the tool says the connection was lost,
// in the program's words, and ends; run again once the server answers, it
// compares.
TEST_F(CopiaArchivi, ConfrontaOnAServerThatStopsAnsweringEndsAtTheBound) {
    Riempi();
    ASSERT_EQ(Esegui({"verso-server", data_->path().string()}).codice, 0);
    Linea linea(server_);
    if (linea.Connessione().empty()) GTEST_SKIP() << "a line to hold is a server's on a socket folder";
    struct AttesaBreve {
        std::chrono::milliseconds prima = db::pg::ImpostaAttesaMassima(std::chrono::seconds(2));
        ~AttesaBreve() { db::pg::ImpostaAttesaMassima(prima); }
    } attesa;
    const auto confronta = [&] {
        std::ostringstream out, err;
        db::CloseAll();
        Esito e;
        e.codice = copia_archivi::Esegui(
            {"confronta", data_->path().string(), "--server", linea.Connessione(), "--prefisso", prefisso_}, out, err);
        e.out = out.str();
        e.err = err.str();
        return e;
    };
    linea.SospendiAl("FETCH");
    const Esito fermo = confronta();
    EXPECT_TRUE(linea.Sospesa());
    EXPECT_EQ(fermo.codice, 2) << fermo.out << fermo.err;
    EXPECT_THAT(fermo.err, HasSubstr(U("Il collegamento al server dei dati indicato nel file ServerDati.txt si è "
                                       "interrotto (il server non ha risposto per 2 secondi).")));
    linea.Riprendi();
    const Esito ripreso = confronta();
    EXPECT_EQ(ripreso.codice, 0) << ripreso.out << ripreso.err;
}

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
    // Nor when asked to replace: the server changed since the copy, and the
    // folder's old files would take that work away.
    const Esito cambiato = Programma({"verso-server", cartella, "--sostituisci"}, false);
    EXPECT_EQ(cambiato.codice, 2) << cambiato.out << cambiato.err;
    EXPECT_THAT(cambiato.err, HasSubstr(U("Sul server l'archivio Scheda_Prenotazione.mdb è cambiato dopo l'ultima copia")));
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), "cambiato");
    EXPECT_TRUE(fs::exists(data_->path() / "Scheda_Prenotazione.mdb"));
    // The server holds again what was copied, and the technician corrects
    // the folder's file: replacing it is the technician's to ask from now on.
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = $1 WHERE \"_rowid\" = 1", {U("Rossi Niccolò")});
    {
        sqlite3* d = nullptr;
        ASSERT_EQ(sqlite3_open((data_->path() / "Scheda_Prenotazione.mdb").c_str(), &d), SQLITE_OK);
        db::detail::RegisterFunctions(d);
        ASSERT_EQ(sqlite3_exec(d, "UPDATE Scheda_Prenotazione SET NomeCliente = 'corretto' WHERE rowid = 1", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(d);
    }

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
        EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), U("Rossi Niccolò"));
        EXPECT_TRUE(fs::exists(data_->path() / "Scheda_Prenotazione.mdb"));
        ASSERT_TRUE(postazione.Fine());
    }
    db::CloseAll();

    const Esito sostituita = Programma({"verso-server", cartella, "--sostituisci"}, false);
    EXPECT_EQ(sostituita.codice, 0) << sostituita.err;
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"_rowid\" = 1").at(0).at(0), "corretto");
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

    // With every workstation closed the server's change since the copy is
    // still no copy's to replace; once the server holds again what was
    // copied, the replacement goes through.
    const Esito cambiato = Programma({"verso-server", cartella, "--sostituisci"});
    EXPECT_EQ(cambiato.codice, 2) << cambiato.out << cambiato.err;
    EXPECT_THAT(cambiato.err, HasSubstr(U("è cambiato dopo l'ultima copia")));
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = $1 WHERE \"_rowid\" = 1", {U("Rossi Niccolò")});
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
        TogliDalServer(prefisso);  // each case's folder is the first copied to it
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
        const int stato = FermataAlPasso(
            {"da-server", cartella.string(), "--sostituisci", "--server", server_, "--prefisso", prefisso}, caso.passo,
            caso.volta);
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

// What the program left unfinished on either side (a rebuild of the board
// from the bookings cut by a kill, marked in the folder; a booking change
// not completed, on the side copied over) refuses each road of the tool,
// naming it, and changes nothing on either side; with nothing left
// unfinished the same road goes through. The roads: a folder to the server
// and back into a new folder, and each replacing the other side's files.
TEST_F(CopiaArchivi, WorkLeftUnfinishedOnEitherSideRefusesEveryRoadOfTheCopy) {
    enum class Strada { VersoServer, SostituisceServer, DaServer, SostituisceCartella };
    enum class Lasciato { Niente, Ricostruzione, RicostruzioneContatori, Modifica };
    struct Caso {
        Strada strada;
        Lasciato lasciato;
    };
    std::vector<Caso> casi;
    for (const Strada strada : {Strada::VersoServer, Strada::SostituisceServer, Strada::DaServer, Strada::SostituisceCartella})
        for (const Lasciato lasciato :
             {Lasciato::Niente, Lasciato::Ricostruzione, Lasciato::RicostruzioneContatori, Lasciato::Modifica}) {
            // A change under way is found on the side copied over: a new folder, or a new prefix, has none.
            const bool sostituisce = strada == Strada::SostituisceServer || strada == Strada::SostituisceCartella;
            if (lasciato != Lasciato::Modifica || sostituisce) casi.push_back({strada, lasciato});
        }
    int n = 0;
    for (const Caso& c : casi) {
        const bool versoServer = c.strada == Strada::VersoServer || c.strada == Strada::SostituisceServer;
        const bool sostituisce = c.strada == Strada::SostituisceServer || c.strada == Strada::SostituisceCartella;
        SCOPED_TRACE(std::string(c.strada == Strada::VersoServer         ? "to the server"
                                 : c.strada == Strada::SostituisceServer ? "replacing the server's files"
                                 : c.strada == Strada::DaServer          ? "from the server into a new folder"
                                                                         : "replacing the folder's files") +
                     (c.lasciato == Lasciato::Niente          ? ", nothing left unfinished"
                      : c.lasciato == Lasciato::Ricostruzione ? ", the board's rebuild cut"
                      : c.lasciato == Lasciato::RicostruzioneContatori ? ", the counters' rebuild cut"
                                                              : ", a booking change not completed"));
        const std::string prefisso = prefisso_ + "u" + std::to_string(++n) + "_";
        const std::string scheda =
            "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";
        const auto opzioni = [&](std::vector<std::string> a) {
            for (const std::string& o : {std::string("--server"), server_, std::string("--prefisso"), prefisso}) a.push_back(o);
            if (sostituisce) a.push_back("--sostituisci");
            return a;
        };
        // A folder of the data layer's files: a booking, the board (left
        // empty by the cut rebuild), the recovery records.
        const auto nellaCartella = [&](const fs::path& cartella, const std::function<void()>& f) {
            fs::current_path(cartella);
            db::CloseAll();
            f();
            db::CloseAll();
            fs::current_path(data_->path());
        };
        const fs::path cartella = NuovaCartella();
        nellaCartella(cartella, [&] {
            data_->add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                       {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"NomeCliente", "vecchio"}});
            db::OpenDatabase("Disponibilita.mdb");
            db::OpenDatabase("Ripristino.mdb");
        });
        const auto nome = [&](const fs::path& dove) {
            std::string out;
            nellaCartella(dove, [&] {
                const auto r = data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
                out = r.empty() ? "" : r[0].at("NomeCliente").AsString();
            });
            return out;
        };
        // Every road but the first finds the server holding the folder's copy.
        if (c.strada != Strada::VersoServer) {
            ASSERT_EQ(Programma({"verso-server", cartella.string(), "--server", server_, "--prefisso", prefisso}, false).codice, 0);
        }
        // What each road would change: the folder's booking renamed before
        // it replaces the server's; the server's before it replaces the folder's.
        if (c.strada == Strada::SostituisceServer)
            nellaCartella(cartella, [&] {
                db::OpenDatabase("Scheda_Prenotazione.mdb")
                    .Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = ?", {"nuovo", 1});
            });
        if (c.strada == Strada::SostituisceCartella)
            Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'nuovo' WHERE \"NumeroPrenotazione\" = 1");
        const fs::path destinazione = c.strada == Strada::DaServer ? NuovaCartella() : cartella;
        const fs::path laCartella = versoServer ? cartella : destinazione;

        if (c.lasciato == Lasciato::Ricostruzione)
            std::ofstream(laCartella / "Disponibilita.incompleto") << "Ricostruzione di Disponibilita.mdb in corso.\r\n";
        if (c.lasciato == Lasciato::RicostruzioneContatori)
            std::ofstream(laCartella / "Contatori.incompleto") << "Ricostruzione di Contatori.mdb in corso.\r\n";
        if (c.lasciato == Lasciato::Modifica && versoServer) {
            // The server's own, which the folder (without the file) would not replace.
            fs::remove(cartella / "Ripristino.mdb");
            Righe("INSERT INTO \"" + db::pg::NomeSchema(prefisso, "Ripristino.mdb") +
                  "\".\"Modifiche\" (\"Operazione\", \"Postazione\") VALUES ('Registra', 1)");
        }
        if (c.lasciato == Lasciato::Modifica && !versoServer)
            nellaCartella(cartella, [&] { data_->add("Ripristino.mdb", "Modifiche", {{"Operazione", "Registra"}, {"Postazione", 1}}); });

        std::ofstream(laCartella / "RIViziv.lck", std::ios::app);  // the copy's lock, which it makes where missing
        const std::map<std::string, std::string> primaCartella = Contenuto(laCartella);
        const auto sulServer = [&] { return Righe("SELECT \"NomeCliente\" FROM " + scheda); };
        const auto primaServer = c.strada == Strada::VersoServer ? decltype(sulServer()){} : sulServer();
        const Esito e = Programma(opzioni({versoServer ? "verso-server" : "da-server", (versoServer ? cartella : destinazione).string()}), false);
        if (c.lasciato == Lasciato::Niente) {
            // Both sides hold what the copy carried.
            const std::string atteso = sostituisce ? "nuovo" : "vecchio";
            EXPECT_EQ(e.codice, 0) << e.out << e.err;
            EXPECT_EQ(sulServer(), (std::vector<std::vector<std::string>>{{atteso}}));
            EXPECT_EQ(nome(destinazione), atteso);
            continue;
        }
        EXPECT_EQ(e.codice, 2) << e.out << e.err;
        // A record on the server is put back by the program's start there,
        // from a folder that works on the server's files.
        EXPECT_THAT(e.err, HasSubstr(c.lasciato == Lasciato::Modifica && versoServer
                                         ? "aprire una volta il programma su una cartella che usa questi archivi del server"
                                         : "aprire una volta il programma su questi archivi, che la completa"));
        if (c.lasciato == Lasciato::Ricostruzione)
            EXPECT_THAT(e.err, HasSubstr(U("La ricostruzione del file Disponibilita.mdb dalle prenotazioni registrate non è "
                                           "conclusa nella cartella (file Disponibilita.incompleto)")));
        else if (c.lasciato == Lasciato::RicostruzioneContatori)
            EXPECT_THAT(e.err, HasSubstr(U("La ricostruzione del file Contatori.mdb dalle prenotazioni registrate non è "
                                           "conclusa nella cartella (file Contatori.incompleto)")));
        else
            EXPECT_THAT(e.err, HasSubstr(U(std::string("C'è una modifica di prenotazione non conclusa ") +
                                           (versoServer ? "sul server" : "nella cartella") + " (file Ripristino.mdb)")));
        // Nothing changed on either side.
        EXPECT_EQ(Contenuto(laCartella), primaCartella);
        if (c.strada == Strada::VersoServer)
            EXPECT_THAT(Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso}), IsEmpty());
        else
            EXPECT_EQ(sulServer(), primaServer);
    }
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

namespace {

// Two seasons' bookings of one number, each with its change of one room on
// one day, told apart by their registration: the copy to the server keeps
// both, the server's key takes a third booking's change of that room and day,
// and the copy back holds all three, as the folder's key does.
TEST_F(CopiaArchivi, ChangesOfOneNumberTwoSeasonsApartGoToTheServerAndBackUnderTheirOwnKey) {
    const auto cambio = [&](const std::string& marca, const std::string& verso) {
        data_->add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 2}, {"DataCambio", "20270128"}, {"NumeroCameraP", "214"},
                    {"NumeroCameraD", verso}, {"Registrazione", marca}});
    };
    cambio("202601101200", "105");
    cambio("202501101200", "101");
    db::CloseAll();
    ASSERT_EQ(Esegui({"verso-server", data_->path().string()}).codice, 0);
    const std::string tabella = Tabella("Cambio_Prenotazione.mdb", "Cambio_Prenotazione");
    EXPECT_EQ(Righe("SELECT \"Registrazione\", \"NumeroCameraD\" FROM " + tabella + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"202501101200", "101"}, {"202601101200", "105"}}));
    Righe("INSERT INTO " + tabella +
              " (\"NumeroHotel\", \"NumeroPrenotazione\", \"DataCambio\", \"NumeroCameraP\", \"NumeroCameraD\", "
              "\"Registrazione\") VALUES (1, 2, '20270128', '214', '107', $1)",
          {"202401101200"});
    const fs::path dopo = NuovaCartella();
    const Esito da = Esegui({"da-server", dopo.string()});
    ASSERT_EQ(da.codice, 0) << da.out << da.err;
    fs::current_path(dopo);
    db::CloseAll();
    std::vector<std::string> letti;
    for (auto& r : data_->rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione"))
        letti.push_back(r["Registrazione"].AsString() + " " + r["NumeroCameraD"].AsString());
    std::sort(letti.begin(), letti.end());
    EXPECT_EQ(letti, (std::vector<std::string>{"202401101200 107", "202501101200 101", "202601101200 105"}));
    // And the copy back still takes a fourth booking's change of that room and day.
    data_->add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
               {{"NumeroHotel", 1}, {"NumeroPrenotazione", 2}, {"DataCambio", "20270128"}, {"NumeroCameraP", "214"},
                {"NumeroCameraD", "108"}, {"Registrazione", "202301101200"}});
    EXPECT_EQ(data_->count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = 1"), 4);
    db::CloseAll();
    fs::current_path(data_->path());
}

// Every table of stays the bound of the room check reads (as declared), its
// longest stay brought by the copy tool: to the server, then back into
// another folder, each side draws its bound from it, so the reads of the
// nights inside that stay still meet it.
TEST_F(CopiaArchivi, TheLongestStayOfEveryTableOfStaysBoundsTheReadsOnEitherSideOfTheCopy) {
    const std::vector<core::TabellaSoggiorni> tabelle = core::TabelleSoggiorni();
    ASSERT_FALSE(tabelle.empty());
    for (const core::TabellaSoggiorni& t : tabelle) {
        // A row of its stay: the declared key's other fields given a value of their type.
        const auto riga = [&](int32_t n, const std::string& arrivo, const std::string& partenza) {
            std::map<std::string, db::Value> campi{{"NumeroHotel", 1}, {"NumeroPrenotazione", n},
                                                   {"DataArrivo", arrivo}, {"DataPartenza", partenza}};
            for (const db::Table* d : db::DeclaredTables(t.file)) {
                if (!text::EqualsNoCase(d->name, t.tabella)) continue;
                for (const std::string& k : d->key.fields)
                    for (const db::FieldDecl& f : d->fields)
                        if (text::EqualsNoCase(f.name, k) && !campi.contains(k))
                            campi[k] = f.type.kind == db::Kind::Text ? db::Value("1") : db::Value(1);
            }
            db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(t.tabella);
            rs.AddNew();
            for (const auto& [campo, valore] : campi) rs[campo] = valore;
            rs.Update();
        };
        for (int i = 0; i < 10; ++i) {  // short stays beside it
            char arrivo[9], partenza[9];
            std::snprintf(arrivo, sizeof arrivo, "202403%02d", 1 + i * 2);
            std::snprintf(partenza, sizeof partenza, "202403%02d", 3 + i * 2);
            riga(100 + i, arrivo, partenza);
        }
        riga(1, "20231201", "20240501");  // 152 nights
    }
    db::CloseAll();
    const auto raggiunge = [&](const std::string& dove) {
        db::CloseAll();
        for (const core::TabellaSoggiorni& t : tabelle) {
            SCOPED_TRACE(dove + ": " + t.tabella);
            const auto limiti = core::LimitiSoggiorni(1, t.file, "20240212", "20240213");
            ASSERT_TRUE(limiti.has_value());
            EXPECT_LE(limiti->arrivoDal, "20231201");
            EXPECT_GE(limiti->partenzaAl, "20240501");
        }
        db::CloseAll();
    };
    raggiunge("the folder");
    const Esito verso = Esegui({"verso-server", data_->path().string()});
    ASSERT_EQ(verso.codice, 0) << verso.out << verso.err;
    data_->writeText(db::kFileServer, {server_, prefisso_});  // the folder now works on the copy
    raggiunge("the server");
    const fs::path dopo = NuovaCartella();
    const Esito da = Esegui({"da-server", dopo.string()});
    ASSERT_EQ(da.codice, 0) << da.out << da.err;
    fs::current_path(dopo);
    raggiunge("the folder copied back");
    fs::current_path(data_->path());
}

}  // namespace
