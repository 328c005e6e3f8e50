// Allotment usage counters.
#include <sys/wait.h>
#include <unistd.h>

#include "occupancy/test_helpers.h"

namespace occupancy {
namespace {

// Seeds single contract-day rows and reads their three counters back as one string, so an
// expectation checks used, unused and expiry mark together.
class UsoAllotment : public test::Occupazione {
protected:
    // The room total is the sum of the two counts, so a seeded row starts balanced. The default
    // room " " is a row that names no room.
    void Giorno(const std::string& giorno, long usate, long nonUsate, const std::string& scaduto,
                const std::string& camera = " ", const std::string& tipo = "DBL", long titolare = 35) {
        data.add("Allotments.mdb", "Riserva",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 120}, {"TipoDitta", "D"}, {"CodiceDitta", titolare},
                  {"TipoCamere", tipo}, {"DataAllotments", giorno}, {"NumeroCamera", camera},
                  {"TotaleCamere", usate + nonUsate}, {"CamereUtilizzate", usate}, {"CamereNonUtilizzate", nonUsate},
                  {"Scaduto", scaduto}});
    }
    // "used/unused/expired" of the contract day (of the room when given).
    std::string Conti(const std::string& giorno, const std::string& camera = "") {
        // Without a room the first row of the day is taken, so a test with two rows on one day has
        // to pass the room.
        auto righe = camera.empty() ? data.rows("Allotments.mdb", "Riserva", "DataAllotments = ?", {giorno})
                                    : data.rows("Allotments.mdb", "Riserva", "DataAllotments = ? and NumeroCamera = ?",
                                                {giorno, camera});
        const auto& r = righe.at(0);
        return std::to_string(r.at("CamereUtilizzate").AsLong()) + "/" +
               std::to_string(r.at("CamereNonUtilizzate").AsLong()) + "/" + r.at("Scaduto").AsString();
    }
};

// The departure day is excluded: arrival on the 10th and departure on the 13th move the 10th, 11th
// and 12th, each from 3/7 to 5/5.
TEST_F(UsoAllotment, TheStayUsesTheContractDaysBeforeTheDeparture) {
    for (const char* g : {"20240509", "20240510", "20240511", "20240512", "20240513"}) Giorno(g, 3, 7, " ");
    AggiornaUsoAllotment(35, "D", "20240510", "20240513", "DBL  ", " ", 2);
    EXPECT_EQ(Conti("20240509"), "3/7/ ");
    EXPECT_EQ(Conti("20240510"), "5/5/*");
    EXPECT_EQ(Conti("20240512"), "5/5/*");
    EXPECT_EQ(Conti("20240513"), "3/7/ ");
    // A negative number gives rooms back, 5-2 used and 5+2 unused, but the "*" written by the
    // first call stays.
    AggiornaUsoAllotment(35, "D", "20240510", "20240513", "DBL", "", -2);
    EXPECT_EQ(Conti("20240511"), "3/7/*");
}

TEST_F(UsoAllotment, ExpiredDaysMoveOnlyTheUsedCount) {
    Giorno("20240510", 3, 7, "S");
    Giorno("20240511", 3, 7, " ");
    AggiornaUsoAllotment(35, "D", "20240510", "20240512", "DBL", "", 2);
    EXPECT_EQ(Conti("20240510"), "5/7/S");
    AggiornaUsoAllotment(35, "D", "20240511", "20240512", "DBL", "", 0);
    EXPECT_EQ(Conti("20240511"), "5/5/*");
}

TEST_F(UsoAllotment, AContractThatNamesTheRoomCountsThatRoomOnly) {
    Giorno("20240510", 0, 1, " ", "101");
    Giorno("20240510", 0, 1, " ", "102");
    AggiornaUsoAllotment(35, "D", "20240510", "20240511", "DBL", " 101 ", 1);
    EXPECT_EQ(Conti("20240510", "101"), "1/0/*");
    EXPECT_EQ(Conti("20240510", "102"), "0/1/ ");
    // The first row goes from 1/0 to 2/-1: the unused count is not stopped at zero.
    AggiornaUsoAllotment(35, "D", "20240510", "20240511", "DBL", "105", 1);  // a room it does not name: every row
    EXPECT_EQ(Conti("20240510", "101"), "2/-1/*");
    EXPECT_EQ(Conti("20240510", "102"), "1/0/*");
}

// Each call differs from the seeded row in one more criterion: holder code, holder type, room
// type, then the hotel, which is read from the globals.
TEST_F(UsoAllotment, OtherHoldersTypesAndHotelsAreLeftAlone) {
    Giorno("20240510", 3, 7, " ");
    AggiornaUsoAllotment(36, "D", "20240510", "20240511", "DBL", "", 2);
    EXPECT_EQ(Conti("20240510"), "3/7/ ");
    AggiornaUsoAllotment(35, "A", "20240510", "20240511", "DBL", "", 2);
    EXPECT_EQ(Conti("20240510"), "3/7/ ");
    AggiornaUsoAllotment(35, "D", "20240510", "20240511", "SGL", "", 2);
    EXPECT_EQ(Conti("20240510"), "3/7/ ");
    core::G().NumeroHotel = 2;
    AggiornaUsoAllotment(35, "D", "20240510", "20240511", "DBL", "", 2);
    EXPECT_EQ(Conti("20240510"), "3/7/ ");
}

TEST_F(UsoAllotment, WithoutTheFileNothingHappens) {
    AggiornaUsoAllotment(35, "D", "20240510", "20240513", "DBL", "", 2);
    EXPECT_FALSE(db::FileExists("Allotments.mdb"));
}

TEST_F(UsoAllotment, ConcurrentUpdatesAddUp) {
    constexpr int volte = 300;
    Giorno("20240510", 0, 1000, " ");
    // Closed before the fork, so that each child opens the database itself instead of sharing a
    // handle with its parent.
    db::CloseAll();
    pid_t figli[2];
    for (pid_t& f : figli) {
        f = fork();
        ASSERT_GE(f, 0);
        if (f == 0) {
            // A failure inside a child is invisible to the parent's test run, so it travels as the
            // exit status.
            int esito = 0;
            try {
                for (int i = 0; i < volte; ++i) AggiornaUsoAllotment(35, "D", "20240510", "20240511", "DBL", "", 1);
            } catch (...) {
                esito = 1;
            }
            // Leaves without running the exit handlers and the fixture teardown, which belong to
            // the parent.
            _exit(esito);
        }
    }
    for (pid_t f : figli) {
        int stato = 0;
        waitpid(f, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    EXPECT_EQ(Conti("20240510"), std::to_string(2 * volte) + "/" + std::to_string(1000 - 2 * volte) + "/*");
}

}  // namespace
}  // namespace occupancy
