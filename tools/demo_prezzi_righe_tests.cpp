// A change prices the room lines it changes: the low season's list raised
// behind stored bookings, then one line's nights or board changed, a second
// line added, or an extra typed on one room's sheet. The line changed costs
// what the tables count now; every other line keeps its stay total and its
// charge lines as stored; an extra typed on a sheet adds what it costs now
// to the stay total the room had; the price is the sum and the deposits
// still due follow it. And a stay moved, shortened or lengthened takes
// along the extra typed over all of it, on either sheet, while an extra on
// some nights keeps those the stay still has, and the save names the others.
#include <gtest/gtest.h>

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
RIVIZIV_SERVER_TESTS("Fogli/DemoPrezziRighe.*");

using namespace demo_prova;
using text::Currency;

class DemoPrezziRighe : public DemoDoppie {
protected:
    // A double free over six nights from `primo`; when none is left, `primo`
    // moves on to a later low-season week and the rooms taken are let go.
    std::string LiberaDa(sys_days& primo) {
        std::string c = Libera(primo, 6);
        if (!c.empty()) return c;
        primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 8);
        prese_.clear();
        return Libera(primo, 6);
    }
    // What a room line of booking `n` holds and what the tables count for it.
    struct Stanza {
        Currency totale, contato;
        std::vector<std::string> righe;  // its charge lines, "item from-to amount"
    };
    std::map<std::string, Stanza> Stanze(int32_t n) {
        std::map<std::string, Stanza> stanze;
        for (const conto_tabelle::Camera& c : conto_tabelle::Conta(data, demo::Hotel)) {
            if (c.prenotazione != n) continue;
            Stanza& st = stanze[c.numero];
            st.totale = c.archiviato;
            st.contato = c.contato;
            for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                     {demo::Hotel, n, "*" + c.numero}))
                st.righe.push_back(r["VoceAddebito"].AsString() + " " + r["DataInizio"].AsString() + "-" +
                                   r["DataFine"].AsString() + " " + r["ImportoTotale"].AsCurrency().ToString());
            std::sort(st.righe.begin(), st.righe.end());
        }
        return stanze;
    }
    Currency DaRicevere(int32_t n) { return Leggi(n).daRicevere; }
};

// What the clerk changes on the booking's first line (or beside it).
enum class Cambio { Extra, Notti, Pensione, SecondaRiga };

// Every change × one or two lines, on each sheet: the list raised between
// the first save and the change.
TEST_P(DemoPrezziRighe, AChangePricesTheLinesItChangesAndEveryOtherKeepsItsStoredAmounts) {
    struct Caso {
        const char* nome;
        Cambio cambio;
    };
    const Caso casi[] = {{"extra typed on the sheet", Cambio::Extra},
                         {"a line's nights", Cambio::Notti},
                         {"a line's board", Cambio::Pensione},
                         {"a second line added", Cambio::SecondaRiga}};
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (int linee : {1, 2})
        for (const Caso& caso : casi) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + std::to_string(linee) + " line(s)");
            std::vector<std::string> camere;
            for (int k = 0; k < linee; ++k) {
                const std::string c = LiberaDa(primo);
                ASSERT_FALSE(c.empty());
                camere.push_back(c);
            }
            const int32_t n = Prossimo();
            Invio(s.Text1(0), std::string("RIGHE ") + sigla++);
            Invio(s.Text1(27), demo::Calendario);
            for (const std::string& c : camere) Riga(s, primo, c);
            Registra(s, n);
            ASSERT_EQ(ContoRotto(n), "");
            SpostaBassa(10);
            const std::map<std::string, Stanza> prima = Stanze(n);
            const Currency prezzoPrima = Prezzo(n);

            const std::string scelta = camere.front();
            // The line the change prices: the picked one, or the one added.
            const std::string cambiata = caso.cambio == Cambio::SecondaRiga ? std::string() : scelta;
            std::string nuova;
            switch (caso.cambio) {
            case Cambio::Extra: {
                Scegli(s, scelta);
                const std::string arrivo = s.Text1(15).Text();
                GarageSulFoglio(s, arrivo, core::SommaGiorni(arrivo, 1));
                s.Tasto(10).click();
                break;
            }
            case Cambio::Notti:
                Scegli(s, scelta);
                Invio(s.Text1(31), "5");
                // The other line keeps its own period.
                if (linee > 1)
                    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni",
                                    forms::vbNo, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
                s.Tasto(10).click();
                break;
            case Cambio::Pensione:
                Scegli(s, scelta);
                Invio(s.Text1(21), "HB");
                s.Tasto(10).click();
                break;
            case Cambio::SecondaRiga:
                nuova = Libera(primo, 6);
                ASSERT_FALSE(nuova.empty());
                Riga(s, primo, nuova);
                break;
            }
            ui.verifyAllExpectationsMet();
            Registra(s, n, false);

            const std::map<std::string, Stanza> dopo = Stanze(n);
            Currency somma;
            for (const auto& [camera, st] : dopo) {
                SCOPED_TRACE("room " + camera);
                somma += st.totale;
                const auto p = prima.find(camera);
                if (camera == nuova) {
                    EXPECT_EQ(st.totale.ToString(), st.contato.ToString()) << "a new line is priced from the lists now";
                } else if (camera != cambiata) {
                    ASSERT_NE(p, prima.end());
                    EXPECT_EQ(st.totale.ToString(), p->second.totale.ToString()) << "an untouched line keeps its total";
                    EXPECT_EQ(st.righe, p->second.righe);
                } else if (caso.cambio == Cambio::Extra) {
                    ASSERT_NE(p, prima.end());
                    // The extra costs what the tables count for it now; the
                    // room's board what it was stored for.
                    EXPECT_EQ(st.totale.ToString(), (p->second.totale + (st.contato - p->second.contato)).ToString());
                    EXPECT_GT(st.totale, p->second.totale);
                } else {
                    EXPECT_EQ(st.totale.ToString(), st.contato.ToString()) << "a changed line is priced from the lists now";
                }
            }
            EXPECT_EQ(Prezzo(n).ToString(), somma.ToString());
            EXPECT_NE(Prezzo(n).ToString(), prezzoPrima.ToString()) << "the change costs something";
            EXPECT_EQ(ContoRotto(n), "");
            primo += days{7};
            prese_.clear();
        }
}

// Demo booking 2 (its deposits laid out on its price): the low season's
// list raised, one garage night typed on its first room's sheet. The
// booking costs what it was stored for plus the garage night as the list
// prices it now, the rooms not touched keep their totals, and the deposits
// still due follow the price, as soon as the sheet closes and after a save
// with nothing else changed.
TEST_P(DemoPrezziRighe, AGarageNightOnAStoredBookingsSheetAddsItsOwnPriceOnly) {
    constexpr int32_t n = 2;
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    ASSERT_EQ(ContoRotto(n), "");
    SpostaBassa(10);
    const std::map<std::string, Stanza> prima = Stanze(n);
    const Importi importi = Leggi(n);
    ASSERT_GT(importi.daRicevere, Currency{});
    ASSERT_FALSE(prima.empty());

    const std::string scelta = prima.begin()->first;
    ScegliPeriodo(s, scelta, [&] {
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, scelta}))
            return c["DataArrivo"].AsString();
        return std::string();
    }());
    const std::string arrivo = s.Text1(15).Text();
    GarageSulFoglio(s, arrivo, core::SommaGiorni(arrivo, 1));
    ui.verifyAllExpectationsMet();

    const auto controlla = [&](const char* quando) {
        SCOPED_TRACE(quando);
        const std::map<std::string, Stanza> dopo = Stanze(n);
        Currency garage;
        for (const auto& [camera, st] : dopo) {
            const Stanza& p = prima.at(camera);
            if (camera == scelta) {
                garage = st.contato - p.contato;
                EXPECT_EQ(st.totale.ToString(), (p.totale + garage).ToString());
            } else {
                EXPECT_EQ(st.totale.ToString(), p.totale.ToString()) << "room " << camera;
                EXPECT_EQ(st.righe, p.righe) << "room " << camera;
            }
        }
        EXPECT_GT(garage, Currency{});
        EXPECT_EQ(Prezzo(n).ToString(), (importi.prezzo + garage).ToString());
        EXPECT_EQ(DaRicevere(n).ToString(), (importi.daRicevere + garage).ToString());
        EXPECT_EQ(ContoRotto(n), "");
    };
    controlla("as the sheet closes");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, n);
    controlla("after the save");
}

// A stay moved one day later, shortened or lengthened by a night, on each
// sheet, with a garage typed over the whole stay or on its first and last
// nights only. The garage over the whole stay is on every night of the new
// stay; the other keeps the nights the stay still has, and the save names
// the night it takes off. The stay costs what the tables count.
TEST_P(DemoPrezziRighe, AnExtraTypedOverTheWholeStayFollowsTheStayAndOneOnSomeNightsKeepsThoseItStillHas) {
    struct Spostamento {
        const char* nome;
        int arrivo, partenza;  // days added to the stay's ends
    };
    const Spostamento spostamenti[] = {{"moved a day later", 1, 1}, {"shortened", 0, -1}, {"lengthened", 0, 1}};
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (bool tutte : {true, false})
        for (const Spostamento& sp : spostamenti) {
            SCOPED_TRACE(std::string(sp.nome) + (tutte ? ", garage on every night" : ", garage on some nights"));
            const std::string camera = LiberaDa(primo);
            ASSERT_FALSE(camera.empty());
            const int32_t n = Prossimo();
            Invio(s.Text1(0), std::string("SPOSTA ") + sigla++);
            Invio(s.Text1(27), demo::Calendario);
            Riga(s, primo, camera);
            Scegli(s, camera);
            // The garage nights, as day numbers from the arrival.
            std::set<int> notti;
            ApriFoglio(s, [&](forms::Form& f) {
                Costruisci(f);
                if (tutte) {
                    Digita(f, static_cast<int>(kGarage), demo::Ggmmaaaa(primo), demo::Ggmmaaaa(primo + days{4}));
                } else {
                    Digita(f, static_cast<int>(kGarage), demo::Ggmmaaaa(primo), demo::Ggmmaaaa(primo + days{1}));
                    Digita(f, static_cast<int>(kGarage), demo::Ggmmaaaa(primo + days{3}), demo::Ggmmaaaa(primo + days{4}));
                }
            });
            for (int d = 0; d < 4; ++d)
                if (tutte || d == 0 || d == 3) notti.insert(d);
            s.Tasto(10).click();
            Registra(s, n);
            ASSERT_EQ(Contate(n), "");

            Scegli(s, camera);
            s.Text1(15).SetText(demo::Ggmmaaaa(primo + days{sp.arrivo}));
            s.Text1(16).SetText(demo::Ggmmaaaa(primo + days{4 + sp.partenza}));
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            const int dal = sp.arrivo, al = 4 + sp.partenza;
            std::set<int> attese, tolte;
            if (tutte) {
                for (int d = dal; d < al; ++d) attese.insert(d);
            } else {
                for (int d : notti) (d >= dal && d < al ? attese : tolte).insert(d);
            }
            Invio(s.Text1(4), "2");
            Operatore();
            if (!tolte.empty()) {
                std::string elenco;
                for (int d : tolte) elenco += (elenco.empty() ? " " : ", ") + demo::Ggmmaaaa(primo + days{d});
                ui.expectMsgBox(forms::MatchesRegex("Gli addebiti extra delle notti che il soggiorno non ha più sono "
                                                    "stati tolti:\\r\\n[^\\r]*:" +
                                                    elenco + "$"),
                                "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
            }
            ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();

            std::set<int> garage;
            for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                     {demo::Hotel, n, "*" + camera, kGarage}))
                for (std::string d = core::DataVideo(r["DataInizio"].AsString());
                     core::DataArchivio(d) < r["DataFine"].AsString(); d = core::SommaGiorni(d, 1))
                    for (int k = -2; k < 8; ++k)
                        if (demo::Ggmmaaaa(primo + days{k}) == d) garage.insert(k);
            EXPECT_EQ(garage, attese);
            EXPECT_EQ(Contate(n), "");
            EXPECT_EQ(ContoRotto(n), "");
            primo += days{7};
            prese_.clear();
        }
}

// One room booked twice on a card: six nights whose sheet counts its lines
// every 2 nights ("Add. ogni" 2), then three nights more after a gap, on
// the room's own board, with no lines. The low season's list raised, a
// garage night typed on the first night of either stay's sheet: that stay
// gains the garage as the list prices it now (the later stay has its board
// built first, as any room without lines of its own, and keeps its stored
// total for it), while the other stay keeps its package days, its stay
// total and its charge lines, and the price is the two stays' totals.
TEST_P(DemoPrezziRighe, ASheetOnOneStayOfARoomBookedTwiceLeavesTheOtherStayAsStored) {
    auto& s = ui.start<RIVizivNDT>();
    const auto caso = [&](bool sulSecondo) {
        SCOPED_TRACE(sulSecondo ? "the garage on the later stay" : "the garage on the first stay");
        const sys_days primo = Bassa(30, 14);
        const sys_days secondo = primo + days{8};
        std::string camera;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(primo),
                                                                 demo::Ggmmaaaa(secondo + days{3}), "P", 0)) {
                camera = c.numero;
                break;
            }
        ASSERT_FALSE(camera.empty());
        const int32_t n = Prossimo();
        Invio(s.Text1(0), sulSecondo ? "DUE SOGGIORNI SECONDO" : "DUE SOGGIORNI PRIMO");
        Invio(s.Text1(27), demo::Calendario);
        Riga(s, primo, camera, 6);
        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            Costruisci(f);
            f["List1"](0).SetListIndex(0);
            f["Text1"](8).focus();
            f["Text1"](8).SetText("2");
            f["Text1"](8).pressEnter();
            f["Tasto"](0).click();
        });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n);
        Riga(s, secondo, camera, 3);
        Registra(s, n);
        ASSERT_EQ(ContoRotto(n), "");

        // Each stay by its arrival: its package days, total, count and charge lines.
        struct Soggiorno {
            long giorni = 0;
            Currency totale, contato;
            std::vector<std::string> righe;
        };
        const auto soggiorni = [&] {
            std::map<std::string, Soggiorno> tutti;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
                tutti[c["DataArrivo"].AsString()].giorni = static_cast<long>(c["GiorniTariffa"].AsLong());
            for (const conto_tabelle::Camera& c : conto_tabelle::Conta(data, demo::Hotel))
                if (c.prenotazione == n) {
                    tutti[c.arrivo].totale = c.archiviato;
                    tutti[c.arrivo].contato = c.contato;
                }
            for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                     {demo::Hotel, n, "*" + camera}))
                // A line is the first stay's when it starts before the second arrives.
                for (auto& [arrivo, st] : tutti)
                    if ((r["DataInizio"].AsString() < demo::Aaaammgg(secondo)) == (arrivo == demo::Aaaammgg(primo)))
                        st.righe.push_back(r["VoceAddebito"].AsString() + " " + r["DataInizio"].AsString() + "-" +
                                           r["DataFine"].AsString() + " " + r["ImportoTotale"].AsCurrency().ToString());
            for (auto& [arrivo, st] : tutti) std::sort(st.righe.begin(), st.righe.end());
            return tutti;
        };
        const sys_days arrivoGarage = sulSecondo ? secondo : primo;
        const std::string garage = demo::Aaaammgg(arrivoGarage),
                          altro = demo::Aaaammgg(sulSecondo ? primo : secondo);
        SpostaBassa(10);
        const std::map<std::string, Soggiorno> prima = soggiorni();
        ASSERT_EQ(prima.size(), 2u);
        ASSERT_EQ(prima.at(demo::Aaaammgg(primo)).giorni, 2);
        ASSERT_EQ(prima.at(demo::Aaaammgg(secondo)).giorni, 1);
        ASSERT_EQ(prima.at(demo::Aaaammgg(secondo)).righe.size(), 0u);

        ScegliPeriodo(s, camera, garage);
        GarageSulFoglio(s, demo::Ggmmaaaa(arrivoGarage), demo::Ggmmaaaa(arrivoGarage + days{1}));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n, false);

        const std::map<std::string, Soggiorno> dopo = soggiorni();
        ASSERT_EQ(dopo.size(), 2u);
        const Soggiorno &p1 = prima.at(garage), &d1 = dopo.at(garage);
        const Soggiorno &p2 = prima.at(altro), &d2 = dopo.at(altro);
        EXPECT_EQ(d1.giorni, p1.giorni);
        EXPECT_GT(d1.contato, p1.contato);
        EXPECT_EQ(d1.totale.ToString(), (p1.totale + (d1.contato - p1.contato)).ToString())
            << "the garage at today's list";
        EXPECT_EQ(d2.giorni, p2.giorni) << "the other stay keeps its package days";
        EXPECT_EQ(d2.totale.ToString(), p2.totale.ToString()) << "the other stay keeps its total";
        EXPECT_EQ(d2.righe, p2.righe);
        EXPECT_EQ(Prezzo(n).ToString(), (d1.totale + d2.totale).ToString());
        EXPECT_EQ(ContoRotto(n), "");
    };
    caso(false);
    caso(true);
}

// What the clerk does on the first room's sheet of a stored booking of two
// doubles once the low season's list moved.
enum class Costruzione { Sola, ConExtra, RigheArchiviate, PensioneCambiata };

// Two doubles on breakfast over four low nights, saved without lines (or
// with the first room's lines built on the new card, then rebuilt), each
// stored at what the tables count; every item of the low season's list
// raised, or lowered, by 10,00; the booking found, the first room's sheet
// opened, Enter in "Arrangiamento" (then a garage night typed, or the
// line's board changed to "HB" on the card first), "&Esci", "Co&nferma
// camere", "&Registra". A build writes down what the room stands for: the
// room keeps its stored total, with the garage at what the tables count for
// it now; only the board the clerk changed prices the room from the lists
// as they are. The other room keeps its total and lines; the price is the
// sum and the account whole.
TEST_P(DemoPrezziRighe, ABuildOrRebuildOnAStoredRoomKeepsItsStoredTotal) {
    struct Caso {
        const char* nome;
        Costruzione cosa;
    };
    const Caso casi[] = {{"build only", Costruzione::Sola},
                         {"build then a garage night", Costruzione::ConExtra},
                         {"rebuild of the lines stored at the first save", Costruzione::RigheArchiviate},
                         {"build after the board changed on the card", Costruzione::PensioneCambiata}};
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 8);
    char sigla = 'A';
    for (int spostamento : {10, -10})
        for (const Caso& caso : casi) {
            SCOPED_TRACE(std::string(caso.nome) + (spostamento > 0 ? ", list raised" : ", list lowered"));
            std::vector<std::string> camere;
            for (int k = 0; k < 2; ++k) {
                const std::string c = LiberaDa(primo);
                ASSERT_FALSE(c.empty());
                camere.push_back(c);
            }
            const std::string scelta = camere.front(), altra = camere.back();
            const int32_t n = Prossimo();
            Invio(s.Text1(0), std::string("COSTRUITA ") + sigla++);
            Invio(s.Text1(27), demo::Calendario);
            for (const std::string& c : camere) Riga(s, primo, c);
            if (caso.cosa == Costruzione::RigheArchiviate) {
                Scegli(s, scelta);
                ApriFoglio(s, [](forms::Form& f) { Costruisci(f); });
                s.Tasto(10).click();
            }
            Registra(s, n);
            // What each room was stored for is what the tables count.
            ASSERT_EQ(Contate(n), "");
            ASSERT_EQ(ContoRotto(n), "");
            // Every price above 10,00 moved; put back as it was after the case.
            auto listino = data.rows("Tariffari.mdb", "Tariffari", "NumeroHotel = ? AND Sigla = ?",
                                           {demo::Hotel, "BASSA"});
            db::OpenDatabase("Tariffari.mdb")
                .Execute("UPDATE Tariffari SET Importo = Importo + ? WHERE NumeroHotel = ? AND Sigla = ? AND Importo > 10",
                         {db::Value(Currency(spostamento)), db::Value(static_cast<int32_t>(demo::Hotel)), "BASSA"});
            const std::map<std::string, Stanza> prima = Stanze(n);
            ASSERT_EQ(prima.size(), 2u);
            ASSERT_NE(prima.at(scelta).contato.ToString(), prima.at(scelta).totale.ToString()) << "the list moved";

            Scegli(s, scelta);
            if (caso.cosa == Costruzione::PensioneCambiata) Invio(s.Text1(21), "HB");
            const std::string arrivo = s.Text1(15).Text();
            ApriFoglio(s, [&](forms::Form& f) {
                Costruisci(f);
                if (caso.cosa == Costruzione::ConExtra) Digita(f, static_cast<int>(kGarage), arrivo, core::SommaGiorni(arrivo, 1));
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Registra(s, n, false);

            const std::map<std::string, Stanza> dopo = Stanze(n);
            const Stanza &p = prima.at(scelta), &d = dopo.at(scelta);
            switch (caso.cosa) {
            case Costruzione::Sola:
            case Costruzione::RigheArchiviate:
                EXPECT_EQ(d.totale.ToString(), p.totale.ToString()) << "a build changes no amount";
                EXPECT_EQ(d.contato.ToString(), p.contato.ToString()) << "the lines are the board it was priced by";
                break;
            case Costruzione::ConExtra:
                // The garage at what the tables count for it now, nothing else.
                EXPECT_GT(d.contato, p.contato);
                EXPECT_EQ(d.totale.ToString(), (p.totale + (d.contato - p.contato)).ToString());
                break;
            case Costruzione::PensioneCambiata:
                EXPECT_EQ(d.totale.ToString(), d.contato.ToString()) << "a board changed is priced from the lists now";
                EXPECT_NE(d.totale.ToString(), p.totale.ToString());
                break;
            }
            if (caso.cosa == Costruzione::RigheArchiviate) {
                EXPECT_EQ(d.righe, p.righe) << "the stored lines as they were";
            }
            EXPECT_EQ(dopo.at(altra).totale.ToString(), prima.at(altra).totale.ToString());
            EXPECT_EQ(dopo.at(altra).righe, prima.at(altra).righe);
            EXPECT_EQ(Prezzo(n).ToString(), (d.totale + dopo.at(altra).totale).ToString());
            EXPECT_EQ(ContoRotto(n), "");
            for (auto& r : listino)
                db::OpenDatabase("Tariffari.mdb")
                    .Execute("UPDATE Tariffari SET Importo = ? WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
                             {r["Importo"], db::Value(static_cast<int32_t>(demo::Hotel)), "BASSA", r["CodiceVoce"]});
            primo += days{7};
            prese_.clear();
        }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPrezziRighe,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
