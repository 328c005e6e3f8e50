// Stays of one night to a fortnight, typed on the booking screen over the
// demo and saved: each room's stay total must be what the folder's tables
// count for it night by night (tools/conto_tabelle.h), whether the
// calendar keeps one price list over the stay or changes it halfway, the
// long-stay offer's window opens within it, a garage is typed on some of
// its nights or the room is charged every few nights only. On the server,
// saving a week costs the round trips two nights cost.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/pg_attesa.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"

// The stays and their round trips, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoSoggiorni.*");

namespace {

using namespace demo_prova;

class DemoSoggiorni : public DemoConto {
protected:
    // The first day, `dopo` days on or later, of a stay of `notti` nights
    // in the low season that ends in the month it starts in.
    static sys_days Arrivo(int dopo, int notti) {
        for (sys_days g = demo::Oggi() + days{dopo};; g += days{1}) {
            bool bassa = true;
            for (int d = 0; d < notti; ++d) bassa = bassa && demo::ListinoDelGiorno(demo::Aaaammgg(g + days{d})) == "BASSA";
            if (bassa && std::chrono::year_month_day{g}.month() == std::chrono::year_month_day{g + days{notti}}.month())
                return g;
        }
    }
    // The first day the calendar's price list changes, `dopo` days on or later.
    static sys_days Cambio(int dopo) {
        for (sys_days g = demo::Oggi() + days{dopo};; g += days{1})
            if (demo::ListinoDelGiorno(demo::Aaaammgg(g)) != demo::ListinoDelGiorno(demo::Aaaammgg(g - days{1})))
                return g;
    }
    // A new booking of one double by type for two persons on half board:
    // its calendar (blank: none), nights and package days typed, a garage
    // typed on its sheet from night `garageDal` for `garageNotti` nights
    // when asked, the line confirmed.
    void Nuova(RIVizivNDT& s, const std::string& nome, const std::string& calendario, sys_days arrivo, int notti,
               int pacchetto, int garageDal = 0, int garageNotti = 0) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), calendario);
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), std::to_string(pacchetto));
        if (garageNotti > 0)
            ApriFoglio(s, [&](forms::Form& f) {
                Costruisci(f);
                Digita(f, 11, demo::Ggmmaaaa(arrivo + days{garageDal}),
                       demo::Ggmmaaaa(arrivo + days{garageDal + garageNotti}));
            });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra" of the new booking: its number, found by its name.
    int32_t Registra(RIVizivNDT& s, const std::string& nome) {
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        return Numero(nome);
    }
    // The stored stay total of booking `n`'s one room line.
    Currency Soggiorno(int32_t n) {
        Currency totale;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            totale += c["Totale"].AsCurrency();
        return totale;
    }
    // Every item of the low season's list moved by `importo`, as another
    // workstation would.
    static void SpostaBassa(int importo) {
        db::OpenDatabase("Tariffari.mdb")
            .Execute("UPDATE Tariffari SET Importo = Importo + ? WHERE NumeroHotel = ? AND Sigla = ?",
                     {db::Value(Currency(importo)), demo::Hotel, "BASSA"});
    }
    // The next case on a screen of its own.
    static void Altra() {
        forms::App().DestroyForms();
        core::ResetGlobals();
        core::G().NumeroHotel = demo::Hotel;
    }
};

TEST_P(DemoSoggiorni, EachStayCostsWhatItsNightsCountToWhateverItsLength) {
    struct Caso {
        const char* nome;
        const char* calendario;
        int notti;
        int prima;  // the nights before the calendar's price list changes (-1: it keeps the low season's)
        int pacchetto;
        int garageDal, garageNotti;  // a garage on some nights (none: 0 nights)
    };
    const Caso casi[] = {
        {"UNA NOTTE", demo::Calendario, 1, -1, 1, 0, 0},
        {"DUE NOTTI", demo::Calendario, 2, -1, 1, 0, 0},
        {"DUE NOTTI SENZA CALENDARIO", "", 2, -1, 1, 0, 0},
        {"SETTE NOTTI", demo::Calendario, 7, -1, 1, 0, 0},
        // The long stay's offer, linked to the low season's list, takes
        // 10 % off from the eighth night.
        {"QUINDICI NOTTI", demo::Calendario, 15, -1, 1, 0, 0},
        {"QUINDICI NOTTI GARAGE PACCHETTO", demo::Calendario, 15, -1, 2, 5, 6},
        // Each on the next change of the calendar's list.
        {"QUINDICI NOTTI CAMBIO LISTINO", demo::Calendario, 15, 5, 1, 0, 0},
        {"SETTE NOTTI CAMBIO LISTINO", demo::Calendario, 7, 1, 1, 0, 0},
        {"SETTE NOTTI GARAGE", demo::Calendario, 7, 3, 1, 2, 3},
        {"SETTE NOTTI PACCHETTO", demo::Calendario, 7, 2, 3, 0, 0},
    };
    int dopo = 40, dopoCambio = 15;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        auto& s = ui.start<RIVizivNDT>();
        sys_days arrivo;
        if (caso.prima < 0) {
            arrivo = Arrivo(dopo, caso.notti);
            dopo = static_cast<int>((arrivo - demo::Oggi()).count()) + caso.notti + 1;
        } else {
            const sys_days cambio = Cambio(dopoCambio + caso.prima);
            arrivo = cambio - days{caso.prima};
            dopoCambio = static_cast<int>((cambio - demo::Oggi()).count()) + 1;
            ASSERT_NE(demo::ListinoDelGiorno(demo::Aaaammgg(arrivo)),
                      demo::ListinoDelGiorno(demo::Aaaammgg(arrivo + days{caso.notti - 1})));
        }
        if (*caso.calendario) {
            ASSERT_EQ(data.count("Calendari.mdb", "Calendari", "NumeroHotel = ? and Sigla = ? and Data = ?",
                                 {demo::Hotel, caso.calendario, demo::Aaaammgg(arrivo + days{caso.notti - 1})}),
                      1)
                << "the calendar runs over the stay";
        }
        Nuova(s, caso.nome, caso.calendario, arrivo, caso.notti, caso.pacchetto, caso.garageDal, caso.garageNotti);
        const int32_t n = Registra(s, caso.nome);
        ASSERT_GT(n, 0);
        EXPECT_GT(Soggiorno(n), Currency{});
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
        if (caso.garageNotti > 0) {
            const auto notti = Notti(n, "DBL");
            EXPECT_EQ(notti.count(11) ? notti.at(11) : 0, caso.garageNotti);
        }
        Altra();
    }
}

// Saving a new booking of a week and one of two nights, in the low season
// under the demo's calendar on half board: the same round trips. Each is
// saved once before it is counted (the statements a workstation prepares
// once are prepared).
TEST_P(DemoSoggiorni, AWeeksStayIsSavedInTheRoundTripsOfTwoNights) {
    if (TestServerBackend().empty()) GTEST_SKIP() << "round trips are the data server's";
    const auto salva = [&](const std::string& nome, int dopo, int notti) {
        auto& s = ui.start<RIVizivNDT>();
        Nuova(s, nome, demo::Calendario, Arrivo(dopo, notti), notti, 1);
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        const db::pg::Traffico prima = db::pg::TrafficoServer();
        s.Tasto(0).click();
        const long long viaggi = (db::pg::TrafficoServer() - prima).viaggi;
        ui.verifyAllExpectationsMet();
        EXPECT_GT(Numero(nome), 0) << nome;
        EXPECT_EQ(Contate(Numero(nome)), "") << nome;
        Altra();
        return viaggi;
    };
    salva("PRIMA", 40, 2);
    const long long due = salva("DUE NOTTI", 80, 2);
    const long long sette = salva("SETTE NOTTI", 120, 7);
    EXPECT_EQ(sette, due);
    EXPECT_GT(due, 0);
}

// Another workstation moves the low season's prices, or turns one night of
// the calendar to the high season's list, between two saves of this one:
// the second booking, on the same nights, is priced on what the tables
// hold now, the first keeps what it was saved with.
TEST_P(DemoSoggiorni, TheNextSaveReadsWhatAnotherWorkstationChanged) {
    struct Caso {
        const char* nome;
        bool calendario;  // else: the low season's prices moved
    };
    const Caso casi[] = {{"LISTINO SPOSTATO", false}, {"GIORNO DEL CALENDARIO CAMBIATO", true}};
    int dopo = 40;
    const int notti = 4;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const sys_days arrivo = Arrivo(dopo, notti);
        dopo = static_cast<int>((arrivo - demo::Oggi()).count()) + notti + 1;
        auto& s = ui.start<RIVizivNDT>();
        Nuova(s, std::string(caso.nome) + " PRIMA", demo::Calendario, arrivo, notti, 1);
        const int32_t prima = Registra(s, std::string(caso.nome) + " PRIMA");
        ASSERT_GT(prima, 0);
        const Currency primo = Soggiorno(prima);
        Altra();

        if (caso.calendario)
            db::OpenDatabase("Calendari.mdb")
                .Execute("UPDATE Calendari SET SiglaTariffario = ? WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
                         {"ALTA", demo::Hotel, demo::Calendario, demo::Aaaammgg(arrivo + days{1})});
        else
            SpostaBassa(10);

        auto& t = ui.start<RIVizivNDT>();
        Nuova(t, std::string(caso.nome) + " DOPO", demo::Calendario, arrivo, notti, 1);
        const int32_t dopoCambio = Registra(t, std::string(caso.nome) + " DOPO");
        ASSERT_GT(dopoCambio, 0);
        EXPECT_EQ(Soggiorno(prima), primo);
        EXPECT_GT(Soggiorno(dopoCambio), primo);
        if (caso.calendario) {
            const std::string arr = demo::SiglaArrangiamento("HB", 2);
            EXPECT_EQ(Soggiorno(dopoCambio) - primo,
                      Currency(demo::PrezzoNotte("ALTA", arr) - demo::PrezzoNotte("BASSA", arr)));
        }
        EXPECT_EQ(Contate(dopoCambio), "");
        EXPECT_EQ(ContoRotto(dopoCambio), "");
        Altra();
        if (!caso.calendario) SpostaBassa(-10);
    }
}

// A stay whose last nights the calendar no longer holds, and one whose
// high-season nights find no price of a board item in their list: each
// night falls back as a night priced alone would, and the stored total is
// what the tables count.
TEST_P(DemoSoggiorni, NightsOffTheCalendarOrWithoutAListsPriceFallBack) {
    struct Caso {
        const char* nome;
        bool calendarioFinito;  // else: an item missing from the high season's list
    };
    const Caso casi[] = {{"OLTRE IL CALENDARIO", true}, {"VOCE SENZA PREZZO", false}};
    int dopoCambio = 15;
    const int notti = 5, primeNotti = 2;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const sys_days cambio = Cambio(dopoCambio + primeNotti);
        dopoCambio = static_cast<int>((cambio - demo::Oggi()).count()) + notti + 1;
        const sys_days arrivo = cambio - days{primeNotti};
        if (caso.calendarioFinito) {
            for (int d = primeNotti; d < notti; ++d)
                db::OpenDatabase("Calendari.mdb")
                    .Execute("DELETE FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
                             {demo::Hotel, demo::Calendario, demo::Aaaammgg(arrivo + days{d})});
        } else {
            const std::string listino = demo::ListinoDelGiorno(demo::Aaaammgg(cambio));
            long long voce = 0;
            for (auto& r : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?",
                                     {demo::Hotel, demo::SiglaArrangiamento("HB", 2)}))
                if (voce == 0) voce = r["CodiceVoce"].AsLong();
            ASSERT_NE(voce, 0);
            db::OpenDatabase("Tariffari.mdb")
                .Execute("DELETE FROM Tariffari WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
                         {demo::Hotel, listino, voce});
        }
        auto& s = ui.start<RIVizivNDT>();
        Nuova(s, caso.nome, demo::Calendario, arrivo, notti, 1);
        const int32_t n = Registra(s, caso.nome);
        ASSERT_GT(n, 0);
        EXPECT_GT(Soggiorno(n), Currency{});
        EXPECT_EQ(Contate(n), "");
        EXPECT_EQ(ContoRotto(n), "");
        Altra();
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoSoggiorni,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
