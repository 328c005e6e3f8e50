// A card never saved leaves nothing behind: what was typed on it (its meal
// plan, its split of persons by age, and every other row kept under the
// workstation's working number) goes with it, whether it is left with
// "&Esci", with a program that ended without it (the next start), with
// "&Cancella", or for another booking whose save then gives a new card; the
// next new booking of the workstation is stored with its own rows only.
#include <gtest/gtest.h>

#include <functional>
#include <map>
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
RIVIZIV_SERVER_TESTS("DemoSchedaLasciata.*:Stagioni/DemoRigaLasciata.*");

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

// A row a card left under the working number, in one table of a booking's
// rows (each declared table in turn), goes with the save of a new booking
// exactly as it goes when the card left a row in every such table: moved to
// the booking's number, or dropped. The save leaves alone a table it found
// without any row under the number, and must never take one that holds one
// for such a table. In today's season and in archived season 2025 beside it,
// whose files the same tables' names carry with the season.
class DemoRigaLasciata : public DemoSchedaLasciata, public ::testing::WithParamInterface<bool> {};

TEST_P(DemoRigaLasciata, ARowLeftUnderTheWorkingNumberInAnyOneTableGoesWithTheSaveAsAmongOthers) {
    const bool archiviata = GetParam();
    const std::string stagione = archiviata ? "2025" : "";
    if (archiviata) StagioneAllAvvio();
    const auto file = [&](const core::TabellaRighePrenotazione& t) { return (t.stagione ? stagione : "") + t.file; };
    // The rows under `numero`, table by table, as the season open holds them.
    const auto righe = [&](int32_t numero) {
        std::map<std::string, long> n;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (db::FileExists(file(t)))
                n[t.tabella] = data.count(file(t), t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                          {demo::Hotel, numero});
        return n;
    };
    int dopo = 40;
    int prova = 0;
    // A new booking typed and saved on a fresh card, after `lascia` laid the
    // card's rows: per table, the rows the booking holds once saved. A room
    // change off no room of the card is dropped, and said, by the save.
    const auto salva = [&](const std::function<void()>& lascia, bool cambio) {
        if (archiviata)
            ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
        auto& s = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(core::G().PrefissoStagione, stagione);
        const sys_days primo = Bassa(dopo, 3);
        dopo = static_cast<int>((primo - demo::Oggi()).count()) + 5;
        lascia();
        const std::string nome = "RIGA LASCIATA " + std::to_string(++prova);
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        RigaCamera(s, primo, 2, "DBL", "BB");
        ui.verifyAllExpectationsMet();
        Operatore();
        if (cambio)
            ui.expectMsgBox(forms::StartsWith("I cambi camera che non spostano più nessuno sono stati tolti:"),
                            "Cambio Camera", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        int32_t n = 0;
        for (auto& h : data.rows(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, nome}))
            n = static_cast<int32_t>(h["NumeroPrenotazione"].AsLong());
        EXPECT_GT(n, 0);
        for (const auto& [tabella, quante] : righe(occupancy::NumeroProvvisorio()))
            EXPECT_EQ(quante, 0) << tabella << ": left under the working number by the save";
        return righe(n);
    };
    const int32_t lavoro = occupancy::NumeroProvvisorio();
    const auto cambi = [](const core::TabellaRighePrenotazione& t) {
        return text::EqualsNoCase(t.tabella, "Cambio_Prenotazione");
    };
    const auto nessuna = salva([] {}, false);
    const auto tutte = salva(
        [&] {
            for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
                if (LasciataDaUnaScheda(t)) RigaSottoIlNumero(t, lavoro);
        },
        true);
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
        if (!LasciataDaUnaScheda(t)) continue;
        SCOPED_TRACE(t.tabella);
        const auto sola = salva([&] { RigaSottoIlNumero(t, lavoro); }, cambi(t));
        const auto conta = [&](const std::map<std::string, long>& n) {
            const auto r = n.find(t.tabella);
            return r == n.end() ? 0L : r->second;
        };
        EXPECT_EQ(conta(sola) - conta(nessuna), conta(tutte) - conta(nessuna))
            << "rows the save gave the booking from the card's row, alone and among others";
    }
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Stagioni, DemoRigaLasciata, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Archiviata" : "Corrente"; });

}  // namespace
