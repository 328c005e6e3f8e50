// A stored room whose charge lines are all deleted on its sheet, with
// "&Cancella" or by leaving the sheet with its arrangement box emptied,
// after the low season's lists moved: nothing that prices the room's board
// changed (its board and stay are as stored), and it keeps the total its
// board was stored at, at the sheet's close and after the save, as a room
// stored without lines keeps it at the save; what extras deleted with the
// board's lines charged comes off, as it does when they are deleted alone.
// Its lines are gone.
#include <gtest/gtest.h>

#include <set>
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
enum class Modo { Cancella, ArrangiamentoVuoto, SoloExtra };

TEST_P(DemoRigheCancellate, ARoomWhoseLinesAreAllDeletedKeepsItsStoredTotal) {
    struct Caso {
        const char* nome;
        Modo modo;
        int listino;  // what the low season's lists move by after the first save
        int garage;   // garage nights typed on the sheet before the first save, a line each
    };
    const Caso casi[] = {
        {"every line deleted, the lists raised 10", Modo::Cancella, 10, 0},
        {"every line deleted, the lists lowered 5", Modo::Cancella, -5, 0},
        {"the arrangement box emptied, the lists raised 10", Modo::ArrangiamentoVuoto, 10, 0},
        {"the arrangement box emptied, the lists lowered 5", Modo::ArrangiamentoVuoto, -5, 0},
        {"two garage nights, every line deleted", Modo::Cancella, 0, 2},
        {"two garage nights, every line deleted, the lists raised 10", Modo::Cancella, 10, 2},
        {"two garage nights, the arrangement box emptied", Modo::ArrangiamentoVuoto, 0, 2},
        {"two garage nights, the arrangement box emptied, the lists lowered 5", Modo::ArrangiamentoVuoto, -5, 2},
        {"two garage nights, their lines alone deleted", Modo::SoloExtra, 0, 2},
        {"two garage nights, their lines alone deleted, the lists raised 10", Modo::SoloExtra, 10, 2},
    };
    // A double on breakfast for two, four low nights: a night and two
    // breakfasts at 70,00 + 2 x 8,00; a garage night 15,00.
    const Currency pensione(4 * (70 + 2 * 8));
    // The board's items, as the arrangement table lists them.
    std::set<long long> vociBB;
    for (auto& v : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = 'BB'", {demo::Hotel}))
        vociBB.insert(v["CodiceVoce"].AsLong());
    ASSERT_FALSE(vociBB.empty());
    ASSERT_FALSE(vociBB.count(kGarage));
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
        // Its lines built on the sheet (and the garage typed) before the
        // first save, which stores them.
        const int32_t n = Prossimo();
        Invio(s.Text1(0), std::string("CANCELLATE ") + sigla++);
        Invio(s.Text1(27), demo::Calendario);
        Riga(s, primo, camera);
        Scegli(s, camera);
        const std::string arrivo = s.Text1(15).Text();
        ApriFoglio(s, [&](forms::Form& f) {
            Costruisci(f);
            // A garage for one car a night.
            for (int k = 0; k < c.garage; ++k) {
                f["Text1"](12).SetText(core::SommaGiorni(arrivo, k));
                f["Text1"](13).SetText(core::SommaGiorni(arrivo, k + 1));
                f["Text1"](3).focus();
                f["Text1"](3).SetText(std::to_string(kGarage));
                f["Text1"](3).pressEnter();
                f["Text1"](4).SetText("1");
                for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                f["Tasto"](0).click();
            }
        });
        s.Tasto(10).click();
        Registra(s, n);
        const Currency memorizzato = pensione + Currency(15 * c.garage);
        ASSERT_EQ(Righe(n, camera).first > 0, true);
        ASSERT_EQ(Leggi(n, camera).camera.ToString(), memorizzato.ToString()) << ::testing::PrintToString(RigheChiave(n, camera));
        ASSERT_EQ(Leggi(n, camera).righe.ToString(), memorizzato.ToString());
        // The same parted as the stored lines count it: the board's items,
        // and the garage besides.
        Currency diPensione, garage;
        int righePensione = 0;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera})) {
            if (vociBB.count(l["VoceAddebito"].AsLong())) {
                diPensione += l["ImportoTotale"].AsCurrency();
                ++righePensione;
            } else {
                ASSERT_EQ(l["VoceAddebito"].AsLong(), kGarage);
                garage += l["ImportoTotale"].AsCurrency();
            }
        }
        ASSERT_EQ(diPensione.ToString(), pensione.ToString());
        ASSERT_EQ(garage.ToString(), Currency(15 * c.garage).ToString());
        SpostaBassa(c.listino);

        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            auto& lista = f["List1"](0);
            if (c.modo != Modo::ArrangiamentoVuoto) {
                int scelte = 0;
                for (int i = 0; i < lista.ListCount(); ++i) {
                    const bool extra = text::Trim(text::Left(lista.List(i), 5)) == std::to_string(kGarage);
                    if (c.modo == Modo::Cancella || extra) {
                        lista.SetSelected(i, true);
                        ++scelte;
                    }
                }
                ASSERT_EQ(scelte, c.modo == Modo::Cancella ? lista.ListCount() : c.garage) << "a garage line a night";
                ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                Operatore();
                f["Tasto"](1).click();
                ASSERT_EQ(lista.ListCount(), c.modo == Modo::Cancella ? 0 : righePensione);
                return;
            }
            f["Text1"](2).SetText("");
            ui.expectMsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di quanto "
                            "eventualmente inserito! Continuo?",
                            "Uscita senza arrangiamento", forms::vbYes,
                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        });
        // What the deleted extras charged is charged no more; the board
        // keeps what it was stored at.
        const auto tiene = [&](const char* quando) {
            SCOPED_TRACE(quando);
            const Importi i = Leggi(n, camera);
            EXPECT_EQ(Righe(n, camera).first, c.modo == Modo::SoloExtra ? righePensione : 0);
            EXPECT_EQ(i.camera.ToString(), diPensione.ToString());
            EXPECT_EQ(i.camera.ToString(), pensione.ToString());
            EXPECT_EQ(i.prezzo.ToString(), pensione.ToString());
            EXPECT_EQ((i.ricevuto + i.daRicevere).ToString(), pensione.ToString());
            EXPECT_EQ(core::FormattaCampo(std::string_view(s.Text1(7).Text()), 2), core::FormattaCampo(pensione, 2))
                << "the price box shows it";
        };
        tiene("at the sheet's close");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n);
        tiene("after the save");
        if (c.modo == Modo::SoloExtra) {
            EXPECT_EQ(ContoRotto(n), "");
        }
        SpostaBassa(-c.listino);
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheCancellate,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
