// A room line dropped from a booking that keeps other lines of the same key
// (the room again on other dates, or lines by type of the type), on both
// sheets: the dropped stay's charge lines go with it, but for the nights a
// stay that stays covers, and every line of the stays that stay is kept as
// it was. Each amount against the count from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

namespace {

using namespace demo_prova;
using text::Currency;

// One stay of the booked room (dates YYYYMMDD).
struct Periodo {
    std::string arrivo, partenza;
};

class DemoPeriodi : public DemoConto {
protected:
    static void Invio(forms::Control& c, const std::string& testo) {
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    static std::string Video(const std::string& aaaammgg) {
        return aaaammgg.substr(6, 2) + "/" + aaaammgg.substr(4, 2) + "/" + aaaammgg.substr(0, 4);
    }
    // A double free over the nights from `dal` up to `al` other than `esclusa`.
    static std::string Libera(sys_days dal, sys_days al, const std::string& esclusa = "") {
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && c.numero != esclusa &&
                occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(al), "P", 0))
                return c.numero;
        return "";
    }
    // A room line of two persons on half board typed with Enter and
    // confirmed: the room `camera`, or a double by type when blank; with
    // `foglio`, its sheet built with a garage first.
    void Linea(RIVizivNDT& s, const std::string& camera, const Periodo& p, int notti, bool foglio = false) {
        Invio(s.Text1(15), Video(p.arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        if (camera.empty()) Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), "1");
        if (foglio) Foglio(s, p);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The sheet of the line in the room fields built and a garage typed over `p`.
    void Foglio(RIVizivNDT& s, const Periodo& p) {
        ApriFoglio(s, [&](forms::Form& f) {
            Costruisci(f);
            Digita(f, 11, Video(p.arrivo), Video(p.partenza));
        });
    }
    // The line of room `camera` (blank: by type) arriving on `arrivo` picked.
    void ScegliPeriodo(RIVizivNDT& s, const std::string& camera, const std::string& arrivo) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera != camera || r.Arrivo != Video(arrivo)) continue;
            if (camera.empty())
                ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                                forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(i);
            ui.verifyAllExpectationsMet();
            break;
        }
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), camera);
        ASSERT_EQ(text::Trim(s.Text1(15).Text()), Video(arrivo));
    }
    // "&Registra" of a card of `linee` room lines: more than one are of
    // other dates and hold more persons than the card, and the clerk goes on
    // past both warnings. A line left picked is dropped. The screen is left
    // on a new card.
    void Registra(RIVizivNDT& s, int linee, bool abbandonata = false) {
        if (abbandonata)
            ui.expectMsgBox("Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?",
                            "Registra prenotazione", forms::vbYes,
                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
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
    // The charge lines of key `camera` as "item from-to xquantity".
    std::vector<std::string> RigheChiave(int32_t n, const std::string& camera) {
        std::vector<std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            r.push_back(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" +
                        l["DataFine"].AsString() + " x" + l["Quantità"].AsString());
        std::sort(r.begin(), r.end());
        return r;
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
    std::vector<Periodo> Periodi(int32_t n, const std::string& camera) {
        std::vector<Periodo> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera}))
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
    int32_t Numero(const std::string& nome) {
        int32_t n = 0;
        for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                                 {demo::Hotel, nome}))
            n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        return n;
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
        const std::string camera = c.perTipo ? "" : Libera(inizio, inizio + days{9});
        ASSERT_TRUE(c.perTipo || !camera.empty());
        const std::string chiave = c.perTipo ? "DBL" : camera;
        const std::string nome = std::string("PERIODI ") + sigla++;

        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        if (c.parte) {
            Linea(s, camera, periodi.front(), 5);
        } else {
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
            Registra(s, 1);
            n = Numero(nome);
            ASSERT_GT(n, 0);
            Trova(s, n);
            ScegliPeriodo(s, camera, periodi.front().arrivo);
            Foglio(s, {periodi.front().arrivo, periodi.back().partenza});
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Registra(s, 1);
            Trova(s, n);
            ScegliPeriodo(s, camera, periodi.front().arrivo);
            Invio(s.Text1(31), "1");
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            for (size_t i = 1; i < periodi.size(); ++i) Linea(s, camera, periodi[i], 2);
            Registra(s, c.periodi);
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
            // A stay parted keeps its lines running over the stays it was
            // parted into, which the account's rules count as lying outside.
            if (!c.parte) {
                ASSERT_EQ(ContoRotto(n), "");
            }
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
            const std::string altra = Libera(inizio, inizio + days{9}, camera);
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
        if (!c.parte) {
            EXPECT_EQ(ContoRotto(n), "");
        }
        EXPECT_EQ(Contate(n), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPeriodi,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
