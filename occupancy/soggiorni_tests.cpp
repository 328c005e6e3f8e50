// The automatic room choice reads every room's rows between bounds drawn
// from the longest stay stored: each way a room row is written (added raw as
// a copy writes it, through a recordset as the save does, an arrival moved
// back by an SQL update) makes a stay longer than any before, and the check
// of every room for nights deep inside it must still find its room taken.
#include <cstdio>
#include <functional>

#include "core/soggiorni.h"
#include "occupancy/test_helpers.h"
#include "testsupport/server_tests.h"

namespace occupancy {
namespace {

RIVIZIV_SERVER_TESTS("SoggiorniLunghi.*");

class SoggiorniLunghi : public test::Occupazione {
public:
    using Occupazione::Riga;
    using Occupazione::Testata;
};

TEST_F(SoggiorniLunghi, EveryWriterOfARoomRowKeepsTheBoundOfTheRoomCheck) {
    // Short stays all over the season, so that a bound too small shows.
    for (int i = 0; i < 30; ++i) {
        char arrivo[9], partenza[9];
        std::snprintf(arrivo, sizeof arrivo, "2024%02d%02d", 3 + i / 10, 1 + (i % 10) * 2);
        std::snprintf(partenza, sizeof partenza, "2024%02d%02d", 3 + i / 10, 3 + (i % 10) * 2);
        Testata(100 + i, "C");
        Riga(100 + i, "1" + std::to_string(i % 5), "DBL", 1, arrivo, partenza, "C");
    }
    const struct {
        const char* strada;
        const char* camera;
        std::function<void(SoggiorniLunghi&)> scrivi;
        const char* dal;  // a night inside the new stay, far from its ends
        const char* al;
    } casi[] = {
        {"added as a copy adds it", "21",
         [](SoggiorniLunghi& t) {
             t.Testata(1, "C");
             t.Riga(1, "21", "DBL", 1, "20240105", "20240301", "C");  // 56 nights, across a month end
         },
         "12/02/2024", "13/02/2024"},
        {"stored through a recordset", "22",
         [](SoggiorniLunghi& t) {
             t.Testata(2, "C");
             db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
             db::Recordset rs = d.OpenRecordset("Camere_Prenotazione");
             rs.AddNew();
             rs["NumeroHotel"] = 1;
             rs["NumeroPrenotazione"] = 2;
             rs["NumeroCamera"] = "22";
             rs["TipoCamera"] = "DBL";
             rs["QuantitàCamere"] = 1;
             rs["DataArrivo"] = "20231201";
             rs["DataPartenza"] = "20240501";  // across a year end
             rs["TipoPrenotazione"] = "C";
             rs["NumeroPersone"] = 2;
             rs.Update();
         },
         "10/04/2024", "12/04/2024"},
        {"an arrival moved back by an update", "13",
         [](SoggiorniLunghi&) {
             db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
             d.Execute("UPDATE Camere_Prenotazione SET DataArrivo = ? WHERE NumeroHotel = 1 AND NumeroPrenotazione = ?",
                       {"20220601", 103});
         },
         "01/01/2024", "03/01/2024"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.strada);
        core::G().TestoAppoggio = "prima";
        EXPECT_TRUE(CamereOccupate(c.dal, c.al, "P", 0).Libera(c.camera)) << "free before the write";
        c.scrivi(*this);
        CamereOccupate tutte(c.dal, c.al, "P", 0);
        EXPECT_FALSE(tutte.Libera(c.camera)) << "the longest stay reaches the nights asked";
        // The bound reaches exactly as far as the longest stay stored.
        const auto limiti = core::LimitiSoggiorni(1, "Camere_Prenotazione.mdb", "20240212", "20240213");
        ASSERT_TRUE(limiti.has_value());
        EXPECT_LE(limiti->arrivoDal, "20240105");
        EXPECT_GE(limiti->partenzaAl, "20240301");
    }
    // Another hotel's rows draw no bound of their own; a hotel without rows has any bound.
    const auto vuoto = core::LimitiSoggiorni(2, "Camere_Prenotazione.mdb", "20240212", "20240213");
    ASSERT_TRUE(vuoto.has_value());
    EXPECT_EQ(vuoto->arrivoDal, "20240212");
    EXPECT_EQ(vuoto->partenzaAl, "20240213");
}

TEST_F(SoggiorniLunghi, ARowWhoseArrivalIsNoDateLeavesTheReadUnbounded) {
    Testata(5, "C");
    Riga(5, "31", "DBL", 1, " ", "20240301", "C");
    EXPECT_FALSE(core::LimitiSoggiorni(1, "Camere_Prenotazione.mdb", "20240212", "20240213").has_value());
    EXPECT_FALSE(CamereOccupate("12/02/2024", "13/02/2024", "P", 0).Libera("31"));
}

}  // namespace
}  // namespace occupancy
