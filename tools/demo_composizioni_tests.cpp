// A quote's own composition of its arrangement, typed while the quote is not
// yet saved, on two workstations (or two copies of one) at once: each
// quote keeps the composition its clerk typed, whatever the other opens,
// types or saves meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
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
        ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
            Operatore();
            ui.expectDialog("Preventivi", [&](forms::Form& f) {
                auto& q = static_cast<quotes::Preventivi&>(f);
                ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                ui.expectDialog("ArranPersonale", [&](forms::Form& c) {
                    if (!quantita.empty()) {
                        ASSERT_GT(c["List1"](0).ListCount(), 0);
                        c["List1"](0).select(0);
                        c["Text1"](1).SetText(quantita);
                        c["Tasto"](0).click();
                    }
                    c["Tasto"](2).click();
                });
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

}  // namespace
}  // namespace demo_prova
