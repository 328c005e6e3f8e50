// The walk's hotel move undone, drawn by hand: a booking of each status that
// may move is taken to the other hotel and its closing save there left at
// the operator's code; the booking comes back as stored, and the channel's
// availability file written last says what the first hotel's counters hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/server_tests.h"
#include "tools/cammino.h"
#include "tools/cammino_fixture.h"

RIVIZIV_SERVER_TESTS("Cammino/CamminoSpostamenti.*");

namespace {

using namespace cammino_prova;

class CamminoSpostamenti : public Cammino {};

TEST_P(CamminoSpostamenti, AMoveUndoneLeavesTheChannelToldWhatTheCountersHold) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    int fatte = 0;
    for (const char* stato : {"C", "O", "T", "W", "I"}) {
        Azione a;
        a.tipo = Tipo::SpostaAnnullata;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and TipoPrenotazione = ?", {demo::Hotel, stato})) {
            const auto n = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
            if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}) > 0 &&
                Trasferibile(demo::Hotel, n, 2)) {
                a.n = n;
                break;
            }
        }
        if (a.n == 0) continue;
        SCOPED_TRACE(stato);
        ++fatte;
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        EXPECT_EQ(rotte, "") << Descrivi(a);
    }
    EXPECT_GE(fatte, 2) << "the demo has too few bookings that may move";
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoSpostamenti, ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
