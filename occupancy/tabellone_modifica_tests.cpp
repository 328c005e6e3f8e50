// The board of a booking change: its take-out and its posting edit the same
// month records, stored once when the change stores its board.
#include <tuple>
#include <utility>

#include "occupancy/test_helpers.h"
#include "platform/db/pg_attesa.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"

namespace occupancy {
namespace {

RIVIZIV_SERVER_TESTS("TabelloneModifica.*");

class TabelloneModifica : public test::Occupazione {
protected:
    TabelloneModifica() {
        Tipo("DBL", 10);
        Tipo("SGL", 5);
    }
    // The booking's room rows rewritten, as a save rewrites them between its take-out and its posting.
    void Sposta(int32_t n, const std::string& camera, const std::string& arrivo, const std::string& partenza) {
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .Execute("UPDATE Camere_Prenotazione SET NumeroCamera = ?, DataArrivo = ?, DataPartenza = ? "
                     "WHERE NumeroHotel = 1 AND NumeroPrenotazione = ?",
                     {camera, arrivo, partenza, n});
    }
    bool Server() const { return !TestServerBackend().empty(); }
};

// A stay moved to another room and other nights of the same month: the
// records are read once by the take-out, nothing is stored until the
// change stores its board, and then the old nights are free, the new ones
// held, another booking's nights kept, the counters moved with them.
TEST_F(TabelloneModifica, TakeOutAndPostingOfAChangeAreStoredOnceAtItsEnd) {
    Testata(71, "C");
    Riga(71, "12", "DBL", 1, "20240520", "20240521", "C");
    AggiornaDisponibilita("P", 71, 1);
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 70, 1);
    AggiornaDisponibilita("P", 70, 0);
    AggiornaDisponibilita("P", 70, 1);  // every record and text met once
    const auto prima = Fotografia();

    {
        TabelloneDellaModifica tabellone;
        db::pg::Traffico inizio = db::pg::TrafficoServer();
        AggiornaDisponibilita("P", 70, 0);
        Sposta(70, "14", "20240510", "20240512");
        AggiornaDisponibilita("P", 70, 1);
        long long viaggi = (db::pg::TrafficoServer() - inizio).viaggi;
        EXPECT_EQ(Fotografia(), prima);
        inizio = db::pg::TrafficoServer();
        tabellone.Scrivi();
        viaggi += (db::pg::TrafficoServer() - inizio).viaggi;
        // Take-out: the booking's reads together; the colour with the
        // records. The move. Posting: the booking's reads together; the new
        // room's record, the owner's colour kept from the take-out. The lock
        // of the board's own transaction (a save's is the change's), the
        // records stored together, the new one made, the commit.
        if (Server()) {
            EXPECT_EQ(viaggi, 9);
        }
    }
    for (int g : {3, 4}) EXPECT_EQ(Board("20240512", "Codice", g), "00000") << g;
    EXPECT_EQ(Board("20240512", "Codice", 20), "   71");
    for (int g : {10, 11}) EXPECT_EQ(Board("20240514", "Codice", g), "   70") << g;
    EXPECT_EQ(Board("20240514", "Codice", 3), "     ");  // a record made new
    const std::pair<int, long> libere[] = {{3, 10}, {4, 10}, {10, 9}, {11, 9}, {12, 10}, {20, 9}};
    for (const auto& [g, n] : libere) {
        EXPECT_EQ(Counter("202405DBL", "Libere", g), n) << g;
        EXPECT_EQ(Counter("202405DBL", "Confermate", g), 10 - n) << g;
    }
}

// The colour the take-out read serves the posting of the same owner only: a
// change that gives the booking a company, or takes it away, posts the colour
// of the owner it has now.
TEST_F(TabelloneModifica, APostingForAnotherOwnerReadsItsOwnColour) {
    for (const auto& [utente, codice, rosso] : {std::tuple{"D", 35, 3}, std::tuple{" ", 0, 1}})
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", utente}, {"Codice", codice}, {"Rosso", rosso},
                  {"Verde", 0}, {"Blu", 0}});
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 70, 1);
    EXPECT_EQ(Board("20240512", "Red", 3), "001");
    for (const auto& [ditta, rosso] : {std::pair{35L, "003"}, std::pair{0L, "001"}}) {
        TabelloneDellaModifica tabellone;
        AggiornaDisponibilita("P", 70, 0);
        db::OpenDatabase("Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET CodiceDitta = ? WHERE NumeroHotel = 1 AND NumeroPrenotazione = ?",
                     {ditta, 70});
        AggiornaDisponibilita("P", 70, 1);
        tabellone.Scrivi();
        for (int g : {3, 4}) EXPECT_EQ(Board("20240512", "Red", g), rosso) << ditta << " " << g;
    }
}

// A change that fails is undone: its board, dropped unstored, stores nothing.
TEST_F(TabelloneModifica, ABoardDroppedUnstoredStoresNothing) {
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 70, 1);
    const auto prima = Fotografia();
    {
        TabelloneDellaModifica tabellone;
        AggiornaDisponibilita("P", 70, 0);
        RegistraMonitorAllot("15", "20240506", "20240507", "ACME", 1, 1, 35);
    }
    EXPECT_EQ(Fotografia(), prima);
    // Closed, the writers store their own records again.
    AggiornaDisponibilita("P", 70, 0);
    EXPECT_EQ(Board("20240512", "Codice", 3), "00000");
}

// A posting that stops half-way (a counter that would not fit) leaves the
// change's records as the take-out left them: the stay is off the board and
// the counters, nothing of the new posting stored.
TEST_F(TabelloneModifica, APostingStoppedHalfWayLeavesWhatTheTakeOutDid) {
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "C");
    AggiornaDisponibilita("P", 42, 1);
    forms::HeadlessDriver ui;
    {
        TabelloneDellaModifica tabellone;
        AggiornaDisponibilita("P", 42, 0);
        Riga(42, " ", "DBL", 20000, "20240510", "20240512", "C");
        ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 42", "Errore", forms::vbOK, forms::SenzaIcona);
        AggiornaDisponibilita("P", 42, 1);
        tabellone.Scrivi();
    }
    ui.verifyAllExpectationsMet();
    for (int g : {10, 11}) {
        EXPECT_EQ(Board("20240512", "Codice", g), "00000") << g;
        EXPECT_EQ(Counter("202405DBL", "Libere", g), 10) << g;
        EXPECT_EQ(Counter("202405DBL", "Confermate", g), 0) << g;
    }
}

// The rooms the front desk marks in use while a change holds the counters
// read are its own: the change stores the counters it moved, never over them.
TEST_F(TabelloneModifica, RoomsMarkedInUseMeanwhileAreKept) {
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 70, 1);
    {
        TabelloneDellaModifica tabellone;
        AggiornaDisponibilita("P", 70, 0);
        std::string occupate;
        for (int g = 0; g < 31; ++g) occupate += FormatoContatore(g == 2 ? 3 : 0);
        db::OpenDatabase("Disponibilita.mdb")
            .Execute("UPDATE DisponibilitàTipi SET Occupate = ? WHERE NumeroHotel = 1 AND AMT = ?", {occupate, "202405DBL"});
        Sposta(70, "12", "20240504", "20240506");
        AggiornaDisponibilita("P", 70, 1);
        tabellone.Scrivi();
    }
    EXPECT_EQ(Counter("202405DBL", "Occupate", 3), 3);
    EXPECT_EQ(Counter("202405DBL", "Libere", 3), 10);
    EXPECT_EQ(Counter("202405DBL", "Libere", 5), 9);
    EXPECT_EQ(Board("20240512", "Codice", 5), "   70");
}

// Every board writer of the process meets the change's records while its
// board is open: a block's reservation and a room's nights written in the
// change are stored with its take-out and posting, none of them lost.
TEST_F(TabelloneModifica, OtherBoardWritersInTheChangeEditItsRecords) {
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 70, 1);
    Testata(90, "C");
    Riga(90, "12", "DBL", 1, "20240520", "20240522", "C");
    {
        TabelloneDellaModifica tabellone;
        AggiornaDisponibilita("P", 70, 0);
        RegistraMonitorAllot("12", "20240507", "20240508", "ACME", 1, 1, 35);
        RegistraMonitor("P", 90, 1, "12");
        Sposta(70, "12", "20240512", "20240513");
        AggiornaDisponibilita("P", 70, 1);
        EXPECT_EQ(Board("20240512", "Codice", 3), "   70");
        tabellone.Scrivi();
    }
    EXPECT_EQ(Board("20240512", "Codice", 3), "00000");
    for (int g : {7, 8}) {
        EXPECT_EQ(Board("20240512", "Uso", g), "Y") << g;
        EXPECT_EQ(Board("20240512", "Codice", g), "99999") << g;
    }
    EXPECT_EQ(Board("20240512", "Codice", 12), "   70");
    for (int g : {20, 21}) EXPECT_EQ(Board("20240512", "Codice", g), "   90") << g;
}

}  // namespace
}  // namespace occupancy
