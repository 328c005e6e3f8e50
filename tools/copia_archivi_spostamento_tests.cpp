// copia-archivi on the roads a site's technician meets after the copy: the
// folder's files moved aside and stopped half-way, the next run, the
// workstations of other folders sharing the database, the copy back into a
// folder with other files.
#include "tools/copia_archivi_prova.h"

namespace {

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
    std::vector<std::string> Accantonati(const fs::path& cartella) {
        for (const std::string& v : Voci(cartella))
            if (v.starts_with("ArchiviSQLite-")) return Voci(cartella / v);
        return {};
    }
};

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
    static const std::vector<std::string> kFile = {"2022Scheda_Prenotazione.mdb", "2023Scheda_Prenotazione.mdb",
                                                   "Scheda_Prenotazione.mdb"};
    int n = 0;
    for (const Caso caso : {Caso{"segnato", 1, false, 0}, Caso{"copiato", 1, true, 0}, Caso{"accantonato", 1, true, 1},
                            Caso{"accantonato", 2, true, 2}}) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        const fs::path cartella = NuovaCartella();
        const std::string prefisso = prefisso_ + std::to_string(++n) + "_";
        Archivi(cartella, kFile);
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
        }

        const Esito ripetuta = Programma({"verso-server", cartella.string(), "--sostituisci"}, false);
        EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
        EXPECT_THAT(ripetuta.out, HasSubstr(U(caso.sulServer ? "è stato completato" : "Copiati sul server 3 archivi")));
        EXPECT_FALSE(fs::exists(cartella / db::kAccantonamentoInterrotto));
        EXPECT_EQ(Archivi(cartella), 0);
        EXPECT_EQ(Accantonati(cartella), kFile);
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

}  // namespace
