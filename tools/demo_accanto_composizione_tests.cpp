// A new quote's own composition worked by a clerk on the demo, from the
// chart's "Preventivo": the code typed key by key into its box of four
// characters, or given whole as a paste gives it (past the box's width).
// What the one check of the box refuses stores nothing; what it reads is the
// item stored, and the quote saved keeps exactly that.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

RIVIZIV_SERVER_TESTS("DemoAccantoComposizione.*");

namespace {

using namespace demo_prova;

class DemoAccantoComposizione : public DemoStrade {
protected:
    static std::string Digitata(sys_days g) {
        const std::string d = demo::Ggmmaaaa(g);
        return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
    }
    // A composition, item by item: its quantity.
    std::map<long long, double> Composizione(long long preventivo) {
        std::map<long long, double> c;
        for (auto& r : data.rows("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                                 "NumeroHotel = ? and Preventivo = ?", {demo::Hotel, preventivo}))
            c[r.at("CodiceVoce").AsLong()] = r.at("Quantita").AsDouble();
        return c;
    }
};

TEST_F(DemoAccantoComposizione, ANewQuotesCodeBoxStoresTheItemItsCheckReadTypedOrPasted) {
    // Items a wrong reading of each text would find.
    for (auto [codice, nome] : {std::pair{20, "VENTI"}, {21, "VENTUNO"}, {100, "CENTO"}, {125, "CENTOVENTICINQUE"},
                                {1000, "MILLE"}, {1234, "MILLEDUECENTO"}})
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", demo::Hotel}, {"Codice", codice}, {"Descrizione", nome}, {"Importo", 7},
                  {"TipoVoce", " "}, {"Reparto", "EXT"}, {"NConto", 0}});
    const struct Caso {
        const char* testo;
        bool incollato;   // given whole by SetText, past the box's four characters
        long long voce;   // the item stored; 0: refused naming the box
    } casi[] = {
        {"2O", false, 0},    {"20,5", false, 0}, {"2 1", false, 0},    {"1e2", false, 0},
        {"0.125", false, 0},  // "0.12"
        {"1.000", false, 0},  // "1.00"
        {"-5", false, 0},
        {"12345", false, 1234},  // the fifth key refused by the box: "1234" is what it holds
        {"12345", true, 0},   {"0.125", true, 0},  {"99999999999999999999", true, 0},
        {"1.000", true, 1000},  // a point between groups of three
        {"2", false, 2},      {"1000", false, 1000},
    };
    const long long lavoro = core::NumeroDiLavoro(1, 0);
    const sys_days arrivo = Bassa(30, 3);
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    std::map<long long, double> atteso;
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectDialog("ArranPersonale", [&](forms::Form& c) {
                atteso = Composizione(lavoro);
                ASSERT_FALSE(atteso.empty()) << "seeded from the arrangement";
                for (const Caso& k : casi) {
                    const std::string testo = k.testo;
                    SCOPED_TRACE(testo + (k.incollato ? " pasted" : " typed"));
                    forms::Control& codice = c["Text1"](0);
                    codice.click();
                    codice.SetText("");
                    if (k.incollato)
                        codice.SetText(testo);
                    else
                        codice.type(testo);
                    const long long voce = k.voce;
                    c["Text1"](1).click();
                    c["Text1"](1).SetText("3");
                    c["Text1"](2).click();
                    c["Text1"](2).SetText("1");
                    if (!voce)
                        ui.expectMsgBox(forms::MatchesRegex("Il Campo 'Cod\\.' [^\n]*!"), "Arrangiamento", forms::vbOK,
                                        forms::vbExclamation);
                    c["Tasto"](0).click();
                    ui.verifyAllExpectationsMet();
                    if (voce) atteso[voce] = 3;
                    EXPECT_EQ(Composizione(lavoro), atteso);
                    if (!voce) {
                        EXPECT_EQ(c.ActiveControl(), &codice);
                        EXPECT_EQ(codice.Text(), k.incollato ? testo : testo.substr(0, 4)) << "kept as given";
                    }
                }
                c["Tasto"](2).click();
            });
            q.Text1(0).type(Digitata(arrivo) + "\r" + Digitata(arrivo + days{3}) + "\r\r2\rDBL\r\rSTD\r\rBB\r");
            ui.verifyAllExpectationsMet();
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "ACCANTO");
            ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            q.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            if (q.IsLoaded()) q.Tasto(3).click();
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    s.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();

    long long n = 0;
    for (auto& r : data.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Descrizione = ?",
                             {demo::Hotel, "ACCANTO"}))
        n = r.at("Progressivo").AsLong();
    ASSERT_GT(n, 0);
    EXPECT_EQ(Composizione(n), atteso) << "the saved quote keeps what the box's check read";
    EXPECT_TRUE(Composizione(lavoro).empty());
}

}  // namespace
