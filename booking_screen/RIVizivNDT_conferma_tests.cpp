// "Co&nferma camere": the room line into the booked-rooms list, its checks
// and messages, the room count, the price column.
#include <tuple>

#include "booking_screen/camere_test_fixture.h"
#include "core/testo.h"

namespace booking_screen::test {
namespace {

using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

class Conferma : public SchermoCamere {};

TEST_F(Conferma, TypedLineIsConfirmedIntoTheListAndTheFieldsEmptied) {
    RIVizivNDT& s = Start();
    Campi(s, "010624", "03/06/2024", "101", "dbl", "1", "3", "90");
    s.Text1(23).SetText("vista mare");
    s.Text1(35).SetText("piano alto");
    s.Tasto(10).click();

    RigaCameraPreno attesa = Riga("101", "01/06/2024", "03/06/2024");
    attesa.Persone = 3;
    attesa.Note = "VISTA MARE";
    attesa.Preferenze = "piano alto";  // kept as typed
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    const std::string linea = s.List1(2).List(0);
    EXPECT_EQ(linea, attesa.Build());
    EXPECT_EQ(linea.substr(0, 39), "  1 DBL    101    01/06/2024 03/06/2024");
    EXPECT_EQ(linea.substr(141, 3), "003");
    EXPECT_EQ(linea.substr(152, 8), "   90,00");
    EXPECT_EQ(s.Label1(35).Caption(), "  1");
    for (int i : {17, 18, 19, 20, 21, 22, 23, 28, 35, 43}) EXPECT_EQ(s.Text1(i).Text(), "") << i;
    EXPECT_EQ(s.Text1(15).Text(), "01/06/2024");  // the dates stay for the next room
    EXPECT_EQ(s.Text1(16).Text(), "03/06/2024");
    EXPECT_EQ(s.Combo7(0).Text(), " ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));
}

TEST_F(Conferma, SecondLineOfTheSameRoomMayStartOnTheChangeoverDayButNotOverlap) {
    RIVizivNDT& s = Start();
    Campi(s, "01/06/2024", "03/06/2024", "101");
    s.Tasto(10).click();
    Campi(s, "03/06/2024", "05/06/2024", "101");
    s.Tasto(10).click();
    EXPECT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(s.Label1(35).Caption(), "  2");

    Campi(s, "04/06/2024", "06/06/2024", "101");
    ui.expectMsgBox("La camera è già stata assegnata!", "Prenotazioni", vbOK, forms::vbExclamation);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(s.Label1(35).Caption(), "  2");
    EXPECT_EQ(s.Text1(19).Text(), "DBL");  // a refused line keeps its normalised fields
    EXPECT_EQ(s.Text1(22).Text(), "90,00");
}

TEST_F(Conferma, RoomTakenByAnotherBookingIsRefusedAnAllotmentBlockAsksFirst) {
    Occupata(50, "102", "20240602", "20240604");
    Occupata(51, "103", "20240601", "20240610", "R");
    RIVizivNDT& s = Start();
    Campi(s, "01/06/2024", "03/06/2024", "102");
    ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione n. 50", "Disponibilità", vbOK, forms::vbExclamation);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), 0);

    for (int risposta : {vbNo, vbYes}) {
        Campi(s, "01/06/2024", "03/06/2024", "103");
        ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione (Allotment) n. 51\r\nContinuo?",
                        "Disponibilità", risposta, forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].NumeroCamera, "103");
}

TEST_F(Conferma, DateQuantityAndPersonsChecks) {
    RIVizivNDT& s = Start();
    Occupata(50, "102", "20240609", "20240612");
    // The same day: the period message, and the room check still runs.
    Campi(s, "10/06/2024", "10/06/2024", "102");
    ui.expectMsgBox("Il periodo non può essere inferiore a un giorno!", "Data errata", vbOK, forms::vbExclamation);
    ui.expectMsgBox(forms::StartsWith("La camera non è disponibile!"), "Disponibilità", vbOK, forms::vbExclamation);
    s.Tasto(10).click();
    // Departure before arrival, persons blank: refused without a word.
    for (auto campi : {std::vector<std::string>{"05/06/2024", "03/06/2024", "1", " "},
                       std::vector<std::string>{"01/06/2024", "03/06/2024", "1", ""}}) {
        Campi(s, campi[0], campi[1], "", "DBL", campi[2], campi[3]);
        s.Tasto(10).click();
    }
    // A date that is no day of the calendar is said.
    Campi(s, "31/06/2024", "03/07/2024", "", "DBL", "1", "2");
    ui.expectMsgBox("La data di arrivo 31/06/2024 non esiste!\r\nInserirla nel formato gg/mm/aaaa.", "Data errata", vbOK,
                    forms::vbExclamation);
    s.Tasto(10).click();
    // No quantity, or 0: the user is told what is missing.
    for (const char* quantita : {"", "0"}) {
        Campi(s, "01/06/2024", "03/06/2024", "", "DBL", quantita, "2");
        ui.expectMsgBox("Manca la quantità delle camere (Qnt)!", "Prenotazioni", vbOK, forms::vbExclamation);
        s.Tasto(10).click();
        EXPECT_EQ(s.List1(2).ListCount(), 0);
    }
    // An arrival in the past asks; Yes takes it.
    for (int risposta : {vbNo, vbYes}) {
        Campi(s, "19/05/2024", "21/05/2024", "101");
        ui.expectMsgBox("La data è inferiore ad oggi!\r\nContinuo?", "Data errata", risposta, forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(10).click();
    }
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].Arrivo, "19/05/2024");
    // A room type first booked that no room of the hotel has.
    Campi(s, "01/06/2024", "03/06/2024", "101");
    s.Text1(43).SetText("SUITE");
    s.Tasto(10).click();
    EXPECT_EQ(s.List1(2).ListCount(), 1);
}

// An arrival or departure typed without Enter that is no day of the
// calendar is said, naming the box, and the line is refused: it used to be
// refused without a word. A line of real dates is then confirmed.
TEST_F(Conferma, AnImpossibleDateTypedWithoutEnterIsSaid) {
    RIVizivNDT& s = Start();
    const struct {
        const char *dal, *al, *messaggio;
    } casi[] = {
        {"31/04/2027", "03/05/2027", "La data di arrivo 31/04/2027 non esiste!"},
        {"310427", "03/05/2027", "La data di arrivo 31/04/2027 non esiste!"},  // completed as Enter would
        {"29/02/2027", "03/03/2027", "La data di arrivo 29/02/2027 non esiste!"},
        {"28/06/2027", "31/06/2027", "La data di partenza 31/06/2027 non esiste!"},
        {"28/06/2027", "01/13/2027", "La data di partenza 01/13/2027 non esiste!"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        Campi(s, c.dal, c.al, "101");
        ui.expectMsgBox(std::string(c.messaggio) + "\r\nInserirla nel formato gg/mm/aaaa.", "Data errata", vbOK,
                        forms::vbExclamation);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.List1(2).ListCount(), 0);
    }
    Campi(s, "28/02/2027", "03/03/2027", "101");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].Arrivo, "28/02/2027");
}

TEST_F(Conferma, RoomCountIsRightAlignedInThreeCharactersOrWrittenWhole) {
    RIVizivNDT& s = Start();
    // Each line on its own arrival: two lines by type of one type, quantity
    // and arrival would be one line.
    for (auto [prima, quantita, dopo, dal] :
         {std::tuple{" ", "2", "  2", "01/06/2024"}, std::tuple{"  9", "2", " 11", "02/06/2024"},
          std::tuple{"998", "5", "1003", "01/06/2024"}}) {
        s.Label1(35).SetCaption(prima);
        Campi(s, dal, "03/06/2024", "", "DBL", quantita);
        s.Tasto(10).click();
        EXPECT_EQ(s.Label1(35).Caption(), dopo);
    }
    const RigaCameraPreno r = Lista(s)[0];
    EXPECT_EQ(r.Quantita, "2");
    EXPECT_EQ(r.NumeroCamera, "");
}

// The price column is 8 characters: a price from 10.000,00 drops its
// thousands points to fit; one that cannot fit even so is refused, so no
// later column ever moves.
TEST_F(Conferma, PriceKeepsWithinItsEightColumns) {
    RIVizivNDT& s = Start();
    // Each line on nights of its own: two lines by type of one type,
    // quantity and arrival at two prices would be refused.
    for (auto [prezzo, video, colonna, dal, al] :
         {std::tuple{"", "0,00", "    0,00", "01/06/2024", "03/06/2024"},
          std::tuple{"1200", "1.200,00", "1.200,00", "03/06/2024", "05/06/2024"},
          std::tuple{"12345,5", "12.345,50", "12345,50", "05/06/2024", "07/06/2024"}}) {
        Campi(s, dal, al, "", "DBL", "1", "2", prezzo);
        s.Text1(28).SetText("7");
        s.Text1(35).SetText("TERRAZZA");
        s.Tasto(10).click();
        const std::string linea = s.List1(2).List(s.List1(2).ListCount() - 1);
        EXPECT_EQ(linea.size(), RigaCameraPreno::Lunghezza);
        EXPECT_EQ(linea.substr(152, 8), colonna);
        const RigaCameraPreno r = RigaCameraPreno::Parse(linea);
        EXPECT_EQ(r.GiorniPacchetto, "7");
        EXPECT_EQ(r.Preferenze, "TERRAZZA");
        EXPECT_EQ(core::FormattaCampo(r.Prezzo, 2), video);  // what the pick shows again
    }
    // Beyond what the column holds the price is refused as typed, naming its box.
    Campi(s, "01/06/2024", "03/06/2024", "", "DBL", "1", "2", "123456");
    ui.expectMsgBox("Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99!", "Prenotazioni", vbOK,
                    forms::vbExclamation);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), 3);
    EXPECT_EQ(s.Text1(22).Text(), "123456");
}

// A room's price has no sign: one typed with it is refused with the box's
// range and the line is not confirmed; nor is one with anything beside the
// number, and the line takes the amount its check read.
TEST_F(Conferma, ANegativePriceIsRefusedAndAPriceIsTakenAsItWasChecked) {
    RIVizivNDT& s = Start();
    for (const char* prezzo : {"-86", "-0,01", "-86,00", "86 euro"}) {
        SCOPED_TRACE(prezzo);
        Campi(s, "01/06/2024", "03/06/2024", "", "DBL", "1", "2", prezzo);
        ui.expectMsgBox("Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99!", "Prenotazioni", vbOK,
                        forms::vbExclamation);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.List1(2).ListCount(), 0);
    }
    Campi(s, "01/06/2024", "03/06/2024", "", "DBL", "1", "2", "86");
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(s.List1(2).List(0).substr(152, 8), "   86,00");
}

TEST_F(Conferma, OfferOfTheArrangementSheetAndAllotmentTypeGoIntoTheLine) {
    RIVizivNDT& s = Start();
    core::G().OffertaArrangiamento = "PROMO";
    s.Combo2->AddItem("SGL");
    s.Combo2->SetText("SGL");
    Campi(s, "01/06/2024", "03/06/2024", "101");
    s.Tasto(10).click();
    EXPECT_EQ(Lista(s)[0].Offerta, "PROMO");
    EXPECT_EQ(Lista(s)[0].TipoAllotment, "");  // no allotment on the booking
    EXPECT_EQ(core::G().OffertaCamera, "");

    core::G().CodiceTitolareAllotment = 5;
    Campi(s, "01/06/2024", "03/06/2024", "102");
    s.Tasto(10).click();
    EXPECT_EQ(Lista(s)[1].TipoAllotment, "SGL");
}

// A load empties the room boxes of the card shown before, as a new card has
// them; the nights are those of the loaded period. "Co&nferma camere" then
// builds the next line from what is typed for it alone.
TEST_F(Conferma, ALoadLeavesNoValueOfThePreviousCardInTheRoomBoxes) {
    Occupata(41, "102", "20240601", "20240604");
    RIVizivNDT& s = Start();
    // The card before: a line half typed, an allotment type, a type first
    // booked, a preparation.
    Campi(s, "10/06/2024", "11/06/2024", "103");
    s.Text1(31).SetText("1");
    s.Text1(23).SetText("NOTA");
    s.Text1(28).SetText("7");
    s.Text1(35).SetText("PIANO ALTO");
    s.Text1(43).SetText("SGL");
    s.Combo2->SetEnabled(true);
    s.Combo2->AddItem("SGL");
    s.Combo2->SetText("SGL");
    s.Combo7(0).SetText("CUL");
    s.Text1(38).SetText("CULLA");

    core::G().NumeroPrenotazione = 41;
    s.RecuperaPrenotazione();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(15).Text(), "01/06/2024");
    EXPECT_EQ(s.Text1(16).Text(), "04/06/2024");
    EXPECT_EQ(s.Text1(31).Text(), "3");
    for (int i : {17, 18, 19, 20, 21, 22, 23, 28, 35, 38, 43}) EXPECT_EQ(s.Text1(i).Text(), "") << i;
    EXPECT_EQ(s.Combo2->Text(), "");
    EXPECT_EQ(s.Combo2->ListCount(), 0);
    EXPECT_FALSE(s.Combo2->Enabled());
    EXPECT_EQ(s.Combo7(0).Text(), " ");

    s.Text1(17).SetText("1");
    s.Text1(18).SetText("101");
    s.Text1(19).SetText("DBL");
    s.Text1(20).SetText("2");
    s.Text1(21).SetText("BB");
    s.Text1(22).SetText("90");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    const std::vector<RigaCameraPreno> righe = Lista(s);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1].Build(), Riga("101", "01/06/2024", "04/06/2024").Build());
}

// "Pacc" is a count of days: with a sign, or beyond its three characters, it
// is refused at Enter and, typed without Enter, at "Co&nferma camere", and the
// line is not confirmed; an empty box is taken as before.
TEST_F(Conferma, PackageDaysWithASignOrBeyondTheBoxAreRefused) {
    const char* messaggio = "Pacc: il valore deve essere un numero fra 0 e 999!";
    RIVizivNDT& s = Start();
    for (const char* pacc : {"-1", "1000", "99999999999", "1,5"}) {
        SCOPED_TRACE(pacc);
        Campi(s, "01/06/2024", "04/06/2024", "101");
        s.Text1(28).focus();
        s.Text1(28).SetText(pacc);
        ui.expectMsgBox(messaggio, "Prenotazioni", vbOK, forms::vbExclamation);
        s.Text1(28).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.ActiveControl(), &s.Text1(28));

        ui.expectMsgBox(messaggio, "Prenotazioni", vbOK, forms::vbExclamation);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.List1(2).ListCount(), 0);
    }
    Campi(s, "01/06/2024", "04/06/2024", "101");
    s.Text1(28).SetText("3");
    s.Text1(28).pressEnter();
    EXPECT_EQ(s.ActiveControl(), &s.Text1(22));
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].GiorniPacchetto, "3");
    Campi(s, "01/06/2024", "04/06/2024", "102");
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(Lista(s)[1].GiorniPacchetto, "0");
}

// The room line's counts and price, typed without Enter, are read as typed
// at "Co&nferma camere", before anything cleans them: refused naming the
// box, the line not confirmed and the text left as typed; a price with its
// thousands point is taken as the number shown.
TEST_F(Conferma, TheLinesCountsAndPriceAreReadAsTyped) {
    RIVizivNDT& s = Start();
    const std::string punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    struct Casella {
        int campo;
        const char* nome;
        bool importo;
    };
    const Casella caselle[] = {{17, "Qnt", false}, {20, "Pers", false}, {28, "Pacc", false}, {22, "Prezzo", true}};
    struct Scritto {
        const char* testo;
        bool puntoFuoriPosto;
    };
    const Scritto scritti[] = {{"0.125", true}, {"12.345", false}, {"1.234.567,50", false}, {"-5", false},
                               {"99999999999", false}, {"3,125", false}, {"1e9", false}, {"2O", false}};
    for (const Casella& c : caselle) {
        for (const Scritto& w : scritti) {
            if (c.importo && std::string(w.testo) == "12.345") continue;  // taken: below
            SCOPED_TRACE(std::string(c.nome) + " " + w.testo);
            Campi(s, "01/06/2024", "03/06/2024", "101");
            s.Text1(28).SetText("");
            s.Text1(c.campo).focus();
            s.Text1(c.campo).SetText(w.testo);
            const std::string limiti = c.importo ? "0,00 e 99.999,99" : "0 e 999";
            ui.expectMsgBox(std::string(c.nome) + ": il valore deve essere un numero fra " + limiti +
                                (w.puntoFuoriPosto ? punto : "") + "!",
                            "Prenotazioni", vbOK, forms::vbExclamation);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(s.List1(2).ListCount(), 0);
            EXPECT_EQ(s.Text1(c.campo).Text(), w.testo);
            EXPECT_EQ(s.ActiveControl(), &s.Text1(c.campo));
        }
    }
    Campi(s, "01/06/2024", "03/06/2024", "101", "DBL", "1", "2", "12.345");
    s.Text1(28).SetText("");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(s.List1(2).List(0).substr(152, 8), "12345,00");
}

}  // namespace
}  // namespace booking_screen::test
