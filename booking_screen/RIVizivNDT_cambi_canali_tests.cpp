// A room change the save drops tells the channels of both room types, the
// one its guests left and the one they were moved to, over the nights it
// moved them: the free rooms the channel was told of both changed with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/cambi_camere_test_fixture.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

RIVIZIV_SERVER_TESTS("CambiCanali.*");

// Single 301 beside the doubles, and the channel knowing both types.
class CambiCanali : public CambiBase {
protected:
    CambiCanali() {
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SGL"}, {"Tipologia", "C"}, {"Quantita", 1}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "301"}, {"TipoCamera", "SGL"}, {"PostiLetto", 1}, {"Agibile", "S"}});
        for (const char* t : {"DBL", "SGL"}) data.add("Wubook.mdb", "Rooms", {{"Sigla", t}});
    }
    // The channel files written, in the order written.
    static std::vector<std::vector<std::string>> FileCanale() {
        std::vector<std::string> nomi = files::List("WBValuesRooms*.txt");
        std::sort(nomi.begin(), nomi.end());
        std::vector<std::vector<std::string>> v;
        for (const std::string& n : nomi) v.push_back(*files::ReadLines(n));
        return v;
    }
};

// Booking 42 on double 104 for 1-5 June moves to single 301 on 3 June; its
// stay moved to 11-15 June, the change moves nobody and the save drops it.
// The file the save writes for the stay it left tells the singles too, free
// again: the single's month has no counters record, and is told as the
// chart shows it, not left empty over the 0 the channel heard before.
TEST_F(CambiCanali, AChangeTheSaveDropsTellsTheChannelsOfBothTypes) {
    Compila("ROSSI", "2", {Camera("104", "01/06/2024", "05/06/2024")});
    Registra("42");
    Cambio(42, "20240603", "104", "301");
    data.writeParametri({{core::ParametroDisponibilitaCanale, "S"}});
    ASSERT_TRUE(FileCanale().empty());

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    screen.PrenotazioneCaricata = 1;
    ui.verifyAllExpectationsMet();
    screen.List1(2).select(0);
    screen.Text1(15).SetText("11/06/2024");
    screen.Text1(16).SetText("15/06/2024");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:\r\nil cambio del 03/06/2024 verso "
                    "la camera 301 (la sua data non è più una notte del soggiorno)",
                    "Cambio Camera", vbOK, forms::vbExclamation);
    Registra("42");

    EXPECT_EQ(Cambi(42), std::vector<std::string>{});
    EXPECT_EQ(FileCanale(), (std::vector<std::vector<std::string>>{
                                {"01/06/2024,DBL,Avail,10,10,10,10,10,", "01/06/2024,SGL,Avail,1,1,1,1,1,"},
                                {"11/06/2024,DBL,Avail,9,9,9,9,10,"},
                            }));
}

}  // namespace
}  // namespace booking_screen::test
