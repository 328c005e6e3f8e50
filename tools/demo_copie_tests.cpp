// Two copies of the program on one workstation: the chart's new booking, a
// line of the day detail and a quote's "&Prenot." each start a copy beside
// the one that asked, and each copy's card keeps its own rows. The first
// copy types a new card (a meal plan and a split of persons by age) and
// starts the second; the second takes a slot and a working number of its
// own, saves another guest, types a card and leaves with "&Esci"; the first
// copy's rows are untouched throughout, and its save takes them all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "availability/DettaglioDispo.h"
#include "core/copia_programma.h"
#include "core/righe_prenotazione.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "quotes/Preventivi.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// Both copies with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoCopie.*");

namespace demo_prova {
namespace {

enum class Strada { Grafico, Dettaglio, Preventivo };

class DemoCopie : public DemoStrade {
protected:
    // The rows under number `n`, table by table, of every table a booking's
    // rows are kept in.
    std::string Righe(int32_t n) {
        std::string dove;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            if (t.laterale && !db::FileExists(t.file)) continue;
            const long k = data.count(t.file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                      {demo::Hotel, n});
            if (k > 0) dove += std::string(t.tabella) + ":" + std::to_string(k) + " ";
        }
        return dove;
    }
    long Conta(const char* file, const char* tabella, int32_t n) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
    }
    // A copy of the program on workstation 1: a process of its own on the
    // folder; its exit status says whether all went as expected.
    pid_t Copia(const std::function<void()>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int rc = 1;
        try {
            files::SetWorkstation({1, 0, ""});
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
            lavoro();
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (...) {
        }
        ::_exit(rc);
    }

    // The road that starts the second copy, from the first copy's screen.
    void Avvia(RIVizivNDT& s, Strada strada, sys_days arrivo) {
        switch (strada) {
            case Strada::Grafico:
                ui.expectDialog("Disponibilita", [](forms::Form& chart) {
                    chart["Tasto"](3).click();  // the new booking
                    if (chart.IsLoaded()) chart["Tasto"](2).click();
                });
                s.Tasto(13).click();  // "&Dispon."
                break;
            case Strada::Dettaglio: {
                // A day of a stored booking, and its line in the day's detail.
                const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                              "NumeroHotel = ? and NumeroPrenotazione > 0 and NumeroCamera > ''",
                                              {demo::Hotel});
                ASSERT_FALSE(camere.empty());
                auto& c = core::G().CriteriRicerca;
                c.CercaData = "Totali";
                c.CercaCliente = "";
                c.CercaDitta = Video(camere[0].at("DataArrivo").AsString());
                ui.expectDialog("DettaglioDispo", [](forms::Form& f) {
                    auto& d = static_cast<availability::DettaglioDispo&>(f);
                    for (int i = 0; i < d.List1->ListCount(); ++i)
                        if (text::Mid(d.List1->List(i), 123, 4) == "Pren") {
                            d.List1->select(i);
                            break;
                        }
                    d.Tasto(0).click();
                });
                availability::ApriDettaglioDispo();
                break;
            }
            case Strada::Preventivo: {
                const std::string dal = demo::Ggmmaaaa(arrivo), al = demo::Ggmmaaaa(arrivo + days{3});
                const std::string digitata = dal.substr(0, 2) + dal.substr(3, 2) + dal.substr(8, 2);
                const std::string digitataAl = al.substr(0, 2) + al.substr(3, 2) + al.substr(8, 2);
                ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
                    Operatore();
                    ui.expectDialog("Preventivi", [&](forms::Form& f) {
                        auto& q = static_cast<quotes::Preventivi&>(f);
                        ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                                        forms::vbQuestion | forms::vbDefaultButton2);
                        ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                        q.Text1(0).type(digitata + "\r" + digitataAl + "\r\r2\rDBL\r\rSTD\r\rBB\r");
                        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo",
                                          "copia b");
                        q.Tasto(4).click();  // "&Prenot."
                    });
                    chart["Tasto"](4).click();  // "Preventivo"
                    if (chart.IsLoaded()) chart["Tasto"](2).click();
                });
                s.Tasto(13).click();  // "&Dispon."
                break;
            }
        }
        ui.verifyAllExpectationsMet();
    }
};

TEST_F(DemoCopie, EachCopyOnAWorkstationKeepsItsOwnCardsRows) {
    const struct {
        const char* nome;
        Strada strada;
    } strade[] = {{"the chart's new booking", Strada::Grafico},
                  {"a line of the day detail", Strada::Dettaglio},
                  {"a quote's booking", Strada::Preventivo}};
    int dopo = 40;
    char sigla = 'A';
    for (const auto& caso : strade) {
        SCOPED_TRACE(caso.nome);
        const sys_days primoA = Bassa(dopo, 10);
        const sys_days primoB = Bassa(static_cast<int>((primoA - demo::Oggi()).count()) + 20, 10);
        dopo = static_cast<int>((primoB - demo::Oggi()).count()) + 30;
        const std::string nomeA = std::string("COPIA A") + sigla, nomeB = std::string("COPIA B") + sigla;
        ++sigla;
        const int32_t lavoroA = core::NumeroDiLavoro(1, 0), lavoroB = core::NumeroDiLavoro(1, 1);
        Pipe avviata, finita;

        const pid_t copiaA = Copia([&] {
            auto& s = ui.start<RIVizivNDT>();
            ASSERT_EQ(core::NumeroDiLavoro(), lavoroA);
            Invio(s.Text1(0), nomeA);
            Piano(s, primoA, primoA + days{3});
            Persone(s);
            const std::string righe = Righe(lavoroA);
            ASSERT_NE(righe, "");
            const long pasti = Conta("PPasti.mdb", "PPasti", lavoroA);
            const long eta = Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", lavoroA);

            Avvia(s, caso.strada, primoB);
            ASSERT_EQ(ui.started().size(), 1u);
            EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);
            avviata.Send();
            ASSERT_TRUE(finita.Wait(120000));
            EXPECT_EQ(Righe(lavoroA), righe) << "the second copy's start, save, new card and exit leave them";

            // This copy's guest, saved: its own rows, all of them.
            Invio(s.Text1(4), "2");
            Invio(s.Text1(27), demo::Calendario);
            RigaCamera(s, primoA, 3, "DBL", "BB");
            Operatore();
            ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            const int32_t n = Numero(nomeA);
            ASSERT_GT(n, 0);
            EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti);
            EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), eta);
            EXPECT_EQ(Righe(lavoroA), "");
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        });

        const pid_t copiaB = Copia([&] {
            ASSERT_TRUE(avviata.Wait(120000));
            auto& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(core::G().CopiaPostazione, 1);
            ASSERT_EQ(core::NumeroDiLavoro(), lavoroB);
            EXPECT_NE(Righe(lavoroA), "") << "the first copy's card, at this copy's start";
            if (caso.strada != Strada::Dettaglio) {
                // Another guest saved: none of the first copy's rows.
                if (caso.strada == Strada::Grafico) {
                    Invio(s.Text1(0), nomeB);
                    Invio(s.Text1(4), "2");
                    Invio(s.Text1(27), demo::Calendario);
                    RigaCamera(s, primoB, 3, "DBL", "BB");
                } else {
                    EXPECT_EQ(s.Text1(0).Text(), "COPIA B");
                    s.Tasto(10).click();  // "Co&nferma camere"
                }
                Operatore();
                ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK,
                                forms::SenzaIcona);
                s.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                const int32_t n = Numero(caso.strada == Strada::Grafico ? nomeB : "COPIA B");
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), 0) << "the first copy's plan";
                EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), 0)
                    << "the first copy's persons by age";
                // A new card's plan typed, and the copy left with "&Esci".
                EXPECT_EQ(core::G().NumeroPrenotazione, lavoroB);
                Piano(s, primoB, primoB + days{3});
                EXPECT_NE(Righe(lavoroB), "");
            }
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(lavoroB), "");
            finita.Send();
        });

        EXPECT_TRUE(Finita(copiaA));
        EXPECT_TRUE(Finita(copiaB));
        EXPECT_EQ(Righe(lavoroA), "");
        EXPECT_EQ(Righe(lavoroB), "");
    }
}

}  // namespace
}  // namespace demo_prova
