// The windows of "&Altro..." and the screen's own commands on a server that
// restarted, or is starting up, while the booking is open: the lost
// connection is said once in the words of the screen, nothing passes for
// what the archive holds, and the next action works.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking_records/NotePreno.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/linea_test_fixture.h"
#include "booking_screen/postazioni_finestre_fixture.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/globals.h"
#include "deposits/CaparrePreno.h"
#include "guests/ListaClientiPreno.h"
#include "platform/db/pg_blocchi.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

// The side windows on a server that restarts: a server's alone, so they run with the data folders
// on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("RiavvioFinestre.*:*/RiavvioFinestreInAvvio.*");

using namespace linea_prova;

namespace {

constexpr int Esci = 4;
constexpr int Altro = 8;

// The lost connection in the words of every window, with the server back.
const char* const Ripreso =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto[^\r\n]*\r\n"
    "Il server risponde di nuovo e il collegamento viene ripreso: l'operazione può essere ripetuta\\.";
// The same, said while the server is still starting up.
const char* const InAvvio =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto \\(il server dice: "
    "\"[^\r\n]*starting up[^\r\n]*\"\\)\\.\r\nIl server per ora non risponde: il collegamento sarà ripreso alla "
    "prossima operazione, quando il server sarà di nuovo raggiungibile\\.";
// Said while the server cannot be reached at all.
const char* const Assente =
    "Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto[^\r\n]*\r\n"
    "Il server per ora non risponde: [^\r\n]*";

class RiavvioFinestre : public SchermoSuLinea {
protected:
    // Booking 42 (ROSSI, two persons in room 101) saved and loaded whole.
    bool Carica42() {
        if (!Prepara()) return false;
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        Registra42();
        CaricataIntera(ui, *screen);
        return true;
    }
    void Ospite(int n, const char* nome) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", n}, {"NomeCliente", nome},
                  {"TipoCamera", "DBL"}, {"NumeroCamera", "101"}, {"InsiemeA", 0}});
    }
    std::map<long, std::string> Ospiti() {
        std::map<long, std::string> out;
        for (const auto& r : data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                                       "NumeroHotel = 1 and NumeroPrenotazione = 42"))
            out[static_cast<long>(r.at("NumeroCliente").AsLong())] = text::Trim(r.at("NomeCliente").AsString());
        return out;
    }
    // "&Altro...", the hub's button `tasto`; `prima` runs in the hub before
    // it, `attese` expects the boxes the window shows as it opens (before
    // `guida` drives it).
    void DaAltro(int tasto, const std::string& finestra, std::function<void()> prima, std::function<void()> attese,
                 std::function<void(forms::Form&)> guida) {
        ui.expectDialog("AltreInfoPreno", [tasto, prima](forms::Form& f) {
            if (prima) prima();
            f["Tasto"](tasto).click();
        });
        ui.expectDialog(finestra, std::move(guida));
        if (attese) attese();
        screen->Tasto(Altro).click();
        ui.verifyAllExpectationsMet();
    }
    // Only the booking lock's session ended: the data connection still
    // stands, and the lock is the first to meet the server.
    void RiavviaBlocchi() { EndServerSession(TestServerBackend(), db::pg::PidConnessioneBlocchi()); }
};

// "&Altro..." and "&Esci" on a stored booking right after a restart: the
// look for rows of an unsaved booking meets the dropped connection, which is
// said alone, never as a failure to drop an unsaved booking's rows; the
// screen stays on the booking, and the next "&Altro..." opens the hub.
TEST_F(RiavvioFinestre, AltroAndEsciAfterARestartSayTheLostConnectionAlone) {
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    for (int tasto : {Altro, Esci}) {
        // The clerk at work on the booking, then the server restarts.
        if (tasto != Altro) CaricataIntera(ui, s);
        Riavvia();
        ui.expectMsgBox(forms::MatchesRegex(Ripreso), "Prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Tasto(tasto).click();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.IsLoaded()) << tasto;
        EXPECT_EQ(core::G().NumeroPrenotazione, 42) << tasto;
        EXPECT_EQ(text::Trim(s.Text1(0).Text()), "ROSSI") << tasto;
    }
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f.Unload(); });
    s.Tasto(Altro).click();
    ui.verifyAllExpectationsMet();
}

// The guest list opened from the hub just after the server restarted: the
// dropped connection is said once, in the list's box, and the list is read
// again, its three guests shown and the next number proposed; the guest the
// clerk then registers is the fourth.
TEST_F(RiavvioFinestre, TheGuestListAfterARestartSaysItOnceAndShowsTheGuests) {
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    for (auto [n, nome] : {std::pair{1, "ROSSI MARIO"}, std::pair{2, "ROSSI ANNA"}, std::pair{3, "ROSSI LUCA"}})
        Ospite(n, nome);
    const auto detta = [&] {
        ui.expectMsgBox(forms::MatchesRegex(Ripreso), "Lista Clienti su prenotazione n. 42", forms::vbOK,
                        forms::vbExclamation);
    };
    DaAltro(0, "ListaClientiPreno", [&] { Riavvia(); }, detta, [](forms::Form& f) {
        auto& l = static_cast<guests::ListaClientiPreno&>(f);
        EXPECT_EQ(l.List1->ListCount(), 3);
        EXPECT_EQ(l.Text1(0).Text(), "4");
        l.Text1(1).SetText("ROSSI GIULIA");
        l.Tasto(0).click();
        l.Unload();
    });
    EXPECT_EQ(Ospiti(), (std::map<long, std::string>{
                            {1, "ROSSI MARIO"}, {2, "ROSSI ANNA"}, {3, "ROSSI LUCA"}, {4, "ROSSI GIULIA"}}));
}

// The list opened while the server cannot be reached: said once, and the
// list it could not read is never written from. With the server back, a
// guest registered is refused with a box and the list read again; registered
// again, it is added to the three stored guests, none written over.
TEST_F(RiavvioFinestre, AWriteFromAGuestListThatCouldNotBeReadIsRefused) {
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    for (auto [n, nome] : {std::pair{1, "ROSSI MARIO"}, std::pair{2, "ROSSI ANNA"}, std::pair{3, "ROSSI LUCA"}})
        Ospite(n, nome);
    const auto detta = [&] {
        ui.expectMsgBox(forms::MatchesRegex(Assente), "Lista Clienti su prenotazione n. 42", forms::vbOK,
                        forms::vbExclamation);
    };
    DaAltro(0, "ListaClientiPreno", [&] { linea->Taglia(); }, detta, [&](forms::Form& f) {
        auto& l = static_cast<guests::ListaClientiPreno&>(f);
        ui.verifyAllExpectationsMet();
        linea->Riapri();
        l.Text1(0).SetText("1");
        l.Text1(1).SetText("BIANCHI PIA");
        ui.expectMsgBox("La lista clienti della prenotazione n. 42 non è stata letta: nulla è stato registrato.\r\n"
                        "La lista viene letta di nuovo: controllarla e ripetere l'operazione.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        l.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(l.List1->ListCount(), 3);
        EXPECT_EQ(l.Text1(1).Text(), "BIANCHI PIA");
        l.Tasto(0).click();
        EXPECT_EQ(l.List1->ListCount(), 4);
        l.Unload();
    });
    EXPECT_EQ(Ospiti(), (std::map<long, std::string>{
                            {1, "ROSSI MARIO"}, {2, "ROSSI ANNA"}, {3, "ROSSI LUCA"}, {4, "BIANCHI PIA"}}));
}

// The hub open on booking 42 when another workstation moves it to the
// second hotel; the guest list then opened while the server cannot be
// reached, said once. With the server back, a guest registered is refused
// as from a list not read, and the list read again; registered again, it
// is refused as the booking is no longer there: no guest under hotel 1's
// number 42, none added to the moved booking.
TEST_F(RiavvioFinestre, AGuestListThatCouldNotBeReadOnABookingMovedMeanwhileWritesNothing) {
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    // The other workstation moves the booking once the hub is open.
    Pipe via;
    const pid_t seconda = postazioni_prova::Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        ASSERT_TRUE(via.Wait(60000));
        postazioni_prova::Trova(ui, s);
        postazioni_prova::VersoBelvedere(ui, s);
        s.Tasto(Esci).click();
    });
    const auto spostata = [&] {
        via.Send();
        EXPECT_TRUE(postazioni_prova::Finita(seconda));
    };
    const auto detta = [&] {
        ui.expectMsgBox(forms::MatchesRegex(Assente), "Lista Clienti su prenotazione n. 42", forms::vbOK,
                        forms::vbExclamation);
    };
    DaAltro(0, "ListaClientiPreno", [&] { spostata(); linea->Taglia(); }, detta, [&](forms::Form& f) {
        auto& l = static_cast<guests::ListaClientiPreno&>(f);
        ui.verifyAllExpectationsMet();
        linea->Riapri();
        l.Text1(0).SetText("1");
        l.Text1(1).SetText("OSPITE ORFANO");
        ui.expectMsgBox("La lista clienti della prenotazione n. 42 non è stata letta: nulla è stato registrato.\r\n"
                        "La lista viene letta di nuovo: controllarla e ripetere l'operazione.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        l.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ui.expectMsgBox(postazioni_prova::Spostata, "Rooming list", forms::vbOK, forms::vbExclamation);
        l.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        l.Unload();
    });
    EXPECT_EQ(Righe("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1, 42), 0);
    EXPECT_EQ(Righe("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 2, 41), 0);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), 1);
}

// A write of the note, the guest list or the sub-accounts while the server
// is starting up after a restart: the booking lock's new connection is
// refused. It is the lost connection, said in the window's box in the
// screen's words, nothing is written, and with the server up the same
// button writes.
struct FinestraInAvvio {
    const char* nome;
    int tasto;            // of the hub
    const char* finestra;
    std::function<void(forms::Form&)> compila;
    int registra;         // the window's "&Registra"
    const char* file;
    const char* tabella;
};

const std::vector<FinestraInAvvio>& FinestreInAvvio() {
    static const std::vector<FinestraInAvvio> casi{
        {"Note", 1, "NotePreno", [](forms::Form& f) { f["Text1"](0).SetText("ARRIVO TARDI"); }, 0,
         "Note_Prenotazione.mdb", "Note_Prenotazione"},
        {"GuestList", 0, "ListaClientiPreno",
         [](forms::Form& f) {
             f["Text1"](0).SetText("3");
             f["Text1"](1).SetText("ROSSI GIULIA");
         },
         0, "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"},
        {"SubAccounts", 8, "Sottoconti",
         [](forms::Form& f) {
             f["Text1"](0).SetText("ROSSI MARIO");
             f["Text1"](1).SetText("01/06/2024");
             f["Text1"](2).SetText("03/06/2024");
             f["Text1"](6).SetText("101");
         },
         0, "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
    };
    return casi;
}

class RiavvioFinestreInAvvio : public RiavvioFinestre, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(RiavvioFinestreInAvvio, AWriteWhileTheServerStartsIsALostConnectionAndTheNextWrites) {
    const FinestraInAvvio& caso = FinestreInAvvio()[GetParam()];
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    long prima = -1;
    DaAltro(caso.tasto, caso.finestra, {}, {}, [&](forms::Form& f) {
        prima = Righe(caso.file, caso.tabella, 1, 42);  // the guest list's two persons made as it opened
        caso.compila(f);
        RiavviaBlocchi();
        linea->InAvvio(true);
        ui.expectMsgBox(forms::MatchesRegex(InAvvio), text::Trim(f.Caption()), forms::vbOK, forms::vbExclamation);
        f["Tasto"](caso.registra).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(caso.file, caso.tabella, 1, 42), prima) << caso.nome;
        linea->InAvvio(false);
        ASSERT_TRUE(f.IsLoaded()) << caso.nome;
        caso.compila(f);
        f["Tasto"](caso.registra).click();
        if (f.IsLoaded()) f.Unload();
    });
    EXPECT_EQ(Righe(caso.file, caso.tabella, 1, 42), prima + 1) << caso.nome;
}

INSTANTIATE_TEST_SUITE_P(Finestre, RiavvioFinestreInAvvio, ::testing::Range<std::size_t>(0, FinestreInAvvio().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return FinestreInAvvio()[i.param].nome; });

// Receipts in the deposit window, one before a restart and one after: the
// first "&Registra" after it meets the dropped connection and says it; the
// next writes the receipt and its rest on the connection made anew, naming
// no table of the session the restart ended.
TEST_F(RiavvioFinestre, AReceiptAfterARestartIsWrittenAtTheNextRegistra) {
    if (!Carica42()) GTEST_SKIP() << "a restart is a server's on a socket folder";
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
    DaAltro(2, "CaparrePreno", {}, {}, [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        // 50,00 received of an instalment of 100,00: its rest stays due.
        const auto ricevuta = [&](const char* scadenza) {
            c.Text1(0).SetText("100,00");
            c.Text1(1).SetText(scadenza);
            c.Text1(2).SetText("20/05/2024");
            c.Text1(3).SetText("50,00");
            c.Combo1->SetListIndex(1);  // CON
        };
        // The booking's price is 0,00: every receipt goes above it.
        const auto oltre = [&] {
            ui.expectMsgBox(forms::MatchesRegex("Con questo incasso il ricevuto \\([0-9,]+\\) supera il prezzo[\\s\\S]*"),
                            "Caparre", forms::vbYes, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        };
        ricevuta("25/05/2024");
        oltre();
        ui.expectMsgBox(forms::MatchesRegex("La scheda caparra non si stampa: [^\r\n]*"), "Caparre", forms::vbOK,
                        forms::vbInformation);
        c.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        Riavvia();
        ricevuta("30/05/2024");
        ui.expectMsgBox(forms::MatchesRegex(Ripreso), text::Trim(c.Caption()), forms::vbOK, forms::vbExclamation);
        c.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ricevuta("30/05/2024");
        oltre();
        c.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        c.Unload();
    });
    std::vector<std::string> ricevute, dovute;
    for (const auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                   "NumeroHotel = 1 and NumeroPrenotazione = 42")) {
        const bool ricevuta = r.at("ImportoRicevuto").AsCurrency() > 0;
        std::string riga = r.at("DataScadenza").AsString() + " " + r.at("Importo").AsString();
        if (ricevuta) riga += " " + r.at("ImportoRicevuto").AsString();
        (ricevuta ? ricevute : dovute).push_back(riga);
    }
    std::sort(ricevute.begin(), ricevute.end());
    std::sort(dovute.begin(), dovute.end());
    EXPECT_EQ(ricevute, (std::vector<std::string>{"20240525 100 50", "20240530 100 50"}));
    EXPECT_EQ(dovute, (std::vector<std::string>{"20240525 50", "20240530 50"}));
}

}  // namespace
