// The room lists: a booked line picked back, changed and reconfirmed or
// dropped, a period carried to every room, the automatic assignment, and the
// rooms picked on the availability chart.
#include "booking_screen/camere_test_fixture.h"
#include "core/modifica.h"
#include "platform/text/text.h"

namespace booking_screen::test {
namespace {

using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// Drives the booking card's room list through the screen itself and checks the list, the room
// fields, the message boxes and the database rows. A pick in List1(2) takes the line out of the
// list and into the room fields, and its room is kept in CameraScelta until Tasto(10) confirms it,
// which lists it again. Tasto(0) saves the booking, and List1(1) holds the lines that come from
// the availability chart. Expected messages are queued before the action that raises them, with
// the answer to give. The fixture's Start() comes after the rows or files that the screen must
// find when it opens.
class ListeCamere : public SchermoCamere {
protected:
    // Writes the lines straight into the list, past the confirm button, so the caller must pass
    // the matching counter. The counter is the sum of rooms, not of lines: one numbered room plus
    // a line of quantity 2 gives "  3". It is compared as text, so its leading blanks count.
    void Elenco(RIVizivNDT& s, const std::vector<RigaCameraPreno>& righe, const char* contatore) {
        s.List1(2).Clear();
        for (const auto& r : righe) s.List1(2).AddItem(r.Build());
        s.Label1(35).SetCaption(contatore);
    }
    // Adds a guest row for the booking still without a number, which is stored under -1. The
    // customer number is taken from the room number, so the room must be numeric: std::stoi throws
    // on anything else.
    void Ospite(const std::string& camera) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCliente", std::stoi(camera)},
                  {"NumeroCamera", camera}, {"TipoCamera", "DBL"}});
    }
};

// Follows one line through pick, change and confirm. Price and offer are set on it to show that
// values not touched in between survive the trip through the fields.
TEST_F(ListeCamere, PickedLineIsChangedAndReconfirmedWithItsChargeLines) {
    RIVizivNDT& s = Start();
    RigaCameraPreno a = Riga("101", "01/06/2024", "03/06/2024");
    a.Prezzo = "1.200,00";
    a.Offerta = "PROMO";
    Elenco(s, {a, Riga("", "01/06/2024", "03/06/2024", "2")}, "  3");
    // Charge lines are tied to a room by an asterisk and its number. This row has to follow the
    // room when its period changes below.
    Addebito("*101", "20240601", "20240603");

    s.List1(2).select(0);
    // The picked line has left the list and its single room has left the counter: 3 - 1 = 2.
    EXPECT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(s.Label1(35).Caption(), "  2");
    EXPECT_EQ(s.Text1(15).Text(), "01/06/2024");
    // The nights of the stay, worked out from the dates: from 1 to 3 June gives 2.
    EXPECT_EQ(s.Text1(31).Text(), "2");
    EXPECT_EQ(s.Text1(17).Text(), "1");
    EXPECT_EQ(text::Trim(s.Text1(18).Text()), "101");
    EXPECT_EQ(s.Text1(20).Text(), "2");
    EXPECT_EQ(s.Text1(22).Text(), "1.200,00");
    // The offer goes to a global, not to a room field, and from there it must come back into the
    // line on confirm.
    EXPECT_EQ(core::G().OffertaCamera, "PROMO");
    EXPECT_EQ(text::Trim(s.CameraScelta), "101");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));

    s.Text1(16).SetText("04/06/2024");
    // The departure differs from the one picked, which is what raises this question. A line
    // confirmed with its period unchanged raises none, as other tests here rely on. No keeps the
    // new period to this line alone.
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    // A confirmed line is added at the end, not at its old place. Room 101 was row 0 and is now
    // row 1, after the line without a number.
    const RigaCameraPreno r = Lista(s)[1];
    EXPECT_EQ(r.Partenza, "04/06/2024");
    EXPECT_EQ(r.Prezzo, "1.200,00");
    EXPECT_EQ(r.Offerta, "PROMO");
    EXPECT_EQ(s.Label1(35).Caption(), "  3");
    // The existing charge row was stretched to the new departure: one row remains, not an old one
    // beside a new one.
    EXPECT_EQ(Addebiti("*101"), (std::vector<std::string>{"20240601-20240604"}));
    // An empty CameraScelta means that no pick is waiting any more.
    EXPECT_EQ(s.CameraScelta, "");
    EXPECT_EQ(Lista(s)[0].Partenza, "03/06/2024");  // the other line keeps its period
}

// Goes through both answers to the question raised when a second line is picked while the first
// still waits. Room 102 has a charge row too, to show that only the dropped room loses its rows.
TEST_F(ListeCamere, APickNotReconfirmedIsDroppedWithItsSideRowsOnlyOnYes) {
    RIVizivNDT& s = Start();
    Elenco(s, {Riga("101", "01/06/2024", "03/06/2024"), Riga("102", "01/06/2024", "03/06/2024")}, "  2");
    Addebito("*101", "20240601", "20240603");
    Addebito("*102", "20240601", "20240603");
    Ospite("101");
    data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCamera", "101"}, {"DataArrivo", "20240601"}});
    // Room 101 goes to the fields, so row 0 of the list is now room 102, and the next pick of row
    // 0 is a pick of another line.
    s.List1(2).select(0);
    s.List1(2).SetListIndex(-1);

    // No cancels the new pick: 101 stays in the fields, 102 stays in the list and the charge row
    // of 101 is kept.
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(text::Trim(s.Text1(18).Text()), "101");  // nothing changed
    EXPECT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Addebiti("*101").size(), 1u);

    s.List1(2).SetListIndex(-1);
    // Yes gives up room 101 for good and goes on with the pick of 102. The list is then empty and
    // the counter is 0, since 101 was dropped and 102 is out in the fields.
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(text::Trim(s.Text1(18).Text()), "102");
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    EXPECT_EQ(s.Label1(35).Caption(), "  0");
    EXPECT_TRUE(Addebiti("*101").empty());
    // Room 102 is only picked, not dropped, so its charges must still be there.
    EXPECT_EQ(Addebiti("*102").size(), 1u);
    // The guest and the subaccount row were added for room 101 alone, so a count of zero over the
    // whole table shows that the drop reached both archives.
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"), 0);
    EXPECT_EQ(data.count("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"), 0);
}

// A refused change of a picked line puts it back as it was picked: nothing
// waits for a reconfirmation, nothing is held out of the list.
TEST_F(ListeCamere, ARefusedReconfirmationPutsThePickedLineBack) {
    // Booking 50 holds room 102 for the same nights, so moving the picked line from 101 to 102
    // must be refused.
    Occupata(50, "102", "20240601", "20240603");
    RIVizivNDT& s = Start();
    Elenco(s, {Riga("101", "01/06/2024", "03/06/2024"), Riga("103", "01/06/2024", "03/06/2024")}, "  2");
    // The whole text of the line is kept for comparison. It must return unchanged and to its own
    // row 0, unlike a confirmed line, which goes to the end.
    const std::string linea = s.List1(2).List(0);
    s.List1(2).select(0);
    s.Text1(18).SetText("102");
    ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione n. 50", "Disponibilità", vbOK, forms::vbExclamation);
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(s.List1(2).List(0), linea);
    EXPECT_EQ(s.Label1(35).Caption(), "  2");
    EXPECT_EQ(text::Trim(s.CameraScelta), "");
    EXPECT_EQ(text::Trim(s.Text1(18).Text()), "");
    // Another line is picked without a question.
    s.List1(2).SetListIndex(-1);
    // Row 1 is room 103 only because 101 went back to row 0.
    s.List1(2).select(1);
    ui.verifyAllExpectationsMet();
}

// A picked line without a room number waits as one with a number does: the
// save stops on it until it is reconfirmed, and nothing of it is lost.
TEST_F(ListeCamere, APickedLineWithoutARoomMustBeReconfirmedBeforeTheSave) {
    data.writeText("opg1.txt", {"Mario"});
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    // The last number given out is 41, so the two saves below must receive 42 and 43.
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    RIVizivNDT& s = Start();
    s.Text1(0).type("rossi");
    s.Text1(4).type("4");
    Elenco(s, {Riga("101", "01/06/2024", "03/06/2024"), Riga("", "01/06/2024", "03/06/2024", "2")}, "  3");
    // A line with no room number first offers the automatic assignment. No leaves the line picked,
    // with its quantity of 2 in the room fields.
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.List1(2).select(1);
    ui.verifyAllExpectationsMet();

    // Only the start of the message is compared here; the text after it describes the waiting line
    // and is checked in the second half of the test.
    const auto avviso = forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata:");
    ui.expectMsgBox(avviso, "Registra prenotazione", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The save wrote no room at all, not even room 101, which was listed and not in question.
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione"), 0);
    EXPECT_EQ(s.Text1(17).Text(), "2") << "the line still waits in the room fields";

    // The reconfirmed line is back in the list, so the same save now goes through without the
    // warning.
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42"), 2);
    // The line without a number stays one row with quantity 2; it is not split into two rows of
    // one room.
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42 and QuantitàCamere = 2"), 1);

    // Yes saves the line as it was picked, never without it; the booking
    // after the save starts with nothing waiting.
    Elenco(s, {Riga("101", "05/06/2024", "07/06/2024"), Riga("", "05/06/2024", "07/06/2024", "2")}, "  3");
    s.Text1(0).type("verdi");
    s.Text1(4).type("4");
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.List1(2).select(1);
    // The quantity in the field is changed but not confirmed. The warning must still say 2 DBL and
    // the saved row must hold 2, because Yes takes the line as picked and ignores the edited
    // field.
    s.Text1(17).SetText("1");
    ui.expectMsgBox(forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata:\r\n2 DBL dal "
                                      "05/06/2024 al 07/06/2024 ("),
                    "Registra prenotazione", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Numero assegnato : 43", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 43"), 2);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 43 and QuantitàCamere = 2"), 1);
    // The card is empty after the save, so a further save stops at the required fields. A pick
    // left over from the saved booking would have raised its own question first.
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

// A line picked from one booking is no line of the next one loaded: the save
// of that one asks nothing about it and drops none of its rows.
TEST_F(ListeCamere, LoadingAnotherBookingForgetsThePickedLine) {
    // Both bookings have room 101, so a pick remembered from booking 7 would match the charge and
    // guest rows of booking 8 and could remove them.
    Occupata(7, "101", "20240601", "20240603");
    Occupata(8, "101", "20240610", "20240612");
    Addebito("*101", "20240610", "20240612", 8);
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 8}, {"NumeroCliente", 1}, {"NumeroCamera", "101"}});
    RIVizivNDT& s = Start();
    // The number that ends the line names the booking to load: 000007 loads booking 7.
    s.List1(1).AddItem("   101 01/06/2024 03/06/2024 C 000007");
    s.List1(1).AddItem("   101 10/06/2024 12/06/2024 C 000008");
    s.List1(1).select(0);
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    s.List1(2).select(0);
    ASSERT_EQ(text::Trim(s.CameraScelta), "101");

    // The first line left List1(1) when it was picked, so row 0 is now booking 8.
    s.List1(1).select(0);
    ASSERT_EQ(core::G().NumeroPrenotazione, 8);
    EXPECT_EQ(s.CameraScelta, "");
    // Without the number of persons the save ends at the required fields. That message is the only
    // one expected, so a question about room 101 of the earlier booking would show up here.
    s.Text1(4).SetText("");
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Addebiti("*101", 8), std::vector<std::string>{"20240610-20240612"});
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione = 8"), 1);
}

// One line's new period is applied to the whole list, room by room: a room that is taken keeps its
// old dates and does not stop the others.
TEST_F(ListeCamere, PeriodIsCarriedToEveryRoomWhereTheRoomIsFree) {
    // The new period, 2 to 5 June, meets this booking on the night of 4 June. The old one, 1 to 3
    // June, does not touch it.
    Occupata(50, "103", "20240604", "20240606");
    RIVizivNDT& s = Start();
    Elenco(s, {Riga("101", "01/06/2024", "03/06/2024"), Riga("102", "01/06/2024", "03/06/2024"),
               Riga("103", "01/06/2024", "03/06/2024"), Riga("", "01/06/2024", "03/06/2024")},
           "  4");
    Addebito("*102", "20240601", "20240603");
    Addebito("*103", "20240601", "20240603");
    s.List1(2).select(0);
    s.Text1(15).SetText("02/06/2024");
    s.Text1(16).SetText("05/06/2024");
    // The change reaches the other lines only after two questions, and both must be answered Yes.
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("ATTENZIONE!\r\nConfermando questa operazione tutte le camere di questa prenotazione\r\n"
                    "avranno lo stesso periodo di quella appena inserita!\r\nContinuo?",
                    "Prenotazioni", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // Room 103 is taken in the new period: one message per refused date.
    ui.expectMsgBox("Attenzione! Trovata Prenotazione n. 50", "Operazione non completa", vbOK, forms::vbExclamation);
    ui.expectMsgBox("Attenzione! Trovata Prenotazione n. 50", "Operazione non completa", vbOK, forms::vbExclamation);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();

    std::vector<std::string> periodi;
    for (const auto& r : Lista(s)) periodi.push_back(r.NumeroCamera + " " + r.Arrivo + "-" + r.Partenza);
    // Room 101 comes last because it was picked and then added again at the end. Room 103 keeps 1
    // to 3 June, and the line without a number takes the new dates like 102.
    EXPECT_EQ(periodi, (std::vector<std::string>{"102 02/06/2024-05/06/2024", "103 01/06/2024-03/06/2024",
                                                  " 02/06/2024-05/06/2024", "101 02/06/2024-05/06/2024"}));
    // The charge lines move with their room: those of 102 take both new dates.
    EXPECT_EQ(Addebiti("*102"), (std::vector<std::string>{"20240602-20240605"}));
    EXPECT_EQ(Addebiti("*103"), (std::vector<std::string>{"20240601-20240603"}));  // its room kept its period
    EXPECT_EQ(s.CameraScelta, "");
    // The arrival remembered from the pick must be cleared together with the room.
    EXPECT_EQ(s.ArrivoPrecedente, "");
}

// The period carried to every room fails part-way (a write refused, its
// error shown) after the picked line is listed again: the pick is over all the same, so that
// neither the next pick nor the save asks about a line already confirmed,
// and none puts it back a second time.
TEST_F(ListeCamere, APickIsOverOnceItsLineIsListedThoughTheCarriedPeriodFails) {
    RIVizivNDT& s = Start();
    Elenco(s, {Riga("101", "01/06/2024", "03/06/2024"), Riga("102", "01/06/2024", "03/06/2024")}, "  2");
    s.List1(2).select(0);
    s.Text1(15).SetText("02/06/2024");
    s.Text1(16).SetText("05/06/2024");
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("ATTENZIONE!\r\nConfermando questa operazione tutte le camere di questa prenotazione\r\n"
                    "avranno lo stesso periodo di quella appena inserita!\r\nContinuo?",
                    "Prenotazioni", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // Armed after the pick and before the confirm, so that the failure falls within the carrying
    // of the period to the other rooms.
    core::FallisciAlPasso("periodo-tutte");
    ui.expectMsgBox("Errore provocato al passo periodo-tutte.", "Inserimento / Modifica Prenotazione", vbOK,
                    forms::vbExclamation);
    s.Tasto(10).click();
    core::FallisciAlPasso("");
    ui.verifyAllExpectationsMet();
    std::vector<std::string> righe;
    for (const auto& r : Lista(s)) righe.push_back(r.NumeroCamera + " " + r.Arrivo + "-" + r.Partenza);
    // Both lines already have the new dates when the step fails. Room 101 appears exactly once, so
    // the error did not put the picked line back as a refused confirm does.
    EXPECT_EQ(righe, (std::vector<std::string>{"102 02/06/2024-05/06/2024", "101 02/06/2024-05/06/2024"}));
    EXPECT_EQ(s.CameraScelta, "");
    // Another line is picked without a question, and confirmed as it was.
    s.List1(2).SetListIndex(-1);
    // Row 0 is room 102. Its period is not changed after the pick, so confirming it raises no
    // question about the other rooms.
    s.List1(2).select(0);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(s.Label1(35).Caption(), "  2");
}

// Three rooms are wanted and two are assigned. Each assigned room becomes a line of its own, and
// the remainder stays in the booking as a line without a number.
TEST_F(ListeCamere, LineWithoutARoomIsAssignedFreeRoomsAndTheRestConfirmed) {
    // Takes room 103 for the same nights, which leaves 101 and 102 to be assigned.
    Occupata(50, "103", "20240601", "20240603");
    RIVizivNDT& s = Start();
    RigaCameraPreno tipo = Riga("", "01/06/2024", "03/06/2024", "3");
    tipo.Persone = 6;
    tipo.Prezzo = "1.200,00";
    tipo.Preferenze = "VISTA MARE";
    Elenco(s, {tipo}, "  3");
    // A line without a room number has its charges under the room type instead. They must pass to
    // the assigned rooms when the arrangement is kept.
    Addebito("*DBL", "20240601", "20240603");

    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // Yes keeps the arrangement, so 101 and 102 each get a charge row. Unlike the other questions
    // here, this one does not make the second button the default.
    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbYes, forms::vbQuestion);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();

    const auto righe = Lista(s);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].NumeroCamera, "101");
    EXPECT_EQ(righe[1].NumeroCamera, "102");
    EXPECT_EQ(righe[0].Quantita, "1");
    // The persons are shared out over the rooms: 6 persons over 3 rooms gives 2 each.
    EXPECT_EQ(righe[0].Persone, 2);
    // The price is per line and is copied whole, not divided like the persons. Its thousands point
    // must not turn 1200 into 1.2.
    EXPECT_EQ(righe[0].Prezzo, "1.200,00");  // the amount 1200
    EXPECT_EQ(righe[0].Preferenze, "VISTA MARE");
    EXPECT_EQ(righe[2].NumeroCamera, "");  // the room left, confirmed as a line of its own
    // What is left of the quantity: 3 wanted less 2 assigned.
    EXPECT_EQ(righe[2].Quantita, "1");
    // The counter is unchanged, since one line of 3 rooms became three lines of 1.
    EXPECT_EQ(s.Label1(35).Caption(), "  3");
    EXPECT_EQ(Addebiti("*101").size(), 1u);
    EXPECT_EQ(Addebiti("*102").size(), 1u);
}

// The opposite case to a partial assignment: both wanted rooms are found, so no remainder goes
// back to the list and the pick must end by itself.
TEST_F(ListeCamere, FullyAssignedLineLeavesNothingWaiting) {
    RIVizivNDT& s = Start();
    Elenco(s, {Riga("", "01/06/2024", "03/06/2024", "2"), Riga("201", "01/06/2024", "03/06/2024", "1", "SGL")}, "  3");
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    // The quantity field has counted down from 2 to 0. The list holds room 201 and the two
    // assigned rooms, which makes 3 lines.
    EXPECT_EQ(s.Text1(17).Text(), "0");
    EXPECT_EQ(s.List1(2).ListCount(), 3);
    EXPECT_EQ(s.Label1(35).Caption(), "  3");
    EXPECT_TRUE(Addebiti("*101").empty());
    // Another pick asks nothing: the assigned line is not waiting.
    s.List1(2).SetListIndex(-1);
    s.List1(2).select(0);
    // The pick went straight through: 3 lines less the one taken out.
    EXPECT_EQ(s.List1(2).ListCount(), 2);
    ui.verifyAllExpectationsMet();
}

// A free room from the chart fills only the room and the dates. It does not load a booking, and
// the line must still be completed and confirmed.
TEST_F(ListeCamere, RoomsPickedOnTheChartStartNewLines) {
    // Each line gives a booking number, a letter, the room, the arrival and the departure. With
    // two lines both wait in List1(1); a single line would be taken at once when the screen
    // starts.
    data.writeText("book1.pss", {"0,O,101,01/06/2024,04/06/2024,", "0,O,102,02/06/2024,03/06/2024,"});
    RIVizivNDT& s = Start();
    ASSERT_EQ(s.List1(1).ListCount(), 2);
    s.List1(1).select(1);
    EXPECT_EQ(s.Text1(15).Text(), "02/06/2024");
    EXPECT_EQ(s.Text1(16).Text(), "03/06/2024");
    // One night, from 2 to 3 June.
    EXPECT_EQ(s.Text1(31).Text(), "1");
    EXPECT_EQ(s.Text1(18).Text(), "102");
    EXPECT_EQ(s.List1(1).ListCount(), 1);
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));
    EXPECT_EQ(core::G().NumeroPrenotazione, -1);  // no booking named

    // The picked room confirmed as the first line of the booking.
    s.Text1(17).SetText("1");
    // The type and the persons are not in the chart's line, so they are filled in by hand before
    // the confirm.
    s.Text1(19).SetText("DBL");
    s.Text1(20).SetText("2");
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].NumeroCamera, "102");
}

// A chart line with a booking number loads that booking with its rooms, while the free room's line
// stays in the list for a later pick.
TEST_F(ListeCamere, ABookingPickedOnTheChartIsLoaded) {
    Occupata(50, "102", "20240601", "20240605", "C");
    data.writeText("book1.pss", {"50,P,102,01/06/2024,05/06/2024,", "0,O,101,01/06/2024,04/06/2024,"});
    RIVizivNDT& s = Start();
    s.List1(1).select(0);
    EXPECT_EQ(core::G().NumeroPrenotazione, 50);
    EXPECT_EQ(s.PrenotazioneCaricata, 1);
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(Lista(s)[0].NumeroCamera, "102");
    // Four nights, from 1 to 5 June: the single room of the loaded booking is shown in the room
    // fields too.
    EXPECT_EQ(s.Text1(31).Text(), "4");
    EXPECT_EQ(s.List1(1).ListCount(), 1);
}

// A pick on the chart is taken by the first start after it, whatever the
// clerk then does with it: the next start on the workstation, hours later,
// opens an empty card and lists no room.
TEST_F(ListeCamere, AChartPickIsTakenByTheFirstStartOnly) {
    Occupata(50, "102", "20240601", "20240605", "C");
    // One case: the lines of the chart file and what the first start must make of them. The second
    // start has the same expectations in every case, so they are not part of it.
    struct Caso {
        const char* nome;
        std::vector<std::string> righe;
        int32_t caricata;   // the booking the first start shows
        const char* arrivo;  // in the room fields: a single line is taken at once
        int restanti;        // lines left to pick
    };
    // The first case pads its number with zeros, and 00050 must still load booking 50. The free
    // rooms load nothing, so the number stays -1. Only the two-room case leaves lines to pick, and
    // there the arrival stays empty because neither line is chosen for the clerk.
    const Caso casi[] = {
        {"a booking's line", {"00050,P,102,01/06/2024,05/06/2024,"}, 50, "01/06/2024", 0},
        {"the check-in's line", {"50,C,102,01/06/2024,05/06/2024,"}, 50, "01/06/2024", 0},
        {"a free room", {"0,O,101,01/06/2024,04/06/2024,"}, -1, "01/06/2024", 0},
        {"two free rooms", {"0,O,101,01/06/2024,04/06/2024,", "0,O,102,02/06/2024,03/06/2024,"}, -1, "", 2},
    };
    for (const Caso& c : casi) {
        // Names the case in a failure message, since the checks are the same lines for all of
        // them.
        SCOPED_TRACE(c.nome);
        data.writeText("book1.pss", c.righe);
        RIVizivNDT& prima = Start();
        EXPECT_EQ(prima.List1(1).ListCount(), c.restanti);
        EXPECT_EQ(prima.Text1(15).Text(), c.arrivo);
        EXPECT_EQ(core::G().NumeroPrenotazione, c.caricata);
        prima.Unload();
        EXPECT_FALSE(files::Exists("book1.pss"));

        // Clears the booking number and the other globals left by the first start, so that
        // whatever the second one shows could only come from the file.
        core::ResetGlobals();
        RIVizivNDT& dopo = Start();
        EXPECT_EQ(dopo.List1(1).ListCount(), 0);
        EXPECT_EQ(core::G().NumeroPrenotazione, -1);
        EXPECT_EQ(dopo.Text1(0).Text(), "");
        EXPECT_EQ(dopo.List1(2).ListCount(), 0);
        EXPECT_EQ(dopo.Text1(15).Text(), "");
        dopo.Unload();
        // The next case must not start with the globals of this one.
        core::ResetGlobals();
    }
    ui.verifyAllExpectationsMet();
}

}  // namespace
}  // namespace booking_screen::test
