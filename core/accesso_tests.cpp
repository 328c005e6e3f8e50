/*
 * Exercises operator identification and the button codes against database files in a test folder,
 * with a headless driver playing the user. A test stores its rows, scripts the dialogs or messages
 * it expects, then calls the function and checks both the result and the globals. Scripts must be
 * registered before the call, because the prompts are modal and are answered while it runs.
 */
#include "core/accesso.h"

#include <gtest/gtest.h>

#include "core/CodIns.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

class Accesso : public ::testing::Test {
protected:
    // Tests that store rows under hotel 1 without setting NumeroHotel count on the reset making
    // hotel 1 current. Workstation 2 is why the default operator's file is named "opg2.txt" below.
    void SetUp() override {
        ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
    void TearDown() override { ResetGlobals(); }

    // Tipo 7 is what CercaOperatore filters on; a row with another value would not be found.
    void Operatore(int hotel, const char* sigla, const char* nome) {
        data.add("CodiciVari.mdb", "CodiciVari",
                 {{"NumeroHotel", hotel}, {"Tipo", 7}, {"Sigla", sigla}, {"Descrizione", nome}});
    }
    // The code is a db::Value rather than a string so that a test can store a null.
    void Codice(const char* frm, const char* titolo, db::Value codice) {
        data.add("CodIns.mdb", "CodIns", {{"NomeFrm", frm}, {"TitoloFrm", titolo}, {"Codice", codice}});
    }
    // The operator prompt opens; the user types `tasti` into its field.
    void Digita(std::string tasti) {
        // The keys are captured by value because the script runs later, when the window opens,
        // after this method has returned.
        ui.expectDialog("Operatore", [tasti](forms::Form& f) {
            // The fixture's own method Operatore hides the window type of that name, hence the
            // core:: in front.
            auto& dlg = static_cast<core::Operatore&>(f);
            EXPECT_EQ(dlg.Caption(), "Operatore");
            EXPECT_EQ(dlg.Frame1->Caption(), "Codice");
            EXPECT_EQ(dlg.Text1->PasswordChar(), "*");
            dlg.Text1->type(tasti);
        });
    }
    void CodiceAccesso(std::string tasti) {
        ui.expectDialog("CodIns", [tasti](forms::Form& f) {
            auto& dlg = static_cast<core::CodIns&>(f);
            EXPECT_EQ(dlg.Caption(), "Codice Operatore");
            EXPECT_EQ(dlg.Text1->PasswordChar(), "*");
            dlg.Text1->type(tasti);
        });
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Accesso, OptionLettersDecideBetweenThePromptAndTheDefaultOperator) {
    Operatore(1, "ROSSI", "MARIO ROSSI");
    const std::vector<std::string> banco{"Banco 2", "altro"}, vuoto{""};
    const struct {
        const char* lettere;
        const std::vector<std::string>* fileOperatore;  // nullptr: no file
        bool prompt;
        const char* nome;
    } casi[] = {
        {"P^", &banco, false, "Banco 2"},
        {"^", &banco, false, "Banco 2"},
        {"AB", &banco, false, "Banco 2"},
        {"", nullptr, false, "Password disabilitata"},
        {"", &vuoto, false, "Password disabilitata"},  // an empty name would refuse every action
        {"p", nullptr, false, "Password disabilitata"},  // letters are case-sensitive
        {"XP", &banco, true, "MARIO ROSSI"},
    };
    // The cases share one fixture, so each sets again whatever the one before may have changed,
    // the operator file included.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lettere);
        G().CodiceAssistenza = c.lettere;
        // A marker value: it survives when the default operator is taken and becomes "ROSSI" when
        // the prompt finds a row.
        G().CodiceOperatoreCorrente = "PRIMA";
        G().OperatoreCorrente = "PRIMA";
        if (c.fileOperatore) data.writeText("opg2.txt", *c.fileOperatore);
        else files::Delete("opg2.txt");
        if (c.prompt) Digita("rossi\r");
        EXPECT_TRUE(IdentificaOperatore());
        // Checked inside the loop so that a prompt that did not open is charged to its own case.
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(G().OperatoreCorrente, c.nome);
        EXPECT_EQ(G().OperatorePredefinito, c.fileOperatore == &banco ? "Banco 2" : "Password disabilitata");
        EXPECT_EQ(G().CodiceOperatoreCorrente, c.prompt ? "ROSSI" : "PRIMA") << "left unchanged without a prompt";
    }
}

// Opens the window directly, without IdentificaOperatore, so it is Form_Activate that takes the
// default operator and unloads. The letters stand in the opposite order to "P^" above: their
// position does not matter.
TEST_F(Accesso, ThePromptWindowClosesItselfUnseenWhenNoCodeIsAsked) {
    G().CodiceAssistenza = "^P";
    data.writeText("opg2.txt", {"Banco 2"});
    ui.expectDialog("Operatore");
    forms::App().Get<core::Operatore>().Show(forms::vbModal);
    EXPECT_EQ(G().OperatoreCorrente, "Banco 2");
}

TEST_F(Accesso, ThePromptRefusesWithoutAMessage) {
    G().CodiceAssistenza = "P";
    Operatore(1, "ROSSI", "MARIO ROSSI");
    Operatore(2, "BIANCO", "LUCA BIANCO");  // another hotel
    // In order: Escape, an empty box, blanks, an unknown code, a code of hotel 2 only, and two
    // texts with quotes, which match nothing because the code is a bound value.
    for (const char* tasti : {"\x1B", "\r", "   \r", "verdi\r", "bianco\r", "' or ''='\r", "' OR 1=1 --\r"}) {
        SCOPED_TRACE(tasti);
        // Set again for each key sequence, so the empty value checked below shows that this
        // refusal cleared it.
        G().CodiceOperatoreCorrente = "PRIMA";
        Digita(tasti);
        EXPECT_FALSE(IdentificaOperatore());
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(G().OperatoreCorrente, "");
        EXPECT_EQ(G().CodiceOperatoreCorrente, "");
    }
    // Each identification asks again.
    Digita("Rossi\r");
    EXPECT_TRUE(IdentificaOperatore());
    Digita("\x1B");
    EXPECT_FALSE(IdentificaOperatore());
}

// Both hotels hold the code "ROSSI", so only NumeroHotel = 2 can select ANNA ROSSI. The code comes
// back as stored, not as typed.
TEST_F(Accesso, TheOperatorOfTheCurrentHotelIsFound) {
    G().CodiceAssistenza = "P";
    Operatore(1, "ROSSI", "MARIO ROSSI");
    Operatore(2, "ROSSI", "ANNA ROSSI");
    G().NumeroHotel = 2;
    Digita("rOsSi\r");
    EXPECT_TRUE(IdentificaOperatore());
    EXPECT_EQ(G().OperatoreCorrente, "ANNA ROSSI");
    EXPECT_EQ(G().CodiceOperatoreCorrente, "ROSSI");
}

// The error is caught inside the prompt's key handler: the window still closes normally, and the
// caller sees only that nobody was identified.
TEST_F(Accesso, AFailureReadingTheOperatorsIdentifiesNobodyAndSaysSo) {
    G().CodiceAssistenza = "P";
    data.writeText("CodiciVari.mdb", {"non è un database"});
    Digita("rossi\r");
    ui.expectMsgBox(forms::StartsWith("Impossibile leggere l'archivio degli operatori:\r\n"), "Operatore", forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(IdentificaOperatore());
    EXPECT_EQ(G().CodiceOperatoreCorrente, "");
}

// The first call runs before any row is stored, while the file does not exist yet. The later ones
// find the file but no row with exactly this window and caption, or a first row whose code is
// blank.
TEST_F(Accesso, WithoutTheCodeFileOrARowForTheButtonNoCodeIsAsked) {
    EXPECT_EQ(CtrlCodiceAccesso("ArranPreno", "&Registra"), 1);
    EXPECT_FALSE(files::Exists("CodIns.mdb")) << "looking does not create the file";

    Codice("ArranPreno", "Registra", "SEGRETO");     // the caption without "&" is another button
    Codice("ArranPreno2", "&Registra", "SEGRETO");  // another window
    Codice("ArranPreno", "&Esci", " ");             // a blank code locks nothing
    Codice("ArranPreno", "&Esci", "ALTRO");
    EXPECT_EQ(CtrlCodiceAccesso("ArranPreno", "&Registra"), 1);
    EXPECT_EQ(CtrlCodiceAccesso("ArranPreno", "&Esci"), 1);
    // A null code in the first row counts as blank, so it asks for nothing.
    Codice("ArranPreno", "&Cancella", nullptr);
    EXPECT_EQ(CtrlCodiceAccesso("ArranPreno", "&Cancella"), 1);
}

// Typed text loses its outer blanks and both sides are put in upper case: "  Secondo  " becomes
// "SECONDO" and equals the stored "secondo". The stored code is not trimmed, so " TERZO" keeps its
// blank while the typed one loses it, and the two differ.
TEST_F(Accesso, TheCodeOfAnyRowOfTheButtonOpensIt) {
    Codice("ArchAgenzie", "&Cancella", "PRIMO");
    Codice("ArchAgenzie", "&Cancella", "secondo");
    Codice("ArchAgenzie", "&Cancella", " TERZO");  // stored with a blank before it: never matches
    const struct {
        const char* tasti;
        int esito;
    } casi[] = {{"primo\r", 1}, {"SECONDO\r", 1}, {"  Secondo  \r", 1}, {"terzo\r", 0}, {" TERZO\r", 0},
                {"altro\r", 0}, {"\r", 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tasti);
        CodiceAccesso(c.tasti);
        EXPECT_EQ(CtrlCodiceAccesso("ArchAgenzie", "&Cancella"), c.esito);
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(G().TestoAppoggio, "") << "the typed code does not stay in the shared text";
    }
}

// The first row's "X" is what makes the prompt appear. Enter on the empty box hands over " ",
// which differs from "X" and equals the second row's code.
TEST_F(Accesso, AnEmptyBoxIsASingleBlankThatOnlyALaterBlankCodeAccepts) {
    Codice("ArchAgenzie", "&Stampa", "X");
    Codice("ArchAgenzie", "&Stampa", " ");
    CodiceAccesso("\r");
    EXPECT_EQ(CtrlCodiceAccesso("ArchAgenzie", "&Stampa"), 1);
    ui.verifyAllExpectationsMet();
}

// Closing leaves Confermato false, and that is tested before any row is compared.
TEST_F(Accesso, ClosingThePromptWithoutEnterRefuses) {
    Codice("UtilitaStampe1", "&Altro", "X");
    Codice("UtilitaStampe1", "&Altro", "");  // a later empty code must not open the button
    ui.expectDialog("CodIns", [](forms::Form& f) { f.close(); });
    EXPECT_EQ(CtrlCodiceAccesso("UtilitaStampe1", "&Altro"), 0);
}

// The file exists, so the early way out for installations without it does not apply; the failure
// comes from reading it, and the answer is 0 after the message.
TEST_F(Accesso, AFailureReadingTheCodesRefusesAndSaysSo) {
    data.writeText("CodIns.mdb", {"non è un database"});
    ui.expectMsgBox(forms::StartsWith("Impossibile leggere i codici di accesso:\r\n"), "Codice Operatore", forms::vbOK, forms::vbExclamation);
    EXPECT_EQ(CtrlCodiceAccesso("ArchDitte", "AggAge"), 0);
}

}  // namespace
