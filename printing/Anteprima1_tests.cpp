/*
 * Drives the list preview through a headless driver and checks the controls and the files left on
 * disk. Each test registers the expected dialog before calling ApriAnteprima1, because the form is
 * shown modally and the script, where there is one, has to run while it is open. Those scripts end
 * with the exit button.
 */
#include "printing/Anteprima1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "printing/file_stampa.h"
#include "printing/posta.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

class ListPreview : public ::testing::Test {
protected:
    // prima_ takes the current workstation in the initialiser, before the body replaces it, so the
    // destructor can put it back. The one destination writes to uscita.prn, which lets a test read
    // the printout as a file. The code "K" turns conversion off for printing.
    ListPreview() : prima_(files::CurrentWorkstation()) {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "FILE"}, {"Linea", "uscita.prn"}, {"TipoStampa", 2}});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"CodiceAssistenza", "K"}});
    }
    ~ListPreview() override {
        files::SetWorkstation(prima_);
        core::ResetGlobals();
    }
    static std::vector<std::string> Voci(const Anteprima1& a) {
        std::vector<std::string> v;
        for (int i = 0; i < a.List1->ListCount(); ++i) v.push_back(a.List1->List(i));
        return v;
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

TEST_F(ListPreview, WithoutAPrintFileClosesWithoutAWord) {
    ui.expectDialog("Anteprima1");
    ApriAnteprima1();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(forms::App().IfLoaded<Anteprima1>(), nullptr);
}

TEST_F(ListPreview, EditsTheLinesAndPrintsTheListNotTheFile) {
    // B3 becomes "|", while C4 and BF become "-", giving "|uno--" in the list.
    ASSERT_TRUE(ScriviFileStampa({"\xB3" "uno" "\xC4\xBF", "due"}));
    ui.expectDialog("Anteprima1", [&](forms::Form& f) {
        auto& a = static_cast<Anteprima1&>(f);
        EXPECT_EQ(Voci(a), (std::vector<std::string>{"|uno--", "due"})) << "converted even with K";
        a.List1->select(0);
        EXPECT_EQ(a.Text1->Text(), "|uno--");
        // Emptied first, since the box already holds the line selected above.
        a.Text1->SetText("");
        a.Text1->type("UNO\r");
        EXPECT_EQ(a.List1->ListIndex(), 1);
        EXPECT_EQ(a.Text1->Text(), "due");
        a.Text1->type("\r");  // Enter on the last line opens a new one
        EXPECT_EQ(Voci(a), (std::vector<std::string>{"UNO", "due", " "}));
        EXPECT_EQ(a.List1->ListIndex(), 2);
        // Adds a fourth entry to the three left by the Enter on the last line.
        a.Tasto(3).click();
        EXPECT_EQ(a.List1->ListCount(), 4);
        a.Chk->click();  // normal print
        a.Tasto(5).click();
        a.Tasto(0).click();
    });
    ApriAnteprima1();
    ui.verifyAllExpectationsMet();
    // The two blank lines are the one opened by Enter and the one added by the button; both hold a
    // single space.
    EXPECT_EQ(files::ReadAll("uscita.prn"), std::string(5, '\0') + "UNO\r\ndue\r\n \r\n \r\n\f");
    EXPECT_EQ(LeggiFileStampa(), (std::vector<std::string>{"\xB3" "uno" "\xC4\xBF", "due"}));
}

TEST_F(ListPreview, MailInsteadOfPrintAndFontLimits) {
    ASSERT_TRUE(ScriviFileStampa({"riga"}));
    ui.expectDialog("Anteprima1", [&](forms::Form& f) {
        auto& a = static_cast<Anteprima1&>(f);
        // Starts at the lower limit, so the shrink button must leave 1 as it is and the grow
        // button must reach 2.
        a.List1->SetFontSize(1);
        a.Tasto(1).click();
        EXPECT_EQ(a.List1->Font().Size, 1);
        a.Tasto(2).click();
        EXPECT_EQ(a.List1->Font().Size, 2);
        a.Chk1->click();
        a.Tasto(5).click();
        EXPECT_TRUE(a.IsVisible());
        a.Tasto(0).click();
    });
    ApriAnteprima1();
    ui.verifyAllExpectationsMet();
    // The mail choice returns before any destination is used, so no printout may appear.
    EXPECT_FALSE(files::Exists("uscita.prn"));
    EXPECT_EQ(files::ReadAll(NomeFilePosta()), PostaDaLista({"riga"}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, ProgrammaPosta);
}
