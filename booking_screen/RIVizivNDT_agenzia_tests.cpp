/*
 * Runs the booking screen headless and presses Enter in the two agency fields, Text1(2) and
 * Text1(24), checking the boxes shown, the agency codes kept, the fields filled and where the
 * focus lands. A test adds its register rows and lists the boxes it expects with their answers,
 * and only then presses Enter, because the handler opens the registers and shows the boxes during
 * that key press. The fixture holds the data folder, the driver and one started screen, while
 * options such as the "=" letter go through the shared globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using forms::vbCancel;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

namespace {

class Agenzia : public ::testing::Test {
protected:
    // The option letter and the allotment reference live in globals, so they are cleared here to
    // keep them out of the next test.
    ~Agenzia() override { core::ResetGlobals(); }
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    void Agenzia_(int hotel, int codice, const std::string& nome, const std::string& tariffario = "LIS") {
        data.add("AgenzieAbituali.mdb", "AgenzieAbituali",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"RagioneSociale", nome}, {"Localita", "NAPOLI"},
                  {"Provincia", "NA"}, {"Telefono1", "081"}, {"Indirizzo", "VIA TOLEDO"}, {"CAP", "80100"},
                  {"Tariffario", tariffario}});
    }
    // Must match the text CercaAgenzia builds character for character; the town and province are
    // the fixed ones Agenzia_ writes.
    static std::string Box(const std::string& nome) {
        return nome + "\r\nlocalità : NAPOLI\r\nProvincia : NA\r\n\r\nE' l'Agenzia cercata?";
    }
    void Invio(int campo, const std::string& nome) {
        screen.Text1(campo).type(nome);
        screen.Text1(campo).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    // Sets the option as well as expecting the box, so it stays in force for later presses in the
    // same test.
    void Obbligatoria() {
        core::G().CodiceAssistenza = "=";
        ui.expectMsgBox("L'Agenzia è obbligatoria!", "Codice Mancante", vbOK, forms::vbExclamation);
    }

    // The order of these members matters: Start() runs as the initializer of screen and uses ui,
    // so ui must be declared before it.
    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

TEST_F(Agenzia, BlankFirstAgencyUnlinksAndIsRefusedOnlyWhenRequired) {
    screen.CodiceAgenziaPreno = 9;
    Invio(2, "");
    EXPECT_EQ(screen.CodiceAgenziaPreno, 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(24));

    Obbligatoria();
    Invio(2, "");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

// No to the only hit ends as Nessuna and Cancel as Annullata; only the latter counts as a missing
// agency, though the code is 0 after both.
TEST_F(Agenzia, RequiredFirstAgencyRefusesCancelButNotNoToEveryHit) {
    Agenzia_(1, 1, "VIAGGI");
    core::G().CodiceAssistenza = "=";
    screen.CodiceAgenziaPreno = 9;
    ui.expectMsgBox(Box("VIAGGI"), "Agenzie Abituali", vbNo, forms::vbQuestion);
    Invio(2, "viaggi");
    EXPECT_EQ(screen.CodiceAgenziaPreno, 0);
    // A refused hit returns before the name is copied, so these capitals do not come from the
    // register.
    EXPECT_EQ(screen.Text1(2).Text(), "VIAGGI");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(24));

    // Set again so that the 0 expected below can only come from this second press.
    screen.CodiceAgenziaPreno = 9;
    ui.expectMsgBox(Box("VIAGGI"), "Agenzie Abituali", vbCancel, forms::vbQuestion);
    Obbligatoria();
    screen.Text1(2).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(screen.CodiceAgenziaPreno, 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

TEST_F(Agenzia, NameRangeOfHotelOne) {
    Agenzia_(1, 1, "VIAGIO");
    Agenzia_(1, 2, "VIAGGIMONDO");
    Agenzia_(1, 3, "VIAGGI E TURISMO");
    Agenzia_(2, 4, "VIAGGI BIS");
    Agenzia_(1, 5, "VIAGGI");
    for (const char* nome : {"VIAGGI", "VIAGGI E TURISMO", "VIAGGIMONDO"})
        ui.expectMsgBox(Box(nome), "Agenzie Abituali", vbNo, forms::vbQuestion);
    Invio(2, "viaggi");
}

TEST_F(Agenzia, TakenWithoutReplacingLinksNotesAndName) {
    Agenzia_(1, 5, "VIAGGI SRL");
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 3}, {"CodiceCliente", 5}, {"NumeroNota", 1}, {"Urgente", 1},
              {"Nota", "COMMISSIONE 10"}});
    // A value unlike the register's 081, so an unwanted copy of the telephone would show.
    screen.Text1(3).SetText("555");
    for (int campo : {2, 24}) {
        ui.expectMsgBox(Box("VIAGGI SRL"), "Agenzie Abituali", vbYes, forms::vbQuestion);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        // The urgent note comes after the question and despite its No, since only the copying of
        // the data depends on that answer.
        ui.expectMsgBox("COMMISSIONE 10\r\n", "Informazioni urgenti", vbOK, forms::vbInformation);
        Invio(campo, "viaggi");
        EXPECT_EQ(screen.Text1(campo).Text(), "VIAGGI SRL");
    }
    EXPECT_EQ(screen.CodiceAgenziaPreno, 5);
    EXPECT_EQ(screen.CodiceAgenzia2Preno, 5);
    EXPECT_EQ(screen.Text1(3).Text(), "555");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(26));
}

TEST_F(Agenzia, CalendarCodeGoesToTheCalendarOnlyFromTheFirstAgency) {
    Agenzia_(1, 5, "VIAGGI", "CAL1");
    // The calendar is looked up by Sigla alone, so a row of hotel 3 still counts.
    data.add("Calendari.mdb", "Calendari", {{"NumeroHotel", 3}, {"Sigla", "CAL1"}, {"Data", "20240101"}});
    // Each case gives the field, then what Text1(27) and Text1(6) must hold. From field 2 CAL1 is
    // found among the calendars and goes to 27, leaving L0; from field 24 nothing is looked up, so
    // CAL1 goes to 6 and C0 stays.
    struct Caso {
        int campo;
        std::string calendario, listino;
    } casi[] = {{2, "CAL1", "L0"}, {24, "C0", "CAL1"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        // Both boxes are reset each round, or the CAL1 left in 27 by the first case would hide
        // what the second does.
        screen.Text1(27).SetText("C0");
        screen.Text1(6).SetText("L0");
        ui.expectMsgBox(Box("VIAGGI"), "Agenzie Abituali", vbYes, forms::vbQuestion);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        Invio(c.campo, "viaggi");
        EXPECT_EQ(screen.Text1(27).Text(), c.calendario);
        EXPECT_EQ(screen.Text1(6).Text(), c.listino);
        const std::pair<int, std::string> copiati[] = {
            {3, "081"}, {11, "VIA TOLEDO"}, {12, "80100"}, {13, "NAPOLI"}, {14, "NA"}};
        for (const auto& [i, t] : copiati) EXPECT_EQ(screen.Text1(i).Text(), t) << "Text1(" << i << ")";
    }
}

TEST_F(Agenzia, EmptiedSecondAgencyDropsItsLink) {
    screen.CodiceAgenzia2Preno = 9;
    Invio(24, "");
    EXPECT_EQ(screen.CodiceAgenzia2Preno, 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(26));
}

// Unlike the first agency, whose code is zeroed before the search, the second is written only when
// a hit is taken, so 9 survives.
TEST_F(Agenzia, SecondAgencyKeepsItsCodeOnNoOrCancel) {
    Agenzia_(1, 5, "VIAGGI");
    screen.CodiceAgenzia2Preno = 9;
    ui.expectMsgBox(Box("VIAGGI"), "Agenzie Abituali", vbCancel, forms::vbQuestion);
    Invio(24, "viaggi");
    EXPECT_EQ(screen.CodiceAgenzia2Preno, 9);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(26));
}

TEST_F(Agenzia, ReferringToTheAgencysAllotmentListsItsRoomTypes) {
    Agenzia_(1, 5, "VIAGGI");
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "R"}, {"CodiceAgenzia", 5},
              {"CodiceDitta", 0}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "SUI"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "1"}, {"DataArrivo", "20240601"}, {"TipoPrenotazione", "R"}});
    screen.Combo2->AddItem("DOP");  // what a company entry left
    ui.expectMsgBox(Box("VIAGGI"), "Agenzie Abituali", vbYes, forms::vbQuestion);
    // The allotment questions come before the one about replacing the data, because the allotment
    // is searched as soon as the hit is taken.
    ui.expectMsgBox("Esiste un Allotment per questa Agenzia\r\nControllare la situazione delle Vendite?",
                    "Ricerca Allotments", vbNo, forms::vbQuestion);
    ui.expectMsgBox("Fare riferimento all'Allotment?", "Ricerca Allotments", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    Invio(2, "viaggi");
    EXPECT_EQ(core::G().CodiceAllotment, 60);
    EXPECT_EQ(screen.TipoTitolareAllotment, "A");
    EXPECT_TRUE(screen.Combo2->Enabled());
    // A count of one shows that the old DOP was cleared and not merely added to.
    ASSERT_EQ(screen.Combo2->ListCount(), 1);
    EXPECT_EQ(screen.Combo2->Text(), "SUI");
}

}  // namespace
