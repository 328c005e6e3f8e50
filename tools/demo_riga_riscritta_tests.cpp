// A line of a stored room written again from its sheet after a build under
// price lists that have changed since the room was stored. The build shares
// the room's stored stay total among its lines in proportion to what they
// cost under the changed lists; the lists then go back. A line picked and
// written again with nothing changed ("Add. ogni" confirmed with the value
// it holds) keeps the share it was built with, and the room its stay
// total, as it does when the offer picked is the hotel's standard one (the
// same rate as none); a line written with its quantity changed is priced
// from the lists as they are, the room's other lines keeping their shares.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "charges/foglio_arrangiamento.h"
#include "core/dates.h"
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
RIVIZIV_SERVER_TESTS("Fogli/DemoRigaRiscritta.*");

using namespace demo_prova;
using text::Currency;

constexpr long long kColazione = 2;
// The case's field: the offer box rather than a text box.
constexpr int kOfferta = -1;
// The case's step: the offer box emptied before the room is built again.
constexpr int kSenzaOfferta = -2;

// An amount counted by hand ("106.76") as the tables give it back.
std::string Euro(const char* importo) { return Currency::Parse(importo).value_or(Currency{}).ToString(); }

class DemoRigaRiscritta : public DemoDoppie {
protected:
    // A new booking of one double on breakfast for four nights from `dal`,
    // two persons, saved without charge lines.
    void Nuova(RIVizivNDT& s, const std::string& nome, sys_days dal, const std::string& camera, int32_t n) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(27), demo::Calendario);
        Riga(s, dal, camera);
        Invio(s.Text1(4), "2");
        Salva(s, n);
    }
    // The room's lines: "item start" to amount.
    std::map<std::string, std::string> Righe(int32_t n, const std::string& camera) {
        std::map<std::string, std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            r[l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString()] = l["ImportoTotale"].AsCurrency().ToString();
        return r;
    }
    // The room's stay total as stored, and as the tables count it (the
    // lines among `quote` at the shares they were stored with).
    std::pair<std::string, std::string> Totale(int32_t n, const conto_tabelle::Quote& quote = {}) {
        for (const conto_tabelle::Camera& c : conto_tabelle::Conta(data, demo::Hotel, quote))
            if (c.prenotazione == n) return {c.archiviato.ToString(), c.contato.ToString()};
        return {};
    }

    // The breakfast line of night `arrivo` (YYYYMMDD) picked on the sheet.
    static void ScegliColazione(forms::Form& f, const std::string& arrivo) {
        auto& righe = f["List1"](0);
        int riga = -1;
        for (int i = 0; i < righe.ListCount() && riga < 0; ++i)
            if (charges::foglio::CodiceVoce(righe.List(i)) == kColazione &&
                core::DataArchivio(charges::foglio::DataInizio(righe.List(i))) == arrivo)
                riga = i;
        ASSERT_GE(riga, 0);
        righe.SetListIndex(riga);
    }
    // The offer `sigla` (blank: the empty entry) picked in the sheet's box.
    static void ScegliOfferta(forms::Form& f, const std::string& sigla) {
        auto& offerte = f["Combo1"](0);
        int scelta = -1;
        for (int i = 0; i < offerte.ListCount(); ++i)
            if (!sigla.empty() ? text::Trim(offerte.List(i)).rfind(sigla, 0) == 0 : text::Trim(offerte.List(i)).empty())
                scelta = i;
        ASSERT_GE(scelta, 0) << "the offer box lists " << sigla;
        offerte.SetListIndex(scelta);
    }
    // The breakfast line of night `arrivo` picked, the offer `sigla`
    // picked, the line written.
    void ScriviOfferta(forms::Form& f, const std::string& arrivo, const std::string& sigla) {
        ScegliColazione(f, arrivo);
        ScegliOfferta(f, sigla);
        f["Tasto"](0).click();
        ui.verifyAllExpectationsMet();
    }
    // The sum of the amounts of lines as Righe gives them.
    static std::string Somma(const std::map<std::string, std::string>& righe) {
        Currency somma;
        for (const auto& [chi, importo] : righe) somma += Currency::Parse(importo).value_or(Currency{});
        return somma.ToString();
    }

};

// The build on a stored room of 344,00 (four nights at 70,00 and two
// breakfasts at 8,00 each night) under the low season's list moved by
// `delta`, the list put back, then the first breakfast line picked and
// field `campo` confirmed with `valore`. By hand:
// - raised by 10 (night 80, breakfast 18): the stay's lines cost 320 and
//   144 (nightly: 80 and 36), the 344 shared as 237,24 and 106,76 (nightly
//   59,31 and 26,69);
// - lowered by 5 (night 65, breakfast 3): 260 and 24 (nightly 65 and 6),
//   shared as 314,93 and 29,07 (nightly 78,73 and 7,27);
// - the quantity made 3: the line priced from the list put back, 3
//   breakfasts at 8,00 on each of its nights: 96,00 over the stay, 24,00
//   on the seasonal sheet's one night.
TEST_P(DemoRigaRiscritta, ALineWrittenAgainUnchangedKeepsItsShareAndAChangedOneIsPricedFromTheLists) {
    const bool stagionale = GetParam().stagionale;
    struct Caso {
        const char* nome;
        int delta;
        int campo;
        const char* valore;
        // The breakfast line picked, before and after; every night line and
        // the other breakfast lines keep theirs.
        const char* colazionePrima;
        const char* colazioneDopo;
        const char* colazioneNottePrima;
        const char* colazioneNotteDopo;
        const char* pernottamento;
        const char* pernottamentoNotte;
        // The seasonal sheet built with no price list in its box: its lines
        // run over the stay, and the one written again is split into its
        // nights, which share what it was stored for (26,69 each).
        bool senzaListino = false;
    };
    const Caso casi[] = {
        {"lists raised, written unchanged", 10, 8, "1", "106.76", "106.76", "26.69", "26.69", "237.24", "59.31"},
        {"lists lowered, written unchanged", -5, 8, "1", "29.07", "29.07", "7.27", "7.27", "314.93", "78.73"},
        {"lists raised, quantity changed", 10, 4, "3", "106.76", "96.00", "26.69", "24.00", "237.24", "59.31"},
        {"lists raised, built over the stay, written unchanged", 10, 8, "1", "106.76", "106.76", "106.76", "26.69",
         "237.24", "237.24", true},
        // The hotel's standard offer prices a line as no offer does: picking
        // it changes nothing the line is priced by.
        {"lists raised, the standard offer picked", 10, kOfferta, "STD", "106.76", "106.76", "26.69", "26.69",
         "237.24", "59.31"},
        {"lists raised, no offer picked", 10, kOfferta, "", "106.76", "106.76", "26.69", "26.69", "237.24", "59.31"},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 6);
    char sigla = 'A';
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::string camera = Libera(primo, 4);
        ASSERT_FALSE(camera.empty());
        const int32_t n = Prossimo();
        Nuova(s, std::string("RISCRITTA ") + sigla++, primo, camera, n);
        ASSERT_EQ(ContoRotto(n), "");
        ASSERT_EQ(Totale(n), std::make_pair(Euro("344"), Euro("344")));

        SpostaBassa(caso.delta);
        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            if (!caso.senzaListino) return Costruisci(f);
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
        });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Salva(s, n);
        SpostaBassa(-caso.delta);

        const std::string arrivo = demo::Aaaammgg(primo);
        const std::map<std::string, std::string> costruite = Righe(n, camera);
        const std::string colazione = std::to_string(kColazione) + " " + arrivo;
        ASSERT_TRUE(costruite.count(colazione));
        EXPECT_EQ(costruite.at(colazione), Euro(stagionale ? caso.colazioneNottePrima : caso.colazionePrima));
        EXPECT_EQ(costruite.at("1 " + arrivo), Euro(stagionale ? caso.pernottamentoNotte : caso.pernottamento));
        ASSERT_EQ(Totale(n), std::make_pair(Euro("344"), Euro("344")))
            << "the build changes no amount";
        const conto_tabelle::Quote quote = conto_tabelle::QuoteDellaChiave(data, demo::Hotel, n, "*" + camera);

        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            ScegliColazione(f, arrivo);
            if (caso.campo == kOfferta)
                ScegliOfferta(f, caso.valore);
            else
                Invio(f["Text1"](caso.campo), caso.valore);
            f["Tasto"](0).click();
            ui.verifyAllExpectationsMet();
        });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        // Saved, the screen left on a new card for the next case.
        DemoStrade::Salva(s, n);

        std::map<std::string, std::string> attese = costruite;
        attese[colazione] = Euro(stagionale ? caso.colazioneNotteDopo : caso.colazioneDopo);
        if (stagionale && caso.senzaListino)
            for (int notte = 1; notte < 4; ++notte)
                attese[std::to_string(kColazione) + " " + demo::Aaaammgg(primo + days{notte})] = Euro("26.69");
        EXPECT_EQ(Righe(n, camera), attese);
        const auto [archiviato, contato] = Totale(n, quote);
        EXPECT_EQ(archiviato, Somma(attese)) << "the room's stay total is its lines'";
        EXPECT_EQ(contato, archiviato) << "the lines left as built count their shares, the one changed the lists";
        if (caso.campo != 4) {
            EXPECT_EQ(archiviato, Euro("344")) << "a line written unchanged changes no amount";
        }
        EXPECT_EQ(Prezzo(n).ToString(), archiviato);
        primo += days{7};
        prese_.clear();
    }
}

// The stored room of 344,00 built under the low season's list raised by
// 10 and the list put back (as above: the first breakfast line holds
// 106,76 of it, 26,69 on the seasonal sheet's night), the first breakfast
// line then written again with the offers `scelte` picked one after the
// other, each written and the booking saved. An offer at the standard rate
// ("STD", flagged so, or none) after another at the standard rate leaves
// the line its share; a real offer prices the line from the lists, and the
// room's stay total is then its lines' sum.
TEST_P(DemoRigaRiscritta, OffersPickedOneAfterTheOtherOnAStoredLine) {
    const bool stagionale = GetParam().stagionale;
    struct Caso {
        const char* nome;
        std::vector<const char*> scelte;
        // The line's amount at the end, nullptr: its share.
        const char* dopo;
        const char* dopoNotte;
    };
    const Caso casi[] = {
        {"the standard offer, then none", {"STD", ""}, nullptr, nullptr},
        {"none, then the standard offer, then none", {"", "STD", ""}, nullptr, nullptr},
        // 15 % off the stay's 64,00 (16,00 a night) of breakfasts at the
        // list put back: a stay of four nights qualifies.
        {"the early booking offer", {"EARLY"}, "54.40", "13.60"},
        // Off from the eighth night only: the list's price.
        {"the standard offer, then the long stay offer", {"STD", "LUNGO"}, "64", "16"},
        // Back to the standard rate from a real offer: priced, not the share.
        {"the early booking offer, then the standard one", {"EARLY", "STD"}, "64", "16"},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 6);
    char sigla = 'A';
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::string camera = Libera(primo, 4);
        ASSERT_FALSE(camera.empty());
        const int32_t n = Prossimo();
        Nuova(s, std::string("OFFERTE ") + sigla++, primo, camera, n);
        SpostaBassa(10);
        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) { Costruisci(f); });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Salva(s, n);
        SpostaBassa(-10);
        const std::string arrivo = demo::Aaaammgg(primo);
        const std::string colazione = std::to_string(kColazione) + " " + arrivo;
        const std::map<std::string, std::string> costruite = Righe(n, camera);
        ASSERT_EQ(costruite.at(colazione), Euro(stagionale ? "26.69" : "106.76"));

        for (size_t i = 0; i < caso.scelte.size(); ++i) {
            const char* scelta = caso.scelte[i];
            SCOPED_TRACE(scelta);
            Scegli(s, camera);
            ApriFoglio(s, [&](forms::Form& f) { ScriviOfferta(f, arrivo, scelta); });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            // The last save leaves the screen on a new card for the next case.
            if (i + 1 == caso.scelte.size())
                DemoStrade::Salva(s, n);
            else
                Salva(s, n);
        }
        const std::map<std::string, std::string> righe = Righe(n, camera);
        std::map<std::string, std::string> attese = costruite;
        if (caso.dopo) attese[colazione] = Euro(stagionale ? caso.dopoNotte : caso.dopo);
        EXPECT_EQ(righe, attese) << "the line priced or kept, the room's other lines keep their shares";
        EXPECT_EQ(Totale(n).first, Somma(righe)) << "the room's stay total is its lines'";
        EXPECT_EQ(Prezzo(n).ToString(), Somma(righe));
        if (!caso.dopo) {
            EXPECT_EQ(Totale(n).first, Euro("344"));
        }
        primo += days{7};
        prese_.clear();
    }
}

// The stored room of 344,00 built under the low season's list raised by
// 10, the list put back, the first breakfast line changed in field `campo`
// (none: left as built) and saved; then the list raised again, the room
// built again and saved, the list put back. Whatever the build kept or
// priced, the room's stay total is its lines' sum, and a room whose lines
// were left as built keeps its stored total and its lines their shares.
TEST_P(DemoRigaRiscritta, ARoomBuiltAgainAfterALineWasChanged) {
    const bool stagionale = GetParam().stagionale;
    struct Caso {
        const char* nome;
        int campo;  // 0: nothing changed; kSenzaOfferta: the rebuild's offer box emptied
        const char* valore;
        // The room's stay total at the end, by hand from its lines: the
        // nights' shares 237,24 (59,31 a night), the other breakfasts' 26,69
        // a night, the line changed priced from the list put back.
        const char* totale;
        const char* totaleStagionale;
    };
    const Caso casi[] = {
        {"nothing changed", 0, "", "344", "344"},
        // The room's offer STD on the card, none picked on the sheet at the
        // rebuild: the same rate.
        {"no offer on the sheet at the rebuild", kSenzaOfferta, "", "344", "344"},
        // 3 breakfasts at 8,00: 96,00 over the stay, 24,00 on its night.
        {"quantity", 4, "3", "333.24", "341.31"},
        // 15 % off: 54,40 over the stay, 13,60 on its night.
        {"offer", kOfferta, "EARLY", "291.64", "330.91"},
        // Every second night counted: the room's lines priced again at the
        // list put back (nights 70,00 twice, breakfasts 16,00 twice: 172,00).
        // The seasonal build writes its nights' lines by one night again, over
        // the package days the clerk typed on the first breakfast: that line
        // is priced under the raised list (2 at 18,00), the others kept.
        {"package days", 8, "2", "172", "192"},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 6);
    char sigla = 'A';
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::string camera = Libera(primo, 4);
        ASSERT_FALSE(camera.empty());
        const int32_t n = Prossimo();
        Nuova(s, std::string("RICOSTRUITA ") + sigla++, primo, camera, n);
        // The last save leaves the screen on a new card for the next case.
        const auto costruisci = [&](bool ultima) {
            SpostaBassa(10);
            Scegli(s, camera);
            ApriFoglio(s, [&](forms::Form& f) {
                if (ultima && caso.campo == kSenzaOfferta) {
                    ASSERT_EQ(text::Trim(text::Left(f["Combo1"](0).Text(), 6)), "STD");
                    ScegliOfferta(f, "");
                    ASSERT_EQ(text::Trim(f["Combo1"](0).Text()), "");
                }
                Costruisci(f);
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (ultima)
                DemoStrade::Salva(s, n);
            else
                Salva(s, n);
            SpostaBassa(-10);
        };
        costruisci(false);
        const std::string arrivo = demo::Aaaammgg(primo);
        const std::map<std::string, std::string> costruite = Righe(n, camera);
        if (caso.campo != 0 && caso.campo != kSenzaOfferta) {
            Scegli(s, camera);
            ApriFoglio(s, [&](forms::Form& f) {
                if (caso.campo == kOfferta) return ScriviOfferta(f, arrivo, caso.valore);
                ScegliColazione(f, arrivo);
                Invio(f["Text1"](caso.campo), caso.valore);
                f["Tasto"](0).click();
                ui.verifyAllExpectationsMet();
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Salva(s, n);
        }
        const std::map<std::string, std::string> cambiate = Righe(n, camera);
        costruisci(true);
        const std::map<std::string, std::string> righe = Righe(n, camera);
        EXPECT_EQ(Totale(n).first, Somma(righe)) << "the room's stay total is its lines'";
        EXPECT_EQ(Prezzo(n).ToString(), Somma(righe));
        EXPECT_EQ(Totale(n).first, Euro(stagionale ? caso.totaleStagionale : caso.totale));
        if (caso.campo == 0 || caso.campo == kSenzaOfferta) {
            EXPECT_EQ(righe, costruite) << "a build with nothing changed keeps every share";
        }
        // A line the build left as the clerk set it keeps what it held.
        if (caso.campo == 4 || caso.campo == kOfferta) {
            EXPECT_EQ(righe, cambiate);
        }
        primo += days{7};
        prese_.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigaRiscritta,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
