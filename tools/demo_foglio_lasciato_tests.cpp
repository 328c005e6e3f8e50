// A room's sheet writes a stored booking's room at once: its charge lines,
// its stay total, the booking's price and the instalments still due. A card
// left unsaved after it (another booking loaded, "&Cancella" and its new
// card, "&Esci") takes back what its sheets wrote, whatever they were built
// from: a board changed on the card and never saved, lists raised since the
// save, or an extra typed. What another workstation stored meanwhile stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "testsupport/server_tests.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoFoglioLasciato.*");

using namespace demo_prova;
using text::Currency;

class DemoFoglioLasciato : public DemoDoppie {
protected:
    // A booking of two doubles on breakfast for four nights from `dal`,
    // typed on a new card and saved, then loaded again.
    std::vector<std::string> Prenota(RIVizivNDT& s, const std::string& nome, sys_days dal, int32_t n) {
        std::vector<std::string> camere{Libera(dal, 6), Libera(dal, 6)};
        Invio(s.Text1(0), nome);
        Invio(s.Text1(27), demo::Calendario);
        for (const std::string& c : camere) Riga(s, dal, c);
        Invio(s.Text1(4), "4");
        Salva(s, n);
        return camere;
    }
    // What the sheets write, as the tables hold it: each room row's board,
    // stay total and charge lines ("item from-to amount"), the price, and
    // the instalments due.
    struct Conto {
        std::map<std::string, std::string> stanze;
        Currency prezzo, daRicevere;
        bool operator==(const Conto&) const = default;
    };
    Conto Stato(int32_t n) {
        Conto c;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            const std::string camera = text::Trim(r["NumeroCamera"].AsString());
            std::vector<std::string> righe;
            for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                     {demo::Hotel, n, "*" + camera}))
                righe.push_back(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" +
                                l["DataFine"].AsString() + " " + l["ImportoTotale"].AsCurrency().ToString());
            std::sort(righe.begin(), righe.end());
            std::string testo = text::Trim(r["Trattamento"].AsString()) + " " + r["Totale"].AsCurrency().ToString() + ":";
            for (const std::string& l : righe) testo += " " + l;
            c.stanze[camera] = testo;
        }
        const Importi i = Leggi(n);
        c.prezzo = i.prezzo;
        c.daRicevere = i.daRicevere;
        return c;
    }
    static std::string Descrivi(const Conto& c) {
        std::string t = "price " + c.prezzo.ToString() + ", due " + c.daRicevere.ToString();
        for (const auto& [camera, s] : c.stanze) t += "\n" + camera + " " + s;
        return t;
    }

};

// What the clerk does on the first room before leaving the card.
enum class Lavoro { PensioneECostruzione, Costruzione, Extra };
// How the card is left.
enum class Uscita { AltraPrenotazione, Cancella, Esci };

TEST_P(DemoFoglioLasciato, WhatTheSheetsWroteOnACardLeftUnsavedIsPutBack) {
    struct L {
        const char* nome;
        Lavoro lavoro;
    };
    struct U {
        const char* nome;
        Uscita uscita;
    };
    const L lavori[] = {{"board changed to HB, then built", Lavoro::PensioneECostruzione},
                        {"built, lists raised", Lavoro::Costruzione},
                        {"extra typed on the sheet", Lavoro::Extra}};
    const U uscite[] = {{"another booking loaded", Uscita::AltraPrenotazione},
                        {"&Cancella, not for good: a new card", Uscita::Cancella},
                        {"&Esci", Uscita::Esci}};
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (const L& lavoro : lavori)
        for (const U& uscita : uscite) {
            SCOPED_TRACE(std::string(lavoro.nome) + ", left by " + uscita.nome);
            RIVizivNDT* s = &CopiaAvviata();
            if (Libera(primo, 6).empty() || Libera(primo, 6).empty()) {
                primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 8);
            }
            prese_.clear();
            const int32_t n = Prossimo();
            const std::vector<std::string> camere = Prenota(*s, std::string("LASCIATA ") + sigla++, primo, n);
            ASSERT_EQ(ContoRotto(n), "");
            SpostaBassa(10);
            const Conto prima = Stato(n);

            Scegli(*s, camere[0]);
            switch (lavoro.lavoro) {
            case Lavoro::PensioneECostruzione:
                Invio(s->Text1(21), "HB");
                ApriFoglio(*s, [&](forms::Form& f) { Costruisci(f); });
                break;
            case Lavoro::Costruzione:
                ApriFoglio(*s, [&](forms::Form& f) { Costruisci(f); });
                break;
            case Lavoro::Extra: {
                const std::string arrivo = s->Text1(15).Text();
                ApriFoglio(*s, [&](forms::Form& f) {
                    if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty())
                        f["Text1"](1).SetText("BASSA");
                    Digita(f, static_cast<int>(kGarage), arrivo, core::SommaGiorni(arrivo, 1));
                });
                break;
            }
            }
            s->Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (lavoro.lavoro != Lavoro::Costruzione) {
                ASSERT_NE(Stato(n), prima) << "the sheet writes the stored room at once";
            }

            switch (uscita.uscita) {
            case Uscita::AltraPrenotazione: Trova(*s, 2); break;
            case Uscita::Cancella: Cancella(*s, false); break;
            case Uscita::Esci:
                s->Tasto(4).click();
                ui.verifyAllExpectationsMet();
                s = &CopiaAvviata();
                break;
            }
            const Conto dopo = Stato(n);
            EXPECT_EQ(dopo, prima) << "now:\n" << Descrivi(dopo) << "\nstored before:\n" << Descrivi(prima);
            if (uscita.uscita == Uscita::Cancella) continue;
            EXPECT_EQ(ContoRotto(n), "");
            // Loaded again and saved unchanged, it keeps what it held.
            Trova(*s, n);
            Salva(*s, n);
            EXPECT_EQ(Stato(n), prima);
        }
}

// The sheet's write, then another workstation's change of the booking's
// price before the card is left: what that workstation stored is not the
// card's to take back, and nothing is put back.
TEST_P(DemoFoglioLasciato, WhatAnotherWorkstationStoredMeanwhileStays) {
    auto& s = CopiaAvviata();
    const sys_days primo = Bassa(30, 8);
    const int32_t n = Prossimo();
    const std::vector<std::string> camere = Prenota(s, "ALTRA POSTAZIONE", primo, n);
    SpostaBassa(10);
    const Conto prima = Stato(n);
    Scegli(s, camere[0]);
    Invio(s.Text1(21), "HB");
    ApriFoglio(s, [&](forms::Form& f) { Costruisci(f); });
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Conto scritto = Stato(n);
    ASSERT_NE(scritto, prima);
    db::OpenDatabase("Scheda_Prenotazione.mdb")
        .Execute("UPDATE Scheda_Prenotazione SET Prezzo = Prezzo + 5 WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                 {demo::Hotel, n});
    scritto.prezzo += Currency(5);
    Trova(s, 2);
    EXPECT_EQ(Stato(n), scritto) << Descrivi(Stato(n));
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoFoglioLasciato,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
