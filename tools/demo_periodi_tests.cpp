// A room line dropped from a booking that keeps other lines of the same key
// (the room again on other dates, or lines by type of the type), on both
// sheets: the dropped stay's charge lines go with it, but for the nights a
// stay that stays covers, and every line of the stays that stay is kept as
// it was. Each amount against the count from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "testsupport/server_tests.h"

// A room's stay dropped, and the periods of the lines, with the data folders on the test server
// too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPeriodi.*");

namespace {

using namespace demo_prova;
using text::Currency;

// One stay of the booked room (dates YYYYMMDD).
struct Periodo {
    std::string arrivo, partenza;
};

class DemoPeriodi : public DemoConto {
protected:
    // A room line of two persons on half board typed with Enter and
    // confirmed: the room `camera`, or a double by type when blank; with
    // `foglio`, its sheet built with a garage first.
    void Linea(RIVizivNDT& s, const std::string& camera, const Periodo& p, int notti, bool foglio = false,
               int pacchetto = 1) {
        Invio(s.Text1(15), Video(p.arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        if (camera.empty()) Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), std::to_string(pacchetto));
        if (foglio) Foglio(s, p);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The sheet of the line in the room fields built and a garage typed over
    // `p`; with `piano`, on the plain sheet whatever the parameter.
    void Foglio(RIVizivNDT& s, const Periodo& p, bool piano = false) {
        ApriFoglio(
            s,
            [&](forms::Form& f) {
                Costruisci(f);
                Digita(f, 11, Video(p.arrivo), Video(p.partenza));
            },
            piano ? "ArranPreno" : nullptr);
    }
    // The line of room `camera` (blank: by type) arriving on `arrivo` picked.
    // A new booking `nome` of one line over `p` (`notti` nights, package
    // days `pacchetto`), saved; then its sheet built with a garage typed over
    // the whole stay (with `piano`, on the plain sheet, the hotel taking the
    // parameter's sheet after), saved again. Its number. With `sotto`, a
    // double by type over those nights of `notti` is confirmed before it:
    // the line, by type, is given a mark.
    int32_t Intera(RIVizivNDT& s, const std::string& nome, const std::string& camera, const Periodo& p, int notti,
                   int pacchetto = 1, bool piano = false, const Periodo* sotto = nullptr, int nottiSotto = 0) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        if (sotto) Linea(s, "", *sotto, nottiSotto, false, pacchetto);
        Linea(s, camera, p, notti, false, pacchetto);
        const int linee = sotto ? 2 : 1;
        Registra(s, linee);
        const int32_t n = Numero(nome);
        EXPECT_GT(n, 0);
        Trova(s, n);
        ScegliPeriodo(s, camera, p.arrivo);
        if (piano && GetParam().stagionale) data.writeParametri({});
        Foglio(s, p, piano);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, linee);
        if (piano && GetParam().stagionale) data.writeParametri({{12, "S"}});
        if (pacchetto != 1) {
            // The first build takes the line's package days back to one:
            // they are given again.
            Trova(s, n);
            ScegliPeriodo(s, camera, p.arrivo);
            Invio(s.Text1(28), std::to_string(pacchetto));
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Registra(s, linee);
        }
        return n;
    }
    // The stored stay of the loaded booking's line parted in one save into
    // the touching `stays`: its line picked and given the nights of stay
    // `tenuto`, a line confirmed for each of the others. With `altre`, the
    // booking has other lines, whose periods stay as they are.
    void Parti(RIVizivNDT& s, const std::string& camera, const std::string& arrivo, const std::vector<Periodo>& stays,
               const std::vector<int>& notti, size_t tenuto, int pacchetto = 1, bool altre = false) {
        ScegliPeriodo(s, camera, arrivo);
        Invio(s.Text1(15), Video(stays[tenuto].arrivo));
        Invio(s.Text1(31), std::to_string(notti[tenuto]));
        if (altre)
            ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        for (size_t i = 0; i < stays.size(); ++i)
            if (i != tenuto) Linea(s, camera, stays[i], notti[i], false, pacchetto);
        Registra(s, static_cast<int>(stays.size()));
    }
    // "&Registra" of a card of `linee` room lines: more than one are of
    // other dates and hold more persons than the card, and the clerk goes on
    // past both warnings. A line left picked is dropped. The screen is left
    // on a new card.
    void Registra(RIVizivNDT& s, int linee, bool abbandonata = false) {
        if (abbandonata) {
            // Dropped as a clerk drops a line: another line picked over it,
            // "Sì"; the save keeps the line picked then as it was.
            ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                            "Selezione camere", forms::vbYes, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
            if (RigaCameraPreno::Parse(s.List1(2).List(0)).NumeroCamera.empty())
                ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                                forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(0);
            ui.verifyAllExpectationsMet();
            ui.expectMsgBox(forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata:"),
                            "Registra prenotazione", forms::vbYes,
                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        }
        if (linee > 1) {
            ui.expectMsgBox(
                "ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                "Errore", forms::vbYes, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        }
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // A line as RigheChiave gives it, less the nights of `p`: the runs of its nights left.
    static std::vector<std::string> Senza(const std::string& riga, const Periodo& p) {
        const auto giorno = [](const std::string& d) {
            return sys_days{year_month_day{year{std::stoi(d.substr(0, 4))},
                                           month{static_cast<unsigned>(std::stoi(d.substr(4, 2)))},
                                           day{static_cast<unsigned>(std::stoi(d.substr(6, 2)))}}};
        };
        const size_t spazio = riga.find(' ');
        const std::string voce = riga.substr(0, spazio), quantita = riga.substr(spazio + 18);
        std::vector<std::string> parti;
        const sys_days fine = giorno(riga.substr(spazio + 10, 8));
        for (sys_days d = giorno(riga.substr(spazio + 1, 8)); d < fine;) {
            if (d >= giorno(p.arrivo) && d < giorno(p.partenza)) {
                d += days{1};
                continue;
            }
            sys_days al = d;
            while (al < fine && !(al >= giorno(p.arrivo) && al < giorno(p.partenza))) al += days{1};
            parti.push_back(voce + " " + demo::Aaaammgg(d) + "-" + demo::Aaaammgg(al) + quantita);
            d = al;
        }
        return parti;
    }
    // A line as RigheChiave gives it, cut at the ends of `stays` that fall inside it.
    static std::vector<std::string> Tagliata(const std::string& riga, const std::vector<Periodo>& stays) {
        const size_t spazio = riga.find(' ');
        const std::string voce = riga.substr(0, spazio), quantita = riga.substr(spazio + 18);
        const std::string dal = riga.substr(spazio + 1, 8), al = riga.substr(spazio + 10, 8);
        std::vector<std::string> tagli{dal, al};
        for (const Periodo& p : stays)
            for (const std::string& t : {p.arrivo, p.partenza})
                if (dal < t && t < al) tagli.push_back(t);
        std::sort(tagli.begin(), tagli.end());
        tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());
        std::vector<std::string> parti;
        for (size_t k = 0; k + 1 < tagli.size(); ++k) parti.push_back(voce + " " + tagli[k] + "-" + tagli[k + 1] + quantita);
        return parti;
    }
    // The stored stays of room `camera` (blank: of the lines by type of mark `righe`).
    std::vector<Periodo> Periodi(int32_t n, const std::string& camera, const std::string& righe = "") {
        std::vector<Periodo> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera}))
            if (text::Trim(c["RigheCamera"].AsString()) == righe)
                r.push_back({c["DataArrivo"].AsString(), c["DataPartenza"].AsString()});
        std::sort(r.begin(), r.end(), [](const Periodo& a, const Periodo& b) { return a.arrivo < b.arrivo; });
        return r;
    }
    Currency TotaleDi(int32_t n, const std::string& camera, const Periodo& p) {
        Currency t;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and DataArrivo = ?",
                                 {demo::Hotel, n, camera, p.arrivo}))
            t += c["Totale"].AsCurrency();
        return t;
    }
};

// For each case a new booking of one double on two or three stays,
// touching or a night apart (one night, then two and two), a room by
// number or a double by type; each stay's sheet built and a garage typed
// over it, each saved (or, on a new card, each line's sheet worked before
// it is confirmed, and nothing saved; or one stay of five nights built
// with the garage over it all, then parted into three stays in one save,
// its lines running over them). Then one stay's line picked (the
// first, the middle or the last; or first given another room in "N.Cam.",
// confirmed and picked again), "&Registra", and the dropped line not
// confirmed again: the stay is gone with every line of its nights, the
// other stays keep each of their lines, the price loses the stay's total,
// and every amount is what the tables count.
TEST_P(DemoPeriodi, ADroppedStayTakesItsNightsLinesAndTheStaysLeftKeepTheirs) {
    struct Caso {
        const char* caso;
        int periodi;
        bool attaccati;
        int tolto;
        bool perTipo = false;
        bool rinumerato = false;
        bool nuova = false;  // the line dropped before the booking's first save
        bool parte = false;  // the stays first one stay, its sheet built, then parted
    };
    const Caso casi[] = {
        {"two touching, the first dropped", 2, true, 0},
        {"two touching, the last dropped", 2, true, 1},
        {"two apart, the first dropped", 2, false, 0},
        {"two apart, the last dropped", 2, false, 1},
        {"three touching, the first dropped", 3, true, 0},
        {"three touching, the middle dropped", 3, true, 1},
        {"three touching, the last dropped", 3, true, 2},
        {"three apart, the first dropped", 3, false, 0},
        {"three apart, the middle dropped", 3, false, 1},
        {"three apart, the last dropped", 3, false, 2},
        {"three by type touching, the middle dropped", 3, true, 1, true},
        {"three by type apart, the first dropped", 3, false, 0, true},
        {"three touching, the middle renumbered in N.Cam. then dropped", 3, true, 1, false, true},
        {"three touching on a new card, the middle dropped", 3, true, 1, false, false, true},
        {"three apart by type on a new card, the first dropped", 3, false, 0, true, false, true},
        {"one stay built and parted in three, the middle dropped", 3, true, 1, false, false, false, true},
        {"one stay by type built and parted in three, the first dropped", 3, true, 0, true, false, false, true},
    };
    auto& s = ui.start<RIVizivNDT>();
    int giorno = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days inizio = Bassa(giorno, 9);
        giorno = static_cast<int>((inizio - demo::Oggi()).count()) + 10;
        std::vector<Periodo> periodi;
        sys_days dal = inizio;
        for (int i = 0; i < c.periodi; ++i) {
            const sys_days al = dal + days{i == 0 ? 1 : 2};
            periodi.push_back({demo::Aaaammgg(dal), demo::Aaaammgg(al)});
            dal = al + days{c.attaccati ? 0 : 1};
        }
        const std::string camera = c.perTipo ? "" : DoppiaLibera(inizio, inizio + days{9});
        ASSERT_TRUE(c.perTipo || !camera.empty());
        const std::string chiave = c.perTipo ? "DBL" : camera;
        const std::string nome = std::string("PERIODI ") + sigla++;

        if (!c.parte) {
            Invio(s.Text1(0), nome);
            Invio(s.Text1(4), "2");
            Invio(s.Text1(27), demo::Calendario);
            for (size_t i = 0; i < periodi.size(); ++i) Linea(s, camera, periodi[i], i == 0 ? 1 : 2, c.nuova);
            ASSERT_EQ(s.List1(2).ListCount(), c.periodi);
        }
        const Periodo tolto = periodi[static_cast<size_t>(c.tolto)];
        std::vector<std::string> prima;
        Currency prezzo;
        int32_t n = core::G().NumeroPrenotazione;
        if (c.nuova) {
            prima = RigheChiave(n, chiave);
        } else if (c.parte) {
            n = Intera(s, nome, camera, {periodi.front().arrivo, periodi.back().partenza}, 5);
            ASSERT_GT(n, 0);
            Trova(s, n);
            Parti(s, camera, periodi.front().arrivo, periodi, {1, 2, 2}, 0);
        } else {
            Registra(s, c.periodi);
            n = Numero(nome);
            ASSERT_GT(n, 0);
            for (const Periodo& p : periodi) {
                Trova(s, n);
                ScegliPeriodo(s, camera, p.arrivo);
                Foglio(s, p);
                s.Tasto(10).click();
                ui.verifyAllExpectationsMet();
                Registra(s, c.periodi);
            }
        }
        if (!c.nuova) {
            ASSERT_EQ(ContoRotto(n), "");
            ASSERT_EQ(Contate(n), "");
            prima = RigheChiave(n, chiave);
            prezzo = Prezzo(n) - TotaleDi(n, camera, tolto);
            Trova(s, n);
        }
        ASSERT_TRUE(std::any_of(prima.begin(), prima.end(), [&](const std::string& r) {
            return r.rfind("11 ", 0) == 0 && Senza(r, tolto) != std::vector<std::string>{r};
        }));
        std::vector<std::string> attese;
        for (const std::string& r : prima)
            for (const std::string& parte : Senza(r, tolto)) attese.push_back(parte);
        std::sort(attese.begin(), attese.end());

        ScegliPeriodo(s, camera, tolto.arrivo);
        if (c.rinumerato) {
            const std::string altra = DoppiaLibera(inizio, inizio + days{9}, {camera});
            ASSERT_FALSE(altra.empty());
            Invio(s.Text1(18), altra);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            ScegliPeriodo(s, altra, tolto.arrivo);
        }
        Registra(s, c.periodi - 1, true);
        if (c.nuova) {
            n = Numero(nome);
            ASSERT_GT(n, 0);
        }

        std::vector<Periodo> restano = periodi;
        restano.erase(restano.begin() + c.tolto);
        const std::vector<Periodo> stanze = Periodi(n, camera);
        ASSERT_EQ(stanze.size(), restano.size());
        for (size_t i = 0; i < stanze.size(); ++i) {
            EXPECT_EQ(stanze[i].arrivo, restano[i].arrivo);
            EXPECT_EQ(stanze[i].partenza, restano[i].partenza);
        }
        EXPECT_EQ(RigheChiave(n, chiave), attese);
        if (!c.nuova) {
            EXPECT_EQ(Prezzo(n), prezzo);
        }
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
    }
}

// For each case a new booking of one double (a room by number or a double
// by type) on one stay of five nights, its sheet built and a garage typed
// over it all, saved: on the seasonal sheet, as a booking of the plain
// sheet holds its lines (each over the whole stay) when the hotel takes
// the seasonal one, or built night by night. Then, in one save, the stay
// parted into two or three touching stays: its line picked and given the
// nights of one of them, a line confirmed for each of the others. Each
// line's charge lines lie inside its own stay: a line that ran over
// several of them is parted at their ends, every field but its dates
// kept, the price is what it was, and every amount is what the tables
// count. A double by type confirmed over an unmarked double's nights
// (a night before and after) is marked: each of its parts keeps the mark
// and the lines of its nights, and the unmarked double keeps its own.
TEST_P(DemoPeriodi, AStayPartedInOneSaveHasEachLineInsideItsOwnStay) {
    struct Caso {
        const char* caso;
        std::vector<int> notti;
        size_t tenuto;
        bool perTipo = false;
        int pacchetto = 1;
        bool piano = true;     // the lines built on the plain sheet
        bool marcata = false;  // a double by type under an unmarked one's nights
    };
    const Caso casi[] = {
        {"in two, the line keeps the first", {2, 3}, 0},
        {"in two, the line keeps the last", {2, 3}, 1},
        {"in three, the line keeps the first", {1, 2, 2}, 0},
        {"in three, the line keeps the middle", {1, 2, 2}, 1},
        {"in two by type, the line keeps the first", {2, 3}, 0, true},
        {"in three by type, the line keeps the last", {1, 2, 2}, 2, true},
        {"in two with package days of two", {2, 3}, 0, false, 2},
        {"in three, built on the sheet in use", {1, 2, 2}, 1, false, 1, false},
        {"in two marked, the line keeps the first", {2, 3}, 0, true, 1, true, true},
        {"in three marked, the line keeps the middle", {1, 2, 2}, 1, true, 1, true, true},
        {"in two marked, the line keeps the last, built on the sheet in use", {2, 3}, 1, true, 1, false, true},
    };
    auto& s = ui.start<RIVizivNDT>();
    int giorno = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days inizio = Bassa(giorno, 9);
        giorno = static_cast<int>((inizio - demo::Oggi()).count()) + 10;
        std::vector<Periodo> stays;
        sys_days dal = inizio + days{c.marcata ? 1 : 0};
        for (int notti : c.notti) {
            stays.push_back({demo::Aaaammgg(dal), demo::Aaaammgg(dal + days{notti})});
            dal += days{notti};
        }
        const Periodo intero{stays.front().arrivo, stays.back().partenza};
        const Periodo sotto{demo::Aaaammgg(inizio), demo::Aaaammgg(inizio + days{7})};
        const std::string camera = c.perTipo ? "" : DoppiaLibera(inizio, inizio + days{9});
        ASSERT_TRUE(c.perTipo || !camera.empty());
        const std::string righe = c.marcata ? "2" : "";
        const std::string chiave = c.perTipo ? (c.marcata ? "DBL#2" : "DBL") : camera;

        const int32_t n = Intera(s, std::string("PARTI ") + sigla++, camera, intero, 5, c.pacchetto, c.piano,
                                 c.marcata ? &sotto : nullptr, 7);
        ASSERT_GT(n, 0);
        ASSERT_EQ(Periodi(n, camera, righe).size(), 1u);
        ASSERT_EQ(ContoRotto(n), "");
        ASSERT_EQ(Contate(n), "");
        const std::vector<std::string> altre = RigheChiave(n, "DBL");
        std::vector<std::string> attese;
        for (const std::string& r : RigheChiave(n, chiave))
            for (const std::string& parte : Tagliata(r, stays)) attese.push_back(parte);
        std::sort(attese.begin(), attese.end());
        ASSERT_TRUE(std::any_of(attese.begin(), attese.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }));
        const Currency prezzo = Prezzo(n);

        Trova(s, n);
        Parti(s, camera, intero.arrivo, stays, c.notti, c.tenuto, c.pacchetto, c.marcata);

        const std::vector<Periodo> salvati = Periodi(n, camera, righe);
        ASSERT_EQ(salvati.size(), stays.size());
        for (size_t i = 0; i < stays.size(); ++i) {
            EXPECT_EQ(salvati[i].arrivo, stays[i].arrivo);
            EXPECT_EQ(salvati[i].partenza, stays[i].partenza);
        }
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            EXPECT_EQ(r["GiorniTariffa"].AsLong(), c.pacchetto);
        EXPECT_EQ(RigheChiave(n, chiave), attese);
        if (c.marcata) {
            EXPECT_EQ(Periodi(n, "").size(), 1u);
            EXPECT_EQ(RigheChiave(n, "DBL"), altre);
        }
        EXPECT_EQ(Prezzo(n), prezzo);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
        if (!c.marcata) continue;
        // Then the last part moved a night earlier, onto a night of the part
        // before it: two lines of one mark would share that night's rows,
        // so it takes a mark of its own and its lines with it, and every
        // amount is still what the tables count.
        Trova(s, n);
        sys_days ultimo = inizio + days{1};
        for (size_t i = 0; i + 1 < c.notti.size(); ++i) ultimo += days{c.notti[i]};
        ScegliPeriodo(s, "", demo::Aaaammgg(ultimo), "DBL");
        Invio(s.Text1(15), demo::Ggmmaaaa(ultimo - days{1}));
        Invio(s.Text1(31), std::to_string(c.notti.back()));
        ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                        forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, static_cast<int>(stays.size()) + 1);
        EXPECT_EQ(Periodi(n, "", "2").size(), stays.size() - 1);
        EXPECT_EQ(Periodi(n, "").size(), 1u);
        EXPECT_EQ(RigheChiave(n, "DBL"), altre);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
    }
}

// For each case a new booking of one room by number on one, two or three
// stays of one night each, three nights apart, every stay's sheet built
// (half board for two, 130,00 a night in low season), saved. On the sheet of
// the stay that is then moved, with `extra`, a bar charge (3,00 a night)
// is typed from its arrival over three nights, past its departure: the
// sheet keeps it inside the stay. Then (after a save, or in the same one)
// that stay's line picked (the first or the last) and moved two nights on,
// onto nights it did not hold, and the booking saved: the moved stay keeps its board as a stay of a room on
// one stay does (the bar charge, over the whole old stay, follows it on
// either sheet), the stays that stay keep theirs, and every amount is what
// the tables count.
TEST_P(DemoPeriodi, AMovedStayKeepsItsBoardAsARoomOnOneStayDoes) {
    struct Caso {
        const char* caso;
        int periodi;
        int spostato;
        bool extra;
        bool inUnaRegistrazione = false;  // the charge typed and the stay moved before one save
    };
    const Caso casi[] = {
        {"one stay", 1, 0, false},
        {"one stay with a charge typed past its end", 1, 0, true},
        {"two stays, the first moved", 2, 0, false},
        {"two stays, the first moved with a charge typed past its end", 2, 0, true},
        {"two stays, the last moved", 2, 1, false},
        {"two stays, the last moved with a charge typed past its end", 2, 1, true},
        {"three stays, the first moved", 3, 0, false},
        {"three stays, the first moved with a charge typed past its end", 3, 0, true},
        {"three stays, the last moved", 3, 2, false},
        {"three stays, the last moved with a charge typed past its end", 3, 2, true},
        {"one stay, its charge typed and the stay moved in one save", 1, 0, true, true},
        {"two stays, the first moved in the save its charge was typed in", 2, 0, true, true},
        {"three stays, the last moved in the save its charge was typed in", 3, 2, true, true},
    };
    const Currency notte(130), bar(3);
    auto& s = ui.start<RIVizivNDT>();
    int giorno = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days inizio = Bassa(giorno, 12);
        giorno = static_cast<int>((inizio - demo::Oggi()).count()) + 13;
        std::vector<Periodo> periodi;
        for (int i = 0; i < c.periodi; ++i)
            periodi.push_back({demo::Aaaammgg(inizio + days{3 * i}), demo::Aaaammgg(inizio + days{3 * i + 1})});
        const std::string camera = DoppiaLibera(inizio, inizio + days{12});
        ASSERT_FALSE(camera.empty());
        const std::string nome = std::string("SPOSTATO ") + sigla++;
        const size_t spostato = static_cast<size_t>(c.spostato);

        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        for (const Periodo& p : periodi) Linea(s, camera, p, 1);
        Registra(s, c.periodi);
        const int32_t n = Numero(nome);
        ASSERT_GT(n, 0);
        // The stay that moves is built last; in one save with its move, or saved first.
        std::vector<size_t> ordine;
        for (size_t i = 0; i < periodi.size(); ++i)
            if (i != spostato) ordine.push_back(i);
        ordine.push_back(spostato);
        for (size_t i : ordine) {
            Trova(s, n);
            ScegliPeriodo(s, camera, periodi[i].arrivo);
            ApriFoglio(s, [&](forms::Form& f) {
                Costruisci(f);
                if (c.extra && i == spostato) {
                    // One charge a night, from the arrival over three nights.
                    const std::string arrivo = Video(periodi[i].arrivo);
                    f["Text1"](12).SetText(arrivo);
                    f["Text1"](13).SetText(core::SommaGiorni(arrivo, 3));
                    f["Text1"](3).focus();
                    f["Text1"](3).SetText("14");
                    f["Text1"](3).pressEnter();
                    f["Text1"](4).SetText("1");
                    for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                    f["Tasto"](0).click();
                }
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (i == spostato && c.inUnaRegistrazione) {
                // The sheet of a stored booking writes its lines at once.
                EXPECT_EQ(Notti(n, camera)[14], c.extra ? 1 : 0);
                break;
            }
            Registra(s, c.periodi);
        }
        if (!c.inUnaRegistrazione) {
            ASSERT_EQ(ContoRotto(n), "");
            ASSERT_EQ(Contate(n), "");
            // The charge typed past the stay's end lies inside the stay.
            EXPECT_EQ(Notti(n, camera)[14], c.extra ? 1 : 0);
            EXPECT_EQ(TotaleDi(n, camera, periodi[spostato]).ToString(), (c.extra ? notte + bar : notte).ToString());
            Trova(s, n);
        }

        ScegliPeriodo(s, camera, periodi[spostato].arrivo);
        const Periodo dove{demo::Aaaammgg(inizio + days{3 * c.spostato + 2}),
                           demo::Aaaammgg(inizio + days{3 * c.spostato + 3})};
        Invio(s.Text1(15), Video(dove.arrivo));
        Invio(s.Text1(31), "1");
        // Only this stay moves.
        if (c.periodi > 1)
            ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, c.periodi);

        std::vector<Periodo> attesi = periodi;
        attesi[spostato] = dove;
        const std::vector<Periodo> salvati = Periodi(n, camera);
        ASSERT_EQ(salvati.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_EQ(salvati[i].arrivo, attesi[i].arrivo);
            EXPECT_EQ(salvati[i].partenza, attesi[i].partenza);
        }
        // The charge ran over the whole old stay and follows it.
        const Currency moved = c.extra ? notte + bar : notte;
        EXPECT_EQ(TotaleDi(n, camera, dove).ToString(), moved.ToString());
        for (size_t i = 0; i < attesi.size(); ++i) {
            if (i != spostato) {
                EXPECT_EQ(TotaleDi(n, camera, attesi[i]).ToString(), notte.ToString());
            }
        }
        EXPECT_EQ(Prezzo(n).ToString(), (moved + notte * (c.periodi - 1)).ToString());
        // Each night of the room carries its board once, on the stays alone.
        std::map<long long, long> voci = Notti(n, camera);
        EXPECT_EQ(voci[1], c.periodi);
        EXPECT_EQ(voci[14], c.extra ? 1 : 0);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
    }
}

// A booking of one room on two stays (two nights, then one night two
// nights later), saved. On the first stay's sheet, built, three charges
// are typed: a bar charge from the night before its arrival, a minibar
// from its last night over the other stay, a beach service on the other
// stay's night alone. The sheet keeps each to the stay: the first two are
// cut to its nights, the third, with no night in it, is refused with a
// word and not written. Saved, every amount is what the tables count.
TEST_P(DemoPeriodi, AStaysSheetTakesNoDatesOutsideTheStay) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days inizio = Bassa(60, 8);
    const Periodo primo{demo::Aaaammgg(inizio + days{1}), demo::Aaaammgg(inizio + days{3})};
    const Periodo altro{demo::Aaaammgg(inizio + days{5}), demo::Aaaammgg(inizio + days{6})};
    const std::string camera = DoppiaLibera(inizio, inizio + days{8});
    ASSERT_FALSE(camera.empty());
    Invio(s.Text1(0), "FUORI SOGGIORNO");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea(s, camera, primo, 2);
    Linea(s, camera, altro, 1);
    Registra(s, 2);
    const int32_t n = Numero("FUORI SOGGIORNO");
    ASSERT_GT(n, 0);

    Trova(s, n);
    ScegliPeriodo(s, camera, primo.arrivo);
    ApriFoglio(s, [&](forms::Form& f) {
        Costruisci(f);
        const auto digita = [&](int voce, sys_days dal, sys_days al) {
            f["Text1"](12).SetText(demo::Ggmmaaaa(dal));
            f["Text1"](13).SetText(demo::Ggmmaaaa(al));
            f["Text1"](3).focus();
            f["Text1"](3).SetText(std::to_string(voce));
            f["Text1"](3).pressEnter();
            f["Text1"](4).SetText("1");
            for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
            f["Tasto"](0).click();
            ui.verifyAllExpectationsMet();
        };
        digita(14, inizio, inizio + days{2});
        digita(12, inizio + days{2}, inizio + days{6});
        ui.expectMsgBox("Il periodo della riga è fuori dal soggiorno della camera (dal " + Video(primo.arrivo) +
                            " al " + Video(primo.partenza) + ")!",
                        "Arrangiamento", forms::vbOK, forms::vbExclamation);
        digita(13, inizio + days{5}, inizio + days{6});
    });
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s, 2);

    std::map<long long, std::vector<std::string>> notti;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                             "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito In (12, 13, 14)",
                             {demo::Hotel, n, "*" + camera}))
        for (std::string d = core::DataVideo(r["DataInizio"].AsString());
             core::DataArchivio(d) < r["DataFine"].AsString(); d = core::SommaGiorni(d, 1))
            notti[r["VoceAddebito"].AsLong()].push_back(core::DataArchivio(d));
    EXPECT_EQ(notti[14], std::vector<std::string>{primo.arrivo});
    EXPECT_EQ(notti[12], std::vector<std::string>{demo::Aaaammgg(inizio + days{2})});
    EXPECT_TRUE(notti[13].empty());
    // Two nights of half board and a night of each charge; the other stay's night.
    EXPECT_EQ(TotaleDi(n, camera, primo).ToString(), (Currency(2 * 130) + Currency(3) + Currency(5)).ToString());
    EXPECT_EQ(TotaleDi(n, camera, altro).ToString(), Currency(130).ToString());
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPeriodi,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
