// The walk's road on the room changes, drawn by hand (tools/cammino_cambi_riga.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/server_tests.h"
#include "tools/cammino.h"
#include "tools/cammino_estrazioni.h"
#include "tools/cammino_fixture.h"

// With the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Cammino/CamminoCambiRigaTracciato.*");

namespace {

using namespace cammino_prova;

class CamminoCambiRigaTracciato : public Cammino {};

// A new booking of room 106 for four nights; a change to 107 on its third
// night, the line given 108, and a new card on 107 from that night (held by
// the change: refused); then a change of the line to 109 on its second
// night, the line given 106, and a new card on 108, which the line left
// (taken); then a change to 107 on its fourth night with the line given 107
// itself (that change and the one to 107 before it move nobody and go), and
// a new card on 106 from that night. No room is held twice.
TEST_P(CamminoCambiRigaTracciato, AChangeFollowsItsLineAndNoRoomIsHeldTwice) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const int dopo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 30;
    Azione nuova;
    nuova.tipo = Tipo::Nuova;
    nuova.camera = "106";
    nuova.arrivo = dopo;
    nuova.notti = 4;
    nuova.valore = "BB";
    nuova.nome = "VIANDANTE CAMBI";
    const auto passo = [&](const Azione& a) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        EXPECT_EQ(rotte, "") << Descrivi(a);
    };
    passo(nuova);
    int32_t n = 0;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                             {demo::Hotel, nuova.nome}))
        n = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    const struct {
        const char *camera, *altro, *valore, *voce;
        int dal;
        const char* nome;
        bool presa;  // the new card takes its room
    } casi[] = {
        {"106", "107", "108", "107", 2, "CAMBIATI UNO", false},
        {"108", "109", "106", "108", 1, "CAMBIATI DUE", true},
        {"106", "107", "107", "106", 3, "CAMBIATI TRE", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azione a;
        a.tipo = Tipo::CambioRiga;
        a.n = n;
        a.camera = c.camera;
        a.altro = c.altro;
        a.valore = c.valore;
        a.voce = c.voce;
        a.dal = c.dal;
        a.nome = c.nome;
        passo(a);
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = ?", {c.nome}), c.presa ? 1 : 0);
        EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                             "NumeroPrenotazione = ? and NumeroCameraP = ?", {n, c.camera}),
                  0);
    }
    // The changes stored follow the line: the one to 109 now leaves 107;
    // those to 107 went when the line took 107.
    std::vector<std::string> cambi;
    for (auto& r : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroPrenotazione = ?", {n}))
        cambi.push_back(text::Trim(r["NumeroCameraP"].AsString()) + ">" + text::Trim(r["NumeroCameraD"].AsString()));
    EXPECT_EQ(cambi, std::vector<std::string>{"107>109"});
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoCambiRigaTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
