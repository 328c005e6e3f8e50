// The walk's roads on a booking's meal plan, drawn by hand: a booking of one
// room on coming nights, its plan filled and its stay moved; then its stay
// changed (moved later, earlier and a night longer, a night shorter) with
// the plan put right on each new stay before the save. Each breaks no rule
// of the walk, and the plan is the clerk's as set each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/cammino.h"
#include "tools/cammino_fixture.h"
#include "testsupport/server_tests.h"

// The meal plan's roads with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Cammino/CamminoPianoPasti.*");

namespace {

using namespace cammino_prova;

class CamminoPianoPasti : public Cammino {};

TEST_P(CamminoPianoPasti, AMealPlanPutRightBeforeTheSaveStaysAsSet) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    // A stored booking of one room, arriving at least a week on.
    Azione base;
    for (const int32_t n : Numeri(data)) {
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        if (camere.size() != 1 || text::Trim(camere[0].at("NumeroCamera").AsString()).empty() ||
            !Tiene(text::Trim(camere[0].at("TipoPrenotazione").AsString())) ||
            Giorno(camere[0].at("DataArrivo").AsString()) < demo::Oggi() + days{7})
            continue;
        base.n = n;
        base.camera = text::Trim(camere[0].at("NumeroCamera").AsString());
        break;
    }
    ASSERT_GT(base.n, 0) << "the demo has a booking of one room a week on";
    std::vector<Azione> azioni;
    const auto aggiungi = [&](Tipo tipo, int arrivo, int partenza) {
        Azione a = base;
        a.tipo = tipo;
        a.arrivo = arrivo;
        a.partenza = partenza;
        azioni.push_back(a);
    };
    aggiungi(Tipo::PianoPasti, 2, 2);
    aggiungi(Tipo::PianoCorretto, 2, 2);
    aggiungi(Tipo::PianoCorretto, -1, 0);
    aggiungi(Tipo::PianoCorretto, 0, -1);
    for (const Azione& a : azioni) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        EXPECT_EQ(rotte, "") << Descrivi(a);
    }
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoPianoPasti, ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
