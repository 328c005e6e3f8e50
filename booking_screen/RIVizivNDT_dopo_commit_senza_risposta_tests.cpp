// The hotel move cut after its COMMIT with the server not answering again
// at once: what the box says, and the save that finishes the move later.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/dopo_commit_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/pg_attesa.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"

using namespace dopo_commit_prova;

namespace {

RIVIZIV_SERVER_TESTS("DopoIlCommitSenzaRisposta.*");

void Registra(forms::Form& f) { f["Tasto"](0).click(); }

// The hotel move stored, and the server still not answering as the move
// goes on: the box says where the booking now is and what is left to do,
// the card is a new one, and the booking loaded and saved in hotel 2 once
// the server answers again finishes the move, its log row written.
class DopoIlCommitSenzaRisposta : public ScritturaTagliata {
protected:
    void TearDown() override {
        Attendi();  // the line's thread sets the bound: done before it is put back
        if (linea) linea->InAvvio(false);
        db::pg::ImpostaAttesaMassima(attesa_);
        ScritturaTagliata::TearDown();
    }
    std::chrono::milliseconds attesa_ = db::pg::AttesaMassima();
};

TEST_F(DopoIlCommitSenzaRisposta, TheHotelMoveSaysWhereTheBookingIsAndItsSaveThereFinishesIt) {
    if (!Carica42({})) GTEST_SKIP() << "a line to cut is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    constexpr const char* kTrasferita = "NumeroHotel = 1 and Instr(Operazione, 'Trasferita prenotazione n. 42') > 0";
    ui.expectDialog("CambiaHotel", [&](forms::Form& f) {
        f["Combo1"]->SetListIndex(1);
        // The server not answering after the COMMIT is waited for 2 seconds.
        core::AzioneAlPasso("sposta-postata",
                            [this] { FineDopoIlCommit("COMMIT", false, std::chrono::seconds(2)); });
        ui.expectMsgBox(forms::MatchesRegex(kDopo + "della modifica\\."), "Cambia Hotel", forms::vbOK,
                        forms::vbExclamation);
        ui.expectMsgBox("La prenotazione è stata trasferita: ora è la n. 41 dell'hotel n. 2.\r\nIl server dei dati "
                        "non risponde: la registrazione nell'hotel n. 2 e la riga dello storico del trasferimento non "
                        "sono state fatte. Quando il server risponde di nuovo, richiamare la prenotazione e registrarla "
                        "da questa postazione: la registrazione scrive anche la riga dello storico.",
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
        Registra(f);
    });
    s.Tasto(12).click();  // "C&ambia Htl"
    ui.verifyAllExpectationsMet();
    Attendi();
    SchedaNuova(s);
    linea->InAvvio(false);
    db::pg::ImpostaAttesaMassima(attesa_);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 0);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), 1);
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 2, 41), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico", kTrasferita), 0);

    // Found by its new number, loaded and saved: the move is finished.
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(3).type("41");
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();  // "&Trova"
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    s.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroHotel, 2);
    EXPECT_EQ(core::G().NumeroPrenotazione, 41);
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();  // "&Registra"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico", kTrasferita), 1);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}
}  // namespace
