// A card left unsaved after its room's sheets, tried one step beside the
// roads the put-back was first written for: receipts corrected or deleted
// on the deposit window between three sheets, every line of a stored room
// deleted on its sheet before the card is left, and the put-back cut by a
// kill half-way. On both sheets and both backends, the stored account is
// always whole, every receipt still stored is kept and nothing it paid is
// asked again.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "deposits/CaparrePreno.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoAccanto.*");

using namespace demo_prova;
using core::FormattaCampo;
using text::Currency;

class DemoAccanto : public DemoDoppie {
protected:
    // What the sheets write and the deposit window keeps, as the tables
    // hold it: each room row's stay total and charge lines, the price, and
    // every instalment ("due date amount received").
    struct Conto {
        std::map<std::string, std::string> stanze;
        Currency prezzo;
        std::multiset<std::string> ricevute;
        bool operator==(const Conto&) const = default;
    };
    Conto Stato(int32_t n) {
        Conto c;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            const std::string camera = text::Trim(r["NumeroCamera"].AsString());
            std::multiset<std::string> righe;
            for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                     {demo::Hotel, n, "*" + camera}))
                righe.insert(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" +
                             l["DataFine"].AsString() + " " + l["ImportoTotale"].AsCurrency().ToString());
            std::string testo = r["Totale"].AsCurrency().ToString() + ":";
            for (const std::string& l : righe) testo += " " + l;
            c.stanze[camera] = testo;
        }
        c.prezzo = Leggi(n).prezzo;
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto <> 0", {demo::Hotel, n}))
            c.ricevute.insert(Video(r["DataScadenza"].AsString()) + " " + r["ImportoRicevuto"].AsCurrency().ToString());
        return c;
    }
    static std::string Descrivi(const Conto& c) {
        std::string t = "price " + c.prezzo.ToString();
        for (const std::string& r : c.ricevute) t += ", received " + r;
        for (const auto& [camera, s] : c.stanze) t += "\n" + camera + " " + s;
        return t;
    }
    // Room 214's sheet of booking 2 with a garage typed on the `notte`-th
    // night of its stay (from 0), or only opened and left; the line confirmed.
    void Foglio214(RIVizivNDT& s, int notte) {
        Scegli(s, "214");
        if (notte < 0) {
            ApriFoglio(s, [](forms::Form&) {});
        } else {
            const std::string dal = core::SommaGiorni(s.Text1(15).Text(), notte);
            GarageSulFoglio(s, dal, core::SommaGiorni(dal, 1));
        }
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The card's deposit window ("&Altro...", "&Caparre") with the first
    // line received `importo` picked, worked by `lavoro`.
    void SullaRicevuta(RIVizivNDT& s, const Currency& importo,
                       const std::function<void(deposits::CaparrePreno&)>& lavoro) {
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            bool trovata = false;
            for (int i = 0; !trovata && i < c.List1->ListCount(); ++i) {
                c.List1->SetListIndex(i);
                trovata = text::Val(text::Trim(c.Text1(3).Text())) == static_cast<double>(importo.Raw() / Currency::Scale);
            }
            ASSERT_TRUE(trovata) << "no receipt of " << importo.ToString();
            lavoro(c);
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
    }
    // What is still to be received on booking `n`, in all.
    Currency DaRicevere(int32_t n) { return Leggi(n).daRicevere; }
};

enum class Uscita { AltraPrenotazione, Esci };

// Booking 2 (880,00, 30 % due at once and the rest before the arrival):
// its card worked by three sheets, with a receipt of 50,00 on the first
// instalment deleted on the deposit window, or corrected (deleted and
// 30,00 received instead), before, between or after the sheets; then the
// card left unsaved.
// The price goes back to 880,00 once; the receipts the window left stored
// stay, each once; what is due is the price less them, nothing received
// asked again and nothing deleted counted as paid. The receipts the cases
// leave add up from one case to the next.
TEST_P(DemoAccanto, AReceiptCorrectedOrDeletedBetweenSheetsIsKeptAsTheWindowLeftIt) {
    // 'G' a garage night on the next night of room 214's stay, 'E' its
    // sheet opened and left with "&Esci", 'R' 50,00 received on the first
    // instalment, 'D' that receipt deleted, 'r' 30,00 received in its place
    // (a receipt corrected, as the window corrects one).
    struct Caso {
        const char* lavoro;
        Uscita uscita;
    };
    const Caso casi[] = {
        {"GRGDrE", Uscita::Esci},              // corrected between the second and third sheets
        {"GRGDE", Uscita::AltraPrenotazione},  // deleted between them
        {"RGDrGE", Uscita::Esci},              // received before the first, corrected between
        {"GRGEDr", Uscita::AltraPrenotazione}, // corrected after the third
        {"RGGED", Uscita::Esci},               // deleted after the third
        {"GRDGG", Uscita::AltraPrenotazione},  // deleted, then two sheets more
    };
    RIVizivNDT* s = &CopiaAvviata();
    Trova(*s, 2);
    const Conto prima = Stato(2);
    ASSERT_EQ(prima.prezzo, Currency(880)) << "the demo's booking 2";
    ASSERT_TRUE(prima.ricevute.empty());
    const std::string primaRata = [&] {
        std::string d;
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = 2 and ImportoRicevuto = 0", {}))
            if (d.empty() || r["DataScadenza"].AsString() < d) d = r["DataScadenza"].AsString();
        return Video(d);
    }();

    Currency totaleRicevuto;
    std::multiset<std::string> ricevute;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.lavoro) + (c.uscita == Uscita::Esci ? ", &Esci" : ", another booking loaded"));
        int garage = 0;
        Currency questa;  // this case's receipt as it stands
        for (const char* passo = c.lavoro; *passo; ++passo) {
            switch (*passo) {
            case 'G': Foglio214(*s, garage++); break;
            case 'E': Foglio214(*s, -1); break;
            case 'R':
                Ricevi(*s, "50,00", primaRata);
                questa = Currency(50);
                break;
            case 'r':
                Ricevi(*s, "30,00", primaRata);
                questa = Currency(30);
                break;
            case 'D':
                SullaRicevuta(*s, questa, [&](deposits::CaparrePreno& f) {
                    ui.expectMsgBox("Sei sicuro?", "Cancella Caparre", forms::vbYes,
                                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
                    Operatore();
                    f.Tasto(1).click();
                });
                questa = Currency();
                break;
            }
            ASSERT_EQ(Leggi(2).prezzo.ToString(), (prima.prezzo + Currency(15 * garage)).ToString()) << "after " << *passo;
            ASSERT_EQ(Leggi(2).ricevuto.ToString(), (totaleRicevuto + questa).ToString()) << "after " << *passo;
        }
        totaleRicevuto += questa;
        if (questa != Currency()) ricevute.insert(primaRata + " " + questa.ToString());

        if (c.uscita == Uscita::AltraPrenotazione) {
            Trova(*s, 3);
        } else {
            s->Tasto(4).click();
            ui.verifyAllExpectationsMet();
            s = &CopiaAvviata();
        }
        const Conto dopo = Stato(2);
        EXPECT_EQ(dopo.stanze, prima.stanze) << Descrivi(dopo);
        EXPECT_EQ(dopo.prezzo, Currency(880));
        EXPECT_EQ(dopo.ricevute, ricevute) << "every receipt the window left, once: " << Descrivi(dopo);
        EXPECT_EQ(DaRicevere(2).ToString(), (Currency(880) - totaleRicevuto).ToString())
            << "nothing received asked again, nothing deleted counted as paid";
        EXPECT_EQ(ContoRotto(2), "");
        Trova(*s, 2);
    }
}

// A stored room (a double on breakfast, four low nights, two garage
// nights: 374,00) whose every line is deleted on its sheet ("&Cancella" or
// the arrangement box emptied), or its garage lines alone, and the card
// then left unsaved: the lines come back as they were stored, with the
// room's total and the price.
TEST_P(DemoAccanto, LinesDeletedOnTheSheetComeBackWhenTheCardIsLeftUnsaved) {
    enum class Modo { Cancella, ArrangiamentoVuoto, SoloExtra };
    const struct {
        const char* nome;
        Modo modo;
        Uscita uscita;
    } casi[] = {
        {"every line deleted, &Esci", Modo::Cancella, Uscita::Esci},
        {"every line deleted, another booking loaded", Modo::Cancella, Uscita::AltraPrenotazione},
        {"the arrangement box emptied, &Esci", Modo::ArrangiamentoVuoto, Uscita::Esci},
        {"the garage lines alone deleted, another booking loaded", Modo::SoloExtra, Uscita::AltraPrenotazione},
    };
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RIVizivNDT* s = &CopiaAvviata();
        std::string camera = Libera(primo, 6);
        if (camera.empty()) {
            primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 8);
            prese_.clear();
            camera = Libera(primo, 6);
        }
        ASSERT_FALSE(camera.empty());
        const int32_t n = Prossimo();
        Invio(s->Text1(0), std::string("RIMESSE ") + sigla++);
        Invio(s->Text1(27), demo::Calendario);
        Riga(*s, primo, camera);
        Scegli(*s, camera);
        const std::string arrivo = s->Text1(15).Text();
        ApriFoglio(*s, [&](forms::Form& f) {
            Costruisci(f);
            // A garage for one car a night.
            for (int k = 0; k < 2; ++k) {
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
        s->Tasto(10).click();
        Registra(*s, n);
        const Conto prima = Stato(n);
        ASSERT_EQ(prima.prezzo, Currency(4 * (70 + 2 * 8) + 2 * 15)) << Descrivi(prima);

        Scegli(*s, camera);
        ApriFoglio(*s, [&](forms::Form& f) {
            auto& lista = f["List1"](0);
            if (c.modo == Modo::ArrangiamentoVuoto) {
                f["Text1"](2).SetText("");
                ui.expectMsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di "
                                "quanto eventualmente inserito! Continuo?",
                                "Uscita senza arrangiamento", forms::vbYes,
                                forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
                return;
            }
            for (int i = 0; i < lista.ListCount(); ++i)
                if (c.modo == Modo::Cancella || text::Trim(text::Left(lista.List(i), 5)) == std::to_string(kGarage))
                    lista.SetSelected(i, true);
            ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            Operatore();
            f["Tasto"](1).click();
        });
        s->Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ASSERT_NE(Stato(n), prima) << "the sheet writes the stored room at once";
        ASSERT_EQ(Leggi(n).prezzo, Currency(4 * (70 + 2 * 8))) << "the garage charged no more";

        if (c.uscita == Uscita::AltraPrenotazione) {
            Trova(*s, 2);
        } else {
            s->Tasto(4).click();
            ui.verifyAllExpectationsMet();
            s = &CopiaAvviata();
        }
        const Conto dopo = Stato(n);
        EXPECT_EQ(dopo, prima) << "now:\n" << Descrivi(dopo) << "\nstored before:\n" << Descrivi(prima);
        EXPECT_EQ(DaRicevere(n) + Leggi(n).ricevuto, prima.prezzo);
        EXPECT_EQ(ContoRotto(n), "");
    }
}

// The put-back of booking 2's card (a garage night on its sheet, 50,00
// received, then "&Esci") killed half-way, with the charge lines already
// put back and the rest not: the next start finds the change unfinished
// and undoes it whole, so the booking holds what the sheet wrote, its
// account whole and the receipt kept; a save of it then stores it clean.
TEST_P(DemoAccanto, APutBackKilledHalfWayLeavesTheAccountWhole) {
    Conto prima, scritto;
    {
        auto& s = CopiaAvviata();
        Trova(s, 2);
        prima = Stato(2);
        s.Tasto(4).click();
        ui.verifyAllExpectationsMet();
    }
    const int esito = InChild([&] {
        auto& s = CopiaAvviata();
        Trova(s, 2);
        Foglio214(s, 0);
        Ricevi(s, "50,00");
        core::AzioneAlPasso("fogli-rimessi", [] { ::kill(::getpid(), SIGKILL); });
        s.Tasto(4).click();
        return 0;  // not killed: the step was never reached
    });
    ASSERT_EQ(esito, -1);
    db::CloseAll();
    forms::App().DestroyForms();
    auto& s = CopiaAvviata();
    Trova(s, 2);
    const Conto dopo = Stato(2);
    EXPECT_EQ(dopo.prezzo.ToString(), (prima.prezzo + Currency(15)).ToString()) << Descrivi(dopo);
    EXPECT_EQ(dopo.ricevute.size(), 1u) << Descrivi(dopo);
    EXPECT_EQ(ContoRotto(2), "") << Descrivi(dopo);
    EXPECT_EQ(Contate(2), "");
    Salva(s, 2);
    EXPECT_EQ(Stato(2), dopo);
    EXPECT_EQ(ContoRotto(2), "");
}

// Booking 2's card writes a garage night on room 214's sheet; before it
// is left, another workstation loads booking 2 as the sheet left it and
// saves it unchanged. What that workstation saved is the booking now, not
// what the card's sheets wrote: leaving the card, by each road, takes
// nothing back and says what stays, as it does for a change of the rows.
// Each case's garage falls on the next night of the stay.
TEST_P(DemoAccanto, ABookingAnotherWorkstationSavedSinceTheSheetsKeepsWhatItSaved) {
    enum class Via { AltraPrenotazione, Esci, Cancella };
    const struct {
        const char* nome;
        Via via;
    } casi[] = {{"another booking loaded", Via::AltraPrenotazione},
                {"&Esci", Via::Esci},
                {"&Cancella refused, then another booking loaded", Via::Cancella}};
    int notte = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& s = CopiaAvviata();
        Trova(s, 2);
        const Conto prima = Stato(2);
        Foglio214(s, notte++);
        const Conto scritto = Stato(2);
        ASSERT_EQ(scritto.prezzo, prima.prezzo + Currency(15));
        const pid_t altra = Postazione(2, [&](RIVizivNDT&) {
            // Its own program: none of this one's windows.
            forms::App().DestroyForms();
            auto& t = ui.start<RIVizivNDT>();
            Trova(t, 2);
            Salva(t, 2);
        });
        ASSERT_TRUE(Finita(altra)) << "the other workstation's save";
        ASSERT_EQ(Stato(2), scritto) << "now:\n" << Descrivi(Stato(2)) << "\nas the sheet wrote it:\n" << Descrivi(scritto);
        const auto detto = [&] {
            ui.expectMsgBox(forms::StartsWith("La prenotazione n. 2 è stata cambiata dopo i fogli di questa scheda: "
                                              "quanto scritto dai fogli resta."),
                            "Arrangiamento", forms::vbOK, forms::vbExclamation);
        };
        switch (c.via) {
        case Via::AltraPrenotazione: Trova(s, 3, detto); break;
        case Via::Esci:
            detto();
            s.Tasto(4).click();
            ui.verifyAllExpectationsMet();
            break;
        case Via::Cancella:
            // Refused as from any copy no longer current; the card stays,
            // and is left when another booking is loaded.
            Cancella(s, false, [&] {
                ui.expectMsgBox("La prenotazione n. 2 è stata modificata da un'altra postazione dopo il caricamento: "
                                "ricaricarla prima di registrare.",
                                "Cancella Prenotazione", forms::vbOK, forms::vbExclamation);
            });
            EXPECT_EQ(Stato(2), scritto);
            Trova(s, 3, detto);
            break;
        }
        EXPECT_EQ(Stato(2), scritto) << Descrivi(Stato(2));
        EXPECT_EQ(ContoRotto(2), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoAccanto,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
