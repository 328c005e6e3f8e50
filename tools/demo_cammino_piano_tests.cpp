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

class CamminoPianoPasti : public Cammino {};

TEST_P(CamminoPianoPasti, AMealPlanPutRightBeforeTheSaveStaysAsSet) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    // A new booking of one double after the demo's last departure, where
    // its stay may move either way.
    Azione nuova;
    nuova.tipo = Tipo::Nuova;
    nuova.nome = "VIANDANTE PIANO";
    for (const demo::Camera& c : demo::Camere())
        if (c.tipo == "DBL" && nuova.camera.empty()) nuova.camera = c.numero;
    nuova.arrivo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    nuova.notti = 4;
    nuova.valore = "HB";
    const std::vector<int32_t> prima = Numeri(data);
    {
        std::string rotte;
        for (const Rottura& r : Passo(s, nuova)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(nuova);
    }
    Azione base;
    base.camera = nuova.camera;
    for (const int32_t n : Numeri(data))
        if (std::find(prima.begin(), prima.end(), n) == prima.end()) base.n = n;
    ASSERT_GT(base.n, 0) << "the new card was stored";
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
    Azione nuova;
    nuova.tipo = Tipo::Nuova;
    nuova.nome = "VIANDANTE FINESTRA";
    for (const demo::Camera& c : demo::Camere())
        if (c.tipo == "DBL" && nuova.camera.empty()) nuova.camera = c.numero;
    nuova.arrivo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    nuova.notti = 4;
    nuova.valore = "HB";
    const std::vector<int32_t> prima = Numeri(data);
    {
        std::string rotte;
        for (const Rottura& r : Passo(s, nuova)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(nuova);
    }
    Azione base;
    base.camera = nuova.camera;
    for (const int32_t n : Numeri(data))
        if (std::find(prima.begin(), prima.end(), n) == prima.end()) base.n = n;
    ASSERT_GT(base.n, 0) << "the new card was stored";
    std::vector<Azione> azioni;
    const auto aggiungi = [&](Tipo tipo, int arrivo, int partenza) {
        Azione a = base;
        a.tipo = tipo;
        a.arrivo = arrivo;
        a.partenza = partenza;
        azioni.push_back(a);
    };
    aggiungi(Tipo::PianoFinestra, 2, 2);
    aggiungi(Tipo::PianoFinestra, -1, -1);
    aggiungi(Tipo::PianoLasciato, 2, 2);
    aggiungi(Tipo::PianoLasciato, -1, 0);
    aggiungi(Tipo::PianoLasciato, 0, -1);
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
