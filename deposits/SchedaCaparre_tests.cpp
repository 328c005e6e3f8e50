/*
 * Opens each of the two deposit windows on the headless driver and compares its sizes, captions
 * and text limits with one table row per window. Values that both windows share are written as
 * literals in the loop, so a change to the common layout has to be matched there.
 */
#include "deposits/SchedaCaparre.h"

#include "deposits/caparre_test_fixture.h"

#include <functional>
#include <string>

#include "deposits/CaparreDitta.h"
#include "deposits/CaparrePreno.h"

namespace {

using deposits::SchedaCaparre;

using SchedaCaparreTest = CaparreFixture;

// The two windows share one card; what their designs keep apart.
TEST_F(SchedaCaparreTest, EachWindowsOwnDesign) {
    const struct {
        const char* finestra;
        std::function<forms::Form&(forms::HeadlessDriver&)> apri;
        int larghezza, larghezzaNota, lunghezzaNota, larghezzaCombo2;
        const char* etichettaCombo2;
    } casi[] = {
        {"CaparrePreno", [](forms::HeadlessDriver& ui) -> forms::Form& { return ui.start<deposits::CaparrePreno>(); },
         8700, 2700, 100, 1100, "N.Camera  .....:"},
        {"CaparreDitta", [](forms::HeadlessDriver& ui) -> forms::Form& { return ui.start<deposits::CaparreDitta>(); },
         7440, 1400, 10, 2500, "Hotel di riferimento"},
    };
    for (const auto& k : casi) {
        // Names the window in a failure message, since both run through the same checks.
        SCOPED_TRACE(k.finestra);
        forms::Form& f = k.apri(ui);
        // A cross-cast: SchedaCaparre is a separate base beside forms::Form, so a static_cast
        // would not compile. On a window without that base the reference cast throws
        // std::bad_cast.
        auto& w = dynamic_cast<SchedaCaparre&>(f);
        EXPECT_EQ(f.Width(), k.larghezza);
        EXPECT_EQ(f.Height(), 5760);
        // 8700 gives 8460 and 7440 gives 7200.
        EXPECT_EQ(w.Frame1->Width(), k.larghezza - 240);
        EXPECT_EQ(w.List1->Width(), k.larghezza - 240);
        EXPECT_EQ(w.Label1(4).Width(), k.larghezza - 240);
        EXPECT_EQ(w.Text1(4).Width(), k.larghezzaNota);
        EXPECT_EQ(w.Combo2->Width(), k.larghezzaCombo2);
        EXPECT_EQ(w.Label1(6).Caption(), k.etichettaCombo2);
        EXPECT_EQ(w.Frame1->Caption(), "Caparre ");
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(w.Text1(i).MaxLength(), 10) << i;
        EXPECT_EQ(w.Text1(4).MaxLength(), k.lunghezzaNota);
        EXPECT_EQ(w.Tasto(0).Caption(), "&Registra");
        EXPECT_EQ(w.Tasto(1).Caption(), "&Cancella");
        EXPECT_EQ(w.Tasto(2).Caption(), "&Esci");
        w.Tasto(2).click();
        EXPECT_TRUE(f.WasUnloaded());
    }
    ui.verifyAllExpectationsMet();
}

}  // namespace
