// A card never saved leaves nothing behind: what was typed on it (its meal
// plan, its split of persons by age, and every other row kept under the
// workstation's working number) goes with it, whether it is left with
// "&Esci", with a program that ended without it (the next start), with
// "&Cancella", or for another booking whose save then gives a new card; the
// next new booking of the workstation is stored with its own rows only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/righe_prenotazione.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// A card left unsaved, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoSchedaLasciata.*");

namespace {

using namespace demo_prova;

class DemoSchedaLasciata : public DemoStrade {
protected:
    // The rows under the working number, table by table, of every table a
    // booking's rows are kept in.
    std::string Provvisorie() {
        std::string dove;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            if (t.laterale && !db::FileExists(t.file)) continue;
            const long n = data.count(t.file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                      {demo::Hotel, occupancy::NumeroProvvisorio()});
            if (n > 0) dove += std::string(t.tabella) + ":" + std::to_string(n) + " ";
        }
        return dove;
    }
};

// The first guest's card: a plan over 3 days and a split of persons typed,
// then left by each road; a second guest's new booking saved after it.
TEST_F(DemoSchedaLasciata, ACardNeverSavedLeavesItsRowsWithIt) {
    struct Caso {
        const char* caso;
        std::function<RIVizivNDT&(RIVizivNDT&)> lascia;
    };
    const std::vector<Caso> casi{
        {"&Esci, and the program started again",
         [this](RIVizivNDT& s) -> RIVizivNDT& {
             s.Tasto(4).click();
             ui.verifyAllExpectationsMet();
             EXPECT_EQ(Provvisorie(), "") << "gone at \"&Esci\"";
             return CopiaAvviata();
         }},
        {"the program ended without &Esci: the next start",
         [this](RIVizivNDT&) -> RIVizivNDT& {
             EXPECT_NE(Provvisorie(), "");
             return CopiaAvviata();
         }},
        {"&Cancella, not for good",
         [this](RIVizivNDT& s) -> RIVizivNDT& {
             ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                               forms::vbQuestion | forms::vbDefaultButton2);
             ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "ripensamento");
             ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                               forms::vbQuestion | forms::vbDefaultButton2);
             Operatore();
             s.Tasto(1).click();
             ui.verifyAllExpectationsMet();
             return s;
         }},
        {"another booking loaded, and saved: a new card",
         [this](RIVizivNDT& s) -> RIVizivNDT& {
             Trova(s, 2);
             EXPECT_NE(Provvisorie(), "");
             Salva(s, 2);
             return s;
         }},
    };
    int dopo = 40;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto& s = CopiaAvviata();
        const sys_days primo = Bassa(dopo, 10);
        dopo = static_cast<int>((primo - demo::Oggi()).count()) + 30;
        Invio(s.Text1(0), std::string("LASCIATA ") + sigla);
        Piano(s, primo, primo + days{3});
        Persone(s);
        ASSERT_NE(Provvisorie(), "");

        RIVizivNDT& dopoLasciata = c.lascia(s);
        EXPECT_EQ(Provvisorie(), "");

        // Another guest's new booking, on other days, saved.
        const std::string nome = std::string("SECONDA ") + sigla++;
        Invio(dopoLasciata.Text1(0), nome);
        Invio(dopoLasciata.Text1(4), "2");
        Invio(dopoLasciata.Text1(27), demo::Calendario);
        RigaCamera(dopoLasciata, primo + days{20}, 2, "DBL", "BB");
        ui.verifyAllExpectationsMet();
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        dopoLasciata.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        const int32_t n = Numero(nome);
        ASSERT_GT(n, 0);
        EXPECT_EQ(data.count("PPasti.mdb", "PPasti", "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}), 0)
            << "the first guest's plan";
        EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                             {demo::Hotel, n}),
                  0)
            << "the first guest's persons by age";
        EXPECT_EQ(Provvisorie(), "");
    }
}

}  // namespace
