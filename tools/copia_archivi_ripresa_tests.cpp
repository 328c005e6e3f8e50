// copia-archivi: a copy from the server into a folder cut dead at each of
// its steps, as its owner meets it afterwards: the copy back to the server
// from the folder as the stop left it is let through where the folder holds
// what the server holds, refused with words that are true where it does
// not, and a second run of the copy from the server finishes it.
#include "tools/copia_archivi_prova.h"

namespace {

class CopiaDaServer : public CopiaArchivi {};

TEST_F(CopiaDaServer, ACopyFromTheServerCutAtAnyStepIsFinishedByTheNextRunAndNeverBlocksTheWayBack) {
    struct Caso {
        const char* passo;
        int volta;
        // What the folder holds when stopped, as the copy back sees it:
        enum Cartella { Vecchia, Segnata, Nuova } cartella;
    };
    static constexpr const char* kFile[] = {"2022Scheda_Prenotazione.mdb", "2023Scheda_Prenotazione.mdb",
                                            "Scheda_Prenotazione.mdb"};
    const Caso casi[] = {
        {"copiato", 1, Caso::Vecchia},  // made beside the folder, nothing in place
        {"segnato", 1, Caso::Segnata},
        {"spostato", 1, Caso::Segnata},
        {"spostato", 3, Caso::Segnata},  // every file in place, the mark not yet gone
        {"concluso", 1, Caso::Nuova},    // the mark gone, the tool not yet ended
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.passo) + " " + std::to_string(caso.volta));
        const fs::path cartella = NuovaCartella();
        TogliDalServer(prefisso_);
        fs::current_path(cartella);
        db::CloseAll();
        for (const char* f : kFile)
            data_->add(f, "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"NomeCliente", "vecchio"}});
        db::CloseAll();
        ASSERT_EQ(Programma({"verso-server", cartella.string(), "--sostituisci"}).codice, 0);
        // The workstations' work on the server since.
        for (const char* f : kFile)
            Righe("INSERT INTO " + Tabella(f, "Scheda_Prenotazione") +
                  " (\"NumeroHotel\", \"NumeroPrenotazione\", \"NomeCliente\") VALUES (1, 2, 'nuovo')");
        const auto nuovi = [&] {
            int n = 0;
            for (const char* f : kFile) {
                fs::current_path(cartella);
                n += data_->count(f, "Scheda_Prenotazione") == 2;
            }
            db::CloseAll();
            return n;
        };

        const int stato = FermataAlPasso(
            {"da-server", cartella.string(), "--sostituisci", "--server", server_, "--prefisso", prefisso_}, caso.passo,
            caso.volta);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the copy was not stopped at its step";

        // The copy back to the server, from the folder as the stop left it.
        const Esito indietro = Programma({"verso-server", cartella.string(), "--sostituisci"});
        switch (caso.cartella) {
            case Caso::Vecchia:
                // The folder lacks the server's newer rows: refused, and said so.
                EXPECT_EQ(indietro.codice, 2) << indietro.out << indietro.err;
                EXPECT_THAT(indietro.err, HasSubstr(U("sono cambiati dopo l'ultima copia"))) << indietro.err;
                EXPECT_THAT(indietro.err, testing::Not(HasSubstr(U("non ha annotato")))) << indietro.err;
                break;
            case Caso::Segnata:
                EXPECT_EQ(indietro.codice, 2) << indietro.out << indietro.err;
                EXPECT_THAT(indietro.err, HasSubstr("copia dal server interrotta")) << indietro.err;
                break;
            case Caso::Nuova:
                // The folder holds what the server holds: nothing can be lost.
                EXPECT_EQ(nuovi(), 3);
                EXPECT_EQ(indietro.codice, 0) << indietro.out << indietro.err;
                break;
        }
        EXPECT_EQ(Righe("SELECT count(*) FROM " + Tabella("Scheda_Prenotazione.mdb", "Scheda_Prenotazione")),
                  (std::vector<std::vector<std::string>>{{"2"}}))
            << "the server's work kept";

        // A second run of the copy from the server finishes it, and the
        // way back is open again.
        const Esito ripetuta = Programma({"da-server", cartella.string(), "--sostituisci"});
        EXPECT_EQ(ripetuta.codice, 0) << ripetuta.out << ripetuta.err;
        EXPECT_EQ(nuovi(), 3);
        EXPECT_FALSE(fs::exists(cartella / db::kCopiaInterrotta));
        EXPECT_EQ(Programma({"confronta", cartella.string()}).codice, 0);
        const Esito ancora = Programma({"verso-server", cartella.string(), "--sostituisci"});
        EXPECT_EQ(ancora.codice, 0) << ancora.out << ancora.err;
        fs::current_path(data_->path());
        db::CloseAll();
    }
}

}  // namespace
