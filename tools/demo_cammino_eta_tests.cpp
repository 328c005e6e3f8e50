// The walk's roads on what hangs off a line beside its charge lines, drawn
// by hand (tools/cammino_eta.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/server_tests.h"
#include "tools/cammino.h"
#include "tools/cammino_estrazioni.h"
#include "tools/cammino_fixture.h"

// With the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Cammino/CamminoEtaTracciato.*");

namespace {

using namespace cammino_prova;

class CamminoEtaTracciato : public Cammino {
protected:
    // Each action in turn, each breaking no rule.
    void Percorri(RIVizivNDT*& s, const std::vector<Azione>& azioni) {
        for (const Azione& a : azioni) {
            std::string rotte;
            for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
            EXPECT_EQ(rotte, "") << Descrivi(a);
        }
    }
};

// A line's persons split by age, then its room or its persons changed, on
// a room of booking 2 and on a new booking's; a new card typed with a meal
// plan and a split and left with "&Esci", before the next guest's booking.
// The split stays on the line's key, never over its persons, and the card
// left passes nothing on; a split typed before a cancellation is not kept
// by the cancelled booking.
TEST_P(CamminoEtaTracciato, TheSplitOfPersonsFollowsItsLineAndACardLeftPassesNothingOn) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const int dopo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    Azione lasciata;
    lasciata.tipo = Tipo::SchedaLasciata;
    lasciata.camera = "106";
    lasciata.tipoCamera = "DBL";
    lasciata.arrivo = dopo;
    lasciata.notti = 3;
    lasciata.valore = "BB";
    lasciata.nome = "VIANDANTE ETA";
    lasciata.altro = "LASCIATA VIANDANTE ETA";
    Percorri(s, {lasciata});
    int32_t nuova = 0;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                             {demo::Hotel, lasciata.nome}))
        nuova = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
    ASSERT_GT(nuova, 0);
    std::vector<Azione> azioni;
    for (const int32_t n : {nuova, int32_t{2}})
        for (const cammino::estrazioni::Stanza& st : cammino::estrazioni::Stanze(data, n)) {
            Azione a;
            a.tipo = Tipo::PersoneEta;
            a.n = n;
            a.camera = st.numero;
            a.tipoRiga = st.tipo;
            a.giorno = cammino::estrazioni::DaOggi(st.arrivo);
            // Another free room of its type for the new booking's; one person less for booking 2's.
            if (n == nuova)
                for (const demo::Camera& c : demo::Camere())
                    if (c.tipo == st.tipo && c.numero != st.numero &&
                        cammino::estrazioni::Libera(data, c.numero, st.arrivo, st.partenza)) {
                        a.altro = c.numero;
                        break;
                    }
            if (a.altro.empty()) a.quantita = 1;
            azioni.push_back(a);
            break;
        }
    ASSERT_EQ(azioni.size(), 2u);
    Percorri(s, azioni);
    // Then a split typed on the new booking's card, and the booking
    // cancelled: it keeps the split it had stored.
    const std::vector<cammino::estrazioni::Stanza> stanze = cammino::estrazioni::Stanze(data, nuova);
    ASSERT_FALSE(stanze.empty());
    Azione annulla;
    annulla.tipo = Tipo::AnnullaEta;
    annulla.n = nuova;
    annulla.camera = stanze.front().numero;
    annulla.tipoRiga = stanze.front().tipo;
    annulla.giorno = cammino::estrazioni::DaOggi(stanze.front().arrivo);
    Percorri(s, {annulla});
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoEtaTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
