// A room line's package days ("Pacc") are its own, on both sheets: typed on
// a new booking's line before its sheet was ever opened, they are what the
// sheet's first build counts the lines by, and the build leaves them on the
// line; stored, a rebuild leaves them as stored. Each stay total against the
// count from the tables.
#include <gtest/gtest.h>

#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "testsupport/server_tests.h"

// The package days kept by a build, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPacchetto.*");

namespace {

using namespace demo_prova;

class DemoPacchetto : public DemoConto {
protected:
    // The sheet of the room in the entry boxes: its lines built, a garage
    // typed ("&Registra") when asked, "&Esci".
    void Foglio(RIVizivNDT& s, bool garage) {
        ApriFoglio(s, [&](forms::Form& f) {
            Costruisci(f);
            if (garage) Digita(f, 11);
        });
    }
    // "&Registra" of a new booking: its number, found by its name.
    int32_t SalvaNuova(RIVizivNDT& s, const std::string& nome) {
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        int32_t n = 0;
        for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, nome}))
            n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        return n;
    }
    long GiorniTariffa(int32_t n) {
        const auto c = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        return c.size() == 1 ? static_cast<long>(c[0].at("GiorniTariffa").AsLong()) : -1;
    }
};

// The table: with the lines built only, and with a garage typed on the
// sheet after the build (the sheet's "&Registra" writes the room's package
// days back to the line). For each, a new booking of one double by type on
// half board for six nights, "Pacc" 3 typed on the line, its sheet opened
// from the entry boxes before the line is confirmed; the line confirmed and
// the booking saved. Then the stored line picked, its sheet built again,
// confirmed and saved.
TEST_P(DemoPacchetto, ABuildLeavesTheLinesPackageDaysAsTheyWere) {
    struct Caso {
        const char* nome;
        bool garage;
    };
    const Caso casi[] = {{"PACCHETTO COSTRUITO", false}, {"PACCHETTO CON GARAGE", true}};
    int dopo = 60;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        auto& s = ui.start<RIVizivNDT>();
        Invio(s.Text1(0), caso.nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        const sys_days arrivo = Bassa(dopo, 6);
        dopo += 10;
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), "6");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), "3");

        Foglio(s, caso.garage);
        EXPECT_EQ(text::Trim(s.Text1(28).Text()), "3") << "the new line's package days, after its first build";
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        const int32_t n = SalvaNuova(s, caso.nome);
        ASSERT_GT(n, 0);
        EXPECT_EQ(GiorniTariffa(n), 3);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");

        Trova(s, n);
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        s.List1(2).select(0);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(text::Trim(s.Text1(28).Text()), "3");
        Foglio(s, caso.garage);
        EXPECT_EQ(text::Trim(s.Text1(28).Text()), "3") << "the stored line's package days, after a rebuild";
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Salva(s, n);
        EXPECT_EQ(GiorniTariffa(n), 3);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
        // The next case on a screen of its own.
        forms::App().DestroyForms();
        core::ResetGlobals();
        core::G().NumeroHotel = demo::Hotel;
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPacchetto,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
