// Who changed a booking: the save, the cancellation and the definitive
// deletion each identify the operator at the code box, and the booking
// history and the operations log name that operator, whoever was identified
// before (or no one yet, right after a start).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "booking_screen/registra_test_fixture.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("OperatoreDelleModifiche.*:*/OperatoreDiOgniModifica.*");

namespace booking_screen::test {
namespace {

constexpr int Domanda = forms::vbQuestion | forms::vbDefaultButton2;

class OperatoreDelleModifiche : public Registrazione {
protected:
    OperatoreDelleModifiche() {
        core::G().CodiceAssistenza = "P";
        for (const char* sigla : {"ANNA", "MARCO"})
            data.add("CodiciVari.mdb", "CodiciVari",
                     {{"NumeroHotel", 1}, {"Tipo", 7}, {"Sigla", sigla}, {"Descrizione", std::string(sigla) + " OP"}});
    }
    // The code box, driven: the code typed, or Escape for "".
    void Codice(const std::string& tasti) {
        ui.expectDialog("Operatore", [tasti](forms::Form& f) {
            auto& o = static_cast<core::Operatore&>(f);
            if (tasti.empty())
                o.Text1->pressKey(forms::vbKeyEscape);
            else
                o.Text1->type(tasti + "\r");
        });
    }
    // Booking 42 saved by ANNA, then loaded again.
    void Salvata() {
        Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
        Codice("anna");
        Registra("42");
        core::G().NumeroPrenotazione = 42;
        screen.RecuperaPrenotazione();
        ui.verifyAllExpectationsMet();
    }
    long Testate() { return data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42"); }
    void Cancella(bool definitiva, const std::string& codice) {
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, Domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "doppia");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", definitiva ? forms::vbYes : forms::vbNo,
                        Domanda);
        Codice(codice);
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
};

struct Caso {
    const char* caso;
    const char* azione;  // "I" save, "A" cancellation, "E" definitive deletion
    const char* prima;   // identified before, "" none yet
    const char* codice;  // typed at the code box
    const char* storia;  // the history row's operation
    const char* voce;    // the log row
    const char* nome;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.caso; }

class OperatoreDiOgniModifica : public OperatoreDelleModifiche, public ::testing::WithParamInterface<Caso> {};

TEST_P(OperatoreDiOgniModifica, TheHistoryAndTheLogNameTheOperatorIdentifiedForIt) {
    const Caso& c = GetParam();
    const std::string azione = c.azione;
    if (azione == "I") {
        core::G().OperatoreCorrente = c.prima;
        Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
        Codice(c.codice);
        Registra("42");
    } else {
        Salvata();
        core::G().OperatoreCorrente = c.prima;
        Cancella(azione == "E", c.codice);
        EXPECT_EQ(Testate(), azione == "E" ? 0 : 1);
    }
    const auto storia =
        data.rows("Storico1.mdb", "Storico", "NumeroPrenotazione = 42 and Operazione = ?", {c.storia});
    ASSERT_EQ(storia.size(), 1u);
    EXPECT_EQ(storia[0].at("Operatore").AsString(), c.nome);
    const auto log = data.rows("Storico.mdb", "Storico", "Operazione = ?", {c.voce});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].at("Operatore").AsString(), c.nome);
    EXPECT_EQ(log[0].at("TipoOp").AsString(), "PR");
}

INSTANTIATE_TEST_SUITE_P(
    Azioni, OperatoreDiOgniModifica,
    ::testing::Values(
        Caso{"SaveAnotherBefore", "I", "MARCO OP", "anna", "I", "Registrata/Aggiornata Prenotazione n. 42 (ROSSI)",
             "ANNA OP"},
        Caso{"SaveNoneYet", "I", "", "marco", "I", "Registrata/Aggiornata Prenotazione n. 42 (ROSSI)", "MARCO OP"},
        Caso{"CancellationAnotherBefore", "A", "ANNA OP", "marco", "C", "Cancellata prenotazione n. 42", "MARCO OP"},
        Caso{"CancellationNoneYet", "A", "", "marco", "C", "Cancellata prenotazione n. 42", "MARCO OP"},
        Caso{"DeletionAnotherBefore", "E", "ANNA OP", "marco", "C", "Cancellata prenotazione n. 42", "MARCO OP"},
        Caso{"DeletionNoneYet", "E", "", "marco", "C", "Cancellata prenotazione n. 42", "MARCO OP"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.caso); });

// Without an operator known the cancellation and the deletion write nothing:
// the booking stays as stored, with no history or log row of theirs.
TEST_F(OperatoreDelleModifiche, NoOperatorAtTheCodeBoxCancelsNothing) {
    Salvata();
    for (bool definitiva : {false, true}) {
        SCOPED_TRACE(definitiva ? "deletion" : "cancellation");
        Cancella(definitiva, "");
        EXPECT_EQ(Testate(), 1);
        EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'C'"), 0);
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellata prenotazione n. 42'"), 0);
        EXPECT_EQ(Tabellone("101", 1), "42");
    }
}

}  // namespace
}  // namespace booking_screen::test
