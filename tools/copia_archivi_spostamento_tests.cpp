// copia-archivi on the roads a site's technician meets after the copy: the
// folder's files moved aside and stopped half-way, the program started on
// the folder and the next run, the answer to the copy's end lost, the
// replacement of the server from older files, the workstations of other
// folders sharing the database, the copy back into a folder with other files.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "core/ripristino.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"
#include "tools/copia_archivi_interno.h"
#include "tools/copia_archivi_prova.h"

namespace {

const std::vector<std::string> kTreFile = {"2022Scheda_Prenotazione.mdb", "2023Scheda_Prenotazione.mdb",
                                        "Scheda_Prenotazione.mdb"};

std::string Escluso(const std::string& testo) {
    std::string out;
    for (char ch : testo) {
        if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) out += '\\';
        out += ch;
    }
    return out;
}

// The start's refusal of a folder that holds the move's mark: it names the
// folder and the command that settles the copy.
forms::TextMatch RifiutoDelloSpostamento(const fs::path& cartella) {
    const std::string nome = Escluso(fs::canonical(cartella).string());
    return forms::MatchesRegex("La copia degli archivi di questa cartella \\(" + nome + "\\)[\\s\\S]*copia-archivi verso-server " +
                               nome + " prima di avviare il programma\\.");
}

// The folder's own setting names the server: after the copy its files go
// aside. Stopped dead at each step, the folder keeps the mark, the program
// works on the server only once the server has the copy, and the next run
// finishes the move: it never copies the folder's files over what the
// workstations saved on the server meanwhile, even when asked to replace.
TEST_F(CopiaVersoServer, AMoveAsideStoppedAtAnyStepIsFinishedByTheNextRunAndNeverReplacesTheServer) {
    struct Caso {
        const char* passo;
        int volta;
        bool sulServer;  // the server kept the copy before the stop
        int spostati;    // files already aside
    };
    int n = 0;
    for (const Caso caso : {Caso{"segnato", 1, false, 0}, Caso{"copiato", 1, true, 0}, Caso{"accantonato", 1, true, 1},
                            Caso{"accantonato", 2, true, 2}}) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        const fs::path cartella = NuovaCartella();
        const std::string prefisso = prefisso_ + std::to_string(++n) + "_";
        Archivi(cartella, kTreFile);
        std::ofstream(cartella / db::kFileServer) << server_ << "\r\n" << prefisso << "\r\n";
        const int stato = FermataAlPasso({"verso-server", cartella.string()}, caso.passo, caso.volta);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the copy was not stopped at its step";
        EXPECT_TRUE(fs::exists(cartella / db::kAccantonamentoInterrotto));
        EXPECT_EQ(Archivi(cartella), 3 - caso.spostati);
        const std::string scheda = "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";

        if (caso.sulServer) {
            // The other commands name the move to finish, and leave the folder as it is.
            for (const char* comando : {"da-server", "confronta"}) {
                const Esito e = Programma({comando, cartella.string()}, false);
                EXPECT_EQ(e.codice, 2) << comando << ": " << e.out << e.err;
                EXPECT_THAT(e.err, HasSubstr("spostamento dei file in ArchiviSQLite-")) << comando;
                EXPECT_THAT(e.err, HasSubstr("copia-archivi verso-server CARTELLA")) << comando;
            }
            EXPECT_EQ(Archivi(cartella), 3 - caso.spostati);
            // A workstation works on the server, which has the data.
            fs::current_path(cartella);
            {
                Postazione postazione("Scheda_Prenotazione.mdb", "salvato sul server");
                ASSERT_TRUE(postazione.Scrivi());
                ASSERT_TRUE(postazione.Fine());
            }
            fs::current_path(data_->path());
        } else {
            // Nothing reached the server: the program does not start there,
            // and says that the folder still holds the files to copy.
            fs::current_path(cartella);
            db::CloseAll();
            try {
                db::PreparaArchivi();
                ADD_FAILURE() << "the program worked on a server that has nothing of the folder";
            } catch (const db::Error& e) {
                EXPECT_THAT(e.Description(), HasSubstr("non ci sono archivi con il prefisso \"" + prefisso + "\""));
                EXPECT_THAT(e.Description(), HasSubstr("ci sono ancora 3 file di archivio"));
            }
            db::CloseAll();
            fs::current_path(data_->path());
            EXPECT_THAT(Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso}), IsEmpty());
            // Nor does the comparison take the mark for a copy the server holds.
            const Esito confronto = Programma({"confronta", cartella.string()}, false);
            EXPECT_EQ(confronto.codice, 2) << confronto.out << confronto.err;
            EXPECT_THAT(confronto.err, HasSubstr(U("il server non ha questa copia, e i dati sono ancora nei file della cartella")));
        }

        const Esito ripetuta = Programma({"verso-server", cartella.string(), "--sostituisci"}, false);
        EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
        EXPECT_THAT(ripetuta.out, HasSubstr(U(caso.sulServer ? "è stato completato" : "Copiati sul server 3 archivi")));
        EXPECT_FALSE(fs::exists(cartella / db::kAccantonamentoInterrotto));
        EXPECT_EQ(Archivi(cartella), 0);
        EXPECT_EQ(Accantonati(cartella), kTreFile);
        EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda + " WHERE \"NumeroPrenotazione\" = 1"),
                  (std::vector<std::vector<std::string>>{{caso.sulServer ? "salvato sul server" : "vecchio"}}));
    }
}

// Several data folders share the database under their prefixes: a copy
// that replaces one folder's files waits only for that folder's workstations.
TEST_F(CopiaVersoServer, OnlyTheWorkstationsOfTheFolderBeingReplacedStopTheReplacement) {
    Riempi();
    const std::string cartella = data_->path().string();
    ASSERT_EQ(Programma({"verso-server", cartella}).codice, 0);
    const auto postazioneSu = [&](const std::string& prefisso) {
        const fs::path altra = NuovaCartella();
        Archivi(altra, {"Scheda_Prenotazione.mdb"}, "altra cartella");
        const Esito copia = Programma({"verso-server", altra.string(), "--server", server_, "--prefisso", prefisso}, false);
        EXPECT_TRUE(copia.codice == 0 || copia.err.find(U("esistono già")) != std::string::npos) << copia.err;
        for (const auto& v : fs::directory_iterator(altra))
            if (v.path().extension() == ".mdb") fs::remove(v.path());
        std::ofstream(altra / db::kFileServer) << server_ << "\r\n" << prefisso << "\r\n";
        fs::current_path(altra);
        auto p = std::make_unique<Postazione>("Scheda_Prenotazione.mdb");
        fs::current_path(cartella);
        return p;
    };

    const std::string altro = "t" + std::to_string(getpid()) + "_altra_";
    {
        auto postazione = postazioneSu(altro);
        const Esito fatta = Programma({"verso-server", cartella, "--sostituisci"});
        EXPECT_EQ(fatta.codice, 0) << fatta.out << fatta.err;
        ASSERT_TRUE(postazione->Fine());
    }
    {
        auto postazione = postazioneSu(prefisso_);
        const Esito rifiutata = Programma({"verso-server", cartella, "--sostituisci"});
        EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
        EXPECT_THAT(rifiutata.err, HasSubstr(U("Il programma è aperto su altre postazioni (1 collegamenti agli archivi con il "
                                               "prefisso " + prefisso_ + ")")));
        ASSERT_TRUE(postazione->Fine());
    }
    for (const auto& r : Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", {altro}))
        Righe("DROP SCHEMA \"" + r[0] + "\" CASCADE");
    Righe("DELETE FROM jet.files WHERE starts_with(schema, $1)", {altro});
}

// The server ends every session of an idle workstation, as a restart does:
// the workstation takes its presence again without being touched, and the
// replacement is still refused until it closes.
TEST_F(CopiaVersoServer, AWorkstationIdleAcrossAServerRestartStillStopsTheReplacement) {
    Riempi();
    const std::string cartella = data_->path().string();
    ASSERT_EQ(Programma({"verso-server", cartella}).codice, 0);
    const fs::path altra = NuovaCartella();
    std::ofstream(altra / db::kFileServer) << server_ << "\r\n" << prefisso_ << "\r\n";
    fs::current_path(altra);
    Postazione postazione("Scheda_Prenotazione.mdb");
    fs::current_path(cartella);
    const auto rifiutata = [&] {
        const Esito e = Programma({"verso-server", cartella, "--sostituisci"});
        EXPECT_EQ(e.codice, 2) << e.out << e.err;
        EXPECT_THAT(e.err, HasSubstr(U("Il programma è aperto su altre postazioni (1 collegamenti agli archivi con il "
                                       "prefisso " + prefisso_ + ")")));
    };
    rifiutata();

    // The workstation's sessions: this process's own are left to the tests that follow.
    std::vector<int> nostre = db::pg::PidSessioniDati();
    nostre.push_back(db::pg::PidConnessioneBlocchi());
    std::string escluse = "{0";
    for (int pid : nostre) escluse += "," + std::to_string(pid);
    const auto prima = Righe("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                             "AND application_name = 'riviziv' AND pid <> pg_backend_pid() AND pid <> ALL($1::int[])",
                             {escluse + "}"});
    ASSERT_FALSE(prima.empty());
    for (const auto& r : prima) Righe("SELECT pg_terminate_backend($1::int, 10000)", {r[0]});
    // Until the workstation is back on the server (connections are refused
    // for a while after a real restart; here only the sessions ended).
    const std::string presenza =
        "SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted AND classid = $1::int8::oid "
        "AND objid = $2::int8::oid AND objsubid = 2";
    const std::vector<std::string> chiave = {std::to_string(static_cast<std::uint32_t>(db::pg::kClassePresenza)),
                                             std::to_string(static_cast<std::uint32_t>(db::pg::ChiavePresenza(prefisso_)))};
    for (int i = 0; i < 1200; ++i) {
        const auto ora = Righe(presenza, chiave);
        if (!ora.empty() && std::find(prima.begin(), prima.end(), ora.front()) == prima.end()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    rifiutata();

    ASSERT_TRUE(postazione.Fine());
    const Esito fatta = Programma({"verso-server", cartella, "--sostituisci"});
    EXPECT_EQ(fatta.codice, 0) << fatta.out << fatta.err;
}

// The copy back into a folder that holds other database files leaves them,
// and says so: the comparison that names them next is no surprise.
TEST_F(CopiaVersoServer, ACopyBackNamesTheFolderFilesItLeftAlone) {
    Riempi();
    ASSERT_EQ(Programma({"verso-server", data_->path().string()}).codice, 0);
    const fs::path dopo = NuovaCartella();
    Archivi(dopo, {"Scheda_Prenotazione.mdb", "2019Scheda_Prenotazione.mdb"});
    const Esito copia = Programma({"da-server", dopo.string(), "--sostituisci"});
    EXPECT_EQ(copia.codice, 0) << copia.out << copia.err;
    EXPECT_THAT(copia.out, HasSubstr(U("Lasciato nella cartella com'era, perché non è un archivio del server: "
                                       "2019Scheda_Prenotazione.mdb (confronta lo indica come differenza).")));
    const Esito confronto = Programma({"confronta", dopo.string()});
    EXPECT_EQ(confronto.codice, 1) << confronto.out << confronto.err;
    EXPECT_THAT(confronto.out, HasSubstr("2019Scheda_Prenotazione.mdb: solo nella cartella"));
}

// Stopped dead at every step after the server kept the copy, then as the
// technician goes on: the program refuses the folder and creates nothing
// there, with or without the setting (a start on the folder's SQLite files
// would book on a folder half moved away); the next run finishes the move,
// and the program then starts on the server. RIVIZIV_ARCHIVI sets how many
// files the folder holds (default 3: the steps are one more).
TEST_F(CopiaVersoServer, AMoveStoppedAfterTheCommitKeepsTheProgramOffTheFolderUntilTheNextRunFinishesIt) {
    std::vector<std::string> file = kTreFile;
    if (const char* n = std::getenv("RIVIZIV_ARCHIVI"); n && std::atoi(n) > 3)
        for (int anno = 2021; static_cast<int>(file.size()) < std::atoi(n); --anno)
            file.push_back(std::to_string(anno) + "Scheda_Prenotazione.mdb");
    std::sort(file.begin(), file.end());
    struct Caso {
        const char* passo;
        int volta;
    };
    std::vector<Caso> casi{{"copiato", 1}};
    for (int volta = 1; volta <= static_cast<int>(file.size()); ++volta) casi.push_back({"accantonato", volta});
    int rifiutati = 0, finiti = 0, avviati = 0;
    for (const Caso caso : casi) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        std::string prefisso;
        const fs::path cartella = CartellaSulServer(file, prefisso);
        ASSERT_TRUE(WIFSIGNALED(FermataAlPasso({"verso-server", cartella.string()}, caso.passo, caso.volta)));
        ASSERT_TRUE(fs::exists(cartella / db::kAccantonamentoInterrotto));

        const auto prima = Contenuto(cartella);
        fs::rename(cartella / db::kFileServer, data_->path() / "ServerDati.da-parte");
        AvviaProgramma(cartella, RifiutoDelloSpostamento(cartella));
        fs::rename(data_->path() / "ServerDati.da-parte", cartella / db::kFileServer);
        AvviaProgramma(cartella, RifiutoDelloSpostamento(cartella));
        const bool intatta = Contenuto(cartella) == prima;
        EXPECT_TRUE(intatta) << "the refused starts changed the folder";
        rifiutati += intatta && !HasFailure();

        const int restanti = static_cast<int>(file.size()) - (caso.passo == std::string("copiato") ? 0 : caso.volta);
        const Esito ripetuta = Programma({"verso-server", cartella.string()}, false);
        EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
        EXPECT_THAT(ripetuta.out, HasSubstr(U("è stato completato (" + std::to_string(restanti) + " file spostati ora)")));
        EXPECT_FALSE(fs::exists(cartella / db::kAccantonamentoInterrotto));
        EXPECT_EQ(Archivi(cartella), 0);
        EXPECT_EQ(Accantonati(cartella), file);
        finiti += !HasFailure();
        CompletaSulServer(cartella);
        AvviaProgramma(cartella);
        EXPECT_EQ(Archivi(cartella), 0) << "the program works on the server";
        avviati += !HasFailure();
    }
    std::cout << casi.size() << " stops of a copy of " << file.size() << " files: " << rifiutati
              << " with both starts refused and the folder untouched, " << finiti << " finished by the next run, " << avviati
              << " with the program started on the server after it\n";
}

// Saved in the folder after the copy (by a start made before the folder was
// refused: a file made again after its first went aside, a file changed, a
// file the copy never saw): the next run moves nothing and names them; with
// them taken out of the folder, it finishes the move.
TEST_F(CopiaVersoServer, AMoveWhoseFolderChangedSinceTheCopyMovesNothingAndNamesTheChangedFiles) {
    std::string prefisso;
    const fs::path cartella = CartellaSulServer(kTreFile, prefisso);
    ASSERT_TRUE(WIFSIGNALED(FermataAlPasso({"verso-server", cartella.string()}, "accantonato", 1)));
    ASSERT_EQ(Accantonati(cartella), std::vector<std::string>{"2022Scheda_Prenotazione.mdb"});
    const fs::path accanto = Sottocartella(cartella) / "2022Scheda_Prenotazione.mdb";
    const std::string spostato = Leggi(accanto);
    fs::rename(cartella / db::kFileServer, data_->path() / "ServerDati.da-parte");
    Archivi(cartella, {"2021Scheda_Prenotazione.mdb", "2022Scheda_Prenotazione.mdb"}, "salvato dopo la copia");
    fs::current_path(cartella);
    db::OpenDatabase("Scheda_Prenotazione.mdb").Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ?", {"cambiato"});
    db::CloseAll();
    fs::current_path(data_->path());
    fs::rename(data_->path() / "ServerDati.da-parte", cartella / db::kFileServer);

    const auto prima = Contenuto(cartella);
    const Esito rifiutata = Programma({"verso-server", cartella.string()}, false);
    EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
    EXPECT_THAT(rifiutata.err, HasSubstr(U("i file 2021Scheda_Prenotazione.mdb, 2022Scheda_Prenotazione.mdb, "
                                           "Scheda_Prenotazione.mdb non sono più quelli che la copia ha portato sul server")));
    EXPECT_THAT(rifiutata.err, HasSubstr(U("Nessun file è stato spostato")));
    EXPECT_EQ(Contenuto(cartella), prima);
    EXPECT_TRUE(Leggi(accanto) == spostato);

    // As the message says: those files out of the folder, kept, and the copy again.
    const fs::path tenuti = NuovaCartella();
    for (const char* f : {"2021Scheda_Prenotazione.mdb", "2022Scheda_Prenotazione.mdb", "Scheda_Prenotazione.mdb"})
        fs::rename(cartella / f, tenuti / f);
    const Esito finita = Programma({"verso-server", cartella.string()}, false);
    EXPECT_EQ(finita.codice, 0) << finita.out << finita.err;
    EXPECT_THAT(finita.out, HasSubstr(U("è stato completato (1 file spostati ora)")));
    EXPECT_EQ(Accantonati(cartella), (std::vector<std::string>{"2022Scheda_Prenotazione.mdb", "2023Scheda_Prenotazione.mdb"}));
    EXPECT_FALSE(fs::exists(cartella / db::kAccantonamentoInterrotto));
}

// The server's answer to the copy's end lost (its session cut as the copy
// commits): the tool says that the server may hold the copy and that the
// next run settles it; the program keeps off the folder until then, and
// the next run copies again, the server having kept nothing.
TEST_F(CopiaVersoServer, ACopyWhoseCommitAnswerIsLostIsSettledByTheNextRun) {
    std::string prefisso;
    const fs::path cartella = CartellaSulServer(kTreFile, prefisso);
    copia_archivi::OsservaPassi([&](std::string_view passo) {
        if (passo == "segnato")
            Righe("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE application_name = 'copia-archivi' "
                  "AND datname = current_database()");
    });
    std::ostringstream out, err;
    db::CloseAll();
    const int codice = copia_archivi::Esegui({"verso-server", cartella.string()}, out, err);
    copia_archivi::OsservaPassi(nullptr);
    EXPECT_EQ(codice, 2) << out.str() << err.str();
    EXPECT_THAT(err.str(), HasSubstr(U("il server può averla già tenuta. La prossima esecuzione di copia-archivi "
                                       "verso-server CARTELLA lo accerta")));
    EXPECT_THAT(err.str(), testing::Not(HasSubstr(U("l'operazione può essere ripetuta"))));
    ASSERT_TRUE(fs::exists(cartella / db::kAccantonamentoInterrotto));
    EXPECT_EQ(Archivi(cartella), 3);

    AvviaProgramma(cartella, RifiutoDelloSpostamento(cartella));
    const Esito confronto = Programma({"confronta", cartella.string()}, false);
    EXPECT_EQ(confronto.codice, 2) << confronto.out << confronto.err;
    EXPECT_THAT(confronto.err, HasSubstr(U("il server non ha questa copia, e i dati sono ancora nei file della cartella")));
    const Esito ripetuta = Programma({"verso-server", cartella.string()}, false);
    EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
    EXPECT_THAT(ripetuta.out, HasSubstr("Copiati sul server 3 archivi"));
    EXPECT_EQ(Accantonati(cartella), kTreFile);
    CompletaSulServer(cartella);
    AvviaProgramma(cartella);
}

// The files moved aside put back after the server changed: refused, and
// still refused after each copy of the server into another folder (which
// the refusal advises), whose own files then replace the server's.
TEST_F(CopiaVersoServer, TheReplacementGuardHoldsWhateverCopiesIntoOtherFoldersCameBetween) {
    std::string prefisso;
    const fs::path cartella = CartellaSulServer(kTreFile, prefisso);
    ASSERT_EQ(Programma({"verso-server", cartella.string()}, false).codice, 0);
    const std::string scheda = "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";
    Righe("UPDATE " + scheda + " SET \"NomeCliente\" = 'sul server'");
    const fs::path accanto = Sottocartella(cartella);
    for (const std::string& f : Voci(accanto)) fs::rename(accanto / f, cartella / f);
    fs::remove(accanto);
    const auto sostituisci = [&] {
        const Esito e = Programma({"verso-server", cartella.string(), "--sostituisci"}, false);
        EXPECT_EQ(e.codice, 2) << e.out << e.err;
        EXPECT_THAT(e.err, HasSubstr(U("Sul server l'archivio Scheda_Prenotazione.mdb è cambiato dopo l'ultima copia tra il "
                                       "file della cartella e il server: sostituirlo con il file della cartella perderebbe")));
        EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda), (std::vector<std::vector<std::string>>{{"sul server"}}));
        EXPECT_EQ(Archivi(cartella), 3);
    };
    sostituisci();
    fs::path altra;
    for (int volta = 0; volta < 3; ++volta) {
        altra = NuovaCartella();
        const Esito copiata = Programma({"da-server", altra.string(), "--server", server_, "--prefisso", prefisso}, false);
        ASSERT_EQ(copiata.codice, 0) << copiata.out << copiata.err;
        sostituisci();
    }

    // The other folder's files are the server's: they may replace it.
    const Esito daAltra =
        Programma({"verso-server", altra.string(), "--sostituisci", "--server", server_, "--prefisso", prefisso}, false);
    EXPECT_EQ(daAltra.codice, 0) << daAltra.out << daAltra.err;
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda), (std::vector<std::vector<std::string>>{{"sul server"}}));
}

// A copy to a server the folder does not work on (named by the options):
// the folder's files take the copy's number after the server kept it.
// Stopped dead before the commit, after it, and between the files, the
// folder is never left half numbered: the folder's work done since is then
// copied over the server as asked, the server having nothing newer.
TEST_F(CopiaVersoServer, ACopyStoppedWhileItNumbersTheFolderIsFinishedByTheNextRun) {
    struct Caso {
        const char* passo;
        int volta;
        bool sulServer;  // the server kept the copy before the stop
    };
    int n = 0;
    for (const Caso caso : {Caso{"segnato", 1, false}, Caso{"copiato", 1, true}, Caso{"numerato", 1, true},
                            Caso{"numerato", 2, true}, Caso{"numerato", 3, true}}) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        const fs::path cartella = NuovaCartella();
        const std::string prefisso = prefisso_ + "n" + std::to_string(++n) + "_";
        Archivi(cartella, kTreFile);
        const std::vector<std::string> opzioni{"--server", server_, "--prefisso", prefisso};
        const auto con = [&](std::vector<std::string> a) {
            a.insert(a.end(), opzioni.begin(), opzioni.end());
            return a;
        };
        ASSERT_TRUE(WIFSIGNALED(FermataAlPasso(con({"verso-server", cartella.string()}), caso.passo, caso.volta)))
            << "the copy was not stopped at its step";
        EXPECT_TRUE(fs::exists(cartella / copia_archivi::kNumerazioneInterrotta));
        const std::string scheda = "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";
        EXPECT_EQ(Righe("SELECT count(*) FROM pg_namespace WHERE starts_with(nspname, $1)", {prefisso}),
                  (std::vector<std::vector<std::string>>{{caso.sulServer ? "3" : "0"}}));

        if (caso.sulServer) {
            // The comparison finds the two sides alike, and says so.
            const Esito confronto = Programma(con({"confronta", cartella.string()}), false);
            EXPECT_EQ(confronto.codice, 0) << confronto.out << confronto.err;
        }
        // The folder goes on working on its files.
        fs::current_path(cartella);
        db::CloseAll();
        db::OpenDatabase("Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = ?", {"nuovo", 1});
        db::CloseAll();
        fs::current_path(data_->path());

        const Esito sostituita = Programma(con({"verso-server", cartella.string(), "--sostituisci"}), false);
        EXPECT_EQ(sostituita.codice, 0) << sostituita.out << sostituita.err;
        EXPECT_FALSE(fs::exists(cartella / copia_archivi::kNumerazioneInterrotta));
        EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda), (std::vector<std::vector<std::string>>{{"nuovo"}}));
        EXPECT_EQ(Archivi(cartella), 3);  // the folder keeps its files
        // And every file carries that copy: the next replacement goes through as well.
        const Esito ancora = Programma(con({"verso-server", cartella.string(), "--sostituisci"}), false);
        EXPECT_EQ(ancora.codice, 0) << ancora.out << ancora.err;
    }
}

// Files no copy numbered are not said to be older than the server: the
// refusal says that nothing tells what the server holds beyond them, and
// names the comparison.
TEST_F(CopiaVersoServer, AReplacementFromFilesNoCopyNumberedSaysWhatIsKnown) {
    const std::string prefisso = prefisso_ + "ignoti_";
    const std::vector<std::string> opzioni{"--server", server_, "--prefisso", prefisso};
    const auto con = [&](std::vector<std::string> a) {
        a.insert(a.end(), opzioni.begin(), opzioni.end());
        return a;
    };
    const fs::path prima = NuovaCartella();
    Archivi(prima, {"Scheda_Prenotazione.mdb"});
    ASSERT_EQ(Programma(con({"verso-server", prima.string()}), false).codice, 0);
    const fs::path altra = NuovaCartella();
    Archivi(altra, {"Scheda_Prenotazione.mdb"}, "altra");
    const Esito e = Programma(con({"verso-server", altra.string(), "--sostituisci"}), false);
    EXPECT_EQ(e.codice, 2) << e.out << e.err;
    EXPECT_THAT(e.err, HasSubstr(U("Per l'archivio Scheda_Prenotazione.mdb il server non ha annotato nessuna copia da o "
                                   "verso il file della cartella: non si può sapere se sul server c'è lavoro che la "
                                   "cartella non ha.")));
    EXPECT_THAT(e.err, testing::Not(HasSubstr(U("è cambiato"))));
    EXPECT_THAT(e.err, HasSubstr("copia-archivi confronta"));
    const std::string scheda = "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda), (std::vector<std::vector<std::string>>{{"vecchio"}}));
}

// A record of an unfinished booking change on the server (an older copy
// tool carried it over from a folder): the copy refuses, and its advice
// works: the program started once on a folder that works on the server puts
// the change back, and the copy then goes through.
TEST_F(CopiaVersoServer, AChangeLeftUnfinishedOnTheServerIsPutBackByTheStartTheCopyAdvises) {
    const fs::path cartella = NuovaCartella();
    const std::string prefisso = prefisso_ + "rip_";
    Archivi(cartella, kTreFile);
    fs::current_path(cartella);
    db::CloseAll();
    db::OpenDatabase("Ripristino.mdb");
    db::CloseAll();
    fs::current_path(data_->path());
    std::ofstream(cartella / db::kFileServer) << server_ << "\r\n" << prefisso << "\r\n";
    ASSERT_EQ(Programma({"verso-server", cartella.string()}, false).codice, 0);
    CompletaSulServer(cartella);
    // The change as a folder's recovery record holds it: booking 1 as it
    // was, and the booking half changed.
    fs::current_path(cartella);
    db::CloseAll();
    {
        db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
                                              {1, 1});
        core::ripristino::AmbitoCopia ambito{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                             "(NumeroHotel = ? and NumeroPrenotazione = ?)", {1, 1}, core::ripristino::RigheCopiate(rs)};
        data_->add("Ripristino.mdb", "Modifiche",
                   {{"Operazione", "Registra"}, {"Postazione", 1}, {"NumeroHotel", 1}, {"NumeroNuovo", 0},
                    {"Copia", core::ripristino::CodificaAmbiti({ambito})}, {"Periodi", ""}});
    }
    db::OpenDatabase("Scheda_Prenotazione.mdb")
        .Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = ?", {"a metà", 1});
    db::CloseAll();
    fs::current_path(data_->path());
    const std::string scheda = "\"" + db::pg::NomeSchema(prefisso, "Scheda_Prenotazione.mdb") + "\".\"Scheda_Prenotazione\"";
    const std::string modifiche = "\"" + db::pg::NomeSchema(prefisso, "Ripristino.mdb") + "\".\"Modifiche\"";

    const fs::path altra = NuovaCartella();
    const std::vector<std::string> daServer{"da-server", altra.string(), "--server", server_, "--prefisso", prefisso};
    const Esito rifiutata = Programma(daServer, false);
    EXPECT_EQ(rifiutata.codice, 2) << rifiutata.out << rifiutata.err;
    EXPECT_THAT(rifiutata.err, HasSubstr(U("C'è una modifica di prenotazione non conclusa sul server")));
    EXPECT_THAT(rifiutata.err, HasSubstr("aprire una volta il programma su una cartella che usa questi archivi del server"));

    AvviaProgramma(cartella);
    EXPECT_EQ(Righe("SELECT \"NomeCliente\" FROM " + scheda), (std::vector<std::vector<std::string>>{{"vecchio"}}));
    EXPECT_EQ(Righe("SELECT count(*) FROM " + modifiche), (std::vector<std::vector<std::string>>{{"0"}}));

    const Esito copiata = Programma(daServer, false);
    EXPECT_EQ(copiata.codice, 0) << copiata.out << copiata.err;
}

// A prefix as the server's own schemas begin is refused before the server
// is touched, by the copy as by the program's start.
TEST_F(CopiaVersoServer, APrefixBeginningAsTheServersOwnSchemasIsRefusedByTheCopy) {
    const fs::path cartella = NuovaCartella();
    Archivi(cartella, {"Scheda_Prenotazione.mdb"});
    const Esito conOpzione = Programma({"verso-server", cartella.string(), "--server", server_, "--prefisso", "Pg_hotel_"}, false);
    EXPECT_EQ(conOpzione.codice, 2);
    EXPECT_THAT(conOpzione.err, HasSubstr(U("Il prefisso non può cominciare con \"pg_\"")));
    std::ofstream(cartella / db::kFileServer) << server_ << "\r\npg_hotel_\r\n";
    const Esito conFile = Programma({"verso-server", cartella.string()}, false);
    EXPECT_EQ(conFile.codice, 2);
    EXPECT_THAT(conFile.err, HasSubstr(U("ServerDati.txt: il prefisso (seconda riga) non può cominciare con \"pg_\"")));
    EXPECT_THAT(Righe("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, 'pg_hotel')"), IsEmpty());
    EXPECT_EQ(Archivi(cartella), 1);
}

}  // namespace
