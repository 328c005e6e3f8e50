// A room on three stays of one booking, with a supplement registered for
// the room, on both sheets: each stay's sheet built (the first with a
// minibar typed on its arrival night, or from its arrival to two nights
// past its end, cut to the stay), saved; then the first stay moved earlier,
// later or shortened. Each stay carries the room's supplement on its own
// nights, the extra follows the stay where it ran over all of it and keeps
// the nights the stay still has otherwise (the save naming those it took),
// and every amount is what the tables count.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "testsupport/server_tests.h"

// The stays moved after their sheets were built, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPeriodiExtra.*");

namespace {

using namespace demo_prova;
using text::Currency;

// One stay of the booked room (dates YYYYMMDD).
struct Periodo {
    std::string arrivo, partenza;
};

constexpr int Supplemento = 16;
constexpr int Minibar = 12;

class DemoPeriodiExtra : public DemoConto {
protected:
    DemoPeriodiExtra() {
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", demo::Hotel}, {"Codice", Supplemento}, {"Descrizione", "SUPPLEMENTO VISTA MARE"},
                  {"Importo", Currency(15)}, {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0}});
        for (const auto& [listino, importo] : {std::pair{"BASSA", 10}, {"ALTA", 20}})
            data.add("Tariffari.mdb", "Tariffari",
                     {{"NumeroHotel", demo::Hotel}, {"Sigla", listino}, {"CodiceVoce", Supplemento},
                      {"Importo", Currency(importo)}, {"Descrizione", "SUPPLEMENTO VISTA MARE"},
                      {"VocePrincipale", 0}, {"VariazionePercentuale", 0}, {"VariazioneImporto", Currency(0)}});
    }
    // A double that no booking holds over the nights from `dal` up to `al`.
    static std::string Libera(sys_days dal, sys_days al) {
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(al), "P", 0))
                return c.numero;
        return "";
    }
    // Room `camera` for two persons on bed and breakfast over `p`, confirmed.
    void Linea(RIVizivNDT& s, const std::string& camera, const Periodo& p) {
        Invio(s.Text1(15), Video(p.arrivo));
        Invio(s.Text1(31), std::to_string(Notti(p).size()));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra" of a card of several lines of other dates: the clerk goes
    // on past both warnings; `tolte`, when given, the extra nights the save
    // names.
    void Registra(RIVizivNDT& s, const std::string& tolte = "") {
        ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                        "Errore", forms::vbYes, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        Operatore();
        if (!tolte.empty())
            ui.expectMsgBox("Gli addebiti extra delle notti che il soggiorno non ha più sono stati tolti:\r\nMINIBAR: " +
                                tolte,
                            "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    static std::set<std::string> Notti(const Periodo& p) {
        std::set<std::string> n;
        for (std::string d = p.arrivo; d < p.partenza; d = core::DataArchivio(core::SommaGiorni(Video(d), 1)))
            n.insert(d);
        return n;
    }
    // The nights (YYYYMMDD) item `voce` of room `camera` is charged on.
    std::multiset<std::string> NottiVoce(int32_t n, const std::string& camera, int voce) {
        std::multiset<std::string> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                 {demo::Hotel, n, "*" + camera, voce}))
            for (std::string d = r["DataInizio"].AsString(); d < r["DataFine"].AsString();
                 d = core::DataArchivio(core::SommaGiorni(Video(d), 1)))
                notti.insert(d);
        return notti;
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
};

TEST_P(DemoPeriodiExtra, EachStayKeepsItsSupplementAndTheExtraFollowsTheMove) {
    struct Caso {
        const char* caso;
        bool oltre;       // the minibar typed past the stay's end (else on its arrival night alone)
        int spostamento;  // days the first stay's arrival moves
        int notti;        // nights it has after
    };
    const Caso casi[] = {
        {"within, moved earlier", false, -2, 2}, {"within, moved later", false, 2, 2},
        {"within, shortened", false, 0, 1},      {"past the end, moved earlier", true, -2, 2},
        {"past the end, moved later", true, 2, 2}, {"past the end, shortened", true, 0, 1},
    };
    auto& s = ui.start<RIVizivNDT>();
    int giorno = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Three stays of two nights, two nights apart, two free nights before the first.
        const sys_days inizio = Bassa(giorno, 14) + days{2};
        giorno = static_cast<int>((inizio - demo::Oggi()).count()) + 14;
        std::vector<Periodo> periodi;
        for (int i = 0; i < 3; ++i)
            periodi.push_back({demo::Aaaammgg(inizio + days{4 * i}), demo::Aaaammgg(inizio + days{4 * i + 2})});
        const std::string camera = Libera(inizio - days{2}, inizio + days{12});
        ASSERT_FALSE(camera.empty());
        if (data.count("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ? and NumeroCamera = ?", {demo::Hotel, camera}) == 0)
            data.add("SupplCamere.mdb", "SupplCamere",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroCamera", camera}, {"Codice", Supplemento},
                  {"Descrizione", "SUPPLEMENTO VISTA MARE"}});
        const std::string nome = std::string("TRE SOGGIORNI ") + sigla++;

        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        for (const Periodo& p : periodi) Linea(s, camera, p);
        Registra(s);
        const int32_t n = Numero(nome);
        ASSERT_GT(n, 0);
        for (size_t i = 0; i < periodi.size(); ++i) {
            Trova(s, n);
            ScegliPeriodo(s, camera, periodi[i].arrivo);
            ApriFoglio(s, [&](forms::Form& f) {
                // Enter in the arrangement box as the sheet opens: on the
                // seasonal sheet, with no price list given, one line of each
                // item over the stay.
                f["Text1"](2).focus();
                f["Text1"](2).pressEnter();
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                if (i != 0) return;
                const std::string arrivo = Video(periodi[0].arrivo);
                Digita(f, Minibar, arrivo, core::SommaGiorni(arrivo, c.oltre ? 4 : 1));
                ui.verifyAllExpectationsMet();
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Registra(s);
        }
        ASSERT_EQ(ContoRotto(n), "");
        ASSERT_EQ(Contate(n), "");
        // Each stay carries the supplement on each of its nights.
        for (const Periodo& p : periodi) {
            const std::set<std::string> notti = Notti(p);
            std::multiset<std::string> sue;
            for (const std::string& d : NottiVoce(n, camera, Supplemento))
                if (notti.count(d)) sue.insert(d);
            EXPECT_EQ(sue, std::multiset<std::string>(notti.begin(), notti.end())) << p.arrivo;
        }

        Trova(s, n);
        ScegliPeriodo(s, camera, periodi[0].arrivo);
        const Periodo dove{demo::Aaaammgg(inizio + days{c.spostamento}),
                           demo::Aaaammgg(inizio + days{c.spostamento + c.notti})};
        Invio(s.Text1(15), Video(dove.arrivo));
        Invio(s.Text1(31), std::to_string(c.notti));
        ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        // The minibar on the arrival night alone keeps it where the stay still has it.
        const bool tolta = !c.oltre && c.spostamento != 0;
        Registra(s, tolta ? Video(periodi[0].arrivo) : "");

        std::vector<Periodo> attesi = periodi;
        attesi[0] = dove;
        const std::vector<Periodo> salvati = Periodi(n, camera);
        ASSERT_EQ(salvati.size(), attesi.size());
        std::multiset<std::string> supplemento, minibar;
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_EQ(salvati[i].arrivo, attesi[i].arrivo);
            EXPECT_EQ(salvati[i].partenza, attesi[i].partenza);
            for (const std::string& d : Notti(attesi[i])) supplemento.insert(d);
        }
        if (c.oltre)
            for (const std::string& d : Notti(dove)) minibar.insert(d);
        else if (!tolta)
            minibar.insert(periodi[0].arrivo);
        EXPECT_EQ(NottiVoce(n, camera, Supplemento), supplemento);
        EXPECT_EQ(NottiVoce(n, camera, Minibar), minibar);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPeriodiExtra,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
