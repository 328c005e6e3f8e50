// The consistency lists typed on "C&ambia Htl".
#include <gtest/gtest.h>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;

namespace {

class ListeCoerenza : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Testata(int hotel, int numero, const char* tipo, const char* nome, const db::Value& ditta = " ") {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoPrenotazione", tipo},
                  {"NomeCliente", nome}, {"Ditta", ditta}});
    }
    void Camera(int hotel, int numero, const char* camera, const db::Value& allotment, const char* dal = "20240801",
                const char* al = "20240805") {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", camera}, {"DataArrivo", dal}, {"DataPartenza", al}, {"CodiceAllotment", allotment}});
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(ListeCoerenza, ZeroListsHeadersWithoutRoomsAndRoomsWithoutHeader) {
    Testata(1, 57, "C", "ROSSI");
    Testata(1, 3, "O", "VERDI", "ACME");     // its room belongs to hotel 2: matched all the same
    Camera(2, 3, "10", 0);
    Camera(2, 88, "11", 0);                  // no header at all
    Camera(2, 88, "12", 0, "20240802");
    Testata(1, 90, "W", "ATTESA");           // a waiting booking's room counts as without header
    Camera(1, 90, "13", 0, "20240810", "20240811");
    Testata(1, 91, "A", "ANNULLATA");        // other states are never without rooms
    // Awaiting a deposit, a booking holds its rooms as an optioned one does:
    // its room is no room without header, and without rooms it is listed.
    Testata(1, 92, "T", "CAPARRA");
    Camera(1, 92, "14", 0);
    Testata(1, 93, "T", "SENZA");
    auto& s = ui.start<RIVizivNDT>();
    ui.expectMsgBox("Hotel: 1   N.Pren: 57   Cliente: ROSSI   Ditta:  \r\n"
                    "Hotel: 1   N.Pren: 93   Cliente: SENZA   Ditta:  \r\n",
                    "Elenco Prenotazioni senza Camere", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox("Hotel: 2   N.Pren: 88   Dal: 01/08/2024   Al: 05/08/2024\r\n"
                    "Hotel: 2   N.Pren: 88   Dal: 02/08/2024   Al: 05/08/2024\r\n"
                    "Hotel: 1   N.Pren: 90   Dal: 10/08/2024   Al: 11/08/2024\r\n",
                    "Elenco Prenotazioni senza Scheda", forms::vbOK, forms::SenzaIcona);
    s.Tasto(12).type("0");
    EXPECT_EQ(s.MousePointer(), forms::vbDefault);
    ui.verifyAllExpectationsMet();
}

TEST_F(ListeCoerenza, AListsAllotmentBookingsWithoutCode) {
    Testata(1, 5, "D", "SENZA CODICE", nullptr);
    Camera(1, 5, "1", 0);
    Camera(1, 5, "2", 77);                   // only the first room row counts
    Testata(1, 6, "D", "CON CODICE");
    Camera(1, 6, "3", 77);
    Testata(1, 7, "D", "CODICE NULLO");
    Camera(1, 7, "4", nullptr);
    Testata(1, 8, "C", "NON DA ALLOTMENT");
    Camera(1, 8, "5", 0);
    auto& s = ui.start<RIVizivNDT>();
    ui.expectMsgBox("Hotel: 1   N.Pren: 5   Cliente: SENZA CODICE   Ditta: \r\n",
                    "Elenco Prenotazioni Da Allotments senza Codice Allotments", forms::vbOK, forms::SenzaIcona);
    s.Tasto(12).type("A");
    ui.verifyAllExpectationsMet();
}

TEST_F(ListeCoerenza, OtherKeysAndButtonsDoNothingAndEmptyListsShowEmpty) {
    auto& s = ui.start<RIVizivNDT>();
    s.Tasto(12).type("a1");
    s.Tasto(11).type("0");
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("", "Elenco Prenotazioni senza Camere", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox("", "Elenco Prenotazioni senza Scheda", forms::vbOK, forms::SenzaIcona);
    // Pointing at the button takes the focus from the field being typed.
    s.Text1(3).focus();
    s.Tasto(12).hover();
    EXPECT_EQ(s.ActiveControl(), &s.Tasto(12));
    s.Tasto(12).keystroke('0', 0, '0');
    ui.verifyAllExpectationsMet();
}

}  // namespace
