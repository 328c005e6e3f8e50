// Two workstations acting on one booking round after round, an arrangement
// sheet left open among their actions: no change reported as done is lost,
// none reported refused is written, and the booking's account holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/modifica.h"
#include "testsupport/server_tests.h"

// Workstations taking turns on one booking, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("*PostazioniUnaPrenotazione.*");

using namespace postazioni_prova;

namespace {

// What a round's action is.
enum class Azione { Salva, Pacchetto, Foglio };

// The action of workstation p (0 or 1) in round `giro`, drawn from the round
// and the workstation, so that both processes and the checker agree on it.
Azione AzioneDi(int p, int giro) {
    std::mt19937 caso(static_cast<unsigned>(giro * 2 + p + 1));
    // The sheet half the time: the road under test.
    const int k = std::uniform_int_distribution<int>(0, 3)(caso);
    return k < 2 ? static_cast<Azione>(k) : Azione::Foglio;
}
// The package days an action sets, and the offer a sheet picks (item 2 is
// EARLY, item 0 none).
int GiorniDi(int p, int giro) { return 2 + (giro * 2 + p) % 4; }
int OffertaDi(int giro) { return giro % 2 == 0 ? 2 : 0; }

std::string FileEsito(int postazione, int giro) {
    return "giro" + std::to_string(postazione) + "_" + std::to_string(giro) + ".txt";
}

// The words of the stamp message, whatever the booking.
constexpr const char* ParoleSuperata = "è stata modificata da un'altra postazione dopo il caricamento";

class PostazioniUnaPrenotazione : public Postazioni, public ::testing::WithParamInterface<const char*> {
protected:
    PostazioniUnaPrenotazione() {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "Prenota prima"}, {"DataInizioA", "20240101"},
                  {"DataFineA", "20241231"}});
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
        // Booking 42 under deposit terms: its schedule follows its price.
        core::ResetGlobals();
        forms::HeadlessDriver ui;
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        Trova(ui, s);
        s.Combo6->SetText("30A");
        Registra(ui, s);
    }
};

// Round after round both workstations load booking 42 and act on it at the
// same moment, each doing one of: a save with a field of its own changed
// (workstation 1 the telephone, workstation 2 the comment); "Pacc" changed
// on the room line and saved; the room's sheet opened and left open a
// while, then package days and an offer typed in it and "&Registra". After
// each round the stored booking holds the last value of every action
// reported done, its stay totals make its price, and its schedule asks the
// price. RIVIZIV_GIRI sets the rounds (default 8).
TEST_P(PostazioniUnaPrenotazione, TwoWorkstationsWithASheetLeftOpenLoseNoChange) {
    const std::string foglio = GetParam();
    data.writeParametri({{12, foglio == "ArranPreno2" ? "S" : "N"}});
    const char* g = std::getenv("RIVIZIV_GIRI");
    const int giri = g && std::atoi(g) > 0 ? std::atoi(g) : 8;
    // What the stored booking must hold: the last value of each field an
    // action reported as done.
    std::string telefono, commento, offerta;
    long giorni = 0;
    {
        const auto c = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
        ASSERT_EQ(c.size(), 1u);
        giorni = c[0].at("GiorniTariffa").AsLong();
        offerta = text::Trim(c[0].at("OffertaS").AsString());
    }
    Pipe via[2], caricata[2], agisci[2], finito[2];
    std::vector<pid_t> postazioni;
    for (int p = 0; p < 2; ++p) {
        db::CloseAll();
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 1;
            try {
                Utente utente;
                forms::Driver* prima = SchermoDellaPostazione(p + 1, utente);
                auto& s = forms::App().Get<RIVizivNDT>();
                std::mt19937 caso(static_cast<unsigned>(p + 11));
                utente.dialoghi["CosaCercare"] = [](forms::Form& f) {
                    auto& d = static_cast<booking_records::CosaCercare&>(f);
                    d.Text1(1).type("rossi");
                    d.Combo1->select(8);
                    d.Tasto(0).click();
                };
                int giro = 0;
                // The sheet is read as it opens, left open a while (the other
                // workstation may act meanwhile), then written.
                utente.dialoghi[foglio] = [&](forms::Form& f) {
                    ::usleep(std::uniform_int_distribution<int>(0, 30000)(caso));
                    f["Text1"](8).SetText(std::to_string(GiorniDi(p, giro)));
                    f["Combo1"](0).SetListIndex(OffertaDi(giro));
                    f["Tasto"](0).click();
                    f["Tasto"](2).click();
                };
                for (; giro < giri; ++giro) {
                    if (!via[p].Wait(60000)) break;
                    utente.mostrati.clear();
                    s.Tasto(3).click();
                    if (s.List1(0).ListCount() == 1) s.List1(0).select(0);
                    const bool caricato = s.Text1(0).Text() == "ROSSI";
                    caricata[p].Send();
                    if (!agisci[p].Wait(60000)) break;
                    ::usleep(std::uniform_int_distribution<int>(0, 50000)(caso));
                    utente.mostrati.clear();
                    if (!caricato) {
                        utente.mostrati.push_back("non caricata");
                    } else if (AzioneDi(p, giro) == Azione::Salva) {
                        s.Text1(p == 0 ? 3 : 25).SetText((p == 0 ? "06" : "GIRO ") + std::to_string(giro));
                        s.Tasto(0).click();
                    } else if (AzioneDi(p, giro) == Azione::Pacchetto) {
                        s.List1(2).select(0);
                        s.Text1(28).SetText(std::to_string(GiorniDi(p, giro)));
                        s.Tasto(10).click();
                        s.Tasto(0).click();
                    } else {
                        s.List1(2).select(0);
                        s.Text1(21).focus();
                        s.Text1(21).pressKey(forms::vbKeyF1);
                    }
                    // Done: a save says its number, a sheet says nothing.
                    // Refused: the stamp message. Anything else is a fault.
                    char esito = 'F';
                    bool numero = false;
                    for (const std::string& m : utente.mostrati) {
                        if (m.rfind("Numero assegnato : ", 0) == 0) numero = true;
                        else if (m.find(ParoleSuperata) != std::string::npos) esito = esito == 'F' ? 'R' : esito;
                        else esito = 'A';
                    }
                    if (esito == 'F' && caricato && AzioneDi(p, giro) != Azione::Foglio && !numero) esito = 'A';
                    {
                        std::ofstream f(FileEsito(p + 1, giro));
                        f << esito << "\n";
                        for (const std::string& m : utente.mostrati) f << m << "\n";
                    }
                    finito[p].Send();
                }
                s.Tasto(4).click();
                forms::App().SetDriver(prima);
                db::CloseAll();
                rc = 0;
            } catch (...) {
            }
            _exit(rc);
        }
        postazioni.push_back(pid);
    }

    int fatti = 0, rifiutati = 0, altri = 0, perse = 0, fogli = 0;
    for (int giro = 0; giro < giri; ++giro) {
        for (int p = 0; p < 2; ++p) via[p].Send();
        bool pronte = true;
        for (int p = 0; p < 2; ++p) pronte = caricata[p].Wait(120000) && pronte;
        ASSERT_TRUE(pronte) << "round " << giro;
        for (int p = 0; p < 2; ++p) agisci[p].Send();
        for (int p = 0; p < 2; ++p) ASSERT_TRUE(finito[p].Wait(120000)) << "round " << giro;
        for (int p = 0; p < 2; ++p) {
            std::ifstream f(FileEsito(p + 1, giro));
            std::string esito, riga, boxes;
            std::getline(f, esito);
            while (std::getline(f, riga)) boxes += " | " + riga;
            if (esito == "F") {
                ++fatti;
                switch (AzioneDi(p, giro)) {
                case Azione::Salva:
                    (p == 0 ? telefono : commento) = (p == 0 ? "06" : "GIRO ") + std::to_string(giro);
                    break;
                case Azione::Pacchetto: giorni = GiorniDi(p, giro); break;
                case Azione::Foglio:
                    ++fogli;
                    giorni = GiorniDi(p, giro);
                    offerta = OffertaDi(giro) == 2 ? "EARLY" : "";
                    break;
                }
            } else if (esito == "R") {
                ++rifiutati;
            } else {
                ++altri;
                ADD_FAILURE() << "round " << giro << ", workstation " << p + 1 << ":" << boxes;
            }
        }
        const auto teste = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
        ASSERT_EQ(teste.size(), 1u) << "round " << giro;
        ASSERT_EQ(camere.size(), 1u) << "round " << giro;
        const auto& t = teste[0];
        const auto& c = camere[0];
        const bool intatta = text::Trim(t.at("Telefono").AsString()) == telefono &&
                             text::Trim(t.at("Commento").AsString()) == commento &&
                             c.at("GiorniTariffa").AsLong() == giorni && text::Trim(c.at("OffertaS").AsString()) == offerta;
        if (!intatta) {
            ++perse;
            ADD_FAILURE() << "round " << giro << ": stored " << t.at("Telefono").AsString() << "/"
                          << t.at("Commento").AsString() << "/" << c.at("GiorniTariffa").AsLong() << "/"
                          << c.at("OffertaS").AsString() << ", expected " << telefono << "/" << commento << "/" << giorni
                          << "/" << offerta;
            telefono = text::Trim(t.at("Telefono").AsString());
            commento = text::Trim(t.at("Commento").AsString());
            giorni = c.at("GiorniTariffa").AsLong();
            offerta = text::Trim(c.at("OffertaS").AsString());
        }
        // The account: the room's stay total is the price, and what the
        // schedule asks is the price.
        text::Currency daRicevere(0);
        for (const auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = 42"))
            daRicevere = daRicevere + (r.at("ImportoRicevuto").AsCurrency() > text::Currency(0)
                                           ? r.at("ImportoRicevuto").AsCurrency()
                                           : r.at("Importo").AsCurrency());
        EXPECT_EQ(c.at("Totale").AsCurrency(), t.at("Prezzo").AsCurrency()) << "round " << giro;
        EXPECT_EQ(daRicevere, t.at("Prezzo").AsCurrency()) << "round " << giro;
    }
    for (pid_t pid : postazioni) EXPECT_TRUE(Finita(pid));
    std::printf("[ giri     ] %d rounds (%s, %s): %d actions done (%d by the sheet), %d refused as stale, %d other, "
                "%d lost changes\n",
                giri, foglio.c_str(), TestServerBackend().empty() ? "SQLite" : "server", fatti, fogli, rifiutati, altri,
                perse);
    EXPECT_EQ(perse, 0);
    EXPECT_GT(fogli, 0) << "no sheet's write took place: the rounds did not try the road";
}

INSTANTIATE_TEST_SUITE_P(Fogli, PostazioniUnaPrenotazione, ::testing::Values("ArranPreno2", "ArranPreno"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace

// Workstation 2 saves booking 42 and stops halfway, its room line taken out
// and not yet written again; meanwhile workstation 1, which loaded the
// booking before, presses F1 in "Arrang.". It waits for the save to end and
// is told the booking changed since it loaded it, never that the room is
// not saved; no sheet opens.
TEST_P(PostazioniUnaPrenotazione, TheSheetOpenedDuringAnotherWorkstationsSaveWaitsForItAndSaysTheBookingChanged) {
    const std::string foglio = GetParam();
    data.writeParametri({{12, foglio == "ArranPreno2" ? "S" : "N"}});
    Pipe caricata[2], agisci[2], finito[2], inPausa, inAttesa;
    std::vector<pid_t> postazioni;
    for (int p = 0; p < 2; ++p) {
        db::CloseAll();
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 1;
            try {
                Utente utente;
                forms::Driver* prima = SchermoDellaPostazione(p + 1, utente);
                auto& s = forms::App().Get<RIVizivNDT>();
                utente.dialoghi["CosaCercare"] = [](forms::Form& f) {
                    auto& d = static_cast<booking_records::CosaCercare&>(f);
                    d.Text1(1).type("rossi");
                    d.Combo1->select(8);
                    d.Tasto(0).click();
                };
                utente.dialoghi[foglio] = [](forms::Form& f) { f["Tasto"](2).click(); };
                s.Tasto(3).click();
                if (s.List1(0).ListCount() == 1) s.List1(0).select(0);
                caricata[p].Send();
                if (agisci[p].Wait(60000)) {
                    utente.mostrati.clear();
                    if (p == 1) {
                        // Halfway through the save, until the other
                        // workstation waits for it.
                        core::AzioneAlPasso("camere-tolte", [&] {
                            inPausa.Send();
                            inAttesa.Wait(60000);
                        });
                        s.Text1(25).SetText("SALVATA");
                        s.Tasto(0).click();
                        core::AzioneAlPasso("", nullptr);
                    } else {
                        s.List1(2).select(0);
                        s.Text1(21).focus();
                        core::AzioneAlPasso("blocco-atteso", [&] { inAttesa.Send(); });
                        s.Text1(21).pressKey(forms::vbKeyF1);
                        core::AzioneAlPasso("", nullptr);
                    }
                    std::ofstream f(FileEsito(p + 1, 0));
                    for (const std::string& m : utente.mostrati) f << m << "\n";
                    finito[p].Send();
                }
                s.Tasto(4).click();
                forms::App().SetDriver(prima);
                db::CloseAll();
                rc = 0;
            } catch (...) {
            }
            _exit(rc);
        }
        postazioni.push_back(pid);
    }
    for (int p = 0; p < 2; ++p) ASSERT_TRUE(caricata[p].Wait(120000));
    agisci[1].Send();
    ASSERT_TRUE(inPausa.Wait(120000));
    agisci[0].Send();
    for (int p = 0; p < 2; ++p) ASSERT_TRUE(finito[p].Wait(120000));
    for (pid_t pid : postazioni) EXPECT_TRUE(Finita(pid));
    std::vector<std::string> mostrati[2];
    for (int p = 0; p < 2; ++p) {
        std::ifstream f(FileEsito(p + 1, 0));
        for (std::string riga; std::getline(f, riga);) mostrati[p].push_back(riga);
    }
    ASSERT_FALSE(mostrati[1].empty());
    EXPECT_EQ(mostrati[1][0].rfind("Numero assegnato : ", 0), 0u) << mostrati[1][0];
    ASSERT_EQ(mostrati[0].size(), 1u) << ::testing::PrintToString(mostrati[0]);
    EXPECT_NE(mostrati[0][0].find(ParoleSuperata), std::string::npos) << mostrati[0][0];
    const auto teste = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(teste.size(), 1u);
    EXPECT_EQ(text::Trim(teste[0].at("Commento").AsString()), "SALVATA");
    EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42").size(), 1u);
}
