// A room's sheet writes a stored booking's room at once: its charge lines,
// its stay total, the booking's price and the instalments still due. A card
// left unsaved after it (another booking loaded, "&Cancella" and its new
// card, "&Esci") takes back what its sheets wrote, whatever they were built
// from: a board changed on the card and never saved, lists raised since the
// save, or an extra typed; money received meanwhile on the card's deposit
// window stays. What another workstation stored meanwhile stays, and the
// clerk is told what stays; so is a put-back that fails, unless "&Esci"
// can try it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/dates.h"
#include "core/modifica.h"
#include "core/testo.h"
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
using core::FormattaCampo;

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
    // Booking 2's price counted from the item prices: each night of its
    // room at the night's list price of its arrangement; a stay of eight
    // nights or more has its nights from the eighth on 10 % off under the
    // long-stay offer the low list carries.
    Currency PrezzoContato2() {
        Currency prezzo;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel})) {
            const std::string dal = Video(c["DataArrivo"].AsString()), al = c["DataPartenza"].AsString();
            int notti = 0;
            for (std::string notte = dal; core::DataArchivio(notte) < al; notte = core::SommaGiorni(notte, 1)) ++notti;
            int k = 0;
            for (std::string notte = dal; core::DataArchivio(notte) < al; notte = core::SommaGiorni(notte, 1)) {
                const std::string listino = demo::ListinoDelGiorno(core::DataArchivio(notte));
                const Currency intera(demo::PrezzoNotte(listino, text::Trim(c["Trattamento"].AsString())));
                prezzo += ++k >= 8 && notti >= 8 && listino == "BASSA" ? intera * 9 / 10 : intera;
            }
        }
        return prezzo;
    }
    // Booking 2's first room picked, a garage night typed on its sheet on
    // the arrival's night, the line confirmed.
    void Garage2(RIVizivNDT& s) {
        Scegli(s, "214");
        const std::string arrivo = s.Text1(15).Text();
        GarageSulFoglio(s, arrivo, core::SommaGiorni(arrivo, 1));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // What is still to be received on each due date (DD/MM/YYYY) of booking `n`.
    std::map<std::string, std::string> DaRicevere(int32_t n) {
        std::map<std::string, Currency> dovuto;
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto = 0", {demo::Hotel, n}))
            dovuto[Video(r["DataScadenza"].AsString())] += r["Importo"].AsCurrency();
        return Testi(dovuto);
    }
    static std::map<std::string, std::string> Testi(const std::map<std::string, Currency>& importi) {
        std::map<std::string, std::string> t;
        for (const auto& [data, importo] : importi) t[data] = importo.ToString();
        return t;
    }
    // What the box says of a booking whose sheets' rows stay.
    static std::string Restano(int32_t n, Currency prezzo, Currency ricevuto, Currency daRicevere) {
        return "La prenotazione n. " + std::to_string(n) +
               " è stata cambiata dopo i fogli di questa scheda: quanto scritto dai fogli resta.\r\nPrezzo " +
               core::FormattaCampo(prezzo, 2) + ", ricevuto " + core::FormattaCampo(ricevuto, 2) + ", da ricevere " +
               core::FormattaCampo(daRicevere, 2) + ".";
    }
    // The garage costs 15,00 a night in either season.
    static constexpr int kNotteGarage = 15;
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
// price before the card is left, by each road: what that workstation
// stored is not the card's to take back, nothing is put back, and the
// clerk is told what the booking keeps.
TEST_P(DemoFoglioLasciato, WhatAnotherWorkstationStoredMeanwhileStays) {
    struct U {
        const char* nome;
        Uscita uscita;
    };
    const U uscite[] = {{"another booking loaded", Uscita::AltraPrenotazione},
                        {"&Cancella, not for good", Uscita::Cancella},
                        {"&Esci", Uscita::Esci}};
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (const U& u : uscite) {
        SCOPED_TRACE(u.nome);
        auto& s = CopiaAvviata();
        if (Libera(primo, 6).empty() || Libera(primo, 6).empty())
            primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 8);
        prese_.clear();
        const int32_t n = Prossimo();
        const std::vector<std::string> camere = Prenota(s, std::string("ALTRA POSTAZIONE ") + sigla++, primo, n);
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
        const auto detto = [&] {
            ui.expectMsgBox(Restano(n, scritto.prezzo, Leggi(n).ricevuto, scritto.daRicevere), "Arrangiamento",
                            forms::vbOK, forms::vbExclamation);
        };
        switch (u.uscita) {
        case Uscita::AltraPrenotazione: Trova(s, 2, detto); break;
        case Uscita::Cancella: Cancella(s, false, detto); break;
        case Uscita::Esci:
            detto();
            s.Tasto(4).click();
            ui.verifyAllExpectationsMet();
            break;
        }
        EXPECT_EQ(Stato(n), scritto) << Descrivi(Stato(n));
        SpostaBassa(-10);
    }
}

// Booking 2 (room 214, with the deposit terms: 30 % at once, the rest 30
// days before the arrival): a garage night typed on the room's sheet prices
// it 15,00 more and lays its instalments out again; 50,00 received on one
// of them in the card's own deposit window; the card left unsaved. What the
// sheet wrote goes back and the receipt stays: the price as counted from
// the item prices, each due date asking its share of it less what was
// received on it. The receipts add up from one case to the next; the
// cancellation comes last.
TEST_P(DemoFoglioLasciato, AReceiptOnTheDepositWindowStaysAndWhatTheSheetWroteGoesBack) {
    struct Caso {
        const char* nome;
        bool seconda;  // the later instalment, else the first
        Uscita uscita;
    };
    const Caso casi[] = {{"the first instalment, another booking loaded", false, Uscita::AltraPrenotazione},
                         {"the later instalment, another booking loaded", true, Uscita::AltraPrenotazione},
                         {"the first instalment, &Esci", false, Uscita::Esci},
                         {"the later instalment, &Esci", true, Uscita::Esci},
                         {"the later instalment, &Cancella, not for good", true, Uscita::Cancella}};
    RIVizivNDT* s = &CopiaAvviata();
    Trova(*s, 2);
    const Conto prima = Stato(2);
    const Currency prezzo = PrezzoContato2();
    ASSERT_EQ(prima.prezzo.ToString(), prezzo.ToString());
    ASSERT_EQ(prima.stanze.size(), 1u);
    // The terms' due dates: the day the booking was stored, and 30 days
    // before the arrival; the first asks 30 % of the price in whole euros.
    std::string primaRata, secondaRata;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}))
        primaRata = Video(t["DataRegistrazione"].AsString());
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel})) {
        const std::string a = c["DataArrivo"].AsString();
        const year_month_day arrivo{year{std::stoi(a.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(a.substr(4, 2)))},
                                    day{static_cast<unsigned>(std::stoi(a.substr(6, 2)))}};
        secondaRata = demo::Ggmmaaaa(sys_days{arrivo} - days{30});
    }
    ASSERT_NE(primaRata, secondaRata);
    const auto quota = [](Currency p) { return Currency(p.Raw() * 30 / 100 / Currency::Scale); };
    const auto attese = [&](Currency p, const std::map<std::string, Currency>& ricevuto) {
        const auto su = [&](const std::string& d) { return ricevuto.count(d) ? ricevuto.at(d) : Currency(); };
        return Testi({{primaRata, quota(p) - su(primaRata)}, {secondaRata, p - quota(p) - su(secondaRata)}});
    };
    ASSERT_EQ(DaRicevere(2), attese(prezzo, {}));

    std::map<std::string, Currency> ricevuto;
    Currency totaleRicevuto;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Garage2(*s);
        const Currency conGarage = prezzo + Currency(kNotteGarage);
        ASSERT_EQ(Leggi(2).prezzo.ToString(), conGarage.ToString()) << "the sheet writes the stored room at once";
        ASSERT_EQ(DaRicevere(2), attese(conGarage, ricevuto));

        const std::string rata = c.seconda ? secondaRata : primaRata;
        Ricevi(*s, "50,00", rata);
        ricevuto[rata] += Currency(50);
        totaleRicevuto += Currency(50);
        ASSERT_EQ(Leggi(2).ricevuto.ToString(), totaleRicevuto.ToString());

        switch (c.uscita) {
        case Uscita::AltraPrenotazione: Trova(*s, 3); break;
        case Uscita::Cancella:
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            Cancella(*s, false);
            break;
        case Uscita::Esci:
            s->Tasto(4).click();
            ui.verifyAllExpectationsMet();
            s = &CopiaAvviata();
            break;
        }
        const Importi dopo = Leggi(2);
        EXPECT_EQ(Stato(2).stanze, prima.stanze) << Descrivi(Stato(2));
        EXPECT_EQ(dopo.prezzo.ToString(), prezzo.ToString());
        EXPECT_EQ(dopo.ricevuto.ToString(), totaleRicevuto.ToString()) << "what was received stays";
        EXPECT_EQ(dopo.daRicevere.ToString(), (prezzo - totaleRicevuto).ToString());
        EXPECT_EQ(DaRicevere(2), attese(prezzo, ricevuto));
        EXPECT_EQ(ContoRotto(2), "");
        if (c.uscita != Uscita::Cancella) Trova(*s, 2);
    }
}

// Booking 2 again, its card worked by one, two or three sheets (a garage
// night each, or a sheet opened and left with "&Esci"), with receipts on
// the deposit window before, between and after them, then left unsaved.
// What every sheet wrote goes back once and every receipt stays: the price
// as counted from the item prices, and each due date asking its share of
// it less what was received on it, however many sheets came after a
// receipt. The receipts add up from one case to the next, each on the
// instalment its case names.
TEST_P(DemoFoglioLasciato, EveryReceiptStaysWhateverSheetsCameBeforeOrAfterIt) {
    // A card's work, in order: 'G' a garage night on the next night of
    // room 214's stay typed on its sheet, 'E' its sheet opened and left
    // with "&Esci", 'R' a receipt on the deposit window.
    struct Caso {
        const char* lavoro;
        Currency importo;  // each receipt's
        bool seconda;      // on the later instalment, else the first
        Uscita uscita;
    };
    const Caso casi[] = {
        {"GRG", Currency(50), false, Uscita::Esci},  // a second garage after the receipt
        {"GRE", Currency(50), false, Uscita::Esci},  // the sheet only opened again
        {"GRE", Currency(20), true, Uscita::AltraPrenotazione},
        {"RG", Currency(20), false, Uscita::AltraPrenotazione},
        {"GR", Currency(20), true, Uscita::Esci},
        {"RGG", Currency(10), true, Uscita::Esci},
        {"GGR", Currency(10), false, Uscita::AltraPrenotazione},
        {"RGRGR", Currency(10), true, Uscita::Esci},
        {"GRERG", Currency(10), false, Uscita::AltraPrenotazione},
        {"RGRERGR", Currency(10), true, Uscita::Esci},
        {"GREGRER", Currency(10), false, Uscita::Cancella},
    };
    RIVizivNDT* s = &CopiaAvviata();
    Trova(*s, 2);
    const Conto prima = Stato(2);
    const Currency prezzo = PrezzoContato2();
    ASSERT_EQ(prima.prezzo.ToString(), prezzo.ToString());
    ASSERT_EQ(prima.prezzo, Currency(880)) << "the demo's booking 2";
    const std::map<std::string, std::string> scadenze = DaRicevere(2);
    ASSERT_EQ(scadenze.size(), 2u) << "the deposit terms' two due dates";
    const std::string primaRata = scadenze.begin()->first, secondaRata = scadenze.rbegin()->first;
    const auto quota = [](Currency p) { return Currency(p.Raw() * 30 / 100 / Currency::Scale); };
    const auto attese = [&](Currency p, const std::map<std::string, Currency>& ricevuto) {
        const auto su = [&](const std::string& d) { return ricevuto.count(d) ? ricevuto.at(d) : Currency(); };
        return Testi({{primaRata, quota(p) - su(primaRata)}, {secondaRata, p - quota(p) - su(secondaRata)}});
    };
    const auto ricevuteRighe = [&] {
        return data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                          "NumeroHotel = 1 and NumeroPrenotazione = 2 and ImportoRicevuto <> 0");
    };

    std::map<std::string, Currency> ricevuto;
    Currency totaleRicevuto;
    long ricevute = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.lavoro) + " by " + FormattaCampo(c.importo, 2) + " on the " +
                     (c.seconda ? "later" : "first") + " instalment, left by " +
                     (c.uscita == Uscita::Esci ? "&Esci" : c.uscita == Uscita::Cancella ? "&Cancella" : "another booking"));
        int garage = 0;
        for (const char* passo = c.lavoro; *passo; ++passo) {
            switch (*passo) {
            case 'G': {
                Scegli(*s, "214");
                const std::string notte = core::SommaGiorni(s->Text1(15).Text(), garage++);
                GarageSulFoglio(*s, notte, core::SommaGiorni(notte, 1));
                s->Tasto(10).click();
                ui.verifyAllExpectationsMet();
                break;
            }
            case 'E':
                Scegli(*s, "214");
                ApriFoglio(*s, [](forms::Form&) {});
                s->Tasto(10).click();
                ui.verifyAllExpectationsMet();
                break;
            case 'R': {
                const std::string rata = c.seconda ? secondaRata : primaRata;
                Ricevi(*s, text::Replace(FormattaCampo(c.importo, 2), ".", ""), rata);
                ricevuto[rata] += c.importo;
                totaleRicevuto += c.importo;
                ++ricevute;
                break;
            }
            }
            const Currency conGarage = prezzo + Currency(kNotteGarage * garage);
            ASSERT_EQ(Leggi(2).prezzo.ToString(), conGarage.ToString()) << "after " << *passo;
            ASSERT_EQ(Leggi(2).ricevuto.ToString(), totaleRicevuto.ToString()) << "after " << *passo;
            ASSERT_EQ(DaRicevere(2), attese(conGarage, ricevuto)) << "after " << *passo;
        }

        switch (c.uscita) {
        case Uscita::AltraPrenotazione: Trova(*s, 3); break;
        case Uscita::Cancella:
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            Cancella(*s, false);
            break;
        case Uscita::Esci:
            s->Tasto(4).click();
            ui.verifyAllExpectationsMet();
            s = &CopiaAvviata();
            break;
        }
        const Importi dopo = Leggi(2);
        EXPECT_EQ(Stato(2).stanze, prima.stanze) << Descrivi(Stato(2));
        EXPECT_EQ(dopo.prezzo.ToString(), prezzo.ToString());
        EXPECT_EQ(dopo.ricevuto.ToString(), totaleRicevuto.ToString()) << "what was received stays";
        EXPECT_EQ(ricevuteRighe(), ricevute) << "every receipt its row";
        EXPECT_EQ(dopo.daRicevere.ToString(), (prezzo - totaleRicevuto).ToString()) << "nothing received is asked again";
        EXPECT_EQ(DaRicevere(2), attese(prezzo, ricevuto));
        EXPECT_EQ(ContoRotto(2), "");
        if (c.uscita != Uscita::Cancella) Trova(*s, 2);
    }
}

// Everything the sheet's price asked received, then the card left unsaved
// by each road: the price put back is under what was received, and the
// put-back says what is to be given back as the save and the sheet's
// close say it.
TEST_P(DemoFoglioLasciato, APutBackUnderWhatWasReceivedSaysWhatIsToBeGivenBack) {
    const Uscita uscite[] = {Uscita::Esci, Uscita::AltraPrenotazione, Uscita::Cancella};
    RIVizivNDT* s = &CopiaAvviata();
    Trova(*s, 2);
    const Currency prezzo = PrezzoContato2();
    const Currency conGarage = prezzo + Currency(kNotteGarage);
    const std::string restituire = "Il ricevuto (" + FormattaCampo(conGarage, 2) +
                                   ") supera il nuovo prezzo della prenotazione (" + FormattaCampo(prezzo, 2) +
                                   "): " + FormattaCampo(Currency(kNotteGarage), 2) + " da restituire.";
    bool primo = true;
    for (const Uscita u : uscite) {
        SCOPED_TRACE(u == Uscita::Esci ? "&Esci" : u == Uscita::Cancella ? "&Cancella" : "another booking loaded");
        Garage2(*s);
        ASSERT_EQ(Leggi(2).prezzo.ToString(), conGarage.ToString());
        if (primo)
            for (const auto& [scadenza, importo] : DaRicevere(2)) Ricevi(*s, text::Replace(importo, ".", ","), scadenza);
        primo = false;
        ASSERT_EQ(Leggi(2).ricevuto.ToString(), conGarage.ToString());
        ASSERT_EQ(Leggi(2).daRicevere, Currency());
        const auto detto = [&] { ui.expectMsgBox(restituire, "Caparre", forms::vbOK, forms::vbExclamation); };
        switch (u) {
        case Uscita::AltraPrenotazione: Trova(*s, 3, detto); break;
        case Uscita::Cancella:
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            Cancella(*s, false, detto);
            break;
        case Uscita::Esci:
            detto();
            s->Tasto(4).click();
            ui.verifyAllExpectationsMet();
            s = &CopiaAvviata();
            break;
        }
        const Importi dopo = Leggi(2);
        EXPECT_EQ(dopo.prezzo.ToString(), prezzo.ToString());
        EXPECT_EQ(dopo.ricevuto.ToString(), conGarage.ToString()) << "what was received stays";
        EXPECT_EQ(dopo.daRicevere, Currency());
        if (u != Uscita::Cancella) Trova(*s, 2);
    }
}

// The put-back made to fail on its way: its change is undone whole, and
// the rows stay as the sheet wrote them. "&Esci" says so and keeps the
// program open with the rows kept for the next try, which puts them back;
// another booking loaded says that what the sheets wrote stays, and the
// card that could try again is gone.
TEST_P(DemoFoglioLasciato, APutBackThatFailsIsTriedAgainOrSaysWhatStays) {
    auto& s = CopiaAvviata();
    Trova(s, 2);
    const Conto prima = Stato(2);

    Garage2(s);
    const Conto scritto = Stato(2);
    ASSERT_EQ(scritto.prezzo.ToString(), (prima.prezzo + Currency(kNotteGarage)).ToString());
    core::FallisciAlPasso("fogli-rimessi");
    ui.expectMsgBox("Impossibile rimettere gli addebiti registrati della prenotazione:\r\nErrore provocato al passo "
                    "fogli-rimessi.",
                    "Esci", forms::vbOK, forms::vbExclamation);
    s.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stato(2), scritto) << Descrivi(Stato(2));
    core::FallisciAlPasso("");
    s.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stato(2), prima) << "the next try puts them back: " << Descrivi(Stato(2));

    auto& t = CopiaAvviata();
    Trova(t, 2);
    Garage2(t);
    ASSERT_EQ(Stato(2), scritto);
    core::FallisciAlPasso("fogli-rimessi");
    Trova(t, 3, [&] {
        ui.expectMsgBox("Impossibile rimettere gli addebiti registrati della prenotazione lasciata:\r\nErrore provocato "
                        "al passo fogli-rimessi.\r\nRestano quelli scritti dai fogli.",
                        "Arrangiamento", forms::vbOK, forms::vbExclamation);
    });
    core::FallisciAlPasso("");
    EXPECT_EQ(Stato(2), scritto) << Descrivi(Stato(2));
    Trova(t, 2);
    Trova(t, 3);
    EXPECT_EQ(Stato(2), scritto) << "nothing is put back later: " << Descrivi(Stato(2));
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoFoglioLasciato,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
