// A booking's meal plan follows its stay: a stay moved takes the plan's days
// with it, a shorter one loses the days it no longer has, a longer one keeps
// the plan and the save names the new days the plan has nothing for. Driven
// as the clerk does: the plan filled from "Ora Arrivo", the stay changed on
// its room line, the booking saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "guests/PPPasti.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// The meal plan through a change of stay, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoPianoPasti.*");

namespace {

using namespace demo_prova;

class DemoPianoPasti : public DemoStrade {
protected:
    // A double free over the nights from `dal` up to `al`.
    static std::string Libera(sys_days dal, sys_days al) {
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(al), "P", 0))
                return c.numero;
        return "";
    }
    // The booking saved; `avviso` is the box the save says first, if any.
    void Registra(RIVizivNDT& s, const std::string& avviso = "") {
        Operatore();
        if (!avviso.empty()) ui.expectMsgBox(avviso, "Piano Pasti", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    int32_t Numero(const std::string& nome) {
        int32_t n = 0;
        for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                                 {demo::Hotel, nome}))
            n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        return n;
    }
    // The plan filled from "Ora Arrivo" (F1) over the days from `dal` to
    // `al`: on the k-th day k + 1 breakfasts and 2 dinners.
    void Piano(RIVizivNDT& s, sys_days dal, sys_days al) {
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            Invio(p.Text1(0), demo::Ggmmaaaa(dal));
            Invio(p.Text1(1), demo::Ggmmaaaa(al));
            for (int k = 0; k < p.List1->ListCount(); ++k) {
                p.List1->SetListIndex(k);
                p.Text1(3).SetText(std::to_string(k + 1));
                p.Text1(5).SetText("2");
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).focus();
        s.Text1(8).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // The stored plan, "YYYYMMDD breakfasts/dinners" in day order.
    std::vector<std::string> Giorni(int32_t n) {
        std::vector<std::string> v;
        for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                                 {demo::Hotel, n}))
            v.push_back(text::Trim(r["DataRif"].AsString()) + " " + std::to_string(static_cast<long>(r["Colazione"].AsDouble())) +
                        "/" + std::to_string(static_cast<long>(r["Cena"].AsDouble())));
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::string Giorno(sys_days d, int colazioni) {
        return demo::Aaaammgg(d) + " " + std::to_string(colazioni) + "/2";
    }
};

// A double on half board for three nights (four plan days), the plan filled
// and saved; the stay then changed on its room line and saved again.
TEST_F(DemoPianoPasti, TheMealPlanFollowsAMovedShorterOrLongerStay) {
    struct Caso {
        const char* caso;
        int arrivo;  // the new arrival, days after the old one
        int notti;   // the new nights
        // The plan expected, as (day after the old arrival, breakfasts);
        // the days named by the save's box.
        std::vector<std::pair<int, int>> piano;
        std::string avviso = "";
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    char sigla = 'A';
    const std::vector<Caso> casi{
        {"moved two days later", 2, 3, {{2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"moved a day earlier", -1, 3, {{-1, 1}, {0, 2}, {1, 3}, {2, 4}}},
        {"moved past its old stay", 10, 3, {{10, 1}, {11, 2}, {12, 3}, {13, 4}}},
        {"shortened at the end", 0, 2, {{0, 1}, {1, 2}, {2, 3}}},
        {"shortened at the start", 1, 2, {{1, 2}, {2, 3}, {3, 4}}},
        {"longer at the end", 0, 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, "dal +4 al +5"},
        {"longer at the start", -1, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, "il -1"},
        {"as it was", 0, 3, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days inizio = Bassa(dopo, 20) + days{2};
        dopo = static_cast<int>((inizio - demo::Oggi()).count()) + 20;
        const std::string camera = Libera(inizio - days{2}, inizio + days{16});
        ASSERT_FALSE(camera.empty());
        const std::string nome = std::string("PIANO ") + sigla++;

        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        Invio(s.Text1(15), demo::Ggmmaaaa(inizio));
        Invio(s.Text1(31), "3");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s);
        const int32_t n = Numero(nome);
        ASSERT_GT(n, 0);
        Trova(s, n);
        Piano(s, inizio, inizio + days{3});
        ASSERT_EQ(Giorni(n).size(), 4u);

        Trova(s, n);
        ScegliPeriodo(s, camera, demo::Aaaammgg(inizio));
        Invio(s.Text1(15), demo::Ggmmaaaa(inizio + days{c.arrivo}));
        Invio(s.Text1(31), std::to_string(c.notti));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        std::string avviso = "";
        if (!c.avviso.empty()) {
            // "+4" / "-1": a day counted from the old arrival.
            std::string giorni = c.avviso;
            for (const char* segno : {"+", "-"})
                for (size_t p; (p = giorni.find(segno)) != std::string::npos;) {
                    size_t fine = p + 1;
                    while (fine < giorni.size() && std::isdigit(static_cast<unsigned char>(giorni[fine]))) ++fine;
                    const int d = std::stoi(giorni.substr(p, fine - p));
                    giorni.replace(p, fine - p, demo::Ggmmaaaa(inizio + days{d}));
                }
            avviso = "Il piano pasti non ha i nuovi giorni del soggiorno: " + giorni +
                     ".\r\nCompletarlo dal campo Ora Arrivo (F1).";
        }
        Registra(s, avviso);

        std::vector<std::string> attesi;
        for (const auto& [giorno, colazioni] : c.piano) attesi.push_back(Giorno(inizio + days{giorno}, colazioni));
        EXPECT_EQ(Giorni(n), attesi);
    }
}

}  // namespace
