// A room's dates changed after lines were typed over part of its stay, on
// both sheets: each line keeps the nights it was typed on, cut to the new
// stay (the save names the nights it took), unless it ran over the whole
// old stay, which follows the new one; a percentage line stays the share of the board it
// was typed as, charged once. The nights are counted from the steps taken,
// not from the lines stored, and every amount against the count from the
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"

namespace {

using namespace demo_prova;
using text::Currency;

class DemoDate : public DemoConto {
protected:
    // A date DD/MM/YYYY moved by some days, either way.
    static std::string Piu(const std::string& data, int giorni) {
        const std::chrono::year_month_day g{std::chrono::year{static_cast<int>(text::Val(text::Mid(data, 7, 4)))},
                                            std::chrono::month{static_cast<unsigned>(text::Val(text::Mid(data, 4, 2)))},
                                            std::chrono::day{static_cast<unsigned>(text::Val(text::Mid(data, 1, 2)))}};
        return demo::Ggmmaaaa(std::chrono::sys_days{g} + std::chrono::days{giorni});
    }
    // The room line picked (unless it is already), its arrival ("Dal") and
    // departure ("Al") typed moved by the days given, each with Enter,
    // confirmed and saved; the save names the nights `tolte` (item -> nights
    // DD/MM/YYYY) it takes from extras typed on part of the stay.
    void Sposta(RIVizivNDT& s, const std::string& camera, int arrivo, int partenza, bool scelta = false,
                const std::map<long long, std::set<std::string>>& tolte = {}) {
        if (!scelta) Scegli(s, camera);
        const std::string dal = Piu(text::Trim(s.Text1(15).Text()), arrivo);
        const std::string al = Piu(text::Trim(s.Text1(16).Text()), partenza);
        for (const auto& [campo, data] : {std::pair{15, dal}, std::pair{16, al}}) {
            s.Text1(campo).focus();
            s.Text1(campo).SetText("");
            s.Text1(campo).type(data + "\r");
        }
        ASSERT_EQ(text::Trim(s.Text1(16).Text()), al);
        s.Tasto(10).click();
        Operatore();
        std::string notti;
        for (const auto& [voce, giorni] : tolte) {
            if (giorni.empty()) continue;
            std::vector<std::string> ordinati(giorni.begin(), giorni.end());
            std::sort(ordinati.begin(), ordinati.end(),
                      [](const std::string& a, const std::string& b) { return core::DataArchivio(a) < core::DataArchivio(b); });
            std::string elenco;
            for (const std::string& d : ordinati) elenco += (elenco.empty() ? " " : ", ") + d;
            notti += "(?=[\\s\\S]*:" + elenco + "(\\r|$))";
        }
        if (!notti.empty())
            ui.expectMsgBox(forms::MatchesRegex(notti + "Gli addebiti extra delle notti che il soggiorno non ha più sono "
                                                        "stati tolti:\\r\\n[\\s\\S]*"),
                            "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox("Numero assegnato : 2", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        Trova(s, 2);
    }
    // The nights (DD/MM/YYYY) each item of the room's lines is charged on, as stored.
    std::map<long long, std::set<std::string>> NottiDelleVoci(int32_t n, const std::string& camera) {
        std::map<long long, std::set<std::string>> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            for (std::string d = core::DataVideo(r["DataInizio"].AsString());
                 core::DataArchivio(d) < r["DataFine"].AsString(); d = core::SommaGiorni(d, 1))
                notti[r["VoceAddebito"].AsLong()].insert(d);
        return notti;
    }
    static std::set<std::string> Notti(const std::string& dal, const std::string& al) {
        std::set<std::string> notti;
        for (std::string d = dal; core::DataArchivio(d) < core::DataArchivio(al); d = core::SommaGiorni(d, 1))
            notti.insert(d);
        return notti;
    }
    // The room's board on its main account as stored, and its tenth to the cent.
    Currency Pensione(int32_t n) {
        Currency pensione;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroConto = 1 and VoceAddebito <= 5",
                                 {demo::Hotel, n}))
            pensione += r["ImportoTotale"].AsCurrency();
        return pensione;
    }
};

// Booking 2 built; in turn an extra typed on the room's sheet over part of
// the stay or all of it, then on the same card the room's dates changed and
// saved. What each item is charged
// on is followed from the steps: nights typed over part of the stay stay
// where they were, cut to the new stay and gone when none is left, and the
// save names the nights it took; an extra over the whole stay takes the
// whole new stay, on either sheet.
TEST_P(DemoDate, LinesTypedOverPartOfTheStayKeepTheirNightsWhenTheDatesChange) {
    struct Passo {
        const char* caso;
        long long voce;
        int dal, al;  // the nights typed, from the arrival; al -1: up to the departure
        int arrivo, partenza;
    };
    const Passo passi[] = {
        {"an extra on the last night, the departure one night earlier", 11, -2, -1, 0, -1},
        {"an extra on two nights, the stay two nights later", 12, 2, 4, 2, 2},
        {"an extra over the whole stay, the departure one night earlier", 13, 0, -1, 0, -1},
        {"an extra on the first two nights, the arrival one night later", 14, 0, 2, 1, 0},
        {"the stay two nights earlier", 0, 0, 0, -2, -2},
    };
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    std::map<long long, std::set<std::string>> attese;  // item -> the nights it should be charged on
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.caso);
        const Soggiorno prima = StayOf(2, "214");
        if (p.voce > 0) {
            const std::string dal = p.dal < 0 ? Piu(prima.partenza, p.dal + 1)
                                              : Piu(prima.arrivo, p.dal);
            const std::string al = p.al < 0 ? Piu(prima.partenza, p.al + 1)
                                            : Piu(prima.arrivo, p.al);
            Scegli(s, "214");
            ApriFoglio(s, [&](forms::Form& f) { Digita(f, static_cast<int>(p.voce), dal, al); });
            attese[p.voce] = Notti(dal, al);
            ASSERT_EQ(NottiDelleVoci(2, "214")[p.voce], attese[p.voce]);
        }
        const std::set<std::string> vecchio = Notti(prima.arrivo, prima.partenza),
                                    nuovo = Notti(Piu(prima.arrivo, p.arrivo), Piu(prima.partenza, p.partenza));
        std::map<long long, std::set<std::string>> tolte;
        for (auto& [voce, notti] : attese) {
            if (notti == vecchio) {
                notti = nuovo;
                continue;
            }
            std::set<std::string> restano;
            for (const std::string& d : notti) (nuovo.count(d) ? restano : tolte[voce]).insert(d);
            notti = restano;
        }
        Sposta(s, "214", p.arrivo, p.partenza, p.voce > 0, tolte);
        const Soggiorno dopo = StayOf(2, "214");
        ASSERT_EQ(dopo.arrivo, Piu(prima.arrivo, p.arrivo));
        ASSERT_EQ(dopo.partenza, Piu(prima.partenza, p.partenza));
        auto stored = NottiDelleVoci(2, "214");
        for (const auto& [voce, notti] : attese) EXPECT_EQ(stored[voce], notti) << "item " << voce;
        for (long long pensione = 1; pensione <= 4; ++pensione) {
            if (stored.count(pensione)) {
                EXPECT_EQ(stored[pensione], nuovo) << "board item " << pensione;
            }
        }
        EXPECT_EQ(ContoRotto(2), "");
        EXPECT_EQ(Contate(2), "");
    }
}

// A service charge of 10 % (an item of kind "A") typed over booking 2's
// whole built stay; then the stay two nights longer, one night shorter,
// moved two nights later, its arrival one night later, its lines built
// again. After each step the line is still one, on the stay's first night,
// and a tenth of the board as it now stands; the price is what the tables
// count.
TEST_P(DemoDate, APercentageLineStaysItsShareOfTheBoardWhenTheStayChanges) {
    data.add("VociFattura.mdb", "VociFattura",
             {{"NumeroHotel", demo::Hotel}, {"Codice", 15}, {"Descrizione", "SERVIZIO"}, {"Importo", Currency(10)},
              {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0}, {"TipoVoce", "A"}});
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Soggiorno stay = StayOf(2, "214");
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) { Digita(f, 15, stay.arrivo, stay.partenza); });
    s.Tasto(10).click();
    Salva(s, 2);

    const auto servizio = [&](const char* caso) {
        SCOPED_TRACE(caso);
        const Soggiorno ora = StayOf(2, "214");
        auto righe = data.rows("Arrangiamento.mdb", "Arrangiamento",
                               "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = 15", {demo::Hotel, 2});
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0]["DataInizio"].AsString(), core::DataArchivio(ora.arrivo));
        EXPECT_EQ(righe[0]["DataFine"].AsString(), core::DataArchivio(Piu(ora.arrivo, 1)));
        const Currency decimo = Currency::FromRaw((Pensione(2).Raw() / 10 + 50) / 100 * 100);
        EXPECT_EQ(righe[0]["ImportoTotale"].AsCurrency(), decimo);
        EXPECT_EQ(ContoRotto(2), "");
        EXPECT_EQ(Contate(2), "");
    };
    servizio("typed");
    const struct {
        const char* caso;
        int arrivo, partenza;
    } passi[] = {{"two nights longer", 0, 2},
                 {"one night shorter", 0, -1},
                 {"moved two nights later", 2, 2},
                 {"the arrival one night later", 1, 0}};
    for (const auto& p : passi) {
        const Soggiorno prima = StayOf(2, "214");
        Sposta(s, "214", p.arrivo, p.partenza);
        const Soggiorno dopo = StayOf(2, "214");
        ASSERT_EQ(dopo.arrivo, Piu(prima.arrivo, p.arrivo)) << p.caso;
        ASSERT_EQ(dopo.partenza, Piu(prima.partenza, p.partenza)) << p.caso;
        servizio(p.caso);
    }
    Scegli(s, "214");
    ApriFoglio(s, [](forms::Form& f) { Costruisci(f); });
    s.Tasto(10).click();
    Salva(s, 2);
    servizio("built again");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoDate,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
