/*
 * Drives the booking card's save through a headless screen and compares the messages, the tables,
 * the planning board and the counters with what the save has to leave. A test usually fills the
 * card with Compila and saves with Registra; where the messages matter it queues them and clicks
 * Tasto(0), since the boxes open inside the click. Stored bookings come back through Carica,
 * Ricarica or RecuperaPrenotazione. The screen and the save share core::G(), whose
 * NumeroPrenotazione is -1 on a fresh card and the stored number after a load. Forced failures are
 * armed with core::FallisciAlPasso and must be disarmed with an empty name before the next save.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/registra_test_fixture.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "occupancy/occupancy.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/archivio.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The save's numbering and writes, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("NuovoNumeroPrenotazione.*:Registrazione.*:RegistrazioneAllotment.*");

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using namespace booking_screen::test;

namespace {

// Follows one new booking through everything a save touches: header, room row, counter, two
// histories, note, board and print file, then the reset card. The hotel's counter stands at 41
// beforehand, so the number given is 42.
TEST_F(Registrazione, NewBookingIsNumberedStoredLoggedPostedAndTheScreenReset) {
    // The note is written before the booking has a number, so it is filed under the fresh card's
    // -1. The save has to move the row to 42: one row is expected there afterwards, and none under
    // -1.
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"Notes", "NOTA"}});
    // With this file in place the save offers to print the card.
    // TheLockIsFreeWhileTheNumberIsShown saves without it and queues no print question.
    data.writeText("StpPreno.st2", {"x"});
    Compila("rossi d'amico", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    screen.Text1(7).type("250");
    // Both answers are queued in the order the boxes open: the number first, then the print
    // question, answered Yes here although its default button is the second one.
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox("Stampo la scheda prenotazione?", "Prenotazioni", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    // The stored name differs from the typed one: "rossi d'amico" is put in capitals and its
    // apostrophe becomes an acute accent, giving "ROSSI D´AMICO". Queries and messages that use
    // the name must expect that form.
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI D´AMICO");
    EXPECT_EQ(testata[0]["IdUser"].AsString(), "MARIO");  // the name, never the personal code
    EXPECT_EQ(testata[0]["TipoPrenotazione"].AsString(), "C");
    EXPECT_EQ(testata[0]["DataRegistrazione"].AsString(), "20240520");
    EXPECT_EQ(testata[0]["OraRegistrazione"].AsString(), "0930");
    // The expiry date equals the room's arrival, 01/06/2024. Dates are stored as year, month and
    // day without separators, so comparing them as text also orders them by time.
    EXPECT_EQ(testata[0]["DataScadenza"].AsString(), "20240601");
    EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), text::Currency(250));  // the typed price is kept

    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0]["NumeroCamera"].AsString()), "101");
    EXPECT_EQ(camere[0]["DataArrivo"].AsString(), "20240601");
    EXPECT_EQ(camere[0]["DataPartenza"].AsString(), "20240603");
    EXPECT_EQ(camere[0]["GiorniTariffa"].AsLong(), 1);
    EXPECT_EQ(camere[0]["Food"].AsLong(), 1);

    // The counter holds the last number given, not the next one to give: 41 before the save, 42
    // after it.
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), 42);
    // Two separate histories are written. Storico1 gets a coded operation, "I" for a new booking
    // and "M" for a change, while Storico gets a sentence with the number and the client. The
    // operator is "Mario" there but "MARIO" in the header.
    auto storia = data.rows("Storico1.mdb", "Storico");
    ASSERT_EQ(storia.size(), 1u);
    EXPECT_EQ(storia[0]["Operazione"].AsString(), "I");
    EXPECT_EQ(storia[0]["Note"].AsString(), "Registrata nuova prenotazione");
    EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = ? and Operatore = ?",
                         {"Registrata/Aggiornata Prenotazione n. 42 (ROSSI D´AMICO)", "Mario"}),
              1);
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = 42"), 1);
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = -1"), 0);
    // A stay from 1 to 3 June fills the nights of 1 and 2 June. The departure day stays free on
    // the board, so another guest can arrive on it.
    EXPECT_EQ(Tabellone("101", 1), "42");
    EXPECT_EQ(Tabellone("101", 2), "42");
    EXPECT_EQ(Tabellone("101", 3), "");
    EXPECT_EQ(Confermate(1), 1);
    // The parameter file names the report first, then two numbers set between blanks, the
    // booking's being the last. The report runner takes the booking from this file, so the file
    // has to be complete before Diduro2.exe is started.
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (std::vector<std::string>{"StpPreno.st2", " 1 ", " 42 "}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");

    // The reset puts the shared number back to -1, so the next save makes a new booking instead of
    // changing 42. UltimaPrenotazioneRegistrata is what still remembers the number just given.
    EXPECT_EQ(core::G().NumeroPrenotazione, -1);
    EXPECT_EQ(screen.SSFrame1(0).Caption(), "Scheda Prenotazione (-1)");
    EXPECT_EQ(screen.Text1(0).Text(), "");
    EXPECT_EQ(screen.List1(2).ListCount(), 0);
    EXPECT_EQ(screen.Text1(41).Text(), "<nota>");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(0));
    EXPECT_EQ(screen.UltimaPrenotazioneRegistrata, 42);
    EXPECT_EQ(Copie(), 0);
}

// The card a save leaves is the one the program starts on: "Prev." at 0 and
// the list under "Elenco Prenotazioni" empty, no code list of the last booking.
TEST_F(Registrazione, TheFreshCardAfterASaveIsTheFirstCard) {
    // One price list is stored so that focusing its field has something to list. Without it the
    // list would be empty throughout, and the check after the save would prove nothing.
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"Descrizione", "Base"}});
    // These three values, read before the card is touched, are the reference for the same three
    // checks after the save.
    EXPECT_EQ(screen.Text1(29).Text(), "0");
    EXPECT_EQ(screen.List1(0).ListCount(), 0);
    EXPECT_EQ(screen.Label1(16).Caption(), "Elenco Prenotazioni");
    Compila("rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    screen.Text1(6).focus();  // the price lists, listed on focus
    ASSERT_EQ(screen.List1(0).ListCount(), 1);
    Registra("42");
    EXPECT_EQ(screen.Text1(29).Text(), "0");
    EXPECT_EQ(screen.List1(0).ListCount(), 0);
    EXPECT_EQ(screen.Label1(16).Caption(), "Elenco Prenotazioni");
}

// A save with a loaded number on the card rewrites that booking: the counter stays at 42, the
// header and the room remain one row each, and the history gets an "M" row.
TEST_F(Registrazione, SavingALoadedBookingChangesItAndPostsItAgain) {
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    Carica(42, {Camera("102", "02/06/2024", "04/06/2024")}, "BIANCHI");
    Registra("42");

    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), 42);
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "BIANCHI");
    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0]["NumeroCamera"].AsString()), "102");
    EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'M' and Note = 'Effettuata modifica'"), 1);
    // The stay moves from room 101, nights 1 and 2, to room 102, nights 2 and 3. Night 1 must
    // therefore be empty in both rooms and its confirmed count back at 0, while night 3 goes from
    // 0 to 1. Posting the new stay without taking off the old one would leave night 1 at 1.
    EXPECT_EQ(Tabellone("101", 1), "");
    EXPECT_EQ(Tabellone("102", 1), "");
    EXPECT_EQ(Tabellone("102", 2), "42");
    EXPECT_EQ(Confermate(1), 0);
    EXPECT_EQ(Confermate(3), 1);
    EXPECT_EQ(Copie(), 0);
}

// The server restarted between two saves: the clerk is told the change was
// not made and that the connection is back, not to restart the program; the
// save done again goes through.
TEST_F(Registrazione, AConnectionTheServerDroppedIsSaidAsItIsAndTheNextSaveWorks) {
    // With the data in local files there is no server session to end, so the case has no meaning
    // there.
    if (TestServerBackend().empty()) GTEST_SKIP() << "a server's connection only";
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    Carica(42, {Camera("102", "02/06/2024", "04/06/2024")}, "BIANCHI");
    // The sessions are listed after the booking is loaded, so they include those the save is about
    // to use. An empty list has to stop the test: the loop below would end nothing and the save
    // would simply succeed.
    const std::vector<int> sessioni = db::pg::PidSessioniDati();
    ASSERT_FALSE(sessioni.empty());
    for (int pid : sessioni) ASSERT_TRUE(EndServerSession(TestServerBackend(), pid));

    // The text between the quotes is the server's own and can vary, so the pattern accepts
    // whatever is there as long as it is not empty. The rest is matched word for word, with the
    // brackets and full stops escaped.
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - Il collegamento al server dei dati indicato nel file "
                                        "ServerDati\\.txt si è interrotto \\(il server dice: \"[^\"]+\"\\)\\.\r\n"
                                        "Il server risponde di nuovo e il collegamento viene ripreso: l'operazione può "
                                        "essere ripetuta\\.\\)\r\nha interrotto la registrazione: la prenotazione è "
                                        "rimasta come era prima\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // Reading through at(0) makes a vanished header a clean test failure instead of an access past
    // the end of the rows.
    EXPECT_EQ(data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42").at(0)["NomeCliente"].AsString(),
              "ROSSI");

    // The change is entered again on a freshly loaded booking, and this time it has to reach both
    // the header and the board over the resumed connection.
    Carica(42, {Camera("102", "02/06/2024", "04/06/2024")}, "BIANCHI");
    Registra("42");
    EXPECT_EQ(data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42").at(0)["NomeCliente"].AsString(),
              "BIANCHI");
    EXPECT_EQ(Tabellone("102", 2), "42");
}

// Booking 7 holds room 101 from 2 to 5 June, and the new booking wants it from 1 to 3 June. They
// share the night of 2 June, which is enough to refuse that room, while room 102 is still stored
// under number 42.
TEST_F(Registrazione, ARoomTakenMeanwhileIsRefusedAndNamedInTheOutcome) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20240602"}, {"DataPartenza", "20240605"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}});
    // The persons typed must equal the sum over the room lines, or the save asks a further
    // question. Camera gives a line two persons unless told otherwise, so two rooms need 4.
    Compila("Rossi", "4", {Camera("101", "01/06/2024", "03/06/2024"), Camera("102", "01/06/2024", "03/06/2024")});
    // This message shows the room number with its trailing blanks, while the outcome below lists
    // it trimmed. The blanks are part of the expected text.
    ui.expectMsgBox("La camera n. 101    non è disponibile!", "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox("Numero assegnato : 42\r\nCamere non registrate: 101", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0]["NumeroCamera"].AsString()), "102");
    // The booking stays on the screen as stored, for the clerk to give it a room.
    EXPECT_EQ(core::G().NumeroPrenotazione, 42);
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
    ASSERT_EQ(screen.List1(2).ListCount(), 1);
    EXPECT_EQ(RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera, "102");
    // rfind with position 0 asks whether the caption starts with this text. More may follow the
    // number without failing the check.
    EXPECT_EQ(screen.SSFrame1(0).Caption().rfind("Scheda Prenotazione (42)", 0), 0u);
}

// Two lines of one room with no quantity pass the availability test and
// meet at the room rows' key: the save fails after it changed the rows.
TEST_F(Registrazione, AFailureWhileChangingAStoredBookingPutsItBack) {
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    Carica(42, {Camera("105", "01/06/2024", "03/06/2024")}, "BIANCHI");
    // Counted after the first save has written its own history, so a different count at the end
    // can come only from the failed attempt.
    const long storia = data.count("Storico1.mdb", "Storico");
    // Arms an error at the named step. It stays armed across attempts, as the next test shows by
    // failing twice on one call, so it has to be cleared with an empty name or later saves would
    // fail as well.
    core::FallisciAlPasso("camere-tolte");
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\([0-9]+ - .*\\)\r\nha interrotto la registrazione: "
                                        "la prenotazione è rimasta come era prima\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    core::FallisciAlPasso("");
    ui.verifyAllExpectationsMet();

    // The failed change was to turn ROSSI in room 101 into BIANCHI in room 105. Header, room row
    // and board are checked separately because they live in different tables, and undoing one does
    // not prove that the others were undone.
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI");
    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0]["NumeroCamera"].AsString()), "101");
    EXPECT_EQ(Tabellone("101", 1), "42");  // the stored state is posted again
    EXPECT_EQ(Confermate(1), 1);
    EXPECT_EQ(Copie(), 0);
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), storia);  // no history of the failed attempt
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    // Tables and screen differ on purpose here: the tables hold ROSSI again, while the card keeps
    // the typed BIANCHI and number 42, so the clerk can save once more without retyping.
    EXPECT_EQ(screen.Text1(0).Text(), "BIANCHI");  // nothing reported as saved, the screen kept
    EXPECT_EQ(core::G().NumeroPrenotazione, 42);
}

// A new booking has no stored state to return to, so after a first failure the save undoes its
// work and tries once more by itself. The second failure ends it with a critical message. A change
// to a stored booking shows one message and is not retried.
TEST_F(Registrazione, ANewBookingThatFailsTwiceIsNeverReportedAsSaved) {
    Compila("Rossi", "2", {Camera("105", "01/06/2024", "03/06/2024", 1), Camera("106", "01/06/2024", "03/06/2024", 1)});
    // The number on the card is remembered before the save, because each attempt may draw a real
    // one. The card has to show this value again at the end, or the next save would take the
    // booking for a stored one.
    const int32_t provvisorio = core::G().NumeroPrenotazione;
    core::FallisciAlPasso("camere-tolte");
    ui.expectMsgBox(forms::MatchesRegex("L.errore .*\r\nha interrotto la registrazione: nulla è stato registrato, riprovo\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox(forms::StartsWith("La registrazione non è riuscita:\r\nerrore "), "Registra Prenotazione", forms::vbOK, forms::vbCritical);
    screen.Tasto(0).click();
    core::FallisciAlPasso("");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Copie(), 0);
    EXPECT_EQ(screen.List1(2).ListCount(), 2);
    // Nothing of either attempt is stored, and the number drawn went back.
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 0);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione"), 0);
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    EXPECT_EQ(core::G().NumeroPrenotazione, provvisorio);
}

// Each case leaves one required thing out and expects its message and the focus on the field to
// fill in. The tables are counted once at the end, which covers the refusals of the whole test.
TEST_F(Registrazione, ChecksRefuseBeforeAnythingIsWritten) {
    struct Caso {
        const char* nome;
        const char* persone;
        // Typed into Text1(4). "0" is treated as not filled in, the same as an empty client name.
        const char* opzioni;
        // Goes into the shared CodiceAssistenza, whose characters turn on further checks: "="
        // makes the agency obligatory and "__" the arrangement. The "P" used in a later test
        // brings up the operator prompt.
        const char* testo;
        const char* titolo;
        int focus;  // Text1 index
    };
    // The first two cases share one message and differ in the focus: field 0 when the name is
    // empty, field 4 when the persons are 0.
    const Caso casi[] = {
        {"", "2", "", "Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", 0},
        {"Rossi", "0", "", "Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", 4},
        {"Rossi", "2", "=", "L'Agenzia è obbligatoria!", "Codice Mancante", 2},
        {"Rossi", "2", "__", "L'arrangiamento è obbligatorio!", "Dati Mancanti", 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // The same screen serves the whole loop, so name and persons are emptied first to keep the
        // previous case's text out of this one.
        screen.Text1(0).SetText("");
        screen.Text1(4).SetText("");
        Compila(c.nome, c.persone, {Camera("101", "01/06/2024", "03/06/2024")});
        screen.Text1(8).SetText("20");
        // Emptied after Compila so that no arrangement is left on the card. The "=" case has none
        // either and is still stopped for the agency, so the order of the checks matters to the
        // expected text.
        screen.Text1(5).SetText("");
        core::G().CodiceAssistenza = c.opzioni;
        ui.expectMsgBox(c.testo, c.titolo, forms::vbOK, forms::vbExclamation);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(screen.ActiveControl(), &screen.Text1(c.focus));
    }
    // Persons that the rooms do not add up to: No ends the save.
    core::G().CodiceAssistenza = "";
    // Three persons against one room line of two: a question, not a refusal. The vbNo given to
    // expectMsgBox is the clerk's answer, and it is also the box's default button.
    Compila("Rossi", "3", {Camera("101", "01/06/2024", "03/06/2024")});
    ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                    "Errore", forms::vbNo, forms::vbExclamation | forms::vbDefaultButton2);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 0);
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0);
}

TEST_F(Registrazione, NoOperatorAtThePromptSavesNothingAndSaysNothing) {
    core::G().CodiceAssistenza = "P";
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    // Unloading the form is the same as closing the prompt without choosing anybody. The save must
    // then end without a further message, since none is queued.
    ui.expectDialog("Operatore", [](forms::Form& f) { f.Unload(); });
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 0);
    // Still 41: the operator is asked before a number is drawn, so giving up at the prompt leaves
    // no gap in the numbering.
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), 41);
    EXPECT_EQ(screen.List1(2).ListCount(), 1);
}

// Calls the numbering directly, without a screen. Hotel 3 has no counter row, so the first call
// starts it at 1 and the second gives 2, which shows that the new counter was stored.
TEST(NuovoNumeroPrenotazione, StartsAHotelAt1AndNeverOverflows) {
    TestDataFolder data;
    EXPECT_EQ(core::NuovoNumeroPrenotazione(3), 1);
    EXPECT_EQ(core::NuovoNumeroPrenotazione(3), 2);
    // 2147483647 is the highest value of a signed 32-bit number. One more would wrap round to a
    // negative booking number, so the call has to raise error 6, Overflow, and leave the counter
    // as it is.
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 4}, {"PrenotazioniHotel", 2147483647}});
    EXPECT_EQ(ErrorNumber([] { core::NuovoNumeroPrenotazione(4); }), 6);
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 4")[0]["PrenotazioniHotel"].AsLong(), 2147483647);
}

// The planning board shows booking numbers of five digits. When the hotel's
// counter, or a booking stored past it, leaves no such number, the save is
// refused naming the counter, before anything is written; the booking stays
// on the screen. The last number the board shows is still given.
TEST_F(Registrazione, ACounterWithNoNumberTheBoardCanShowRefusesTheSaveBeforeAnythingIsWritten) {
    // Both cases lead to 100000 by different ways. A counter at 99999 gives 99999 + 1. A counter
    // at 41 would give 42, but booking 99999 is already stored, and the number has to come after
    // the highest stored one as well.
    const struct {
        const char* caso;
        long contatore;
        long registrata;  // 0: none
    } casi[] = {{"counter at 99999", 99999, 0}, {"booking 99999 stored past the counter", 41, 99999}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Set in each round, because a refused save leaves the counter where the round put it:
        // 99999 after the first case, where the second needs 41.
        db::OpenDatabase("Contatori.mdb")
            .Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = 1", {c.contatore});
        if (c.registrata)
            data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", c.registrata}, {"TipoPrenotazione", "C"}});
        Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
        ui.expectMsgBox("Il contatore delle prenotazioni dell'albergo n. 1 (PrenotazioniHotel in Contatori.mdb) darebbe "
                        "il numero 100000, oltre 99999, il numero più alto che il planning può mostrare.\r\n"
                        "La prenotazione non è stata registrata.",
                        "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), c.contatore);
        // The header expected in the second case is the one the test stored itself. The refused
        // save must not add another.
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), c.registrata ? 1 : 0);
        EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione"), 0);
        EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0);
        EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
        EXPECT_EQ(Confermate(1), 0);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_EQ(core::G().NumeroPrenotazione, -1);
        EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
        EXPECT_EQ(screen.List1(2).ListCount(), 1);
        // Booking 99999 has to go before the last part of the test; while it is stored, even a
        // counter at 99998 would lead to 100000.
        if (c.registrata)
            db::OpenDatabase("Scheda_Prenotazione.mdb").Execute("DELETE FROM Scheda_Prenotazione WHERE NumeroHotel = 1");
    }
    db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = 99998 WHERE NumeroHotel = 1");
    // The card still holds Rossi's booking from the refused save, so it can be saved again without
    // filling it in. 99998 + 1 = 99999 is the highest number that is still accepted.
    Registra("99999");
    EXPECT_EQ(Tabellone("101", 1), "99999");
    EXPECT_EQ(Tabellone("101", 2), "99999");
    EXPECT_EQ(Confermate(1), 1);
}

// A counter below 0 stands behind every stored number: the save numbers the
// booking after the highest stored one (1 when there is none), as for a
// missing counter, and the counter follows.
TEST_F(Registrazione, ANegativeCounterRestartsAfterTheStoredBookings) {
    // The first round has no stored booking and starts at 1. The second stores booking 41 next to
    // booking 1 from the round before, and the highest of the two gives 42.
    const struct {
        long registrata;  // 0: none
        const char* atteso;
    } casi[] = {{0, "1"}, {41, "42"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        // The counter is put below 0 again in each round, since the save of the round before moved
        // it up to the number it gave.
        db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = -5 WHERE NumeroHotel = 1");
        if (c.registrata)
            data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", c.registrata}, {"TipoPrenotazione", "C"}});
        // Room 101 is taken on these nights by the booking of the first round, so the second one
        // needs another room to be saved without a refusal.
        Compila("Rossi", "2", {Camera(c.registrata ? "102" : "101", "01/06/2024", "03/06/2024")});
        Registra(c.atteso);
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?",
                             {std::stol(c.atteso)}),
                  1);
        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), std::stol(c.atteso));
        EXPECT_EQ(Tabellone(c.registrata ? "102" : "101", 1), c.atteso);
    }
}

// A save that fails at any step, of a new booking or of a stored one, leaves
// every table as it was: no header, room row, side row, history row, board
// or counter change, no number used up, no file for other programs.
TEST_F(Registrazione, AFailureAtAnyStepLeavesNothingOfTheAttempt) {
    // The names are points inside the save at which an error is raised. "web" is the exception: it
    // is not armed as a step but brought about through the parameters further down.
    const char* passi[] = {"tolta", "righe", "camere", "testata", "caparre", "postata", "pulizia", "web"};
    // Eight steps for a new booking, then the same eight for a stored one: sixteen saves in one
    // data folder. Because a failed save leaves nothing behind, the rounds do not disturb each
    // other.
    for (const bool memorizzata : {false, true}) {
        for (const char* passo : passi) {
            SCOPED_TRACE(std::string(memorizzata ? "stored booking, step " : "new booking, step ") + passo);
            if (memorizzata) {
                // The stored rounds first need a save that succeeds. Its message is matched by its
                // beginning, since the number is not what is being tested, and the number to load
                // is then read from the counter.
                Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
                ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
                screen.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                Carica(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(),
                       {Camera("102", "02/06/2024", "05/06/2024")}, "BIANCHI");
            } else if (data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = -1") == 0) {
                // Gives the save a side row to move from -1 to the new number. It is added only
                // when absent: a failed save has to leave it under -1, so later rounds find it
                // still there.
                data.add("Note_Prenotazione.mdb", "Note_Prenotazione",
                         {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"Notes", "NOTA"}});
            }
            if (!memorizzata) {
                Compila("Verdi", "2", {Camera("103", "01/06/2024", "03/06/2024")});
            }
            // Number and tables are recorded after the round is prepared and before the failure is
            // arranged, so a difference found later belongs to the failing save alone.
            const int32_t numero = core::G().NumeroPrenotazione;
            const auto prima = StatoArchivio();
            if (std::string_view(passo) == "web") {
                // Replaces an armed step: the export is turned on without the settings it needs,
                // so the save runs into a real error there. Writing an empty parameter list after
                // the save turns it off again.
                data.writeParametri({{6, "S"}});  // web export on, its settings missing
            } else {
                core::FallisciAlPasso(passo);
            }
            // A new booking shows this message first and is tried again; a stored one goes
            // straight to the final message below. [\s\S] is used because a dot does not match the
            // line breaks inside the error text.
            if (!memorizzata)
                ui.expectMsgBox(forms::MatchesRegex("L.errore [\\s\\S]*nulla è stato registrato, riprovo\\."),
                                "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
            // The title is left open because it differs: "Recupera Prenotazione" for a stored
            // booking put back, "Registra Prenotazione" for a new one given up.
            ui.expectMsgBox(memorizzata ? forms::MatchesRegex("L.errore [\\s\\S]*la prenotazione è rimasta come era prima\\.")
                                        : forms::StartsWith("La registrazione non è riuscita:"),
                            forms::MatchesRegex(".*"), forms::vbOK, memorizzata ? forms::vbExclamation : forms::vbCritical);
            screen.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            core::FallisciAlPasso("");
            data.writeParametri({});

            // Comparing the list of differences with an empty one, instead of testing a flag,
            // makes a failure print what was changed.
            EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
            EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
            // Fails when a print file exists although the booking is new, still has its
            // provisional negative number and no header is stored. Stored rounds are left out,
            // because their first save succeeds.
            EXPECT_FALSE(files::Exists("Stampa2.pss") && !memorizzata && numero < 0 &&
                         data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione") == 0);
            EXPECT_EQ(core::G().NumeroPrenotazione, numero);  // the screen keeps its booking and number
            EXPECT_GT(screen.List1(2).ListCount(), 0);
            // Removed so that a file from this round cannot be taken for one written in the next.
            files::Delete("Stampa2.pss");
        }
    }
}

// The booking lock is held only while tables are written: while the clerk
// reads the number, another workstation can save.
TEST_F(Registrazione, TheLockIsFreeWhileTheNumberIsShown) {
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    // Starts as false, so the test also fails if the box, and with it the attempt to take the
    // lock, never comes up.
    bool libero = false;
    // The function given here runs while the box is open, in the middle of the save. It stands for
    // another workstation trying to save at that moment.
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona, [&] {
        core::BloccoPrenotazioni altraPostazione;
        // A wait of 0 means that the lock is either free now or refused. A longer wait would hide
        // a lock that the save lets go a little later.
        libero = altraPostazione.Prendi(0);
    });
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(libero);
}

// A workstation dies in the middle of changing booking 42: the next one to
// load the booking first puts it back as it was, board included.
TEST_F(Registrazione, AChangeLeftByADeadWorkstationIsPutBackBeforeTheBookingIsLoaded) {
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    // The child process plays the workstation that dies. It needs to be a real process, because
    // what has to be tested is a change whose object and lock never get to their orderly end.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // The child inherits the parent's open connections. It drops them and opens its own, since
        // two processes talking through the same connection would mix up their work.
        db::CloseAll();
        core::BloccoPrenotazioni blocco;
        // Exit code 2 tells the parent that the lock was not obtained. The assertion after waitpid
        // then fails, and the test does not go on as if a change had been interrupted.
        if (!blocco.Prendi(5000)) _exit(2);
        auto* m = new core::ModificaPrenotazione("Registra");  // never destroyed: the process dies
        // The booking is named before Inizia, so that the change knows what it may have to put
        // back. The board posting and the room row are touched only after that.
        m->Prenotazione(1, 42);
        m->Inizia();
        // Takes booking 42 off the board. Together with the DELETE below this leaves the change
        // halfway: header still there, room and nights gone.
        occupancy::AggiornaDisponibilita("P", 42, 0);
        db::OpenDatabase("Camere_Prenotazione.mdb").Execute("DELETE FROM Camere_Prenotazione WHERE NumeroPrenotazione = 42");
        // _exit ends the process without running destructors or exit handlers, so nothing in the
        // child gets the chance to complete or undo the change.
        _exit(0);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    // Status 0 means that the child got through its steps. A crash or a refused lock would leave a
    // different state, and the checks below would be about something else.
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    // Connections opened before the fork are dropped as well, so the checks below look at the
    // tables through new ones.
    db::CloseAll();
    if (!TestServerBackend().empty()) {
        // The server took back the dead workstation's transaction: nothing is half-done.
        EXPECT_EQ(Tabellone("101", 1), "42");
    } else {
        ASSERT_EQ(Tabellone("101", 1), "");  // half-done: the room is off the board and its row gone
    }

    // Loading is what sets off the putting back. The number goes into the shared state first
    // because RecuperaPrenotazione takes the booking to load from there.
    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42"), 1);
    EXPECT_EQ(screen.List1(2).ListCount(), 1);
    EXPECT_EQ(Tabellone("101", 1), "42");
    EXPECT_EQ(Confermate(1), 1);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// The allotment block holds room 101 from 1 to 10 June, and the booking takes 1 to 3 June out of
// it. What remains is 3 to 10 June, in the block's room row and in its reservation alike.
TEST_F(RegistrazioneAllotment, ABookingReferredToTheAllotmentIsStoredFromItAndCountedOnce) {
    DallAllotment();
    Compila("BIANCHI", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    EXPECT_EQ(Stato(42), "DD");
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroPrenotazione = 42 and TipoPrenotazione = 'D' and CodiceAllotment = 30", {}),
              1);
    // The block's room row and reservation give up the stay; its use is counted.
    const std::vector<std::string> resto{"101 20240603-20240610"};
    EXPECT_EQ(Blocco(), resto);
    EXPECT_EQ(Riserva(), resto);
    // One figure for each night from 1 June on: the stay uses the nights of 1 and 2 June, and the
    // 3rd is its departure day.
    const std::vector<long> uso{1, 1, 0, 0, 0};
    EXPECT_EQ(Usate("DBL"), uso);

    // Loaded and saved again: still from the allotment, nothing cut or counted twice.
    Ricarica(42);
    EXPECT_EQ(screen.Combo1->Text(), "Da Allotment");
    // The second save has to give back the use of the first before taking its own. Without that,
    // the two nights would stand at 2 instead of 1.
    Registra("42");
    EXPECT_EQ(Stato(42), "DD");
    EXPECT_EQ(Blocco(), resto);
    EXPECT_EQ(Riserva(), resto);
    EXPECT_EQ(Usate("DBL"), uso);
}

// The same line by type typed twice: the two are one line of both
// quantities on one row, and the allotment counts its four rooms once, on
// the first save as on the next.
TEST_F(RegistrazioneAllotment, TheSameLineByTypeTwiceIsCountedOnceForItsOneRow) {
    DallAllotment();
    // A line by type: no room number, two persons, two rooms. Entered twice it makes 4 persons and
    // 4 rooms, which is why Compila is given "4".
    const RigaCameraPreno coppia = Camera("", "01/06/2024", "03/06/2024", 2, "2");
    Compila("BIANCHI", "4", {coppia, coppia});
    Registra("42");
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42", {}), 1);
    // 2 + 2 rooms on one stored row give 4 for each of the two nights. Counting the merged row
    // once for each typed line would give 8.
    const std::vector<long> uso{4, 4, 0, 0, 0};
    EXPECT_EQ(Usate("DBL"), uso);

    Ricarica(42);
    // The persons are set to the total of both lines again, so that the persons check does not
    // stop the second save with its question.
    screen.Text1(4).SetText("4");
    Registra("42");
    EXPECT_EQ(Usate("DBL"), uso);
}

// A save that does not take place leaves the booking on the screen with its
// allotment holder: the next save gives back and takes again the holder's
// use, and the block never shows a room free that is taken.
TEST_F(RegistrazioneAllotment, ASaveThatDidNotTakePlaceKeepsTheAllotmentHolder) {
    DallAllotment();
    Compila("BIANCHI", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    const std::vector<long> uso{1, 1, 0, 0, 0};
    ASSERT_EQ(Usate("DBL"), uso);
    // Each entry provokes a save that is refused and then restores what it changed, so the
    // ordinary save after it can succeed.
    const std::function<void()> rifiuti[] = {
        [&] {  // persons left at 0
            screen.Text1(4).SetText("0");
            ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                            forms::vbOK, forms::vbExclamation);
            screen.Tasto(0).click();
            screen.Text1(4).SetText("2");
        },
        [&] {  // the operator prompt closed without a name
            core::G().CodiceAssistenza = "P";
            ui.expectDialog("Operatore", [](forms::Form& f) { f.Unload(); });
            screen.Tasto(0).click();
            core::G().CodiceAssistenza = "";
        },
    };
    for (const auto& rifiuto : rifiuti) {
        // Each round starts from the stored booking, which puts the allotment holder into the
        // shared state. The refused save that follows must leave it there.
        Ricarica(42);
        rifiuto();
        ui.verifyAllExpectationsMet();
        // Holder 5 is what connects the card to its allotment. If the refusal cleared it, the
        // Registra below would neither give back nor take the use under that holder.
        EXPECT_EQ(core::G().CodiceTitolareAllotment, 5);
        Registra("42");
        EXPECT_EQ(Stato(42), "DD");
        EXPECT_EQ(Usate("DBL"), uso);
        EXPECT_EQ(Riserva(), (std::vector<std::string>{"101 20240603-20240610"}));
    }
}

TEST_F(RegistrazioneAllotment, LoadingABookingFromTheAllotmentWritesNothing) {
    // Booking 60 is put into the tables directly, so the block still runs from 1 to 10 June
    // although the stay from 4 to 6 June lies inside it. A load that applied the stay to the block
    // would cut that period, and the checks below would show it.
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "D"}, {"CodiceDitta", 5},
              {"Operatore", "D"}, {"CodiceAllotment", 30}, {"NomeCliente", "VERDI"}, {"NumeroPersone", 2}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "101"}, {"DataArrivo", "20240604"}, {"DataPartenza", "20240606"},
              {"TipoPrenotazione", "D"}, {"CodiceAllotment", 30}, {"NumeroPersone", 2}, {"GiorniTariffa", 1}});
    const auto prima = StatoArchivio();
    Ricarica(60);
    EXPECT_EQ(screen.List1(2).ListCount(), 1);
    EXPECT_EQ(Riserva(), (std::vector<std::string>{"101 20240601-20240610"}));
    EXPECT_EQ(Blocco(), (std::vector<std::string>{"101 20240601-20240610"}));
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
}

// Lines by room type counted under another allotment type share the blank
// room number.
TEST_F(RegistrazioneAllotment, TwoLinesByTypeFromAnotherAllotmentTypeSave) {
    DallAllotment();
    RigaCameraPreno uno = Camera("", "01/06/2024", "03/06/2024", 2, "1");
    RigaCameraPreno due = Camera("", "01/06/2024", "03/06/2024", 2, "2");
    // Both lines are booked as DBL but counted under DOP, so the use has to appear under DOP and
    // nothing under DBL.
    uno.TipoAllotment = due.TipoAllotment = "DOP";
    Compila("BIANCHI", "4", {uno, due});
    Registra("42");
    EXPECT_EQ(Stato(42), "DD");
    // Two room rows but one reference row: both lines have a blank room number and the same booked
    // type, so they share a single reference to DOP.
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42", {}), 2);
    auto rif = data.rows("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione", "NumeroPrenotazione = 42", {});
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_EQ(text::Trim(rif[0]["TipoCameraAll"].AsString()), "DOP");
    // One room from the first line and two from the second make 3 on each of the two nights.
    const std::vector<long> uso{3, 3, 0, 0, 0}, nessuno{0, 0, 0, 0, 0};
    EXPECT_EQ(Usate("DOP"), uso);
    EXPECT_EQ(Usate("DBL"), nessuno);
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), 42);

    // Saved again: the use is given back and taken under the same type.
    Ricarica(42);
    // The reference row is what tells the second save to give back 3 under DOP. Giving it back
    // under the booked type would leave DOP at 6 and disturb DBL.
    Registra("42");
    EXPECT_EQ(data.count("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione", "NumeroPrenotazione = 42", {}), 1);
    EXPECT_EQ(Usate("DOP"), uso);
    EXPECT_EQ(Usate("DBL"), nessuno);
}

// Two lines by type of different booked types, each counted under its own
// other allotment type: each keeps its reference, and a second save gives
// back and takes again exactly what the first took.
TEST_F(RegistrazioneAllotment, LinesByTypeOfDifferentTypesKeepTheirOwnReferences) {
    DallAllotment();
    RigaCameraPreno uno = Camera("", "01/06/2024", "03/06/2024", 2, "1");
    RigaCameraPreno due = Camera("", "01/06/2024", "03/06/2024", 2, "2");
    // The different booked type separates these two lines from those of the test above: the room
    // number is blank in both, but DBL and SGL each get a reference of their own.
    due.TipoCamera = "SGL";
    uno.TipoAllotment = "DOP";
    due.TipoAllotment = "SIN";
    Compila("BIANCHI", "4", {uno, due});
    Registra("42");
    EXPECT_EQ(data.count("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione", "NumeroPrenotazione = 42", {}), 2);
    // DOP counts the one room of the first line, SIN the two rooms of the second. If one reference
    // replaced the other, the second save would give back under the wrong type and these figures
    // would drift.
    const std::vector<long> dop{1, 1, 0, 0, 0}, sin{2, 2, 0, 0, 0}, nessuno{0, 0, 0, 0, 0};
    EXPECT_EQ(Usate("DOP"), dop);
    EXPECT_EQ(Usate("SIN"), sin);

    Ricarica(42);
    Registra("42");
    EXPECT_EQ(data.count("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione", "NumeroPrenotazione = 42", {}), 2);
    EXPECT_EQ(Usate("DOP"), dop);
    EXPECT_EQ(Usate("SIN"), sin);
    EXPECT_EQ(Usate("DBL"), nessuno);
}

// A second save gives back what each row was counted under by the row's own
// reference, found as the files compare texts (other letters, trailing
// blanks), and never by another hotel's booking of the same number, whose
// reference stays where it is.
TEST_F(RegistrazioneAllotment, ASecondSaveFindsEachRowsOwnReferenceAsTheFilesCompareIt) {
    DallAllotment();
    RigaCameraPreno uno = Camera("", "01/06/2024", "03/06/2024", 2, "1");
    uno.TipoAllotment = "DOP";
    Compila("BIANCHI", "2", {uno});
    Registra("42");
    const std::vector<long> uso{1, 1, 0, 0, 0}, nessuno{0, 0, 0, 0, 0};
    ASSERT_EQ(Usate("DOP"), uso);
    // Rewrites the stored type as "dbl  ", in small letters with trailing blanks. The room row
    // still says DBL, so an exact comparison of the two texts would miss the reference.
    db::OpenDatabase("RifAllot_Prenotazione.mdb")
        .Execute("UPDATE RifAllot_Prenotazione SET TipoCameraPre = ? WHERE NumeroHotel = 1 AND NumeroPrenotazione = 42",
                 {"dbl  "});
    // Same booking number and booked type, but hotel 2 and counted under SIN. A search by booking
    // number alone could pick this row.
    data.add("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 42}, {"NumeroCamera", ""}, {"TipoCameraPre", "DBL"},
              {"TipoCameraAll", "SIN"}});

    Ricarica(42);
    Registra("42");
    // Each wrong lookup would show here: a reference not found leaves the first DOP use in place
    // and gives 2, and hotel 2's reference would move SIN.
    EXPECT_EQ(Usate("DOP"), uso);
    EXPECT_EQ(Usate("DBL"), nessuno);
    EXPECT_EQ(Usate("SIN"), nessuno);
    auto nostri = data.rows("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
                                  "NumeroHotel = 1 AND NumeroPrenotazione = 42", {});
    ASSERT_EQ(nostri.size(), 1u);
    EXPECT_EQ(text::Trim(nostri[0]["TipoCameraAll"].AsString()), "DOP");
    auto altri = data.rows("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
                                 "NumeroHotel = 2 AND NumeroPrenotazione = 42", {});
    ASSERT_EQ(altri.size(), 1u);
    EXPECT_EQ(text::Trim(altri[0]["TipoCameraAll"].AsString()), "SIN");
}

// A room line whose dates are none, typed or read back from the tables, is
// refused before anything is priced or written.
TEST_F(Registrazione, ARoomLineWithoutValidDatesIsRefused) {
    // The arrival holds just the separators of an empty date field. The room has a number and the
    // persons add up, so the dates are the only reason for a refusal.
    Compila("ROSSI", "2", {Camera("101", "  /  /    ", "03/06/2024")});
    ui.expectMsgBox("Le date della camera 101 non sono valide!\r\nCorreggere arrivo e partenza prima di registrare.",
                    "Scheda Incompleta", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(15));
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 0);

    // The second half takes the same fault from the tables: room 102 is stored with a blank
    // arrival, which the load lets through and the save has to stop.
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"},
              {"NumeroPersone", 2}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "102"}, {"DataArrivo", " "}, {"DataPartenza", "20240606"}, {"TipoPrenotazione", "C"},
              {"NumeroPersone", 2}, {"GiorniTariffa", 1}});
    core::G().NumeroPrenotazione = 60;
    screen.RecuperaPrenotazione();
    // Recorded after the load, so the comparison speaks about the refused save alone.
    const auto prima = StatoArchivio();
    ui.expectMsgBox("Le date della camera 102 non sono valide!\r\nCorreggere arrivo e partenza prima di registrare.",
                    "Scheda Incompleta", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
}

// What the arrangement sheet stores in a room's row while the booking is on
// the screen stays through the booking's next save.
TEST_F(Registrazione, TheRoomsSettingsFromTheArrangementSheetSurviveTheSave) {
    // The offer runs through the whole of 2024 and so covers the stay from 1 to 3 June.
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "Prenota prima"}, {"DataInizioA", "20240101"},
              {"DataFineA", "20241231"}});
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"},
              {"NumeroPersone", 2}});
    // Both rooms start with the same settings and no offer. Room 102 is not touched afterwards and
    // shows whether the sheet's values spread to the wrong row.
    for (const char* camera : {"101", "102"})
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", camera}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240603"},
                  {"TipoPrenotazione", "C"}, {"NumeroPersone", 1}, {"GiorniTariffa", 1}, {"Food", 2},
                  {"Beverage", 1}, {"OffertaS", " "}, {"Trattamento", "BB"}});
    core::G().DataOggi = "20240520";
    core::G().NumeroPrenotazione = 60;
    screen.RecuperaPrenotazione();
    // Room 101's sheet, opened from its room fields.
    screen.Text1(18).SetText("101");
    screen.Text1(19).SetText("DBL");
    screen.Text1(21).SetText("BB");
    // Runs when the sheet opens. The three numbers typed are the tariff days 7, food 3 and
    // beverage 4 that the stored row must show after the booking's own save.
    ui.expectDialog("ArranPreno", [](forms::Form& f) {
        f["Text1"](8).SetText("7");
        f["Text1"](10).SetText("3");
        f["Text1"](11).SetText("4");
        forms::Control& offerte = *f["Combo1"];
        // The offer is looked up by the code at the start of its entry, so its position in the
        // list does not matter.
        for (int i = 0; i < offerte.ListCount(); ++i)
            if (offerte.List(i).rfind("EARLY", 0) == 0) offerte.SetListIndex(i);
        // Stops here if the offer was not in the list; otherwise the failure would surface only
        // later, as a blank offer in the stored row.
        ASSERT_EQ(offerte.Text().rfind("EARLY", 0), 0u);
        f["Tasto"](0).click();
        f["Tasto"](2).click();
    });
    screen.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    // The card was loaded before the sheet stored its values. A save that wrote back what the card
    // had read then would return room 101 to 1, 2 and 1 without an offer.
    Registra("60");

    struct Atteso { const char* camera; long giorni, food, beverage; const char* offerta; };
    // Room 101 must carry the sheet's values and room 102 those it was stored with. An offer
    // stored as a single blank is compared trimmed, so it counts as none.
    for (const Atteso& a : {Atteso{"101", 7, 3, 4, "EARLY"}, Atteso{"102", 1, 2, 1, ""}}) {
        auto r = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroPrenotazione = 60 and NumeroCamera = ?", {std::string(a.camera)});
        ASSERT_EQ(r.size(), 1u) << a.camera;
        EXPECT_EQ(r[0]["GiorniTariffa"].AsLong(), a.giorni) << a.camera;
        EXPECT_EQ(r[0]["Food"].AsLong(), a.food) << a.camera;
        EXPECT_EQ(r[0]["Beverage"].AsLong(), a.beverage) << a.camera;
        EXPECT_EQ(text::Trim(r[0]["OffertaS"].AsString()), a.offerta) << a.camera;
    }
}

// Without its parameter file the report runner would print the booking named
// in the previous one: the save says so and offers no print.
TEST_F(Registrazione, AFailedPrintParameterFileStartsNoReportRunner) {
    // The report is present, so a print would normally be offered. The failing parameter file is
    // then the one reason why it is not.
    data.writeText("StpPreno.st2", {"x"});
    // A directory with the file's name makes it impossible to open the file for writing, and the
    // save meets error 75, a path or file access error.
    std::filesystem::create_directory(data.path() / "Stampa2.pss");  // cannot be written
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    // This error comes after the tables are written, so it must not undo the booking. The message
    // says that it happened after the registration, and the number is still shown next.
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(75 - [\\s\\S]*Stampa2\\.pss[\\s\\S]*\\)\r\nsi è verificato dopo "
                                        "la registrazione della prenotazione\\."),
                    "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42"), 1);
}

}  // namespace
