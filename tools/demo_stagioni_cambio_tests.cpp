// The season chosen again at each new start, between two saves: each new
// booking's card is written into the season open at that moment, and the
// other season's file never holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

RIVIZIV_SERVER_TESTS("DemoStagioneCambiata.*");

namespace {

using namespace demo_prova;

class DemoStagioneCambiata : public DemoStrade {
protected:
    // The start's question of the season answered with `stagione` ("": the
    // current one) on a new start of the program.
    RIVizivNDT& Avvia(const std::string& stagione) {
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", stagione);
        RIVizivNDT& s = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(core::G().PrefissoStagione, stagione);
        return s;
    }
    // How many cards of customer `nome` a season's card file holds.
    int Schede(const std::string& file, const std::string& nome) {
        return static_cast<int>(data.count(file, "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                                           {demo::Hotel, nome}));
    }
    // The room rows a season's file holds for the card of customer `nome`
    // in that season's card file, arriving on `arrivo`.
    int Camere(const std::string& stagione, const std::string& nome, sys_days arrivo) {
        int n = 0;
        for (auto& c : data.rows(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, nome}))
            n += static_cast<int>(data.count(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                             "NumeroHotel = ? and NumeroPrenotazione = ? and DataArrivo = ?",
                                             {demo::Hotel, c["NumeroPrenotazione"].AsLong(),
                                              demo::Aaaammgg(arrivo)}));
        return n;
    }
    // A new booking of customer `nome`: one double by type for two on
    // breakfast for two nights from `arrivo`, the line confirmed and saved.
    void Nuova(RIVizivNDT& s, const std::string& nome, sys_days arrivo) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), "2");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
};

TEST_F(DemoStagioneCambiata, EachSaveWritesTheSeasonChosenAtTheLastStart) {
    StagioneAllAvvio();

    const char* const stagioni[] = {"2025", "", "2025", "", ""};
    struct Salvata {
        std::string stagione, nome;
        sys_days arrivo;
    };
    std::vector<Salvata> salvate;
    int dopo = 60;
    for (const char* stagione : stagioni) {
        const std::string nome = "CLIENTE " + std::to_string(salvate.size() + 1) + " " + (*stagione ? stagione : "OGGI");
        SCOPED_TRACE(nome);
        RIVizivNDT& s = Avvia(stagione);
        const sys_days arrivo = demo::Oggi() + days{dopo};
        Nuova(s, nome, arrivo);
        dopo += 5;
        salvate.push_back({stagione, nome, arrivo});
        for (const Salvata& v : salvate) {
            const std::string altra = v.stagione.empty() ? "2025" : "";
            EXPECT_EQ(Schede(v.stagione + "Scheda_Prenotazione.mdb", v.nome), 1) << v.nome;
            EXPECT_EQ(Camere(v.stagione, v.nome, v.arrivo), 1) << v.nome;
            EXPECT_EQ(Schede(altra + "Scheda_Prenotazione.mdb", v.nome), 0) << v.nome;
        }
    }
}

}  // namespace
