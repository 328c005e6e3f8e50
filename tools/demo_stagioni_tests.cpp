// A sheet on an archived season's booking writes that season's charge lines,
// and the card left unsaved takes them back there: today's booking of the
// same number never sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

RIVIZIV_SERVER_TESTS("Fogli/DemoStagioni.*");

namespace {

using namespace demo_prova;

class DemoStagioni : public DemoStrade, public ::testing::WithParamInterface<bool> {
protected:
    // Season 2025: the season files as they stand, booking 2 among them;
    // chosen at the start (option ")").
    RIVizivNDT& Stagione2025() {
        StagioneAllAvvio();
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
        RIVizivNDT& s = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        return s;
    }
    // Booking 2's charge lines in a file, as text, sorted.
    std::vector<std::string> Righe(const std::string& file) {
        std::vector<std::string> r;
        for (auto& l : data.rows(file, "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?", {demo::Hotel, 2}))
            r.push_back(text::Trim(l["NumeroCamera"].AsString()) + " " + l["VoceAddebito"].AsString() + " " +
                        l["DataInizio"].AsString() + "-" + l["DataFine"].AsString() + " " +
                        l["ImportoTotale"].AsString());
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_P(DemoStagioni, ASheetOnAnArchivedSeasonsBookingWritesThatSeasonsLinesAndTheCardLeftTakesThemBack) {
    const bool stagionale = GetParam();
    if (stagionale) data.writeParametri({{12, "S"}});  // the seasonal sheet
    const std::vector<std::string> oggi = Righe("Arrangiamento.mdb");
    RIVizivNDT& s = Stagione2025();
    ASSERT_EQ(core::G().PrefissoStagione, "2025");
    const std::vector<std::string> archiviate = Righe("2025Arrangiamento.mdb");
    ASSERT_EQ(archiviate, oggi);
    std::string arrivo;
    for (auto& c : data.rows("2025Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?", {demo::Hotel, 2, "214"}))
        arrivo = text::Trim(c["DataArrivo"].AsString());
    ASSERT_FALSE(arrivo.empty());

    Trova(s, 2);
    ScegliPeriodo(s, "214", arrivo);
    FoglioConGarage(s, stagionale, Video(arrivo), core::SommaGiorni(Video(arrivo), 1));
    EXPECT_NE(Righe("2025Arrangiamento.mdb"), archiviate) << "the sheet writes the season's booking 2";
    EXPECT_EQ(Righe("Arrangiamento.mdb"), oggi) << "today's booking 2";

    // The card left unsaved: the season's lines go back as stored.
    Trova(s, 1);
    EXPECT_EQ(Righe("2025Arrangiamento.mdb"), archiviate);
    EXPECT_EQ(Righe("Arrangiamento.mdb"), oggi);
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoStagioni, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Stagionale" : "Semplice");
                         });

}  // namespace
