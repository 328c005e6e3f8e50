// A quote's own composition of its arrangement, typed while the quote is not
// yet saved, on two workstations (or two copies of one) at once: each
// quote keeps the composition its clerk typed, whatever the other opens,
// types or saves meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

RIVIZIV_SERVER_TESTS("DemoComposizioni.*");

namespace demo_prova {
namespace {

class DemoComposizioni : public DemoStrade {
protected:
    // "gg/mm/aaaa" as typed into the quote's date boxes: "ggmmaa".
    static std::string Digitata(sys_days g) {
        const std::string d = demo::Ggmmaaaa(g);
        return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
    }
    // A quote's composition, item by item: its quantity.
    std::map<long long, double> Composizione(long long preventivo) {
        std::map<long long, double> c;
        for (auto& r : data.rows("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                                 "NumeroHotel = ? and Preventivo = ?", {demo::Hotel, preventivo}))
            c[r.at("CodiceVoce").AsLong()] = r.at("Quantita").AsDouble();
        return c;
    }
    long long NumeroDelPreventivo(const std::string& nome) {
        long long n = 0;
        for (auto& r : data.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Descrizione = ?",
                                 {demo::Hotel, nome}))
            n = r.at("Progressivo").AsLong();
        return n;
    }
    // A new quote from the chart for a double on the BB arrangement: its
    // composition opened and, with `quantita`, its first item given that
    // quantity; then `dopo` with the quote window still open.
    void Preventivo(RIVizivNDT& s, sys_days arrivo, const std::string& quantita,
                    const std::function<void(quotes::Preventivi&)>& dopo) {
        Preventivo(s, arrivo,
                   [&](forms::Form& c) {
                       if (!quantita.empty()) {
                           ASSERT_GT(c["List1"](0).ListCount(), 0);
                           c["List1"](0).select(0);
                           c["Text1"](1).SetText(quantita);
                           c["Tasto"](0).click();
                       }
                       c["Tasto"](2).click();
                   },
                   dopo);
    }
    // The same, `composizione` working in the composition window.
    void Preventivo(RIVizivNDT& s, sys_days arrivo, const std::function<void(forms::Form&)>& composizione,
                    const std::function<void(quotes::Preventivi&)>& dopo) {
        ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
            Operatore();
            ui.expectDialog("Preventivi", [&](forms::Form& f) {
                auto& q = static_cast<quotes::Preventivi&>(f);
                ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                ui.expectDialog("ArranPersonale", composizione);
                q.Text1(0).type(Digitata(arrivo) + "\r" + Digitata(arrivo + days{3}) + "\r\r2\rDBL\r\rSTD\r\rBB\r");
                ui.verifyAllExpectationsMet();
                dopo(q);
                if (q.IsLoaded()) q.Tasto(3).click();
            });
            chart["Tasto"](4).click();  // "Preventivo"
            if (chart.IsLoaded()) chart["Tasto"](2).click();
        });
        s.Tasto(13).click();  // "&Dispon."
        ui.verifyAllExpectationsMet();
    }
    // The quote saved under `nome`, its card not printed.
    void Registra(quotes::Preventivi& q, const std::string& nome) {
        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", nome);
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        q.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
};

// The first workstation (or copy) types its quote's composition; the other
// opens a new quote's composition meanwhile, and saves it or leaves it; the
// first saves its quote: it holds the quantity its clerk typed, and the
// other's quote the arrangement's own.
TEST_F(DemoComposizioni, EachUnsavedQuoteKeepsTheCompositionItsClerkTyped) {
    const struct {
        const char* nome;
        int postazione;  // the other's workstation: 1 is a second copy on the first's
        bool registra;   // the other saves its quote
    } casi[] = {{"another workstation, its quote left", 2, false},
                {"another workstation, its quote saved", 2, true},
                {"a second copy, its quote left", 1, false},
                {"a second copy, its quote saved", 1, true}};
    const sys_days arrivo = Bassa(30, 5);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::string nomePrimo = std::string("PRIMO ") + char('A' + (&caso - casi));
        const std::string nomeAltro = std::string("ALTRO ") + char('A' + (&caso - casi));
        Pipe scritta, fatto;
        const pid_t primo = Postazione(1, [&](RIVizivNDT& s) {
            Preventivo(s, arrivo, "7", [&](quotes::Preventivi& q) {
                scritta.Send();
                ASSERT_TRUE(fatto.Wait(120000));
                Registra(q, nomePrimo);
            });
        });
        ASSERT_TRUE(Attendi(scritta, primo));
        EXPECT_TRUE(Finita(Postazione(caso.postazione, [&](RIVizivNDT& s) {
            Preventivo(s, arrivo, "", [&](quotes::Preventivi& q) {
                if (caso.registra) Registra(q, nomeAltro);
            });
        })));
        fatto.Send();
        EXPECT_TRUE(Finita(primo));

        const long long n = NumeroDelPreventivo(nomePrimo);
        ASSERT_GT(n, 0);
        const std::map<long long, double> suo = Composizione(n);
        ASSERT_FALSE(suo.empty());
        EXPECT_EQ(suo.begin()->second, 7.0) << "the quantity the first clerk typed";
        EXPECT_TRUE(Composizione(core::NumeroDiLavoro(1, 0)).empty()) << "the first's save took all it typed";
        if (caso.registra) {
            const long long altro = NumeroDelPreventivo(nomeAltro);
            ASSERT_GT(altro, 0);
            const std::map<long long, double> composizione = Composizione(altro);
            EXPECT_EQ(composizione.size(), suo.size()) << "the other quote's composition, whole";
            if (!composizione.empty()) {
                EXPECT_NE(composizione.begin()->second, 7.0);
            }
        }
    }
}

// A copy that ended with its quote unsaved leaves the composition under its
// working number; the next copy to take the slot clears it as it starts,
// with what an older folder kept of every unsaved quote under 0, and leaves
// the composition another workstation is typing meanwhile as it was.
TEST_F(DemoComposizioni, AStartClearsTheUnsavedCompositionOfItsOwnSlotAlone) {
    const sys_days arrivo = Bassa(30, 5);
    const int32_t lasciata = core::NumeroDiLavoro(1, 0);
    EXPECT_TRUE(Finita(Postazione(1, [&](RIVizivNDT& s) { Preventivo(s, arrivo, "7", [](quotes::Preventivi&) {}); })));
    ASSERT_FALSE(Composizione(lasciata).empty());
    const char* const condivise = "Preventivo = 0 and NumeroPrenotazione = 0 and CodiceCliente = 0";
    for (int hotel : {int{demo::Hotel}, demo::Hotel + 1})
        data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                 {{"NumeroHotel", hotel}, {"Preventivo", 0}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
                  {"CodiceVoce", 1}, {"Descrizione", "DI UN TEMPO"}, {"Quantita", 4.0}, {"Pacchetto", 1}});

    Pipe scritta, fatto;
    const pid_t altra = Postazione(2, [&](RIVizivNDT& s) {
        Preventivo(s, arrivo, "5", [&](quotes::Preventivi& q) {
            scritta.Send();
            ASSERT_TRUE(fatto.Wait(120000));
            Registra(q, "ALTRA POSTAZIONE");
        });
    });
    ASSERT_TRUE(Attendi(scritta, altra));
    const std::map<long long, double> digitata = Composizione(core::NumeroDiLavoro(2, 0));
    EXPECT_TRUE(Finita(Postazione(1, [](RIVizivNDT&) {})));
    EXPECT_TRUE(Composizione(lasciata).empty());
    EXPECT_EQ(data.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", condivise), 0);
    EXPECT_EQ(Composizione(core::NumeroDiLavoro(2, 0)), digitata);
    fatto.Send();
    EXPECT_TRUE(Finita(altra));

    const long long n = NumeroDelPreventivo("ALTRA POSTAZIONE");
    ASSERT_GT(n, 0);
    const std::map<long long, double> suo = Composizione(n);
    ASSERT_FALSE(suo.empty());
    EXPECT_EQ(suo.begin()->second, 5.0);
}

// A copy whose slot another run took while its composition window was open
// (the run named itself the slot's holder): storing or deleting an item, the
// pricing and the quote's save each say so as the booking's save does, and
// nothing under the working number is written, cleared or claimed.
TEST_F(DemoComposizioni, ACopyWhoseSlotAnotherRunTookKeepsNothingOfAQuoteUnderItsNumber) {
    const int32_t lavoro = core::NumeroDiLavoro(1, 0);
    const std::string persa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";
    const auto rifiutata = [&](const char* titolo, const std::function<void()>& fai) {
        ui.expectMsgBox(forms::StartsWith(persa), titolo, forms::vbOK, forms::vbCritical);
        fai();
        ui.verifyAllExpectationsMet();
    };
    const long quote = data.count("Preventivi.mdb", "NomiPreventivi");
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
    std::map<long long, double> prima;
    Preventivo(s, Bassa(30, 5),
               [&](forms::Form& c) {
                   process::Task altra = process::ThisProcess();
                   ++altra.start;
                   data.writeText(core::NomeFileCopia(1, 0),
                                  {std::to_string(altra.pid) + " " + std::to_string(altra.start)});
                   prima = Composizione(lavoro);
                   ASSERT_FALSE(prima.empty());
                   for (int tasto : {0, 1}) {  // "Registra", "Cancella"
                       SCOPED_TRACE(tasto);
                       c["List1"](0).select(0);
                       c["Text1"](1).SetText("7");
                       rifiutata("Arrangiamento", [&] { c["Tasto"](tasto).click(); });
                       EXPECT_EQ(Composizione(lavoro), prima);
                   }
                   // The pricing, as the window closes.
                   ui.expectMsgBox(forms::StartsWith(persa), "Preventivo", forms::vbOK, forms::vbCritical);
                   c["Tasto"](2).click();
               },
               [&](quotes::Preventivi& q) {
                   EXPECT_EQ(q.List1(1).ListCount(), 0) << "nothing priced from another copy's composition";
                   rifiutata("Registra Preventivo", [&] { q.Tasto(0).click(); });
               });
    EXPECT_EQ(Composizione(lavoro), prima);
    EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi"), quote);
    ui.expectMsgBox(forms::StartsWith(persa), "Esci", forms::vbOK, forms::vbCritical);
    s.Tasto(4).click();  // "&Esci"
    ui.verifyAllExpectationsMet();
}

}  // namespace
}  // namespace demo_prova
