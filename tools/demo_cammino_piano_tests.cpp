// The walk's roads on a booking's meal plan, drawn by hand: a new booking of
// one room, its plan filled and its stay moved; then its stay
// changed (moved later, earlier and a night longer, a night shorter) with
// the plan put right on each new stay before the save. Each breaks no rule
// of the walk, and the plan is the clerk's as set each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/cammino.h"
#include "tools/cammino_fixture.h"
#include "testsupport/server_tests.h"

// The meal plan's roads with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Cammino/CamminoPianoPasti.*");

namespace {

using namespace cammino_prova;

class CamminoPianoPasti : public Cammino {
protected:
    // A new booking of one double after the demo's last departure, where
    // its stay may move either way: the action that names it (no number
    // where the card was not stored whole, the break told).
    Azione NuovaDoppia(RIVizivNDT*& s, const std::string& nome) {
        Azione nuova;
        nuova.tipo = Tipo::Nuova;
        nuova.nome = nome;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && nuova.camera.empty()) nuova.camera = c.numero;
        nuova.arrivo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
        nuova.notti = 4;
        nuova.valore = "HB";
        const std::vector<int32_t> prima = Numeri(data);
        Azione base;
        base.camera = nuova.camera;
        const std::string rotte = Rotte(s, nuova);
        EXPECT_EQ(rotte, "") << Descrivi(nuova);
        if (!rotte.empty()) return base;
        for (const int32_t n : Numeri(data))
            if (std::find(prima.begin(), prima.end(), n) == prima.end()) base.n = n;
        return base;
    }
    // The actions of kind `tipo` on `base`'s room, the stay moved by
    // (arrival, departure) days each, one after another: none breaks a rule.
    struct Spostamento {
        Tipo tipo;
        int arrivo, partenza;
    };
    void Percorri(RIVizivNDT*& s, const Azione& base, const std::vector<Spostamento>& spostamenti) {
        for (const Spostamento& m : spostamenti) {
            Azione a = base;
            a.tipo = m.tipo;
            a.arrivo = m.arrivo;
            a.partenza = m.partenza;
            EXPECT_EQ(Rotte(s, a), "") << Descrivi(a);
        }
    }
    std::string Rotte(RIVizivNDT*& s, const Azione& a) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        return rotte;
    }
};

TEST_P(CamminoPianoPasti, AMealPlanPutRightBeforeTheSaveStaysAsSet) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const Azione base = NuovaDoppia(s, "VIANDANTE PIANO");
    ASSERT_GT(base.n, 0) << "the new card was stored whole";
    Percorri(s, base,
             {{Tipo::PianoPasti, 2, 2}, {Tipo::PianoCorretto, 2, 2}, {Tipo::PianoCorretto, -1, 0},
              {Tipo::PianoCorretto, 0, -1}});
    // The last stay's plan is the one the clerk put right on it.
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, base.n});
    ASSERT_EQ(camere.size(), 1u);
    std::vector<std::string> attesi, piano;
    for (sys_days d = Giorno(camere[0].at("DataArrivo").AsString()); d <= Giorno(camere[0].at("DataPartenza").AsString());
         d += days{1})
        attesi.push_back(demo::Aaaammgg(d) + " 3");
    for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                             {demo::Hotel, base.n}))
        piano.push_back(r["DataRif"].AsString() + " " + std::to_string(static_cast<long>(r["Colazione"].AsDouble())));
    std::sort(piano.begin(), piano.end());
    EXPECT_EQ(piano, attesi);
}

// A plan window stored unchanged on the old days after a move (later,
// earlier), and a move left unsaved after the plan was put right on it
// (moved, longer, shorter): each breaks no rule of the walk.
TEST_P(CamminoPianoPasti, APlanWindowStoredAfterAMoveAndAMoveLeftUnsavedBreakNothing) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const Azione base = NuovaDoppia(s, "VIANDANTE FINESTRA");
    ASSERT_GT(base.n, 0) << "the new card was stored whole";
    Percorri(s, base,
             {{Tipo::PianoFinestra, 2, 2}, {Tipo::PianoFinestra, -1, -1}, {Tipo::PianoLasciato, 2, 2},
              {Tipo::PianoLasciato, -1, 0}, {Tipo::PianoLasciato, 0, -1}});
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoPianoPasti, ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
