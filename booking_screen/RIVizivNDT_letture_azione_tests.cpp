// What one click of the save costs the data folder: its folder read once,
// however many optional files it looks for, with the files it writes itself
// seen in that one reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/registra_test_fixture.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("LettureDellAzione.*");

using namespace booking_screen::test;

namespace {

class LettureDellAzione : public Registrazione {
protected:
    // The folders read by one click of "&Registra" that assigns `numero`.
    long long CartelleLetteSalvando(const std::string& numero) {
        const long long prima = files::FolderReads();
        Registra(numero);
        return files::FolderReads() - prima;
    }
};

TEST_F(LettureDellAzione, ASaveReadsTheDataFolderOnceWhetherNewOrAChange) {
    // No settings file: every line the save asks for is looked for in the
    // folder's listing.
    Compila("rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    EXPECT_LE(CartelleLetteSalvando("42"), 1) << "a new booking";
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42"), 1);

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    ui.verifyAllExpectationsMet();
    screen.Text1(3).SetText("0541 123456");
    EXPECT_LE(CartelleLetteSalvando("42"), 1) << "a change of it";
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(text::Trim(testata[0]["Telefono"].AsString()), "0541 123456");
}

}  // namespace
