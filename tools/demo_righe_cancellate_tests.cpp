// A stored room whose charge lines are all deleted on its sheet, with
// "&Cancella" or by leaving the sheet with its arrangement box emptied,
// after the low season's lists moved: nothing that prices the room changed
// (its board and stay are as stored), and it keeps the total it was stored
// with, at the sheet's close and after the save, as a room stored without
// lines keeps it at the save. Its lines are gone.
#include <gtest/gtest.h>

#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/testo.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoRigheCancellate.*");

using namespace demo_prova;
using text::Currency;

class DemoRigheCancellate : public DemoDoppie {};

// How the room's lines go.
enum class Modo { Cancella, ArrangiamentoVuoto };

TEST_P(DemoRigheCancellate, ARoomWhoseLinesAreAllDeletedKeepsItsStoredTotal) {
    struct Caso {
        const char* nome;
        Modo modo;
        int listino;  // what the low season's lists move by after the first save
    };
    const Caso casi[] = {{"every line deleted, the lists raised 10", Modo::Cancella, 10},
                         {"every line deleted, the lists lowered 5", Modo::Cancella, -5},
                         {"the arrangement box emptied, the lists raised 10", Modo::ArrangiamentoVuoto, 10},
                         {"the arrangement box emptied, the lists lowered 5", Modo::ArrangiamentoVuoto, -5}};
    // A double on breakfast for two, four low nights: a night and two
    // breakfasts at 70,00 + 2 x 8,00.
    const Currency memorizzato(4 * (70 + 2 * 8));
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& s = CopiaAvviata();
        std::string camera = Libera(primo, 6);
        if (camera.empty()) {
            primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 8);
            prese_.clear();
            camera = Libera(primo, 6);
        }
        ASSERT_FALSE(camera.empty());
        // Its lines built on the sheet before the first save, which stores them.
        const int32_t n = Prossimo();
        Invio(s.Text1(0), std::string("CANCELLATE ") + sigla++);
        Invio(s.Text1(27), demo::Calendario);
        Riga(s, primo, camera);
        Scegli(s, camera);
        ApriFoglio(s, [](forms::Form& f) { Costruisci(f); });
        s.Tasto(10).click();
        Registra(s, n);
        ASSERT_EQ(Righe(n, camera).first > 0, true);
        ASSERT_EQ(Leggi(n, camera).camera.ToString(), memorizzato.ToString());
        ASSERT_EQ(Leggi(n, camera).righe.ToString(), memorizzato.ToString());
        SpostaBassa(c.listino);

        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            if (c.modo == Modo::Cancella) {
                auto& lista = f["List1"](0);
                for (int i = 0; i < lista.ListCount(); ++i) lista.SetSelected(i, true);
                ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                Operatore();
                f["Tasto"](1).click();
                ASSERT_EQ(lista.ListCount(), 0);
                return;
            }
            f["Text1"](2).SetText("");
            ui.expectMsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di quanto "
                            "eventualmente inserito! Continuo?",
                            "Uscita senza arrangiamento", forms::vbYes,
                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        });
        const auto tiene = [&](const char* quando) {
            SCOPED_TRACE(quando);
            const Importi i = Leggi(n, camera);
            EXPECT_EQ(Righe(n, camera).first, 0) << "its lines are gone";
            EXPECT_EQ(i.camera.ToString(), memorizzato.ToString());
            EXPECT_EQ(i.prezzo.ToString(), memorizzato.ToString());
            EXPECT_EQ((i.ricevuto + i.daRicevere).ToString(), memorizzato.ToString());
            EXPECT_EQ(core::FormattaCampo(std::string_view(s.Text1(7).Text()), 2), core::FormattaCampo(memorizzato, 2))
                << "the price box shows it";
        };
        tiene("at the sheet's close");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n);
        tiene("after the save");
        SpostaBassa(-c.listino);
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheCancellate,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
