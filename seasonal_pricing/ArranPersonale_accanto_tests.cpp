// A stored quote's composition worked as a clerk works it off the Enter
// road: the code typed and left by Tab, or by a click straight on
// "&Registra"; the code box's one check decides each text, and what it read
// is the item stored, whichever way the box was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "seasonal_pricing/ArranPersonale.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using seasonal_pricing::ArranPersonale;

RIVIZIV_SERVER_TESTS("ComposizioneAccanto.*");

namespace {

const char* const kFile = "ArrangiamentoPersonale.mdb";
const char* const kTab = "ArrangiamentoPersonale";

class ComposizioneAccanto : public ::testing::Test {
protected:
    ComposizioneAccanto() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        for (auto [codice, nome] : {std::pair{2, "CENA"}, {12, "MINIBAR"}, {21, "PRANZO"}, {1000, "MILLE"}})
            data.add("VociFattura.mdb", "VociFattura", {{"NumeroHotel", 1}, {"Codice", codice}, {"Descrizione", nome}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"CodiceVoce", 12}, {"Descrizione", "MINIBAR"},
                  {"Quantita", 1}, {"Importo", 30}});
        // Quote 4, stored with its own composition.
        data.add(kFile, kTab,
                 {{"NumeroHotel", 1}, {"Preventivo", 4}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
                  {"CodiceVoce", 21}, {"Descrizione", "PRANZO"}, {"Quantita", 2}, {"Pacchetto", 1}});
    }
    ~ComposizioneAccanto() override { core::ResetGlobals(); }

    std::vector<std::string> Righe() {
        std::vector<std::string> v;
        for (auto& r : data.rows(kFile, kTab, "NumeroHotel = 1 and Preventivo = 4"))
            v.push_back(r["CodiceVoce"].AsString() + ":" + r["Descrizione"].AsString() + ":" +
                        r["Quantita"].AsString() + ":" + r["Pacchetto"].AsString());
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// How the code box is left before "&Registra" is clicked.
enum class Uscita { Tab, Clic };

TEST_F(ComposizioneAccanto, TheCodeLeftByTabOrAClickIsReadByItsOneCheck) {
    const struct Caso {
        const char* digitato;  // typed key by key: the box keeps its four characters
        const char* riga;      // the row stored, or nullptr: refused naming the box
    } casi[] = {
        {"2O", nullptr},  {"20,5", nullptr}, {"2 1", nullptr}, {"1e2", nullptr},
        {"0.125", nullptr},  // "0.12" in a box of four: no point between thousands
        {"1.000", nullptr},  // "1.00" likewise
        {"-5", nullptr},     {"99999", nullptr},  // "9999": no such item, yet a code; see below
        {"2", "2:CENA:1,5:1"},   {"1000", "1000:MILLE:1,5:1"}, {"0012", "12:MINIBAR:1,5:1"},
    };
    for (Uscita uscita : {Uscita::Tab, Uscita::Clic})
        for (const Caso& c : casi) {
            const std::string digitato = c.digitato;
            SCOPED_TRACE(digitato + (uscita == Uscita::Tab ? " left by Tab" : " left by a click"));
            db::OpenDatabase(kFile).Execute("DELETE FROM ArrangiamentoPersonale WHERE CodiceVoce <> ?", {21});
            const auto prima = Righe();
            core::G().NumeroPreventivo = 4;
            core::G().TestoAppoggio = "MP";
            ArranPersonale& f = ui.start<ArranPersonale>();
            ASSERT_EQ(f.List1->ListCount(), 1) << "the stored quote's own composition";
            f.Text1(0).click();
            f.Text1(0).type(digitato);
            if (uscita == Uscita::Tab) {
                f.Text1(0).type("\t");
                ASSERT_EQ(f.ActiveControl(), &f.Text1(1));
                f.Text1(1).type("1,50\t");
            } else {
                f.Text1(1).click();
                f.Text1(1).type("1,50");
            }
            f.Text1(2).click();
            f.Text1(2).type("1");
            const bool nove = digitato == "99999";
            if (!c.riga && !nove)
                ui.expectMsgBox(forms::MatchesRegex("Il Campo 'Cod\\.' [^\n]*!"), "Arrangiamento", forms::vbOK,
                                forms::vbExclamation);
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            if (nove) {
                // Cut to "9999" by the box: a code, of no item, stored as such.
                auto dopo = prima;
                dopo.push_back("9999: :1,5:1");
                EXPECT_EQ(Righe(), dopo);
            } else if (c.riga) {
                auto dopo = prima;
                dopo.push_back(c.riga);
                EXPECT_EQ(Righe(), dopo);
            } else {
                EXPECT_EQ(Righe(), prima) << "nothing stored";
                EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
                EXPECT_EQ(f.Text1(0).Text(), digitato.substr(0, 4)) << "kept as typed";
            }
            f.Unload();
        }
}

}  // namespace
