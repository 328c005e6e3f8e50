// The arrangement sheets' "Codice" worked by a clerk on demo booking 2 of
// the archived season 2025, today's booking 2 beside it: the code typed key
// by key (the box keeps four characters), given whole as a paste gives it,
// or reached through the list of items. The item the sheet loads and the
// line "&Registra" stores are the code the box's one check read; a text it
// refuses stores nothing in either season's file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_stagioni_fixture.h"

RIVIZIV_SERVER_TESTS("Codice/DemoAccantoCodiceFogli.*");

namespace {

using namespace demo_stagioni;

// How the code gets into the box.
enum class Via { Digitato, Incollato, Lista };

class DemoAccantoCodiceFogli : public DemoStagioniFinestre {
protected:
    // Booking 2's charge lines in season `prefisso`'s file, item by item: its rows as text, sorted.
    std::map<long long, std::vector<std::string>> Voci(const std::string& prefisso) {
        std::map<long long, std::vector<std::string>> v;
        for (auto& r : data.rows(prefisso + "Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = 2",
                                 {demo::Hotel})) {
            std::string riga;
            for (const auto& [campo, valore] : r) riga += campo + "=" + valore.AsString() + "|";
            v[r["VoceAddebito"].AsLong()].push_back(riga);
        }
        for (auto& [voce, righe] : v) std::sort(righe.begin(), righe.end());
        return v;
    }
    // The items whose rows differ between two readings.
    static std::set<long long> Cambiate(const std::map<long long, std::vector<std::string>>& prima,
                                        const std::map<long long, std::vector<std::string>>& dopo) {
        std::set<long long> c;
        for (const auto& [voce, righe] : prima)
            if (!dopo.count(voce) || dopo.at(voce) != righe) c.insert(voce);
        for (const auto& [voce, righe] : dopo)
            if (!prima.count(voce)) c.insert(voce);
        return c;
    }
};

TEST_P(DemoAccantoCodiceFogli, TheItemLoadedAndStoredIsTheCodeTheCheckRead) {
    const bool stagionale = std::get<1>(GetParam());
    if (stagionale) data.writeParametri({{12, "S"}});
    // Items a wrong reading of each text would find: 20 and 21 for "20,5"
    // and "2 1", 100 for "1e2", 125 for "0.125", 1000 for "1.000", 5 (the
    // demo's suite) for "-5", 2 (breakfast) for "2O".
    for (auto [codice, nome] : {std::pair{20, "VENTI"}, {21, "VENTUNO"}, {100, "CENTO"}, {125, "CENTOVENTICINQUE"},
                                {1000, "MILLE"}})
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", demo::Hotel}, {"Codice", codice}, {"Descrizione", nome}, {"Importo", 7},
                  {"TipoVoce", " "}, {"Reparto", "EXT"}, {"NConto", 0}});
    RIVizivNDT& s = Apri(true);
    std::string arrivo;
    for (auto& c : data.rows("2025Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = 2 and NumeroCamera = ?", {demo::Hotel, "214"}))
        arrivo = text::Trim(c["DataArrivo"].AsString());
    ASSERT_FALSE(arrivo.empty());
    Trova(s, 2);
    ScegliPeriodo(s, "214", arrivo);
    const std::string dal = Video(arrivo), al = core::SommaGiorni(dal, 1);
    // The room's board built first, as a clerk opens the sheet: each case
    // below then adds or changes the line of its own item only.
    ui.expectDialog(stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
        if (stagionale && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        ASSERT_GT(f["List1"](0).ListCount(), 0);
        f["Tasto"](2).click();
    });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();

    const struct Caso {
        const char* testo;
        Via via;
        long long voce;          // the item loaded and stored; 0: refused naming the box
        const char* descrizione;  // what the sheet shows of it
    } casi[] = {
        {"2O", Via::Digitato, 0, ""},
        {"20,5", Via::Digitato, 0, ""},
        {"2 1", Via::Digitato, 0, ""},
        {"1e2", Via::Digitato, 0, ""},
        {"0.125", Via::Digitato, 0, ""},  // "0.12" in the box
        {"1.000", Via::Digitato, 0, ""},  // "1.00" in the box
        {"-5", Via::Digitato, 0, ""},
        {"99999999999999999999", Via::Incollato, 0, ""},
        {"0.125", Via::Incollato, 0, ""},
        {"20,5", Via::Incollato, 0, ""},
        {"1.000", Via::Incollato, 1000, "MILLE"},  // a point between groups of three
        {"2", Via::Digitato, 2, "PRIMA COLAZIONE"},
        {"1000", Via::Digitato, 1000, "MILLE"},
        {"2", Via::Lista, 2, "PRIMA COLAZIONE"},
        {"1000", Via::Lista, 1000, "MILLE"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.via == Via::Digitato ? " typed" : c.via == Via::Incollato ? " pasted" : " picked"));
        const auto prima = Voci("2025"), oggi = Voci("");
        std::string caricata = "?";
        ui.expectDialog(stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
            if (stagionale && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            f["Text1"](12).SetText(dal);
            f["Text1"](13).SetText(al);
            forms::Control& codice = f["Text1"](3);
            codice.focus();
            codice.SetText("");
            if (c.via == Via::Lista) {
                forms::Control& voci = f["List1"](1);
                int i = 0;
                while (i < voci.ListCount() && text::Val(text::Left(voci.List(i), 6)) != static_cast<double>(c.voce)) ++i;
                ASSERT_LT(i, voci.ListCount()) << "the item listed";
                voci.select(i);
            } else {
                if (c.via == Via::Digitato)
                    codice.type(c.testo);
                else
                    codice.SetText(c.testo);
                if (!c.voce)
                    ui.expectMsgBox(forms::MatchesRegex("Il Campo 'Codice' [^\n]*!"), "Arrangiamento", forms::vbOK,
                                    forms::vbExclamation);
                codice.pressEnter();
                ui.verifyAllExpectationsMet();
            }
            caricata = text::Trim(f["Label1"](3).Caption());
            if (c.voce) {
                EXPECT_EQ(f.ActiveControl(), &f["Text1"](4)) << "on to the quantity";
                // A quantity of the case's own, so each line stored shows.
                f["Text1"](4).SetText(std::to_string(2 + (&c - casi)));
                for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
            } else {
                EXPECT_EQ(f.ActiveControl(), &codice) << "the cursor stays on the box";
                EXPECT_EQ(codice.Text(), c.via == Via::Digitato ? std::string(c.testo).substr(0, 4) : c.testo)
                    << "kept as given";
                // "&Registra" clicked all the same: the box is read by its check again.
                ui.expectMsgBox(forms::MatchesRegex("Il Campo 'Codice' [^\n]*!"), "Arrangiamento", forms::vbOK,
                                forms::vbExclamation);
            }
            f["Tasto"](0).click();
            ui.verifyAllExpectationsMet();
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        if (!c.voce) {
            EXPECT_EQ(caricata, "") << "no item loaded";
            EXPECT_EQ(Voci("2025"), prima) << "nothing stored";
        } else {
            EXPECT_EQ(caricata, c.descrizione);
            EXPECT_EQ(Cambiate(prima, Voci("2025")), std::set<long long>{c.voce}) << "the line of the item read, alone";
        }
        EXPECT_EQ(Voci(""), oggi) << "today's booking 2";
    }
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Codice, DemoAccantoCodiceFogli,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
