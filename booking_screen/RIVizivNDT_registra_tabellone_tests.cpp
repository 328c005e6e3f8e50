// A change's save and the board: the stored stay taken off and the new one
// posted into the same month records, stored once at the end of the change.
#include <gtest/gtest.h>

#include <string>

#include "booking_screen/registra_test_fixture.h"
#include "core/modifica.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("RegistrazioneTabellone.*");

using namespace booking_screen::test;

namespace {

using RegistrazioneTabellone = Registrazione;

// The front desk marks rooms in use while a change is being saved: the
// save moves the booking's nights and counts, and the rooms in use stay as
// the front desk marked them.
TEST_F(RegistrazioneTabellone, AChangeMovesItsNightsAndKeepsTheRoomsInUseMarkedMeanwhile) {
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    Carica(42, {Camera("102", "02/06/2024", "04/06/2024")}, "BIANCHI");
    std::string occupate;
    for (int g = 1; g <= 31; ++g) occupate += occupancy::FormatoContatore(g == 10 ? 3 : 0);
    core::AzioneAlPasso("camere", [&] {
        db::OpenDatabase("Disponibilita.mdb")
            .Execute("UPDATE DisponibilitàTipi SET Occupate = ? WHERE NumeroHotel = 1 AND AMT = ?",
                     {occupate, occupancy::ChiaveMese(2024, 6, "DBL")});
    });
    Registra("42");
    core::AzioneAlPasso("", nullptr);

    EXPECT_EQ(Tabellone("101", 1), "");
    EXPECT_EQ(Tabellone("101", 2), "");
    EXPECT_EQ(Tabellone("102", 1), "");
    EXPECT_EQ(Tabellone("102", 2), "42");
    EXPECT_EQ(Tabellone("102", 3), "42");
    const long confermate[] = {0, 1, 1, 0};
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(Confermate(d), confermate[d - 1]) << d;
    auto righe = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = ?",
                           {occupancy::ChiaveMese(2024, 6, "DBL")});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Occupate"].AsString(), occupate);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

}  // namespace
