// A hotel move, and a save, on a server whose connection is cut as the
// change is stored: what the user is told is what the server holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/linea_test_fixture.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/linea.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// A connection cut or a server restarting under a save or a move: a server's alone, so they run
// with the data folders on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("*/CambioHotelCollegamento.*:RiavvioServer.*:*/RiavvioDopoSpostamento.*");

using booking_screen::RIVizivNDT;
using namespace linea_prova;

namespace {

constexpr int CambiaHtl = 12;

struct Taglio {
    const char* nome;
    bool commitArriva;  // the server gets the COMMIT before the line goes
};
void PrintTo(const Taglio& t, std::ostream* os) { *os << t.nome; }

class CambioHotelCollegamento : public SchermoSuLinea, public ::testing::WithParamInterface<Taglio> {};

// Booking 42 of hotel 1, saved and loaded again; then "C&ambia Htl" to
// hotel 2, the line cut at the move's COMMIT.
TEST_P(CambioHotelCollegamento, AMoveCutAtItsCommitSaysWhatTheServerHolds) {
    const Taglio caso = GetParam();
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    core::G().NumeroPrenotazione = 42;
    s.RecuperaPrenotazione();
    s.PrenotazioneCaricata = 1;

    // The last step of the move before it is stored.
    core::AzioneAlPasso("sposta-postata", [&] { linea->TagliaAlCommit(caso.commitArriva); });
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Tasto(0).click();
    });
    if (caso.commitArriva)
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    else
        ui.expectMsgBox(forms::MatchesRegex("Trasferimento non riuscito \\(errore 3151 - (.|\r|\n)*\\)\\.\r\n"
                                            "La prenotazione è rimasta nell'hotel n\\. 1\\."),
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(linea->CommitTagliato()) << caso.nome;

    const int hotel = caso.commitArriva ? 2 : 1, numero = caso.commitArriva ? 41 : 42;
    for (auto [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                 std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"}}) {
        EXPECT_EQ(Righe(file, tabella, hotel, numero), 1) << caso.nome << ", " << tabella;
        EXPECT_EQ(Righe(file, tabella, 3 - hotel, caso.commitArriva ? 42 : 41), 0) << caso.nome << ", " << tabella;
    }
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 2")[0]["PrenotazioniHotel"].AsLong(),
              caso.commitArriva ? 41 : 40)
        << caso.nome;
    EXPECT_EQ(core::G().NumeroHotel, 1);
}

// A new booking's save cut at its COMMIT: stored, it is not saved a second
// time under another number; lost, the save runs again, once.
TEST_P(CambioHotelCollegamento, ANewBookingsSaveCutAtItsCommitIsStoredOnce) {
    const Taglio caso = GetParam();
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    // The last step of the save before it is stored.
    core::AzioneAlPasso("pulizia", [&] { linea->TagliaAlCommit(caso.commitArriva); });
    if (!caso.commitArriva)
        ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - (.|\r|\n)*\\)\r\nha interrotto la registrazione: nulla è "
                                            "stato registrato, riprovo\\."),
                        "Recupera Prenotazione", forms::vbOK, forms::vbExclamation,
                        [] { core::FallisciAlPasso(""); });
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    EXPECT_TRUE(linea->CommitTagliato()) << caso.nome;
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"), 1) << caso.nome;
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42), 1) << caso.nome;
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 1")[0]["PrenotazioniHotel"].AsLong(), 42) << caso.nome;
}

INSTANTIATE_TEST_SUITE_P(Casi, CambioHotelCollegamento,
                         ::testing::Values(Taglio{"stored, its answer lost", true}, Taglio{"lost before it was stored", false}),
                         [](const auto& info) { return std::string(info.param.commitArriva ? "Registrato" : "NonRegistrato"); });

class RiavvioServer : public SchermoSuLinea {};

// The server restarted while the clerk reads the number of the booking just
// saved: the save asks nothing more of it (the working number was cleared
// inside its own change), so the clerk's next operation meets the dropped
// connection. It is told once, and the screen goes on: the booking is found
// and changed.
TEST_F(RiavvioServer, ARestartBetweenTwoOperationsIsToldOnceAndTheScreenGoesOn) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona, [&] { Riavvia(); });
    Registra42();
    // The save sends nothing once its number is said: the restart is met,
    // and said once, by the clerk's next operation.
    ui.expectMsgBox(forms::MatchesRegex("Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è "
                                        "interrotto[^\r\n]*\r\nIl server risponde di nuovo e il collegamento viene "
                                        "ripreso: l'operazione può essere ripetuta\\."),
                    "Prenotazioni", forms::vbOK, forms::vbExclamation);
    screen->Text1(0).type("bianchi\r");
    ui.verifyAllExpectationsMet();

    postazioni_prova::Trova(ui, *screen);
    screen->Text1(3).type("0612345");
    postazioni_prova::Registra(ui, *screen);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
}

// The move's closing save cut by the server going away, and the way back
// refused as well: the booking is under its new number in the new hotel.
TEST_F(RiavvioServer, AMoveCutByTheServerGoingAwaySaysWhereTheBookingIs) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    core::G().NumeroPrenotazione = 42;
    s.RecuperaPrenotazione();
    s.PrenotazioneCaricata = 1;

    // The closing save's first step under the target hotel's number.
    core::AzioneAlPasso("righe", [&] { linea->Taglia(); });
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Tasto(0).click();
    });
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - [^\r\n]*\r\nIl server per ora non risponde[^\r\n]*\\)\r\n"
                                        "ha interrotto la registrazione\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox(forms::MatchesRegex("Impossibile riportare la prenotazione nell'hotel n\\. 1 \\(errore [\\s\\S]*\\)\\.\r\n"
                                        "La prenotazione è registrata come n\\. 41 dell'hotel n\\. 2\\."),
                    "Cambia Hotel", forms::vbOK, forms::vbCritical);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    linea->Riapri();

    for (auto [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                 std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"}}) {
        EXPECT_EQ(Righe(file, tabella, 2, 41), 1) << tabella;
        EXPECT_EQ(Righe(file, tabella, 1, 42), 0) << tabella;
    }
}

// A new booking's save cut while its rows are written, the server out of
// reach: the server drops the whole change with the session, so the clerk
// is told that nothing was stored, never that a recovery is left for later;
// with the server back, the save runs again and stores the booking once.
// The number drawn before the cut could not be given back while the server
// was away: the booking takes the next, and no number serves twice.
TEST_F(RiavvioServer, ASaveCutWithTheServerAwaySaysNothingWasStoredAndRunsAgain) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    core::AzioneAlPasso("righe", [&] { linea->Taglia(); });
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - [^\r\n]*\r\nIl server per ora non risponde[^\r\n]*\\)\r\n"
                                        "ha interrotto la registrazione: nulla è stato registrato, riprovo\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation, [&] {
                        core::FallisciAlPasso("");
                        linea->Riapri();
                    });
    ui.expectMsgBox("Numero assegnato : 43", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"), 1);
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 43), 1);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1"), 1);
}

// The server gone right after the save's commit: the booking is stored; the
// dropped connection is said once, as something after the save, though all
// that follows meets it too, and the number is given all the same.
TEST_F(RiavvioServer, TheServerGoneRightAfterTheCommitIsSaidOnceAndTheNumberGiven) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    core::AzioneAlPasso("registrata", [&] { linea->Taglia(); });
    ui.expectMsgBox(forms::MatchesRegex("(Impossibile leggere l'elenco delle prenotazioni:\r\n)?L'errore \\(3151 - Il collegamento al server dei dati[^\r\n]*\r\n"
                                        "Il server per ora non risponde[^\r\n]*\\)\r\n"
                                        "si è verificato dopo la registrazione della prenotazione\\."),
                    "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona, [&] { linea->Riapri(); });
    Registra42();
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 1);
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42), 1);
}

// The server restarted and the booking file made anew meanwhile under a
// running workstation, as a copy that replaces the folder's files makes it
// (the same tables and rows, tables of a new identity): the first read says
// the lost connection; then the file is read with its columns, an amount as
// the amount, through a connection kept open across it, and a save goes
// through.
TEST_F(RiavvioServer, AFileMadeAnewUnderTheWorkstationIsReadWithItsColumns) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    db::Database tenuto = db::OpenDatabase("Scheda_Prenotazione.mdb");
    const auto prezzo = [&] {
        db::Recordset rs = tenuto.OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {42});
        return rs["Prezzo"].Get();
    };
    db::OpenDatabase("Scheda_Prenotazione.mdb")
        .Execute("UPDATE Scheda_Prenotazione SET Prezzo = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                 {text::Currency::FromRaw(3440000), 1, 42});
    ASSERT_EQ(prezzo(), db::Value(text::Currency::FromRaw(3440000)));

    Riavvia();
    PGconn* c = PQconnectdb(TestServerBackend().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    const std::string& p = data.serverPrefix();
    db::pg::CopiaFile(c, p, "Scheda_Prenotazione.mdb", "Scheda_Prenotazione_copia.mdb");
    db::pg::CancellaFile(c, p, "Scheda_Prenotazione.mdb");
    db::pg::CopiaFile(c, p, "Scheda_Prenotazione_copia.mdb", "Scheda_Prenotazione.mdb");
    db::pg::CancellaFile(c, p, "Scheda_Prenotazione_copia.mdb");
    PQfinish(c);

    EXPECT_EQ(ErrorNumber([&] { prezzo(); }), 3151);
    EXPECT_EQ(prezzo(), db::Value(text::Currency::FromRaw(3440000)));
    postazioni_prova::Trova(ui, *screen);
    screen->Text1(3).type("0612345");
    postazioni_prova::Registra(ui, *screen);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
}

// The same, read by statements the workstation first runs after the file was
// made anew: the tables' new identity is learnt, so an amount is the amount,
// never the integer it is stored as, and the field can be written.
TEST_F(RiavvioServer, StatementsFirstRunOnAFileMadeAnewReadItsAmounts) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    db::Database tenuto = db::OpenDatabase("Scheda_Prenotazione.mdb");
    tenuto.Execute("UPDATE Scheda_Prenotazione SET Prezzo = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                   {text::Currency::FromRaw(3440000), 1, 42});
    ASSERT_EQ(tenuto.OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {42})["Prezzo"].Get(),
              db::Value(text::Currency::FromRaw(3440000)));

    Riavvia();
    PGconn* c = PQconnectdb(TestServerBackend().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    const std::string& p = data.serverPrefix();
    db::pg::CopiaFile(c, p, "Scheda_Prenotazione.mdb", "Scheda_Prenotazione_copia.mdb");
    db::pg::CancellaFile(c, p, "Scheda_Prenotazione.mdb");
    db::pg::CopiaFile(c, p, "Scheda_Prenotazione_copia.mdb", "Scheda_Prenotazione.mdb");
    db::pg::CancellaFile(c, p, "Scheda_Prenotazione_copia.mdb");
    PQfinish(c);

    EXPECT_EQ(ErrorNumber([&] {
                  tenuto.OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {42})["Prezzo"].Get();
              }),
              3151);
    {
        db::Recordset rs = tenuto.OpenRecordset(
            "SELECT Prezzo, NomeCliente FROM Scheda_Prenotazione WHERE NumeroHotel = 1 AND NumeroPrenotazione = ?", {42});
        EXPECT_EQ(rs["Prezzo"].Get(), db::Value(text::Currency::FromRaw(3440000)));
        rs.Edit();
        rs["Prezzo"] = text::Currency::FromRaw(3450000);
        rs.Update();
    }
    EXPECT_EQ(tenuto.OpenRecordset("SELECT Max(Prezzo) AS M FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {42})["M"].Get(),
              db::Value(text::Currency::FromRaw(3450000)));
    postazioni_prova::Trova(ui, *screen);
    screen->Text1(3).type("0612345");
    postazioni_prova::Registra(ui, *screen);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
}

// The server restarted while the clerk confirms a cancellation, so that the
// change's first statement meets the dropped connection: the cancellation is
// refused with the server's words, the booking stays as stored, and the
// program goes on; asked again, the booking is cancelled.
TEST_F(RiavvioServer, ACancellationMeetingARestartIsRefusedAndTheNextCancels) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    core::G().NumeroPrenotazione = 42;
    s.RecuperaPrenotazione();
    s.PrenotazioneCaricata = 1;
    const std::string stato = postazioni_prova::Testata(data, "TipoPrenotazione");
    const auto domande = [&](std::function<void()> intanto) {
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2, std::move(intanto));
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "rinuncia");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
    };

    domande([&] { Riavvia(); });
    ui.expectMsgBox(forms::MatchesRegex("La cancellazione non è riuscita:\r\nerrore 3151 - Il collegamento al server dei "
                                        "dati[\\s\\S]*\r\nLa prenotazione è rimasta come era prima\\."),
                    "Cancella Prenotazione", forms::vbOK, forms::vbCritical);
    s.Tasto(1).click();  // "&Cancella"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(postazioni_prova::Testata(data, "TipoPrenotazione"), stato);

    domande([] {});
    s.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(postazioni_prova::Testata(data, "TipoPrenotazione"), "A");
}

// "&Trova" right after a restart, and with the server restarting while the
// search window is open: each time the dropped connection is said once, no
// list passes for what the archive holds, and the next "&Trova" finds the
// booking and loads it whole.
TEST_F(RiavvioServer, TrovaAfterARestartSaysItOnceAndTheNextTrovaLoadsTheBookingWhole) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;

    // The search window meets it as it opens, and does not stay open.
    Riavvia();
    ui.expectDialog("CosaCercare");
    Interrotto(ui);
    s.Tasto(3).click();  // "&Trova"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(0).ListCount(), 0);
    SchedaNuova(s);
    CaricataIntera(ui, s);

    TrovaNumero42(ui, s, [&] { Riavvia(); }, [&] { Interrotto(ui); });
    EXPECT_EQ(s.List1(0).ListCount(), 0);
    CaricataIntera(ui, s);

    TrovaNumero42(ui, s, [&] { linea->Taglia(); }, [&] { Interrotto(ui); });
    EXPECT_EQ(s.List1(0).ListCount(), 0);
    linea->Riapri();
    CaricataIntera(ui, s);
}

// The booking picked from the list while the server is away: said once,
// and the screen is a new card, never one under the booking's number with
// its fields blank (a save would store it over the booking); with the
// server back, the next "&Trova" loads the booking whole.
TEST_F(RiavvioServer, APickWithTheServerAwaySaysItOnceAndLeavesNoHalfCard) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;

    TrovaNumero42(ui, s);
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    linea->Taglia();
    Interrotto(ui);
    s.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    SchedaNuova(s);
    linea->Riapri();
    CaricataIntera(ui, s);
}

// A load cut by a restart after the header is shown and before the rooms
// are read: said once, and the screen is a new card, never the booking's
// header without its rooms; the next "&Trova" loads the booking whole.
TEST_F(RiavvioServer, ALoadCutBetweenTheHeaderAndTheRoomsNeverShowsAHalfCard) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;

    TrovaNumero42(ui, s);
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    core::AzioneAlPasso("carica-camere", [&] {
        core::FallisciAlPasso("");
        Riavvia();
    });
    Interrotto(ui);
    s.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    SchedaNuova(s);
    CaricataIntera(ui, s);
}

// A room line of the loaded booking picked while the server is away: said
// once, and the line stays in the list with the room fields as they were,
// never taken half into them (the save would then ask about a room left
// unconfirmed); with the server back, the booking is saved as it stands.
TEST_F(RiavvioServer, ARoomLinePickedWithTheServerAwayStaysInTheList) {
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    CaricataIntera(ui, s);
    const std::string riga = s.List1(2).List(0);

    linea->Taglia();
    Interrotto(ui);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    linea->Riapri();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(s.List1(2).List(0), riga);
    EXPECT_EQ(text::Trim(s.Text1(18).Text()), "");

    s.Text1(3).type("0612345");
    postazioni_prova::Registra(ui, s);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42), 1);
}

}  // namespace

namespace {

// A move whose closing save is done, the server gone as the number is
// given or as the bookings list found before is read again: what follows
// (the list, the log line, the card in the workstation's hotel) meets the
// dropped connection at every step. It is said once, the card is a new one
// in the workstation's hotel (never the moved booking's number there), and
// the booking is where the number says. The move is stored: the box says
// the lost connection as what came after it.
class RiavvioDopoSpostamento : public SchermoSuLinea, public ::testing::WithParamInterface<bool> {};

TEST_P(RiavvioDopoSpostamento, TheServerGoneAfterAMovesSaveIsSaidOnce) {
    const bool allElenco = GetParam();
    if (!Prepara()) GTEST_SKIP() << "a connection to cut is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    CaricataIntera(ui, s);

    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Tasto(0).click();
    });
    if (allElenco) core::AzioneAlPasso("elenco", [&] { linea->Taglia(); });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona, [&] {
        if (!allElenco) linea->Taglia();
    });
    // Said as what came after the move, which is stored: not to be made again.
    ui.expectMsgBox(forms::MatchesRegex("(Impossibile leggere l'elenco delle prenotazioni:\r\n)?L'errore \\(3151 - Il "
                                        "collegamento al server dei dati indicato nel file ServerDati\\.txt si è "
                                        "interrotto[^\r\n]*\r\nIl server per ora non risponde: [^\r\n]*\\)\r\n"
                                        "si è verificato dopo la registrazione della modifica\\."),
                    forms::MatchesRegex("Prenotazioni|Elenco prenotazioni"), forms::vbOK, forms::vbExclamation);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    linea->Riapri();

    EXPECT_EQ(core::G().NumeroHotel, 1);
    SchedaNuova(s);
    for (auto [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                 std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"}}) {
        EXPECT_EQ(Righe(file, tabella, 2, 41), 1) << tabella;
        EXPECT_EQ(Righe(file, tabella, 1, 42), 0) << tabella;
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, RiavvioDopoSpostamento, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AllElenco" : "AlNumero"); });

}  // namespace
