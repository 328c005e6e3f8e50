// Every box that takes a code or a number, in every window of the program, as
// its window's layout declares it: typed as a clerk mistypes a number and
// confirmed with Enter, it is refused naming the box exactly when its one
// check refuses the text, and otherwise the window goes on with the number
// that check read, never another reading of the same text.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/valori_digitati.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"
#include "tools/finestre.h"

namespace {

// The headless driver, except that every box and dialog is taken down with
// the answer that changes least and noted, for the test to read what the
// window said.
class Annotatore : public forms::HeadlessDriver {
public:
    std::vector<std::string> detti;

    int MsgBox(const std::string& prompt, int buttons, const std::string&) override {
        detti.push_back(prompt);
        switch (buttons & 7) {
        case forms::vbOKCancel:
        case forms::vbYesNoCancel:
        case forms::vbRetryCancel: return forms::vbCancel;
        case forms::vbAbortRetryIgnore: return forms::vbIgnore;
        case forms::vbYesNo: return forms::vbNo;
        default: return forms::vbOK;
        }
    }
    bool InputBox(const std::string& prompt, const std::string&, const std::string&, std::string&) override {
        detti.push_back(prompt);
        return false;
    }
    std::optional<std::string> FileDialog(const forms::FileDialogRequest&) override { return std::nullopt; }
    std::optional<forms::Color> ColorDialog(forms::Color) override { return std::nullopt; }
    std::optional<std::string> PrinterDialog(const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }
    void ModalStarting(forms::Form&) override {}
    void RunModal(forms::Form& f) override { detti.push_back("Dialog " + f.Name()); }
    void ModalEnded(forms::Form&) override {}
};

// What a clerk types for a number and did not mean: a letter for a zero, a
// decimal comma or a blank in a code, an exponent, a point that separates no
// thousands, one that does, a sign.
const char* const Digitati[] = {"2O", "20,5", "2 1", "1e2", "0.125", "1.000", "-5"};

TEST(CaselleNumeriche, EveryDeclaredBoxIsReadOnceByItsCheck) {
    int caselle = 0;
    for (const finestre::Window& w : finestre::All()) {
        // The boxes this window declares, by array and index: the window is
        // opened afresh for every text, so that one text's work never
        // prepares the next.
        std::vector<std::pair<std::string, int>> dichiarate;
        {
            TestDataFolder data;
            core::ResetGlobals();
            files::SetWorkstation({1, 0, ""});
            Annotatore ui;
            forms::Form& f = w.prepare();
            for (forms::Control* c : core::CaselleDichiarate(f)) dichiarate.emplace_back(c->Name(), c->Index());
        }
        for (const auto& [nome, indice] : dichiarate) {
            for (const char* testo : Digitati) {
                SCOPED_TRACE(w.name + "." + nome + "(" + std::to_string(indice) + ") \"" + testo + "\"");
                TestDataFolder data;
                core::ResetGlobals();
                files::SetWorkstation({1, 0, ""});
                Annotatore ui;
                forms::Form& f = w.prepare();
                f.Show(forms::vbModeless);
                if (!f.IsLoaded()) continue;
                ui.detti.clear();
                forms::Control& casella = f[nome](indice);
                if (!casella.Visible() || !casella.Enabled()) continue;
                ++caselle;
                const auto d = core::Dichiarazione(casella);
                ASSERT_TRUE(d);
                casella.focus();
                casella.SetText(testo);
                const std::optional<std::string> rifiuto = core::RifiutoDichiarato(casella);
                const std::optional<double> letto = core::NumeroLetto(casella);
                EXPECT_EQ(rifiuto.has_value(), !letto.has_value());
                casella.pressEnter();
                // A second reading that disagrees with the check says the box
                // holds no number of its kind; a rule of the window's own on
                // the number read (no such item) may still refuse it.
                const std::string nominata = "Il Campo '" + d->nome + "' ";
                int nomine = 0;
                for (const std::string& detto : ui.detti)
                    for (const char* motivo : {"non contiene un numero valido", "accetta solo numeri", "decimali"})
                        if (detto.find(nominata + motivo) != std::string::npos ||
                            (detto.find(nominata) != std::string::npos && detto.find(motivo) != std::string::npos))
                            ++nomine;
                // A box with bounds of its window's own is read otherwise when a
                // point the check took between thousands is refused as misplaced.
                if (d->limiti)
                    for (const std::string& detto : ui.detti)
                        if (detto.rfind(d->nome + ": ", 0) == 0 && detto.find("il punto separa") != std::string::npos)
                            ++nomine;
                if (rifiuto) {
                    ASSERT_FALSE(ui.detti.empty()) << "refused in silence";
                    EXPECT_EQ(ui.detti.front(), *rifiuto);
                    EXPECT_EQ(ui.detti.size(), 1u) << "the refusal, and nothing else: " << ui.detti.back();
                    if (f.IsLoaded()) {
                        EXPECT_EQ(casella.Text(), testo) << "kept as typed";
                        EXPECT_EQ(f.ActiveControl(), &casella);
                    }
                } else {
                    EXPECT_EQ(nomine, 0) << "taken by its check, read otherwise by the window: " << ui.detti.front();
                    // What the box shows now, if the window left it, reads as the
                    // number the check read: no cleaning turns it into another.
                    if (f.IsLoaded() && !casella.Text().empty() && casella.Text() != " " && casella.Text() != "0") {
                        const auto dopo = core::NumeroLetto(casella);
                        ASSERT_TRUE(dopo) << "\"" << casella.Text() << "\"";
                        EXPECT_EQ(*dopo, *letto) << "\"" << casella.Text() << "\"";
                    }
                }
            }
        }
    }
    EXPECT_GT(caselle, 0) << "no window declared a box that takes a number";
}

// The guard of the test above: a box its layout does not declare is reached by
// no check of the family, so every text box and every box of a combo that
// takes typing, in every window, typed a letter where a digit belongs and
// confirmed with Enter, must not be refused as a box that holds no number or
// code, in the family's words or a window's own: a window that reads a number
// from a box declares it.
TEST(CaselleNumeriche, EveryBoxRefusedAsNoNumberIsDeclared) {
    const char* const motivi[] = {"non contiene un numero valido",
                                  "accetta solo numeri",
                                  "decimali",
                                  ": il valore deve essere un numero fra",
                                  "non contiene un codice valido",
                                  "Numero nota non valido",
                                  core::MessaggioOra};
    std::set<std::string> trovate;
    int provate = 0;
    for (const finestre::Window& w : finestre::All()) {
        std::vector<std::pair<std::string, int>> caselle;
        {
            TestDataFolder data;
            core::ResetGlobals();
            files::SetWorkstation({1, 0, ""});
            Annotatore ui;
            forms::Form& f = w.prepare();
            for (forms::Control* c : f.Controls())
                if ((c->kind() == forms::Kind::TextBox || (c->kind() == forms::Kind::ComboBox && c->Style() == 0)) &&
                    !core::Dichiarazione(*c))
                    caselle.emplace_back(c->Name(), c->Index());
        }
        for (const auto& [nome, indice] : caselle) {
            SCOPED_TRACE(w.name + "." + nome + "(" + std::to_string(indice) + ")");
            TestDataFolder data;
            core::ResetGlobals();
            files::SetWorkstation({1, 0, ""});
            Annotatore ui;
            forms::Form& f = w.prepare();
            f.Show(forms::vbModeless);
            if (!f.IsLoaded()) continue;
            ui.detti.clear();
            forms::Control& casella = f[nome](indice);
            if (!casella.Visible() || !casella.Enabled() || casella.Locked()) continue;
            ++provate;
            casella.focus();
            casella.SetText("2O");
            casella.pressEnter();
            for (const std::string& detto : ui.detti)
                for (const char* motivo : motivi)
                    if (detto.find(motivo) != std::string::npos)
                        trovate.insert(w.name + "." + nome + "(" + std::to_string(indice) + ")");
        }
    }
    EXPECT_GT(provate, 0);
    for (const std::string& c : trovate) ADD_FAILURE() << "a box read as a number that its layout does not declare: " << c;
}

}  // namespace
