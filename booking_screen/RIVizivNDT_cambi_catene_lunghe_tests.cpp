// A chain of three changes on one line (106 -> 107 -> 108 -> 109): the stay
// moved past its first link leaves every later link moving nobody, and the
// save drops and names each of them; the rooms they took are free to every
// other booking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/cambi_camere_test_fixture.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

RIVIZIV_SERVER_TESTS("CambiCateneLunghe.*");

class CambiCateneLunghe : public CambiBase {
protected:
    CambiCateneLunghe() {
        for (const char* n : {"106", "107", "108", "109"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
};

TEST_F(CambiCateneLunghe, EveryLinkOfAChainOfThreeLeftMovingNobodyIsDroppedAndNamed) {
    Compila("ROSSI", "2", {Camera("106", "01/06/2024", "05/06/2024")});
    Registra("42");
    Cambio(42, "20240602", "106", "107");
    Cambio(42, "20240603", "107", "108");
    Cambio(42, "20240604", "108", "109");
    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    screen.PrenotazioneCaricata = 1;
    ui.verifyAllExpectationsMet();
    screen.List1(2).select(0);
    screen.Text1(15).SetText("03/06/2024");
    screen.Text1(16).SetText("07/06/2024");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:"
                    "\r\nil cambio del 02/06/2024 verso la camera 107 (la sua data non è più una notte del soggiorno)"
                    "\r\nil cambio del 03/06/2024 verso la camera 108 (gli ospiti non sono nella camera 107 in quella data)"
                    "\r\nil cambio del 04/06/2024 verso la camera 109 (gli ospiti non sono nella camera 108 in quella data)",
                    "Cambio Camera", vbOK, forms::vbExclamation);
    Registra("42");
    EXPECT_EQ(Cambi(42), std::vector<std::string>{});
    for (const char* camera : {"107", "108", "109"})
        EXPECT_TRUE(occupancy::CtrlCameraOccupata(camera, "03/06/2024", "07/06/2024", "P", 0)) << camera;
    EXPECT_FALSE(occupancy::CtrlCameraOccupata("106", "03/06/2024", "07/06/2024", "P", 0));
}

}  // namespace
}  // namespace booking_screen::test
