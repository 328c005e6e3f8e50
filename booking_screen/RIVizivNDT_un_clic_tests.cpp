// One click that writes, on a server that stops answering (paused) before
// the write's COMMIT reaches it or right after: the click waits the bound
// once, whatever else it would ask of the server (the outcome, the lock,
// the list it rebuilds), says it once in the window's own box (that the
// outcome cannot be known, when the COMMIT went), and the next action, with
// the server back, works.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <tuple>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/linea_test_fixture.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/globals.h"
#include "customers/aperture.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/libri_excel.h"
#include "testsupport/server_tests.h"

// A paused server and a cut connection: a server's alone, so they run with the
// data folders on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("Finestre/UnClic.*:Punti/Cancellazione.*:Punti/ImportazioneClienti.*:Tagli/ConnessioneTagliata.*");

using namespace linea_prova;

namespace {

// The lost connection, the wait ended at the test's bound.
const std::string kFermo =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto \\(il server non ha "
    "risposto per 2 secondi\\)\\.\r\nIl server per ora non risponde: il collegamento sarà ripreso alla prossima "
    "operazione, quando il server sarà di nuovo raggiungibile\\.";
// What follows it when the COMMIT had gone.
const std::string kIgnoto =
    "\r\nNon è stato possibile sapere dal server se la modifica è stata registrata: controllare i dati prima di "
    "ripeterla\\.";

struct Punto {
    const char* nome;
    const char* al;  // what the server is paused at, once it has it
    bool registrata;  // the write is done on the server when it goes on
};
const Punto kPunti[] = {{"BeforeTheCommit", "BEGIN", false}, {"AfterTheCommit", "COMMIT", true}};

struct Finestra {
    const char* nome;
    int tasto;  // of the hub; -1: the booking screen's own "&Registra"
    const char* finestra;
    std::function<void(forms::HeadlessDriver&, forms::Form&)> compila;  // with the boxes before the write
    const char* file;
    const char* tabella;
};

const std::vector<Finestra>& Finestre() {
    static const std::vector<Finestra> casi{
        {"Save", -1, "RIVizivNDT",
         [](forms::HeadlessDriver&, forms::Form& f) { f["Text1"](3).type("0612345"); }, "Scheda_Prenotazione.mdb",
         "Scheda_Prenotazione"},
        {"Receipt", 2, "CaparrePreno",
         [](forms::HeadlessDriver& ui, forms::Form& f) {
             f["Text1"](0).SetText("100,00");
             f["Text1"](1).SetText("25/05/2024");
             f["Text1"](2).SetText("20/05/2024");
             f["Text1"](3).SetText("50,00");
             f["Combo1"](0).SetListIndex(1);  // CON
             // The booking's price is 0,00: every receipt goes above it.
             ui.expectMsgBox(forms::MatchesRegex("Con questo incasso il ricevuto \\([0-9,]+\\) supera il prezzo[\\s\\S]*"),
                             "Caparre", forms::vbYes, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
         },
         "Caparre_Prenotazione.mdb", "Caparre_Prenotazione"},
        {"Note", 1, "NotePreno", [](forms::HeadlessDriver&, forms::Form& f) { f["Text1"](0).SetText("ARRIVO TARDI"); },
         "Note_Prenotazione.mdb", "Note_Prenotazione"},
        {"GuestList", 0, "ListaClientiPreno",
         [](forms::HeadlessDriver&, forms::Form& f) {
             f["Text1"](0).SetText("3");
             f["Text1"](1).SetText("ROSSI GIULIA");
         },
         "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"},
        {"SubAccounts", 8, "Sottoconti",
         [](forms::HeadlessDriver&, forms::Form& f) {
             f["Text1"](0).SetText("ROSSI MARIO");
             f["Text1"](1).SetText("01/06/2024");
             f["Text1"](2).SetText("03/06/2024");
             f["Text1"](6).SetText("101");
         },
         "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
    };
    return casi;
}

class UnClic : public SchermoSuLinea, public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    void TearDown() override {
        db::pg::ImpostaAttesaMassima(attesa_);
        SchermoSuLinea::TearDown();
    }
    // Booking 42 (ROSSI, two persons in room 101) saved and loaded whole,
    // and the bound on the waits short.
    bool Carica42() {
        if (!Prepara()) return false;
        data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        Registra42();
        CaricataIntera(ui, *screen);
        attesa_ = db::pg::ImpostaAttesaMassima(std::chrono::seconds(2));
        return true;
    }

private:
    std::chrono::milliseconds attesa_ = db::pg::AttesaMassima();
};

TEST_P(UnClic, WaitsTheBoundOnceAndSaysItOnceInTheWindowsWords) {
    const Finestra& caso = Finestre()[std::get<0>(GetParam())];
    const Punto& punto = kPunti[std::get<1>(GetParam())];
    if (!Carica42()) GTEST_SKIP() << "a paused server is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    long prima = -1;
    long long scadute = -1;
    // "&Registra" of the window, the server paused at the point; the one box.
    const auto registra = [&](forms::Form& f, const std::string& testo, const std::string& titolo) {
        caso.compila(ui, f);
        prima = Righe(caso.file, caso.tabella, 1, 42);
        scadute = db::pg::AtteseScadute();
        linea->SospendiAl(punto.al);
        ui.expectMsgBox(forms::MatchesRegex(testo), titolo, forms::vbOK, forms::vbExclamation);
        f["Tasto"](0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
        EXPECT_TRUE(linea->Sospesa());
        linea->Riprendi();
    };
    const std::string errore = kFermo + (punto.registrata ? kIgnoto : "");
    if (caso.tasto < 0) {
        registra(s, "L'errore \\(" + std::string(punto.registrata ? "3152" : "3151") + " - " + errore +
                        "\\)\r\nha interrotto la registrazione: " +
                        (punto.registrata ? "cercare la prenotazione prima di registrarla di nuovo\\."
                                          : "la prenotazione è rimasta come era prima\\."),
                 "Recupera Prenotazione");
        EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), punto.registrata ? "0612345" : "");
    } else {
        ui.expectDialog("AltreInfoPreno", [&](forms::Form& f) { f["Tasto"](caso.tasto).click(); });
        ui.expectDialog(caso.finestra, [&](forms::Form& f) {
            registra(f, errore, text::Trim(f.Caption()));
            if (f.IsLoaded()) f.Unload();
        });
        s.Tasto(8).click();  // "&Altro..."
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(caso.file, caso.tabella, 1, 42) > prima, punto.registrata);
    }
    // The next action connects again.
    CaricataIntera(ui, s);
    EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Finestre, UnClic,
    ::testing::Combine(::testing::Range<std::size_t>(0, Finestre().size()), ::testing::Range<std::size_t>(0, 2)),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& i) {
        return std::string(Finestre()[std::get<0>(i.param)].nome) + kPunti[std::get<1>(i.param)].nome;
    });

// "&Cancella" of booking 42 (cancelled, not deleted), the server paused at
// the point: before the COMMIT, the box says it was not done and the
// booking is as it was; after it, that the outcome cannot be known, as the
// save says it, never that the booking is as it was. The card stays
// loaded either way, and the next action works.
class Cancellazione : public UnClic {};

TEST_P(Cancellazione, IsSaidNotDoneOnlyWhenItIsNot) {
    const Punto& punto = kPunti[std::get<1>(GetParam())];
    if (!Carica42()) GTEST_SKIP() << "a paused server is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    const auto Stato = [&] { return postazioni_prova::Testata(data, "TipoPrenotazione"); };
    const std::string prima = Stato();
    ASSERT_NE(prima, "A");
    const long long scadute = db::pg::AtteseScadute();
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "doppia");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    linea->SospendiAl(punto.al);
    const std::string errore = kFermo + (punto.registrata ? kIgnoto : "");
    if (punto.registrata)
        ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3152 - " + errore +
                                            "\\)\r\nha interrotto la cancellazione: cercare la prenotazione prima di "
                                            "cancellarla di nuovo\\."),
                        "Cancella Prenotazione", forms::vbOK, forms::vbExclamation);
    else
        ui.expectMsgBox(forms::MatchesRegex("La cancellazione non è riuscita:\r\nerrore 3151 - " + errore +
                                            "\r\nLa prenotazione è rimasta come era prima\\."),
                        "Cancella Prenotazione", forms::vbOK, forms::vbCritical);
    s.Tasto(1).click();  // "&Cancella"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
    EXPECT_TRUE(linea->Sospesa());
    linea->Riprendi();
    EXPECT_EQ(core::G().NumeroPrenotazione, 42);
    EXPECT_EQ(Stato(), punto.registrata ? "A" : prima);
    // The next action connects again.
    CaricataIntera(ui, s);
}

INSTANTIATE_TEST_SUITE_P(Punti, Cancellazione,
                         ::testing::Combine(::testing::Values(std::size_t{0}), ::testing::Range<std::size_t>(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& i) {
                             return std::string(kPunti[std::get<1>(i.param)].nome);
                         });

// The customer import of three cards, the server paused at the point of
// its group's change: before the COMMIT, nothing is stored and the box
// says the failure; after it, that the outcome cannot be known. Either
// way the closing box counts no card: none is known to be stored.
class ImportazioneClienti : public UnClic {};

TEST_P(ImportazioneClienti, CountsOnlyTheCardsKnownToBeStored) {
    const Punto& punto = kPunti[std::get<1>(GetParam())];
    if (!Carica42()) GTEST_SKIP() << "a paused server is a server's on a socket folder";
    testsupport::ScriviXlsx(files::PathFor("clienti.xlsx"),
                            {{"Clienti", {{"rossi anna", "a@x.it"}, {"bianchi ugo", "u@x.it"}, {"verdi ada", "d@x.it"}}}});
    data.writeText("ImportaCliXLS.txt", {files::PathFor("clienti.xlsx").string(), "Clienti", "CognomeNome,A", "Email,B"});
    const auto Schede = [&] { return data.count("ClientiAbituali.mdb", "ClientiAbituali"); };
    const long prima = Schede();
    const long long scadute = db::pg::AtteseScadute();
    ui.expectDialog("ImportaCliXLS", [&](forms::Form& f) {
        linea->SospendiAl(punto.al);
        const std::string errore = kFermo + (punto.registrata ? kIgnoto : "");
        ui.expectMsgBox(forms::MatchesRegex(punto.registrata
                                                ? errore + "\r\nImportazione interrotta alla riga [0-9]+\\."
                                                : "Errore alla riga [0-9]+: " + errore + "\\. Importazione interrotta\\."),
                        "Importazione Clienti", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 0", "Importazione Clienti", forms::vbOK,
                        forms::SenzaIcona);
        f["T"](1).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
        EXPECT_TRUE(linea->Sospesa());
        linea->Riprendi();
        f.Unload();
    });
    customers::ApriImportaCliXLS();
    ui.verifyAllExpectationsMet();
    // What the server did: the three cards, or none.
    EXPECT_EQ(Schede(), prima + (punto.registrata ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(Punti, ImportazioneClienti,
                         ::testing::Combine(::testing::Values(std::size_t{0}), ::testing::Range<std::size_t>(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& i) {
                             return std::string(kPunti[std::get<1>(i.param)].nome);
                         });

}  // namespace

namespace {

// A connection of the save cut by a server that is restarting, whatever the
// server says as the save connects again: the lost connection, said once in
// the screen's words, nothing stored; with the server up, the same
// "&Registra" stores the change.
struct Taglio {
    const char* nome;
    Linea::Rifiuto rifiuto;
};
const Taglio kTagli[] = {
    {"StartingUp", Linea::Rifiuto::Avvio},
    {"ShuttingDown", Linea::Rifiuto::Spegnimento},
    {"EndedInItsHandshake", Linea::Rifiuto::Amministratore},
    {"HungUpWithoutAWord", Linea::Rifiuto::Riattacca},
    {"NothingListening", Linea::Rifiuto::NessunoAscolta},
};
const char* const kConnessioni[] = {"TheLocks", "TheSessions"};

class ConnessioneTagliata : public SchermoSuLinea,
                            public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(ConnessioneTagliata, IsALostConnectionInTheScreensWordsAndTheNextSaveStores) {
    const Taglio& taglio = kTagli[std::get<0>(GetParam())];
    const bool blocchi = std::get<1>(GetParam()) == 0;
    if (!Prepara()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    Registra42();
    RIVizivNDT& s = *screen;
    CaricataIntera(ui, s);
    s.Text1(3).type("0612345");
    std::vector<int> sessioni = blocchi ? std::vector<int>{db::pg::PidConnessioneBlocchi()} : db::pg::PidSessioniDati();
    for (int pid : sessioni) ASSERT_TRUE(EndServerSession(TestServerBackend(), pid));
    linea->Rifiuta(taglio.rifiuto);
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3151 - Il collegamento al server dei dati indicato nel file "
                                        "ServerDati\\.txt si è interrotto[^\r\n]*\r\nIl server [^\r\n]*\\)\r\nha interrotto la registrazione: la prenotazione è rimasta come "
                                        "era prima\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    linea->Rifiuta(Linea::Rifiuto::Nessuno);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "");
    postazioni_prova::Registra(ui, s);
    EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
}

INSTANTIATE_TEST_SUITE_P(Tagli, ConnessioneTagliata,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kTagli)),
                                            ::testing::Range<std::size_t>(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& i) {
                             return std::string(kTagli[std::get<0>(i.param)].nome) + "On" +
                                    kConnessioni[std::get<1>(i.param)];
                         });

}  // namespace
