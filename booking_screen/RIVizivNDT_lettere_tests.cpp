// Offer and confirmation letters from the booking screen, as the user meets
// them: the template list above the two buttons, a click on a template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using process::RecordingLauncher;

namespace {

constexpr int Offerta = 18, Conferma = 19;

std::vector<std::string> Voci(const forms::Control& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
}

class Lettere : public ::testing::Test {
protected:
    Lettere() { files::MakeFolder("Modelli"); }
    ~Lettere() override { core::ResetGlobals(); }
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        core::G().NumeroPrenotazione = 1234;
        return s;
    }
    void Modello(const std::string& nome) { ASSERT_TRUE(files::WriteAll("Modelli\\" + nome, "modello")); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

TEST_F(Lettere, ConfirmationListShowsCaptionsAndAPickStartsTheLetterProgram) {
    data.writeText("ConfermeQX.txt",
                   {"Conferma standard,conf1.doc", "riga senza virgola", "Conferma gruppi,conf2.doc", "Lettera,anno,2024.doc"});
    Modello("conf2.doc");
    EXPECT_FALSE(screen.List1(4).Visible());
    screen.Tasto(Conferma).click();
    ASSERT_TRUE(screen.List1(4).Visible());
    // The caption is what comes before the first comma, the file all after it.
    EXPECT_EQ(Voci(screen.List1(4)), (std::vector<std::string>{"Conferma standard", "Conferma gruppi", "Lettera"}));
    EXPECT_EQ(screen.ModelliLettera[2], "anno,2024.doc");

    screen.List1(4).select(1);
    EXPECT_EQ(files::ReadLines("RozivAzaz3.txt"), (std::vector<std::string>{" 1234 ", "conf2.doc"}));
    EXPECT_EQ(files::ReadAll("RozivAzaz3.txt"), " 1234 \r\nconf2.doc\r\n");
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0], (RecordingLauncher::Call{RecordingLauncher::Kind::Program, "RozivAzaz.exe", {}}));
    EXPECT_TRUE(screen.List1(4).Visible());  // several letters one after the other

    // A template missing from the folder: said, nothing written or started.
    ASSERT_TRUE(files::Delete("RozivAzaz3.txt"));
    ui.expectMsgBox("File non trovato! (conf1.doc)", "Prenotazioni", forms::vbOK, forms::vbExclamation);
    screen.List1(4).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("RozivAzaz3.txt"));
    EXPECT_EQ(ui.started().size(), 1u);
}

// A template list is edited by hand: a name may only be a file of "Modelli"
// itself, never a way out of it, even when the file it points at exists.
TEST_F(Lettere, TemplateNamesThatLeaveTheTemplateFolderAreRefused) {
    ASSERT_TRUE(files::WriteAll("segreto.doc", "dati"));
    ASSERT_TRUE(files::MakeFolder("Modelli\\sotto"));
    Modello("sotto\\a.doc");
    const std::vector<std::string> nomi{"..\\segreto.doc", "../segreto.doc", "sotto\\a.doc", "C:segreto.doc", "..", "sotto"};
    std::vector<std::string> righe;
    for (const std::string& n : nomi) righe.push_back("L," + n);
    righe.push_back("Vuoto,");
    data.writeText("OfferteQX.txt", righe);
    screen.Tasto(Offerta).click();
    ASSERT_EQ(screen.List1(4).ListCount(), static_cast<int>(righe.size()));
    for (int i = 0; i < screen.List1(4).ListCount(); ++i) {
        const std::string nome = i < static_cast<int>(nomi.size()) ? nomi[i] : "";
        ui.expectMsgBox("File non trovato! (" + nome + ")", "Prenotazioni", forms::vbOK, forms::vbExclamation);
        screen.List1(4).select(i);
        ui.verifyAllExpectationsMet();
    }
    EXPECT_TRUE(ui.started().empty());
    EXPECT_FALSE(files::Exists("RozivAzaz3.txt"));
}

TEST_F(Lettere, AnUnsavedBookingGetsNoLetterAndAMissingListShowsNothing) {
    data.writeText("ConfermeQX.txt", {"Conferma,conf.doc"});
    screen.Tasto(Conferma).click();
    ASSERT_TRUE(screen.List1(4).Visible());

    // No offer list: nothing said, and the list left from "Conferma" is gone.
    screen.Tasto(Offerta).click();
    EXPECT_FALSE(screen.List1(4).Visible());

    core::G().NumeroPrenotazione = -3;  // the working number of a new booking
    ui.expectMsgBox("Nessuna prenotazione attiva!", "Prenotazioni", forms::vbOK, forms::vbExclamation);
    screen.Tasto(Conferma).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(screen.List1(4).Visible());
}

TEST_F(Lettere, AnyOtherButtonHidesTheListAndAListHoldsAtMostFiftyTemplates) {
    std::vector<std::string> righe;
    for (int i = 1; i <= 55; ++i) righe.push_back("Modello " + std::to_string(i) + ",m" + std::to_string(i) + ".doc");
    data.writeText("OfferteQX.txt", righe);
    screen.Tasto(Offerta).click();
    ASSERT_EQ(screen.List1(4).ListCount(), 50);
    EXPECT_EQ(screen.List1(4).List(49), "Modello 50");
    EXPECT_EQ(screen.ModelliLettera[49], "m50.doc");

    screen.Tasto(15).click();  // "Scheda"
    EXPECT_FALSE(screen.List1(4).Visible());
}

TEST_F(Lettere, ALetterProgramThatCannotStartIsSaid) {
    data.writeText("OfferteQX.txt", {"Offerta,off.doc"});
    Modello("off.doc");
    ui.launcher().missingPrograms.insert("RozivAzaz");
    screen.Tasto(Offerta).click();
    ui.expectMsgBox(forms::AnyText(), "Prenotazioni", forms::vbOK, forms::vbExclamation);
    screen.List1(4).select(0);
    ui.verifyAllExpectationsMet();
    // The parameters stay written for a later start.
    EXPECT_EQ(files::ReadLines("RozivAzaz3.txt"), (std::vector<std::string>{" 1234 ", "off.doc"}));
}

}  // namespace
