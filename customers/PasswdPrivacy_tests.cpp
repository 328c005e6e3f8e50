/*
 * Checks who gets past the privacy prompt: the option letters in CodiceAssistenza and the password
 * file decide whether it asks, and then the entry decides the answer. Digita registers the typing
 * first, and the following call to ApriPasswdPrivacy runs it and returns the outcome. The password
 * file lives in the test's data folder, while the option letters are global and are reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/password.h"
#include "customers/PasswdPrivacy.h"
#include "customers/aperture.h"
#include "customers/privacy.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

using customers::PasswdPrivacy;

class Privacy : public ::testing::Test {
protected:
    void SetUp() override { core::ResetGlobals(); }
    void TearDown() override { core::ResetGlobals(); }

    // The prompt opens; the user types `tasti` (Enter included when wanted).
    void Digita(std::string tasti, std::string mostrato = "") {
        // Both strings are captured by value, because the script runs after Digita has returned.
        ui.expectDialog("PasswdPrivacy", [tasti, mostrato](forms::Form& f) {
            auto& p = static_cast<PasswdPrivacy&>(f);
            EXPECT_EQ(p.Caption(), "Privacy");
            EXPECT_EQ(p.SSFrame1->Caption(), "Inserire Password ");
            EXPECT_EQ(p.Text1->PasswordChar(), "*");
            EXPECT_EQ(p.ActiveControl(), &p.Text1(0));
            p.Text1->type(tasti);
            // Enter has unloaded the prompt by now, but the form object and its text can still be
            // read. An empty mostrato skips the check.
            if (!mostrato.empty()) {
                EXPECT_EQ(p.Text1->Text(), mostrato);
            }
        });
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// With '^' a missing password lets the caller through, even beside 'P'. With 'P' alone the prompt
// still asks and then has nothing to match.
TEST_F(Privacy, OptionLettersAndTheStoredPasswordDecideWhetherThePromptAsks) {
    const struct {
        const char* lettere;
        bool password;
        bool chiede;
    } casi[] = {
        {"", true, false},       // no guard at all
        {"ABp", true, false},    // letters are case-sensitive
        {"^", false, false},     // no password stored: through
        {"P^", false, false},
        {"P^", true, true},
        {"^", true, true},
        {"P", true, true},
        {"P", false, true},      // asks, and refuses every entry (below)
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.lettere) + (c.password ? " with password" : " without"));
        core::G().CodiceAssistenza = c.lettere;
        if (c.password) {
            ASSERT_TRUE(customers::ImpostaPasswordPrivacy("segreto"));
        } else {
            // Removes the password left by an earlier case of the loop.
            std::filesystem::remove(data.path() / customers::FilePasswordPrivacy);
        }
        if (c.chiede) Digita("segreto\r");
        // The right password is typed whenever the prompt asks, so access fails only when it asks
        // with none stored: for "P" without a password, !true || false gives false.
        EXPECT_EQ(customers::ApriPasswdPrivacy(), !c.chiede || c.password);
        ui.verifyAllExpectationsMet();
    }
}

TEST_F(Privacy, TheEntryIsComparedNormalisedWithTheStoredHash) {
    core::G().CodiceAssistenza = "P";
    ASSERT_TRUE(customers::ImpostaPasswordPrivacy("Segreto 1"));
    const std::string salvato = files::ReadLines(customers::FilePasswordPrivacy)->at(0);
    EXPECT_EQ(salvato.find("SEGRETO"), std::string::npos) << "only the hash is kept";

    // Outer blanks are dropped and letters upper-cased, but the inner blank counts, so "segreto1"
    // is refused. The same characters in reverse order are refused too, and an entry of blanks
    // becomes a single one.
    const struct {
        const char* tasti;
        const char* mostrato;
        bool accesso;
    } casi[] = {
        {"  segreto 1 \r", "SEGRETO 1", true},
        {"SEGRETO 1\r", "SEGRETO 1", true},
        {"segreto1\r", "SEGRETO1", false},
        {"1 otergeS\r", "1 OTERGES", false},
        {"   \r", " ", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tasti);
        Digita(c.tasti, c.mostrato);
        EXPECT_EQ(customers::ApriPasswdPrivacy(), c.accesso);
        ui.verifyAllExpectationsMet();
    }
}

// Accented letters are upper-cased like the others; a password set while
// only a to z were upper-cased keeps them in lower case in its hash, and is
// still accepted as it was typed then.
TEST_F(Privacy, AccentedLettersOfTheNewAndTheOlderStoredFormAreAccepted) {
    core::G().CodiceAssistenza = "P";
    const struct {
        const char* impostata;  // normalised as stored
        const char* tasti;
        bool accesso;
    } casi[] = {
        {"CAFFÈ 1", "caffè 1\r", true},
        {"CAFFÈ 1", "CAFFÈ 1\r", true},
        {"CAFFè 1", "caffè 1\r", true},
        {"CAFFè 1", "CAFFÈ 1\r", false},
        {"CAFFè 1", "caffe 1\r", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.impostata) + " " + c.tasti);
        // The hash is written directly, so that the form with a lower-case accent can be stored as
        // well. Typing "caffè 1" is tried as "CAFFÈ 1" and then as "CAFFè 1", and so matches
        // either hash; typing "CAFFÈ 1" gives the same text both ways and misses the older one.
        ASSERT_TRUE(files::WriteLines(customers::FilePasswordPrivacy, {core::CalcolaCodicePassword(c.impostata)}));
        Digita(c.tasti);
        EXPECT_EQ(customers::ApriPasswdPrivacy(), c.accesso);
        ui.verifyAllExpectationsMet();
    }
}

TEST_F(Privacy, WithoutAStoredPasswordEveryEntryIsRefused) {
    core::G().CodiceAssistenza = "P";
    for (const char* tasti : {"\r", "   \r", "x\r"}) {
        Digita(tasti);
        EXPECT_FALSE(customers::ApriPasswdPrivacy());
    }
    // A file holding just an empty line counts as no password, like a missing file.
    data.writeText(customers::FilePasswordPrivacy, {""});
    Digita("\r");
    EXPECT_FALSE(customers::ApriPasswdPrivacy());
}

TEST_F(Privacy, ClosingThePromptWithoutEnterRefusesEvenAfterAGrant) {
    core::G().CodiceAssistenza = "P";
    ASSERT_TRUE(customers::ImpostaPasswordPrivacy("segreto"));
    Digita("segreto\r");
    // The same form object serves the next openings and still holds "S" here; loading it again
    // must set it back to "N".
    EXPECT_TRUE(customers::ApriPasswdPrivacy());

    // The right password typed but the window closed with its close box.
    ui.expectDialog("PasswdPrivacy", [](forms::Form& f) {
        static_cast<PasswdPrivacy&>(f).Text1->type("segreto");
        // The password is complete, but without Enter it is never compared.
        f.close();
    });
    EXPECT_FALSE(customers::ApriPasswdPrivacy());

    // Escape does nothing of its own; the window closed afterwards refuses.
    ui.expectDialog("PasswdPrivacy", [](forms::Form& f) {
        static_cast<PasswdPrivacy&>(f).Text1->pressKey(forms::vbKeyEscape);
        EXPECT_TRUE(f.IsVisible());
        f.close();
    });
    EXPECT_FALSE(customers::ApriPasswdPrivacy());
}

TEST_F(Privacy, OpenedDirectlyThePromptStillDecidesOnItsOwn) {
    // A caller that shows the window itself gets the same answers.
    core::G().CodiceAssistenza = "^";
    // No script is given: with '^' and no stored password the prompt grants access and unloads as
    // soon as it is activated. ApriPasswdPrivacy would have answered without showing it.
    ui.expectDialog("PasswdPrivacy");
    auto& p = forms::App().Get<PasswdPrivacy>();
    p.Show(forms::vbModal);
    EXPECT_EQ(p.AccessoPrivacy, "S");
}

TEST_F(Privacy, AnUnreadablePasswordFileRefusesWithAMessage) {
    core::G().CodiceAssistenza = "P";
    // A directory under the file's name makes the read fail, which is not the same as a missing
    // file. The refusal comes before the prompt, so no dialog is expected.
    std::filesystem::create_directory(data.path() / customers::FilePasswordPrivacy);
    ui.expectMsgBox("Impossibile leggere il file PasswordPrivacy.txt!\r\nAccesso negato.", "Privacy", forms::vbOK,
                    forms::vbExclamation);
    EXPECT_FALSE(customers::ApriPasswdPrivacy());
    // An installation without the guard never reads it.
    core::G().CodiceAssistenza = "";
    // The directory is still there, yet no message is expected, because the option letters are
    // checked before the file is read.
    EXPECT_TRUE(customers::ApriPasswdPrivacy());
}

}  // namespace
