// Room line entry: Enter in the arrival, departure, quantity, room number,
// room type and persons fields, as the user types them.
#include "booking_screen/camere_test_fixture.h"

namespace booking_screen::test {
namespace {

using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// Helper for driving one field's Enter step the way the keyboard does, so each test covers the key
// handling in front of InvioRigaCamera as well as the step itself.
class RigaCamera : public SchermoCamere {
protected:
    // The field emptied, the text typed and Enter pressed.
    void Invio(RIVizivNDT& s, int campo, const std::string& testo) {
        s.Text1(campo).focus();
        // Emptied first because typing adds to what the field holds: after a refused or completed
        // date the old text would join the new one.
        s.Text1(campo).SetText("");
        // The carriage return is key 13, Enter, so the step runs inside this call and a message
        // box must be expected before it.
        s.Text1(campo).type(testo + "\r");
    }
};

TEST_F(RigaCamera, ArrivalIsCompletedCheckedAndWarnsAboutPastAndDuplicateRequests) {
    // Type C is outside the W, R and A that the duplicate query leaves out, so booking 50 can be
    // reported.
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoPrenotazione", "C"}, {"NomeCliente", "D´ANNA"}});
    // Dates are stored as YYYYMMDD text, so a typed 010624 becomes 01/06/2024 and is looked up as
    // 20240601.
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240603"}});
    RIVizivNDT& s = Start();
    s.Text1(0).SetText("D´ANNA");

    ui.expectMsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data errata", vbOK, forms::vbExclamation);
    Invio(s, 15, "1/6/2024");  // another length: left as typed, then refused
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(15).Text(), "");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));

    ui.expectMsgBox("La data è inferiore ad oggi!\r\nContinuo?", "Data errata", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    // Six digits complete to 19/05/2024, a day before the screen's today; answering No empties the
    // field.
    Invio(s, 15, "190524");
    EXPECT_EQ(s.Text1(15).Text(), "");
    ui.expectMsgBox("La data è inferiore ad oggi!\r\nContinuo?", "Data errata", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // Yes returns straight away to the nights field, so the duplicate search is not run for a past
    // date.
    Invio(s, 15, "19052024");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(15).Text(), "19/05/2024");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(31));

    // The same customer arriving the same day on booking 50.
    ui.expectMsgBox("Trovata Prenotazione n. 50\r\nContinuo?", "Probabile doppia richiesta", vbNo, forms::vbExclamation | forms::vbDefaultButton2);
    // No to the duplicate question keeps the completed date, unlike No to the date question, and
    // only holds the focus back.
    Invio(s, 15, "010624");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(15).Text(), "01/06/2024");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));
    core::G().NumeroPrenotazione = 50;  // the booking never reports itself
    Invio(s, 15, "010624");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(31));
    ui.verifyAllExpectationsMet();
}

TEST_F(RigaCamera, LaterYearAsksWhenLineEightSaysSo) {
    std::vector<std::string> parametri(10, "N");
    // Line eight is index 7; the other lines stay at N so that this parameter alone turns the
    // question on.
    parametri[7] = "S";
    data.writeText("Parametri.txt", parametri);
    RIVizivNDT& s = Start();
    // The last day of the current year is still below the limit of 01/01/2025, so no question
    // comes; the next day, typed below, reaches it.
    Invio(s, 15, "311224");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(31));
    ui.expectMsgBox("La data è superiore all'anno in corso!\r\nContinuo?", "Data errata", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    Invio(s, 15, "010125");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(15).Text(), "");
}

TEST_F(RigaCamera, DepartureAndQuantity) {
    RIVizivNDT& s = Start();
    // Departure is compared with whatever arrival the screen holds: 1 June against 3 June is
    // refused and the focus goes back to the arrival.
    s.Text1(15).SetText("03/06/2024");
    ui.expectMsgBox("Il periodo non è stato inserito correttamente!", "Date errate", vbOK, forms::vbExclamation);
    Invio(s, 16, "010624");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));
    Invio(s, 16, "03062024");  // the same day passes here
    EXPECT_EQ(s.ActiveControl(), &s.Text1(17));

    // A room number is put in beforehand to show that a quantity of 2 clears it, since a line of
    // several rooms has only a type.
    s.Text1(18).SetText("101");
    Invio(s, 17, "2");
    EXPECT_EQ(s.Text1(18).Text(), "");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));
    Invio(s, 17, "1");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(18));
}

// A hotel without the suite's front desk has no guest cards and no
// out-of-service periods: a new name and a room are taken as if both files
// held nothing, and neither file is made.
TEST_F(RigaCamera, TheFrontDesksFilesAreReadAsEmptyAndNeverMade) {
    RIVizivNDT& s = Start();
    s.Text1(0).type("BIANCHI NUOVO");
    s.Text1(0).pressEnter();
    EXPECT_EQ(s.ActiveControl(), &s.Text1(1));
    // The room step reads both dates before it checks whether the room is free; without a valid
    // period it would return to the arrival.
    s.Text1(15).SetText("01/06/2024");
    s.Text1(16).SetText("03/06/2024");
    Invio(s, 18, "101");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(18).Text(), "101");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));
    // Checked after both the name and the room step have run, as either could have created a file
    // by opening it.
    EXPECT_FALSE(db::FileExists("Scheda_Cliente.mdb"));
    EXPECT_FALSE(db::FileExists("Generico.mdb"));
}

TEST_F(RigaCamera, RoomNumberIsLookedUpAndCheckedForTheStay) {
    Stanza("104", "DBL", 2, "I");
    // The stay below is 1 to 3 June, so booking 50, from 2 to 4 June, overlaps it by one night.
    Occupata(50, "102", "20240602", "20240604");
    // R marks an allotment block: its rooms are taken too, but the clerk may draw from them.
    Occupata(51, "103", "20240601", "20240610", "R");
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("01/06/2024");
    s.Text1(16).SetText("03/06/2024");

    Invio(s, 18, "999");  // unknown: a blank, silently
    EXPECT_EQ(s.Text1(18).Text(), " ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));

    ui.expectMsgBox("La camera non è agibile, controllare!", "Situazione Camere", vbOK, forms::vbExclamation);
    // The out-of-use check comes before the period and the free-room check, and leaves the number
    // in the field.
    Invio(s, 18, "104");
    EXPECT_EQ(s.Text1(18).Text(), "104");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(18));

    ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione n. 50", "Disponibilità", vbOK, forms::vbExclamation);
    // An ordinary booking gives a plain message with no choice, and the number is cleared.
    Invio(s, 18, "102");
    EXPECT_EQ(s.Text1(18).Text(), "");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(18));

    ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione (Allotment) n. 51\r\nContinuo?",
                    "Disponibilità", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // Set to 3 to show that accepting a single numbered room puts the quantity back to 1.
    s.Text1(17).SetText("3");
    Invio(s, 18, "103");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(19).Text(), "DBL");
    EXPECT_EQ(s.Text1(43).Text(), "DBL");
    EXPECT_EQ(s.Text1(17).Text(), "1");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));

    // 5 June to 3 June fails the period check before the room is tested, so no availability
    // message is expected.
    s.Text1(15).SetText("05/06/2024");  // reversed period: back to the arrival
    Invio(s, 18, "101");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));
}

TEST_F(RigaCamera, RoomTypeTakesTheQuoteDefaultsAndMustBeInTheAllotment) {
    data.add("Preventivi.mdb", "Preventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 7}, {"NumeroCamera", ""}, {"TipoCamera", "DBL"},
              {"NumeroPersone", "3"}, {"Arrangiamento", "HB"}, {"Importo", "120"}});
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("01/06/2024");
    s.Text1(16).SetText("05/06/2024");
    // No room has this type, so the field is emptied and the step ends before the quote or the
    // allotment is read.
    Invio(s, 19, "xyz");
    EXPECT_EQ(s.Text1(19).Text(), "");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));

    // The quote number must be in place before Enter on the type, which looks up quote, hotel and
    // type together.
    s.Text1(29).SetText("7");
    // A single blank, as the room step leaves it, counts as no room: the quote is then searched
    // without a room number.
    s.Text1(18).SetText(" ");
    Invio(s, 19, "dbl");
    EXPECT_EQ(s.Text1(20).Text(), "3");
    EXPECT_EQ(s.Text1(21).Text(), "HB");
    EXPECT_EQ(s.Text1(22).Text(), "120");
    EXPECT_EQ(s.Text1(43).Text(), "DBL");

    // The company's allotment block covers the stay with singles only.
    core::G().CodiceTitolareAllotment = 5;
    // D makes the block search compare the holder's code with CodiceDitta; any other value would
    // use CodiceAgenzia.
    s.TipoTitolareAllotment = "D";
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "R"}, {"CodiceDitta", 5}});
    // The block must cover the whole stay: 1 to 10 June contains 1 to 5 June. The row itself also
    // needs type R to be found.
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"NumeroCamera", "201"}, {"TipoCamera", "SGL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240610"}, {"TipoPrenotazione", "R"}});
    ui.expectMsgBox("Questo tipo di camera NON E' presente nell'Allotment,\r\nSelezionare un tipo di riferimento!",
                    "Prenotazioni", vbOK, forms::vbExclamation);
    // DBL is a known type, so it stays in the field; only the focus moves, to the list of
    // reference types.
    Invio(s, 19, "DBL");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.ActiveControl(), &s.Combo2(0));
    EXPECT_EQ(s.Text1(19).Text(), "DBL");
    Invio(s, 19, "SGL");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(20));
}

TEST_F(RigaCamera, PersonsGoOnToTheBoardWritingTheHandOffWithOptionGreater) {
    RIVizivNDT& s = Start();
    // Type and room are filled in because they become the third and fourth lines of the hand-off
    // file.
    s.Text1(19).SetText("DBL");
    s.Text1(18).SetText("101");
    Invio(s, 20, "2");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(21));
    EXPECT_FALSE(files::Exists("paxpre1.pss"));
    core::G().CodiceAssistenza = ">";
    // The window opens during the Enter below, so its handler has to be registered first.
    ui.expectDialog("ARBG", [](forms::Form& f) { f["T"](1).click(); });
    Invio(s, 20, "3");
    // A file that was not written reads as an empty list, so the comparison fails instead of the
    // test breaking off.
    EXPECT_EQ(files::ReadLines("paxpre1.pss").value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"3", "-1 ", "DBL", "101"}));
    EXPECT_EQ(s.ActiveControl(), &s.Text1(21));
}

}  // namespace
}  // namespace booking_screen::test
