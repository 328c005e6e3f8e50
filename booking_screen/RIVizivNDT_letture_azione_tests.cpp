// What one click of the save costs the data folder: its folder read once,
// however many optional files it looks for, with the files it writes itself
// seen in that one reading; the system asked which folder is current once,
// however many files the save opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/registra_test_fixture.h"
#include "core/globals.h"
#include "platform/files/current_folder.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("LettureDellAzione.*");

using namespace booking_screen::test;

namespace {

class LettureDellAzione : public Registrazione {
protected:
    struct Costo {
        long long cartelleLette, cartellaChiesta;
    };
    // What one click of "&Registra" that assigns `numero` cost the folder.
    Costo Salvando(const std::string& numero) {
        const long long lette = files::FolderReads(), chiesta = files::CurrentFolderAsks();
        Registra(numero);
        return {files::FolderReads() - lette, files::CurrentFolderAsks() - chiesta};
    }
};

TEST_F(LettureDellAzione, ASaveReadsTheDataFolderOnceWhetherNewOrAChange) {
    // No settings file: every line the save asks for is looked for in the
    // folder's listing.
    Compila("rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    const Costo nuova = Salvando("42");
    EXPECT_LE(nuova.cartelleLette, 1) << "a new booking";
    EXPECT_LE(nuova.cartellaChiesta, 1) << "a new booking";
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42"), 1);

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    ui.verifyAllExpectationsMet();
    screen.Text1(3).SetText("0541 123456");
    const Costo modifica = Salvando("42");
    EXPECT_LE(modifica.cartelleLette, 1) << "a change of it";
    EXPECT_LE(modifica.cartellaChiesta, 1) << "a change of it";
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(text::Trim(testata[0]["Telefono"].AsString()), "0541 123456");
}

}  // namespace
