#include "core/modifica.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_errori.h"
#include "platform/db/server.h"
#include "platform/forms/headless.h"
#include "testsupport/linea.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// Booking changes, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Modifica.*");

using namespace core;

namespace {

using Righe = std::vector<std::map<std::string, db::Value>>;

struct Riconto {
    int16_t hotel;
    std::string dal, al;
};
std::vector<Riconto>& Riconti() {
    static std::vector<Riconto> r;
    return r;
}
void Registra(int16_t hotel, std::string_view dal, std::string_view al) {
    Riconti().push_back({hotel, std::string(dal), std::string(al)});
}


class Modifica : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        Riconti().clear();
        ImpostaRiconteggio(&Registra);
        // A stored booking 7 of hotel 1 with a header, two rooms, a note,
        // charge lines and history; booking 8 of the same hotel must never move.
        for (int32_t n : {7, 8}) {
            data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", "ROSSI " + std::to_string(n)},
                      {"Prezzo", "1.234,50"}, {"Commento", std::string(300, '\xE8')}, {"Pagamento", nullptr}});
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                      {"DataArrivo", "20260801"}, {"DataPartenza", "20260805"}, {"Prezzo", "80,25"}});
        }
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"DataArrivo", "20260803"}, {"DataPartenza", "20260809"}, {"Prezzo", "0,0001"}});
        data.add("Note_Prenotazione.mdb", "Note_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Notes", "nota\r\ncon a capo: 12:3"}});
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 7}, {"NumeroCamera", "*101"}, {"Quantità", 1.5},
                  {"ImportoTotale", "10,50"}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 8}});
        ASSERT_TRUE(blocco.Prendi(1000));
    }

    std::vector<Righe> Stato() {
        std::vector<Righe> s;
        for (const auto& [file, tabella, campo] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"},
                 {"Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"},
                 {"Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione"},
                 {"Arrangiamento.mdb", "Arrangiamento", "CodiceCliente"},
                 {"Storico1.mdb", "Storico", "NumeroPrenotazione"},
                 {"Contatori.mdb", "Contatori", "NumeroHotel"}})
            // Per booking: rows put back come after other bookings' rows in stored order.
            for (int n : {1, 7, 8})
                s.push_back(data.rows(file, tabella, std::string("NumeroHotel = 1 and ") + campo + " = ?", {n}));
        return s;
    }

    // Changes booking 7 the way a save does, across several files.
    static void Cambia() {
        db::OpenDatabase("Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = 7", {"BIANCHI"});
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .Execute("DELETE FROM Camere_Prenotazione WHERE NumeroPrenotazione = 7", {});
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["NumeroPrenotazione"] = 7;
        rs["NumeroCamera"] = "305";
        rs["TipoCamera"] = "SGL";
        rs["QuantitàCamere"] = 1;
        rs["DataArrivo"] = "20260910";
        rs["DataPartenza"] = "20260912";
        rs.Update();
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento WHERE CodiceCliente = 7", {});
        db::Recordset st = db::OpenDatabase("Storico1.mdb").OpenRecordset("Storico");
        st.AddNew();
        st["NumeroHotel"] = 1;
        st["NumeroPrenotazione"] = 7;
        st["Operazione"] = "M";
        st.Update();
    }

    long Record() { return db::FileExists("Ripristino.mdb") ? data.count("Ripristino.mdb", "Modifiche") : 0; }

    // On a database server a change is one server transaction: no record, and
    // nothing to recount, since nothing of it stays.
    const bool server = !TestServerBackend().empty();

    TestDataFolder data;
    BloccoPrenotazioni blocco;
};

TEST_F(Modifica, AFailedChangePutsEveryRowBackAndRecountsOldAndNewDays) {
    const auto prima = Stato();
    {
        ModificaPrenotazione m("Registra");
        m.Prenotazione(1, 7);
        m.Inizia();
        EXPECT_EQ(Record(), server ? 0 : 1);
        Cambia();
        // leaves without Conferma, as a save that throws
    }
    EXPECT_EQ(Stato(), prima);
    EXPECT_EQ(Record(), 0);
    if (server) {
        EXPECT_TRUE(Riconti().empty());
        return;
    }
    // The old stay (1..9 Aug) and the new one (10..12 Sep), once for the hotel.
    ASSERT_EQ(Riconti().size(), 1u);
    EXPECT_EQ(Riconti()[0].hotel, 1);
    EXPECT_EQ(Riconti()[0].dal, "20260801");
    EXPECT_EQ(Riconti()[0].al, "20260912");
}

TEST_F(Modifica, AConfirmedChangeStaysAndLeavesNoRecord) {
    {
        ModificaPrenotazione m("Registra");
        m.Prenotazione(1, 7);
        m.Inizia();
        Cambia();
        m.Conferma();
    }
    EXPECT_EQ(data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 7")[0]["NomeCliente"],
              db::Value("BIANCHI"));
    EXPECT_EQ(Record(), 0);
    EXPECT_TRUE(Riconti().empty());
}

// Every confirmed change of a booking gives it a new stamp, and one undone
// leaves the stamp it had; a screen's copy of the booking stays current only
// through changes made while it was current.
TEST_F(Modifica, AConfirmedChangeRenewsTheBookingsStampAndAnUndoneOneKeepsIt) {
    EXPECT_EQ(VersionePrenotazione(1, 7), "") << "stored before stamps existed";
    RicordaCaricamento(1, 7, "");
    EXPECT_TRUE(CaricamentoAttuale(1, 7));
    const auto cambia = [](bool conferma, auto&& nomina) {
        ModificaPrenotazione m("Registra");
        nomina(m);
        m.Inizia();
        if (conferma) m.Conferma();
    };
    cambia(true, [](ModificaPrenotazione& m) { m.Prenotazione(1, 7); });
    const std::string prima = VersionePrenotazione(1, 7);
    EXPECT_EQ(prima, "1");
    EXPECT_TRUE(CaricamentoAttuale(1, 7)) << "the screen's copy was current: it follows";
    EXPECT_EQ(VersionePrenotazione(1, 8), "") << "another booking keeps its stamp";

    cambia(false, [](ModificaPrenotazione& m) { m.Prenotazione(1, 7); });
    EXPECT_EQ(VersionePrenotazione(1, 7), prima);

    // A change that names only some of the booking's rows renews it too.
    cambia(true, [](ModificaPrenotazione& m) { m.Rinnova(1, 7); });
    EXPECT_NE(VersionePrenotazione(1, 7), prima);
    EXPECT_TRUE(CaricamentoAttuale(1, 7));

    // Once stale, a screen's copy stays stale.
    RicordaCaricamento(1, 7, prima);
    EXPECT_FALSE(CaricamentoAttuale(1, 7));
    cambia(true, [](ModificaPrenotazione& m) { m.Prenotazione(1, 7); });
    EXPECT_FALSE(CaricamentoAttuale(1, 7));
    // A copy of a booking gone from its hotel is stale whatever its stamp.
    RicordaCaricamento(1, 7, VersionePrenotazione(1, 7));
    db::OpenDatabase("Scheda_Prenotazione.mdb").Execute("DELETE FROM Scheda_Prenotazione WHERE NumeroPrenotazione = 7", {});
    EXPECT_FALSE(CaricamentoAttuale(1, 7));
    EXPECT_TRUE(CaricamentoAttuale(1, 8)) << "a booking the screen did not load is not judged";
}

TEST_F(Modifica, ANewBookingIsTakenAwayAndItsNumberGivenBackOnlyWhenNobodyDrewAfter) {
    for (const bool altroDopo : {false, true}) {
        SCOPED_TRACE(altroDopo);
        db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = 9", {});
        {
            ModificaPrenotazione m("Registra");
            m.NumeroNuovo(1, 9);
            m.Inizia();
            data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 9}});
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 9}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
                      {"QuantitàCamere", 1}, {"DataArrivo", "20260801"}});
            if (altroDopo) {
                // Another workstation, whose draw is its own, whatever becomes of this change.
                ASSERT_EQ(InChild([] {
                              db::CloseAll();
                              db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = 10", {});
                              return 0;
                          }),
                          0);
            }
        }
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 9"), 0);
        EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 9"), 0);
        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"], db::Value(altroDopo ? 10 : 8));
    }
}

TEST_F(Modifica, WorkingNumberRowsMovedToTheNewNumberGoBack) {
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"Notes", "x"}});
    {
        ModificaPrenotazione m("Registra");
        m.Prenotazione(1, -3);
        m.NumeroNuovo(1, 9);
        m.Inizia();
        db::OpenDatabase("Note_Prenotazione.mdb")
            .Execute("UPDATE Note_Prenotazione SET NumeroPrenotazione = 9 WHERE NumeroPrenotazione = -3", {});
    }
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = -3"), 1);
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = 9"), 0);
}

// The process dies after changing half the files: whoever takes the booking
// lock next finds the record and puts everything back before going on.
TEST_F(Modifica, AChangeOfADeadProcessIsUndoneByTheNextHolderOfTheLock) {
    const auto prima = Stato();
    blocco.Rilascia();
    ASSERT_EQ(InChild([] {
                  db::CloseAll();
                  BloccoPrenotazioni blocco;
                  if (!blocco.Prendi(5000)) return 2;
                  ModificaPrenotazione m("Registra");
                  m.Prenotazione(1, 7);
                  m.Inizia();
                  Cambia();
                  _exit(0);  // no destructor runs: as a kill
              }),
              0);
    db::CloseAll();
    if (server) {
        // The server took back the dead process's transaction by itself.
        EXPECT_EQ(Stato(), prima);
        EXPECT_EQ(Record(), 0);
        ASSERT_TRUE(blocco.Prendi(5000));
        EXPECT_TRUE(Riconti().empty());
        return;
    }
    EXPECT_EQ(Record(), 1);
    EXPECT_NE(Stato(), prima);

    ASSERT_TRUE(blocco.Prendi(5000));
    EXPECT_EQ(Stato(), prima);
    EXPECT_EQ(Record(), 0);
    EXPECT_EQ(Riconti().size(), 1u);
}

// The recovery file is in the shared folder: a record whose criterion is not
// one this program writes is refused, and runs nothing.
TEST_F(Modifica, ARecordNamingSomethingElseIsRefusedAndRunsNothing) {
    if (server) GTEST_SKIP() << "no recovery record on a database server";
    {
        ModificaPrenotazione m("Registra");
        m.Prenotazione(1, 7);
        m.Inizia();
        // left for recovery, as by a dead process
        db::Recordset rs = db::OpenDatabase("Ripristino.mdb").OpenRecordset("Modifiche");
        rs.MoveFirst();
        std::string copia = rs["Copia"].AsString();
        const std::string lecito = "(NumeroHotel = ? and NumeroPrenotazione = ?)";
        const size_t k = copia.find(lecito);
        ASSERT_NE(k, std::string::npos);
        const std::string ostile = "(NumeroHotel = ? and NumeroPrenotazione = ?) or 1=1";
        copia.replace(k - 3, 3 + lecito.size(), std::to_string(ostile.size()) + ":" + ostile);
        rs.Edit();
        rs["Copia"] = copia;
        rs.Update();
        EXPECT_EQ(ErrorNumber([&] { m.Annulla(); }), 3049);
    }
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 2);  // booking 8 not touched
    EXPECT_EQ(Record(), 1);  // kept, for someone to look at
}

// On a server the lock lives in the lock session: if that session is gone
// before the change is confirmed, another workstation may be changing the same
// bookings, so nothing of this change may count.
TEST_F(Modifica, OnAServerAChangeWhoseLockWasLostIsNotKept) {
    if (!server) GTEST_SKIP() << "a file lock is not lost while the process lives";
    const auto prima = Stato();
    ModificaPrenotazione m("Registra");
    m.Prenotazione(1, 7);
    m.Inizia();
    Cambia();
    ASSERT_TRUE(EndServerSession(TestServerBackend(), db::pg::PidConnessioneBlocchi()));
    // Until the holder has heard of the ended session, however late.
    for (int i = 0; i < 6000 && blocco.Preso(); ++i) usleep(10000);
    EXPECT_EQ(ErrorNumber([&] { m.Conferma(); }), 3260);
    m.Annulla();
    EXPECT_EQ(Stato(), prima);
}

// After a network outage the server may have ended the lock session, and
// another workstation taken the lock, while nothing of it reached this one:
// the change must not count because no word came. The lock's connection is
// found cut as the change is confirmed: the lost connection.
TEST_F(Modifica, OnAServerAChangeWhoseLockWentWithoutAWordIsNotKept) {
    if (!server) GTEST_SKIP() << "a file lock is not lost while the process lives";
    Linea linea(TestServerBackend());
    if (linea.Connessione().empty()) GTEST_SKIP() << "the test server is not on a socket folder";
    const auto prima = Stato();
    // Only the lock goes through the line: the data connection is open already.
    blocco.Rilascia();
    data.writeText(db::kFileServer, {linea.Connessione(), data.serverPrefix()});
    BloccoPrenotazioni b;
    ASSERT_TRUE(b.Prendi(5000));
    const int pid = db::pg::PidConnessioneBlocchi();
    data.writeText(db::kFileServer, {TestServerBackend(), data.serverPrefix()});
    ASSERT_EQ(linea.Collegamenti(), 1);

    ModificaPrenotazione m("Registra");
    m.Prenotazione(1, 7);
    m.Inizia();
    Cambia();
    linea.Taglia();
    ASSERT_TRUE(EndServerSession(TestServerBackend(), pid)) << "the lock session did not end";
    EXPECT_TRUE(b.Preso()) << "nothing reached this workstation";

    EXPECT_EQ(ErrorNumber([&] { m.Conferma(); }), db::pg::kErroreServer);
    EXPECT_FALSE(b.Preso());
    m.Annulla();
    EXPECT_EQ(Stato(), prima);
}

// On a server the lock and the data are two connections: when a process dies
// while its commit is still running, the server may free the lock first. The
// next holder waits for that transaction before it goes on.
TEST_F(Modifica, OnAServerTheNextHolderWaitsForTheWorkOfTheLastOne) {
    if (!server) GTEST_SKIP() << "one file holds both on SQLite";
    db::FolderTransaction tx;
    db::OpenDatabase("Scheda_Prenotazione.mdb")
        .Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = 7", {"BIANCHI"});
    // The lock goes as with a dead process; the transaction is still open.
    ASSERT_TRUE(EndServerSession(TestServerBackend(), db::pg::PidConnessioneBlocchi()));
    Pipe preso;
    const pid_t altro = fork();
    ASSERT_GE(altro, 0);
    if (altro == 0) {
        int rc = 3;  // nothing of the test may go on in the child
        try {
            db::CloseAll();
            BloccoPrenotazioni b;
            if (!b.Prendi(5000)) _exit(2);
            preso.Send();
            // What the holder before it committed is there.
            const auto righe = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 7");
            rc = righe.size() == 1 && righe[0].at("NomeCliente") == db::Value("BIANCHI") ? 0 : 1;
        } catch (...) {
        }
        _exit(rc);
    }
    EXPECT_FALSE(preso.Wait(300)) << "the lock was given while the last holder's work was open";
    tx.Commit();
    int stato = 0;
    waitpid(altro, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
}

TEST_F(Modifica, NoChangeStartsWithoutTheBookingLock) {
    blocco.Rilascia();
    ModificaPrenotazione m("Registra");
    m.Prenotazione(1, 7);
    EXPECT_EQ(ErrorNumber([&] { m.Inizia(); }), 3260);
    EXPECT_EQ(Record(), 0);
}

// A box raised inside a change waits for the lock to be released: no other
// workstation waits on it.
TEST_F(Modifica, ABoxRaisedUnderTheLockIsShownOnceItIsReleased) {
    forms::HeadlessDriver ui;
    AvvisoDopoBlocco("Errore riscontrato nella Prenotazione n. 7", forms::vbOKOnly, "Errore");
    ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 7", "Errore", forms::vbOK, forms::SenzaIcona, [] {
        BloccoPrenotazioni altra;
        EXPECT_TRUE(altra.Prendi(0));
    });
    blocco.Rilascia();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("subito", "Errore", forms::vbOK, forms::SenzaIcona);
    AvvisoDopoBlocco("subito", forms::vbOKOnly, "Errore");
    ui.verifyAllExpectationsMet();
}

TEST_F(Modifica, AFailureInjectedAtANamedStepThrowsOnlyThere) {
    FallisciAlPasso("tabelle");
    EXPECT_EQ(ErrorNumber([] { FallisciSe("altro"); }), 0);
    EXPECT_EQ(ErrorNumber([] { FallisciSe("tabelle"); }), 3035);
    FallisciAlPasso("");
    EXPECT_EQ(ErrorNumber([] { FallisciSe("tabelle"); }), 0);
}

}  // namespace
