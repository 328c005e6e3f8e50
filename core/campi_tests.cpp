/*
 * Tries the card helpers on a small form driven without a screen, and on a real table in a test
 * folder. Scheda wires the helpers into its constructor and events as a window would; the first
 * two tests then press keys and read back positions, focus and text. The last one needs no form
 * and writes through a recordset.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/campi.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

// A small card: two boxes, a command row in an order of its own and a
// button of another width after it.
class Scheda : public forms::Form {
public:
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    std::string invii;

    Scheda() : Form("Scheda") {
        Dialogo("Scheda", 6000, 3000);
        forms::RowLayout r(*this, 120, 120, 300, 60);
        r.next().field(Text1, 0, 1000).field(Text1, 1, 1000);
        forms::RowLayout comandi(*this, 120, 1000, 420, 60, 120);
        core::Pulsanti(comandi.next(), Tasto, 1500, {{2, "&Esci"}, {0, "&Registra"}}).button(Tasto, 1, "&Altro", 900);
        // The stops become Tasto 2 and 0 at 0 and 1, the two boxes at 2 and 3, and Tasto 1 at 4.
        core::OrdineTab()(Tasto, {2, 0})(Text1, 0, 1)(Tasto, {1});
        Text1.GotFocus = [this](int i) { core::SelezionaTesto(Text1(i)); };
        Text1.KeyPress = [this](int i, int& k) {
            // k is the event's own key, passed by reference: clearing it in PresoInvio keeps Enter
            // out of the box.
            if (core::PresoInvio(k)) invii += "Invio" + std::to_string(i) + " ";
        };
    }
};

// The index follows the name directly, so "Text10" is box 0 of Text1, not a tenth box.
std::string Nome(const forms::Control* c) { return c ? c->Name() + std::to_string(c->Index()) : "nessuno"; }

TEST(Campi, TheCommandRowStandsInTheGivenOrderAndTabFollowsTheGivenStops) {
    forms::HeadlessDriver ui;
    Scheda& f = ui.start<Scheda>();
    EXPECT_EQ(f.Tasto(2).Caption(), "&Esci");
    EXPECT_EQ(f.Tasto(0).Caption(), "&Registra");
    EXPECT_EQ(f.Tasto(2).Left(), 120);
    // Left edge, one button's width and the gap: 1740.
    EXPECT_EQ(f.Tasto(0).Left(), 120 + 1500 + 120);
    EXPECT_EQ(f.Tasto(1).Left(), 120 + 2 * (1500 + 120)) << "the row goes on after the buttons";
    EXPECT_EQ(f.Tasto(0).Width(), 1500);
    EXPECT_EQ(f.Tasto(1).Width(), 900);

    std::string percorso;
    // Five stops and six steps: the sixth shows that Tab goes round from the last stop to the
    // first.
    for (int passo = 0; passo < 6; ++passo) {
        percorso += Nome(f.ActiveControl()) + " ";
        f.ActiveControl()->pressKey(forms::vbKeyTab);
    }
    EXPECT_EQ(percorso, "Tasto2 Tasto0 Text10 Text11 Tasto1 Tasto2 ");
}

TEST(Campi, TypingOverABoxReplacesItsTextAndEnterReachesTheWindowAlone) {
    forms::HeadlessDriver ui;
    Scheda& f = ui.start<Scheda>();
    f.Text1(0).SetText("VECCHIO");
    f.Text1(0).type("nuovo\r");
    EXPECT_EQ(f.Text1(0).Text(), "nuovo") << "the whole text was selected on focus";
    f.Text1(1).type("a\rb");
    EXPECT_EQ(f.Text1(1).Text(), "ab") << "Enter is taken, other keys are typed";
    EXPECT_EQ(f.invii, "Invio0 Invio1 ");
}

TEST(Campi, ACardIsWrittenOverItsRowOrAsANewOne) {
    TestDataFolder data;
    data.add("Storico.mdb", "Storico", {{"NumeroHotel", 1}, {"TipoOp", "AB"}, {"Operazione", "prima"}});
    auto scrivi = [](const char* tipo, const char* testo) {
        db::Recordset rs = db::OpenDatabase("Storico.mdb").OpenRecordset("Storico");
        core::ModificaOAggiungi(rs, "NumeroHotel = ? and TipoOp = ?", {1, tipo});
        // The key fields are set in both cases: an edited row keeps the same values, while a new
        // one has none until now.
        rs["NumeroHotel"] = 1;
        rs["TipoOp"] = tipo;
        rs["Operazione"] = testo;
        rs.Update();
    };
    scrivi("AB", "cambiata");
    scrivi("PR", "nuova");
    // Two rows prove that "AB" was written over its row and only "PR" added one.
    auto righe = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0]["Operazione"], db::Value("cambiata"));
    EXPECT_EQ(righe[1]["Operazione"], db::Value("nuova"));
}

}  // namespace
