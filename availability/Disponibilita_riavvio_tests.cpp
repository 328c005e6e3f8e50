// The chart on a server that restarted while it was open: the first drawing
// after it meets the dropped connection, which is said once, never drawn as
// a hotel without rooms; the next action draws the chart as it is.
#include <gtest/gtest.h>

#include "availability/grafico_test_fixture.h"
#include "testsupport/riavvio.h"
#include "testsupport/server_tests.h"

// The chart on a server that restarts under it: a server's alone, so they run with the data
// folders on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("RiavvioServer*");

namespace {

using namespace availability::prova;

constexpr const char* kInterrotto =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto[^\r\n]*\r\n"
    "Il server risponde di nuovo e il collegamento viene ripreso: l'operazione può essere ripetuta\\.";

class RiavvioServerGrafico : public Grafico {
protected:
    void SetUp() override {
        if (TestServerBackend().empty()) GTEST_SKIP() << "a restart is a server's";
        Prenotazione(42, "C", "DBL", "101", "20240802", "20240805");
    }
};

TEST_F(RiavvioServerGrafico, TheDrawingAfterARestartSaysItAndTheNextCountsTheRooms) {
    auto& f = Apri();
    ASSERT_EQ(Colonna0(f, 3, 4), (Lista{"DBL|", "SGL|"}));
    RiavviaServerDiProva();

    ui.expectMsgBox(forms::MatchesRegex(std::string("Impossibile leggere la disponibilità:\r\n") + kInterrotto),
                    "Disponibilità", forms::vbOK, forms::vbExclamation);
    f.Tasto(1).click();  // "&Ridotto": drawn again
    ui.verifyAllExpectationsMet();

    f.Tasto(1).click();
    EXPECT_EQ(Colonna0(f, 3, 4), (Lista{"DBL|", "SGL|"}));
    EXPECT_EQ(Riga(f, 3, 2, 5), (Lista{"9", "9", "9", "10"}));
    EXPECT_EQ(Riga(f, 6, 2, 5), (Lista{"14", "14", "14", "15"}));
}

// Another hotel picked after the restart: said in the chart's own box, and
// the chart stays on the hotel it shows, name and all (its print heads with
// it); picked again, the chart shows and names the other hotel.
TEST_F(RiavvioServerGrafico, AHotelPickedAfterARestartIsSaidAndPickedAgainIsNamed) {
    auto& f = Apri();
    RiavviaServerDiProva();

    ui.expectMsgBox(forms::MatchesRegex(kInterrotto), "Disponibilità Camere", forms::vbOK, forms::vbExclamation);
    f.Combo1->select(1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(f.NomeHotel, "HOTEL MARE");

    f.Combo1->select(0);
    f.Combo1->select(1);
    EXPECT_EQ(G().NumeroHotel, 2);
    EXPECT_EQ(f.NomeHotel, "HOTEL MONTI");
    EXPECT_EQ(Colonna0(f, 3, 3), (Lista{"STE|"}));
}

}  // namespace
