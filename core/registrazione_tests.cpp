// The booking number drawn for a new booking, and whether a number is taken.
#include "core/registrazione.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The booking numbers and the stored bookings, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("NuovoNumeroPrenotazione.*:PrenotazioneRegistrata.*");

using core::NuovoNumeroPrenotazione;
using core::PrenotazioneRegistrata;

namespace {

// A header with no room line under it: for the tests, enough by itself to make the number taken.
void Testata(TestDataFolder& data, int hotel, long numero) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoPrenotazione", "C"}});
}

// A room line with no header beside it, the other way a number can be taken.
void Camera(TestDataFolder& data, int hotel, long numero) {
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"NumeroCamera", "12"}, {"DataArrivo", "20240802"}});
}

// The counters file as a case finds it.
enum class Contatore { SenzaFile, TabellaVuota, Nullo, Valore };

// Brings the counters file to one of the four states before the draw. Only Valore reads valore,
// and SenzaFile and TabellaVuota ignore hotel as well, since they store no row.
void PreparaContatore(TestDataFolder& data, Contatore stato, long valore, int hotel = 1) {
    switch (stato) {
    case Contatore::SenzaFile:
        break;
    case Contatore::TabellaVuota:
        // The table is opened and no row is added, so no hotel has a counter in it.
        db::OpenDatabase("Contatori.mdb").OpenRecordset("Contatori");
        break;
    case Contatore::Nullo:
        // PrenotazioniHotel is left out of the row, which is how the hotel gets a row whose
        // counter is Null.
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", hotel}});
        break;
    case Contatore::Valore:
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", hotel}, {"PrenotazioniHotel", valore}});
        break;
    }
}

// The hotel's counter as stored. A missing row comes back as a text that no counter holds, so one
// comparison tells it from a Null and from a number.
db::Value ContatoreDi(TestDataFolder& data, int hotel) {
    const auto righe = data.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {hotel});
    return righe.empty() ? db::Value("<nessuna riga>") : righe.at(0).at("PrenotazioniHotel");
}

// The number expected is one more than the highest of the hotel's counter, its header numbers and
// its room line numbers, with 0 as the floor. Counter 10 and booking 41 give 42, counter 100 and
// booking 41 give 101, counter -5 with nothing stored gives 1.
TEST(NuovoNumeroPrenotazione, ComesAfterTheCounterAndAfterEveryBookingStoredForTheHotel) {
    struct Memorizzata {
        int hotel;
        long numero;
        bool camere;  // room rows only, no header
    };
    const struct {
        const char* caso;
        Contatore stato;
        long valore;
        std::vector<Memorizzata> registrate;
        long atteso;
    } casi[] = {
        {"nothing stored, no counters file", Contatore::SenzaFile, 0, {}, 1},
        {"no counters file", Contatore::SenzaFile, 0, {{1, 41, false}, {1, 7, false}}, 42},
        {"no row for the hotel", Contatore::TabellaVuota, 0, {{1, 41, false}}, 42},
        {"room rows without their header", Contatore::TabellaVuota, 0, {{1, 12, false}, {1, 57, true}}, 58},
        {"a Null counter", Contatore::Nullo, 0, {{1, 41, false}}, 42},
        {"a counter behind the bookings", Contatore::Valore, 10, {{1, 41, false}}, 42},
        {"a counter at the last booking", Contatore::Valore, 41, {{1, 41, false}}, 42},
        {"a counter ahead of the bookings is kept", Contatore::Valore, 100, {{1, 41, false}}, 101},
        {"a counter below 0, nothing stored", Contatore::Valore, -5, {}, 1},
        {"a counter below 0 behind the bookings", Contatore::Valore, -5, {{1, 41, false}}, 42},
        {"other hotels and the scratch copy are no bookings of the hotel", Contatore::Valore, 10,
         {{1, 7, false}, {2, 500, false}, {2, 600, true}, {core::NumeroHotelBackup, 900, false},
          {core::NumeroHotelBackup, 901, true}},
         11},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A new data folder for each case, so that the bookings and the counter of one case do not
        // raise the number of the next.
        TestDataFolder data;
        PreparaContatore(data, c.stato, c.valore);
        for (const Memorizzata& m : c.registrate) m.camere ? Camera(data, m.hotel, m.numero) : Testata(data, m.hotel, m.numero);

        // No booking is stored under the number drawn, so the second draw can go one further only
        // because the first one left its number in the counter's row.
        EXPECT_EQ(NuovoNumeroPrenotazione(1), c.atteso);
        EXPECT_EQ(ContatoreDi(data, 1), db::Value(c.atteso)) << "the row keeps the number drawn";
        EXPECT_EQ(NuovoNumeroPrenotazione(1), c.atteso + 1) << "the next draw follows";
    }
}

// Hotel 2 starts with counter 3 behind its booking 80. The draw for hotel 1 gives 41 + 1 and must
// leave that 3 in place; the draw for hotel 2 then gives 80 + 1 and must leave hotel 1's row at
// 42.
TEST(NuovoNumeroPrenotazione, OtherHotelsCountersAreLeftAlone) {
    TestDataFolder data;
    PreparaContatore(data, Contatore::Valore, 3, 2);
    Testata(data, 1, 41);
    Testata(data, 2, 80);
    EXPECT_EQ(NuovoNumeroPrenotazione(1), 42);
    EXPECT_EQ(ContatoreDi(data, 2), db::Value(3));
    EXPECT_EQ(NuovoNumeroPrenotazione(2), 81);
    EXPECT_EQ(ContatoreDi(data, 1), db::Value(42));
}

TEST(NuovoNumeroPrenotazione, ANumberPastTheLongRangeIsRefusedAndTheCounterStaysAsItWas) {
    // The range is that of a 32-bit integer, 2147483647 at most, whatever the width of long on the
    // platform. A booking stored at that number leaves no next one.
    constexpr long massimo = std::numeric_limits<int32_t>::max();
    for (Contatore stato : {Contatore::TabellaVuota, Contatore::Valore}) {
        TestDataFolder data;
        PreparaContatore(data, stato, 5);
        Testata(data, 1, massimo);
        EXPECT_EQ(ErrorNumber([] { NuovoNumeroPrenotazione(1); }), 6);
        // A refused draw writes nothing: the row holding 5 still holds 5, and a hotel without a
        // row does not get one.
        EXPECT_EQ(ContatoreDi(data, 1), stato == Contatore::Valore ? db::Value(5) : db::Value("<nessuna riga>"));
    }
}

// The planning board holds booking numbers of five digits: a draw that would
// go past 99999, from the counter or from a stored booking, is refused with
// the hotel's counter named and leaves the counter as it was.
TEST(NuovoNumeroPrenotazione, ANumberPastTheBoardsFiveDigitsIsRefusedAndTheCounterStaysAsItWas) {
    const struct {
        const char* caso;
        Contatore stato;
        long valore;
        long registrata;  // 0: none
    } casi[] = {
        {"counter at 99999", Contatore::Valore, 99999, 0},
        {"stored booking 99999, counter behind", Contatore::Valore, 12, 99999},
        {"stored booking 99999, no counter row", Contatore::TabellaVuota, 0, 99999},
        {"counter below 0, stored booking 99999", Contatore::Valore, -5, 99999},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TestDataFolder data;
        PreparaContatore(data, c.stato, c.valore);
        // A room line without its header is enough to bring the draw to the limit, even with the
        // counter far behind it.
        if (c.registrata) Camera(data, 1, c.registrata);
        // Read before the draw, so that the same comparison serves a row with a number and a hotel
        // with no row.
        const db::Value prima = ContatoreDi(data, 1);
        // Caught by its own type because the message is checked as well as the number. An
        // exception of another type leaves the test body and fails the test.
        try {
            NuovoNumeroPrenotazione(1);
            ADD_FAILURE() << "a number was drawn";
        } catch (const core::ContatoreEsaurito& e) {
            EXPECT_EQ(e.Number(), 6);
            EXPECT_EQ(e.Description(),
                      "Il contatore delle prenotazioni dell'albergo n. 1 (PrenotazioniHotel in Contatori.mdb) darebbe "
                      "il numero 100000, oltre 99999, il numero più alto che il planning può mostrare.");
        }
        EXPECT_EQ(ContatoreDi(data, 1), prima);
    }
    TestDataFolder data;
    // The limit itself is still allowed: 99998 + 1 is 99999, while the cases above would have
    // reached 100000.
    PreparaContatore(data, Contatore::Valore, 99998);
    EXPECT_EQ(NuovoNumeroPrenotazione(1), 99999) << "the last number the board shows is drawn";
}

// On the server a counter that stands at a number is drawn by one statement,
// which climbs over the stored bookings of the hotel as the draw in steps
// does; the refusals and the counters that stand elsewhere take the steps
// (the cases above). A server's count.
TEST(NuovoNumeroPrenotazione, ACounterAtANumberIsDrawnInOneRoundTripOnTheServer) {
    if (TestServerBackend().empty()) GTEST_SKIP() << "round trips are the data server's";
    const struct {
        const char* caso;
        long contatore;
        std::vector<std::pair<long, bool>> registrate;  // number, room rows only
        long atteso;
    } casi[] = {
        {"nothing stored above the counter", 10, {{1, false}, {9, true}}, 11},
        {"a header above the counter", 10, {{41, false}}, 42},
        {"room rows above the header", 10, {{41, false}, {57, true}}, 58},
        {"a counter at 0", 0, {}, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TestDataFolder data;
        PreparaContatore(data, Contatore::Valore, c.contatore);
        Testata(data, 2, 900);  // another hotel's
        // Drawn while the hotel has no booking stored, so the result is just the counter plus one.
        // It also gets the preparing of the statement out of the way before the round trips are
        // counted.
        ASSERT_EQ(NuovoNumeroPrenotazione(1), c.contatore + 1) << "the first draw, its statement prepared";
        // The first draw moved the counter on, for instance from 10 to 11; it goes back to the
        // case's value for the draw that is measured.
        db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ?",
                                                  {c.contatore, 1});
        // Stored only now: before the first draw, a booking 41 would have made that draw 42
        // instead of 11.
        for (const auto& [numero, camere] : c.registrate) camere ? Camera(data, 1, numero) : Testata(data, 1, numero);
        // The traffic is read right before the draw and again right after it, so the difference
        // holds the draw alone and not the preparation or the checks that follow.
        const db::pg::Traffico prima = db::pg::TrafficoServer();
        EXPECT_EQ(NuovoNumeroPrenotazione(1), c.atteso);
        EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 1);
        EXPECT_EQ(ContatoreDi(data, 1), db::Value(c.atteso)) << "the row keeps the number drawn";
        // Hotel 2 has a booking 900 and no counter: it neither raises hotel 1's number nor gains a
        // row from hotel 1's draw.
        EXPECT_EQ(ContatoreDi(data, 2), db::Value("<nessuna riga>"));
    }
}

// Both workstations find no counters file and restart after the stored
// bookings at the same moment: each number goes to one of them only.
TEST(NuovoNumeroPrenotazione, TwoWorkstationsRestartingTogetherNeverDrawTheSameNumber) {
    TestDataFolder data;
    Testata(data, 1, 40);
    constexpr int perPostazione = 150;
    // The children are separate processes and share no memory with the test, so each writes its
    // numbers to a file of its own, which the test reads afterwards.
    ASSERT_TRUE(InChildren(2, [](int i) {
        std::ofstream out("estratti" + std::to_string(i) + ".txt");
        for (int k = 0; k < perPostazione; ++k) out << NuovoNumeroPrenotazione(1) << '\n';
    }));
    // A set drops repeated numbers, so it reaches 300 only if no number was drawn twice. With 41
    // as the lowest and 340 as the highest, 300 different numbers also leave no gap.
    std::set<long> estratti;
    for (int i = 0; i < 2; ++i) {
        std::ifstream in("estratti" + std::to_string(i) + ".txt");
        for (long v; in >> v;) estratti.insert(v);
    }
    EXPECT_EQ(estratti.size(), 2u * perPostazione);
    EXPECT_EQ(*estratti.begin(), 41);
    EXPECT_EQ(*estratti.rbegin(), 40 + 2 * perPostazione);
}

// A header or a room line is enough, and hotel and number must both match: 70 is hotel 2's and is
// not found for hotel 1. Bookings under NumeroHotelBackup are not found even when that hotel is
// the one asked for.
TEST(PrenotazioneRegistrata, AHeaderOrRoomRowsOfTheHotelUnderTheNumber) {
    TestDataFolder data;
    // Asked before anything is stored: with no files the answer is false, not an error.
    EXPECT_FALSE(PrenotazioneRegistrata(1, 41)) << "no booking files yet";
    Testata(data, 1, 41);
    Camera(data, 1, 41);
    Camera(data, 1, 57);  // rooms left without their header
    Testata(data, 1, 60);  // a header without rooms
    Testata(data, 2, 70);
    Testata(data, core::NumeroHotelBackup, 80);
    Camera(data, core::NumeroHotelBackup, 80);
    const struct {
        int hotel;
        long numero;
        bool attesa;
    } casi[] = {{1, 41, true},  {1, 57, true},  {1, 60, true}, {1, 42, false}, {1, 70, false}, {2, 70, true},
                {2, 41, false}, {1, 80, false}, {core::NumeroHotelBackup, 80, false}};
    for (const auto& c : casi)
        EXPECT_EQ(PrenotazioneRegistrata(c.hotel, c.numero), c.attesa) << c.hotel << "/" << c.numero;
}

}  // namespace
