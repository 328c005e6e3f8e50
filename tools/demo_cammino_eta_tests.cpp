// The walk's roads on what hangs off a line beside its charge lines, drawn
// by hand (tools/cammino_eta.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// The walk's own check of the split against the lines, on rows written by
// hand beside booking 2's first line: its own split row and one on a key no
// line has, as an earlier version could leave. The row off the lines may go
// and may stay while no line is written; once the save wrote the lines it
// must be gone; the line's own row lost with every line kept is a break.
TEST_P(CamminoEtaTracciato, TheWalksCheckOfTheSplitLetsARowOffTheLinesGoAndCatchesALinesRowLost) {
    ui.start<RIVizivNDT>();
    const auto righe = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, 2});
    ASSERT_FALSE(righe.empty());
    const std::string tipo = text::Trim(righe.front().at("TipoCamera").AsString());
    const std::string camera = text::Trim(righe.front().at("NumeroCamera").AsString());
    const auto split = [&](const std::string& t, const std::string& c, long adulti) {
        data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", 2}, {"TipoCamera", t}, {"NumeroCamera", c},
                  {"Adulti", adulti}, {"Ragazzi", 0}, {"Bambini", 0}, {"Gratis", 0}});
    };
    const auto togli = [&](const std::string& t, const std::string& c) {
        db::OpenDatabase("ARGB_Prenotazione.mdb")
            .Execute("DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND TipoCamera = ? "
                     "AND NumeroCamera = ?",
                     {demo::Hotel, 2, t, c});
    };
    // One person more or less on the line, as a save that wrote it leaves it.
    const auto persone = [&](long piu) {
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .Execute("UPDATE Camere_Prenotazione SET NumeroPersone = NumeroPersone + ? WHERE NumeroHotel = ? AND "
                     "NumeroPrenotazione = ? AND TipoCamera = ? AND NumeroCamera = ?",
                     {piu, demo::Hotel, 2, tipo, camera});
    };
    // Persons enough on the line for both rows' (the loss is judged only where they fit).
    persone(3 - righe.front().at("NumeroPersone").AsLong());
    togli(tipo, camera);
    split(tipo, camera, 1);
    split("TPL", "999", 1);
    const auto prima = ImpronteEta();
    const struct {
        const char* caso;
        std::function<void()> fai, disfai;
        const char* atteso;  // "" for no break
    } casi[] = {
        {"nothing written", [] {}, [] {}, ""},
        {"the row off the lines dropped by the save", [&] { togli("TPL", "999"); }, [&] { split("TPL", "999", 1); }, ""},
        {"the row off the lines dropped as the save wrote the lines",
         [&] { togli("TPL", "999"); persone(1); }, [&] { persone(-1); split("TPL", "999", 1); }, ""},
        {"the row off the lines kept by the save that wrote the lines", [&] { persone(1); }, [&] { persone(-1); },
         "split of TPL/999 with no line on it, kept by the save that wrote the lines;"},
        {"the line's own row lost, every line kept", [&] { togli(tipo, camera); }, [&] { split(tipo, camera, 1); },
         "the split lost 1 persons with every line kept and no word"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        c.fai();
        std::string rotte;
        for (const Rottura& r : ControllaEta(prima)) rotte += r.Descrivi() + "\n";
        if (*c.atteso)
            EXPECT_NE(rotte.find(c.atteso), std::string::npos) << rotte;
        else
            EXPECT_EQ(rotte, "");
        c.disfai();
    }
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoEtaTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
