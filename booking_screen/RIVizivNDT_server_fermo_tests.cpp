// The booking screen on a server that stops answering while its connections
// stay open (a paused server): each action ends at the bound with the lost
// connection said, and once the server answers again the next one works.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "booking_records/CosaCercare.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/archivio.h"
#include "testsupport/linea.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// A server that stops answering: a server's alone, so they run with the data folders on the test
// server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("ServerFermo.*");

using booking_screen::RIVizivNDT;

namespace {

// The lost connection as the screen says it, the wait ended at the test's
// bound while the server still does not answer.
const char* const kFermo =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto \\(il server non ha "
    "risposto per 2 secondi\\)\\.\r\nIl server per ora non risponde: il collegamento sarà ripreso alla prossima "
    "operazione, quando il server sarà di nuovo raggiungibile\\.";

class ServerFermo : public ::testing::Test {
protected:
    void TearDown() override {
        db::pg::ImpostaAttesaMassima(attesa_);
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // Room 101 in hotel 1, every connection of the program on a line the
    // test holds, booking 42 saved, and the bound on the waits short; false
    // when the run has no server on a socket folder.
    bool Prepara() {
        if (TestServerBackend().empty()) return false;
        linea = std::make_unique<Linea>(TestServerBackend());
        if (linea->Connessione().empty()) return false;
        db::CloseAll();
        data.writeText(db::kFileServer, {linea->Connessione(), data.serverPrefix()});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "HOTEL UNO"}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        screen = &ui.start<RIVizivNDT>();
        postazioni_prova::Prenotazione42(*screen);
        postazioni_prova::Registra(ui, *screen);
        attesa_ = db::pg::ImpostaAttesaMassima(std::chrono::seconds(2));
        return true;
    }

    TestDataFolder data;
    std::unique_ptr<Linea> linea;
    forms::HeadlessDriver ui;
    RIVizivNDT* screen = nullptr;

private:
    std::chrono::milliseconds attesa_ = db::pg::AttesaMassima();
};

// "&Trova": the server stops as the search is asked for.
TEST_F(ServerFermo, ASearchEndsAtTheBoundAndTheNextOneFindsTheBooking) {
    if (!Prepara()) GTEST_SKIP() << "a connection to hold is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    ui.expectDialog("CosaCercare", [&](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);  // "Tutte"
        linea->Sospendi();
        d.Tasto(0).click();
    });
    ui.expectMsgBox(forms::MatchesRegex("Impossibile leggere l'elenco delle prenotazioni:\r\n" + std::string(kFermo)),
                    "Elenco prenotazioni", forms::vbOK, forms::vbExclamation);
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(linea->Sospesa());

    linea->Riprendi();
    postazioni_prova::Trova(ui, s);
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
}

// "&Registra" of a stored booking: the server stops as the booking lock is
// asked for, as the lock waits for an earlier holder's work, and as the
// save's transaction begins on the data connection. Every time the save
// ends at the bound with nothing of it stored, and once the server answers
// again the same save stores the change.
TEST_F(ServerFermo, ASaveEndsAtTheBoundWhereverTheServerStopsAndTheNextOneStores) {
    if (!Prepara()) GTEST_SKIP() << "a connection to hold is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    postazioni_prova::Trova(ui, s);
    s.Text1(3).type("0612345");
    // The server answers again while the clerk reads the box.
    for (const char* al : {"pg_try_advisory_lock", "pg_advisory_xact_lock", "BEGIN"}) {
        SCOPED_TRACE(al);
        linea->SospendiAl(al);
        ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - " + std::string(kFermo) +
                                            "\\)\r\nha interrotto la registrazione: la prenotazione è rimasta come "
                                            "era prima\\."),
                        "Recupera Prenotazione", forms::vbOK, forms::vbExclamation, [&] {
                            EXPECT_TRUE(linea->Sospesa());
                            linea->Riprendi();
                        });
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "");
    }
    postazioni_prova::Registra(ui, s);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
}

// "&Registra" of a stored booking with a room change, the server stopping as
// each of the save's reads sent together goes: the header with the stamp,
// the lines with the changes, the stored rows with their allotment
// references, one room's rows with the changes into or out of it. Each time
// the lost connection is said once, nothing in the folder has changed, and
// once the server answers again the same save stores the change whole.
TEST_F(ServerFermo, ASaveStoppedAtEachReadSentTogetherWritesNothingAndSaysItOnce) {
    if (!Prepara()) GTEST_SKIP() << "a connection to hold is a server's on a socket folder";
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
             {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 42}, {"DataCambio", "20240602"},
              {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}, {"Registrazione", " "}});
    RIVizivNDT& s = *screen;
    postazioni_prova::Trova(ui, s);
    s.Text1(3).type("0612345");
    const std::vector<std::string> prima = StatoArchivio();
    for (const char* al : {"\"Calendario\", \"Listino\", \"CodScaCap\"", "\"TipoCamera\", \"RigheCamera\", \"DataArrivo\"",
                           "\"TipoCameraAll\", (SELECT", "\"NumeroCameraD\", \"Registrazione\""}) {
        SCOPED_TRACE(al);
        linea->SospendiAl(al);
        ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - " + std::string(kFermo) +
                                            "\\)\r\nha interrotto la registrazione: la prenotazione è rimasta come "
                                            "era prima\\."),
                        "Recupera Prenotazione", forms::vbOK, forms::vbExclamation, [&] {
                            EXPECT_TRUE(linea->Sospesa());
                            linea->Riprendi();
                        });
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
    }
    postazioni_prova::Registra(ui, s);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
    const auto cambi = data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(cambi.size(), 1u);
    EXPECT_EQ(text::Trim(cambi[0].at("NumeroCameraD").AsString()), "102");
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42"), 1);
}

}  // namespace
