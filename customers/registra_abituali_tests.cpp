/*
 * Runs the booking screen without a display through saves that may write a customer card, then
 * compares the rows stored in the card, stamp, counter and booking tables. A test types a guest,
 * queues the message boxes it expects with their answers, and clicks button 0; the boxes must be
 * queued first because the answers are taken while the click is running. Where a test needs an
 * existing booking, number 42 is saved and loaded again, so that the later saves change that same
 * booking. Two tests make a save fail on purpose and check that the card and its stamp are put
 * back with the booking.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// A booking save that writes a customer card and is refused or undone, with the data folders on
// the test server too.
RIVIZIV_SERVER_TESTS("RegistraAbituali.ASaveThatDoesNotTakePlace*:RegistraAbituali.AnUndoneSave*");

namespace {

using booking_screen::RIVizivNDT;

constexpr const char* Domanda = "Registro il Cliente come abituale?";
constexpr const char* Titolo = "Aggiorna Scheda Anagrafica";
constexpr const char* Incompleta = "Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!";

// The booking screen with a guest typed in; "&Registra" registers the guest
// in the regular customers when the settings say so.
class RegistraAbituali : public booking_screen::test::SchermoPrenotazione {
protected:
    // The clock stands at 20 May 2024, so a new card's DataInserimento can be compared with
    // "20240520" and the stay of 1 June 2024 lies ahead.
    RegistraAbituali() { files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0}); }
    void Parametri(bool riga24) {
        std::vector<std::pair<int, std::string>> righe{{26, "S"}};
        if (riga24) righe.emplace_back(24, "S");
        data.writeParametri(righe);
    }
    // Apart from the country, the values here differ from those Ospite types, so a checked field
    // shows whether the save took it from the booking or left the card's own.
    void Scheda(int codice, const std::string& nome) {
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"CognomeNome", nome}, {"Indirizzo", "VIA VECCHIA 1"},
                  {"Localita", "MILANO"}, {"CAP", "20100"}, {"Provincia", "MI"}, {"Nazione", "I"}, {"Stato", "LOM"},
                  {"Commento", "VECCHIO"}, {"Telefono1", "02111"}, {"TipoCliente", "BUS"}, {"Tariffario", "L1"},
                  {"Arrangiamento", "HB"}, {"Email", "a@b.it"}});
    }
    // The booking's guest as the clerk typed it (the screen keeps it as typed
    // until the save).
    void Ospite(const std::string& nome) {
        // Lower case and the apostrophe are deliberate: "l'ospite è allergico" is expected on the
        // card as "L´OSPITE È ALLERGICO", and "via nuova 2" as "VIA NUOVA 2".
        const std::pair<int, const char*> campi[] = {
            {3, "06999"}, {5, "bb"},   {6, "lis"}, {11, "via nuova 2"}, {12, "00100"}, {13, "roma"},
            {14, "rm"},   {25, "l'ospite è allergico"}, {30, "laz"}, {32, "i"}, {34, "vip"}};
        screen.Text1(0).SetText(nome);
        for (const auto& [i, t] : campi) screen.Text1(i).SetText(t);
    }
    // A missing card gives an empty map, on which c["..."] quietly makes a default value. A test
    // that needs the card to exist therefore asserts that the map is not empty before it reads
    // fields.
    std::map<std::string, db::Value> Carta(int codice) {
        auto r = data.rows("ClientiAbituali.mdb", "ClientiAbituali", "NumeroHotel = 1 and Codice = ?", {codice});
        return r.empty() ? std::map<std::string, db::Value>{} : r[0];
    }
    // The archives a booking of room 101 needs, the customer counter of
    // hotel 1 at `clienti`, and that room's line.
    booking_screen::RigaCameraPreno Camera101(int clienti) {
        data.writeText("opg1.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        // The booking counter at 41 makes the first booking saved number 42, on which the helpers
        // and queries below rely. In the same way `clienti` at 7 leads to card 8, and at 20 to
        // card 21.
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}, {"Clienti", clienti}});
        booking_screen::RigaCameraPreno r;
        r.Quantita = "1";
        r.TipoCamera = "DBL";
        r.NumeroCamera = "101";
        r.Arrivo = "01/06/2024";
        r.Partenza = "03/06/2024";
        r.Persone = 2;
        r.Arrangiamento = "BB";
        r.Prezzo = "100";
        r.GiorniPacchetto = "0";
        return r;
    }
    // Booking 42 stored (one DBL room for two, no customer) and loaded on the
    // screen; the customer counter of hotel 1 at `clienti`.
    void Registrata(int clienti = 0) {
        const booking_screen::RigaCameraPreno r = Camera101(clienti);
        // The name, the number of persons and a room line are the three things the screen wants
        // before it saves; without one of them the Incompleta box comes instead of a number.
        screen.Text1(0).type("prenotazione");
        screen.Text1(4).type("2");
        screen.List1(2).AddItem(r.Build());
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        Carica();
    }
    void Carica() {
        // The number has to be set before the load, which takes the booking to read from there.
        // Loading again also drops what an earlier pass left typed on the screen.
        core::G().NumeroPrenotazione = 42;
        screen.RecuperaPrenotazione();
    }
    // "&Registra" on booking 42: the registration is decided, the booking saved.
    void Registra(std::function<void()> attese = {}) {
        // The question comes before the save, so `attese` queues its box ahead of the one with the
        // booking number.
        if (attese) attese();
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The customer booking 42 is stored with.
    long Cliente() {
        // -1 stands for "not exactly one booking row", kept apart from 0, which is a booking
        // stored without a customer.
        auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
        return t.size() == 1 ? t[0]["CodiceCliente"].AsLong() : -1;
    }
    long ContatoreClienti() {
        auto c = data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 1");
        return c.size() == 1 ? c[0]["Clienti"].AsLong() : -1;
    }
    // The default button is part of the expected flags, so a box with the right text but the wrong
    // default does not match.
    void Chiede(int risposta, int predefinito = forms::vbDefaultButton1) {
        ui.expectMsgBox(Domanda, Titolo, risposta, forms::vbQuestion | predefinito);
    }
};

// Here the booking is new as well as the card, so Registrata is not used. The customer counter
// goes from 7 to 8, the card is stored with code 8, and booking 42 must carry that same 8.
TEST_F(RegistraAbituali, ANewGuestBecomesACardTheSavedBookingPointsAt) {
    Parametri(false);
    const booking_screen::RigaCameraPreno r = Camera101(7);
    Ospite("Rossi Mario");
    screen.Text1(3).SetText("");  // left empty: a blank on the card
    screen.Text1(4).type("2");
    screen.List1(2).AddItem(r.Build());
    // The company code is kept in the globals and the agency code on the screen. Both must reach
    // the card, as DittaAbituale 5 and AgenziaAbituale 6.
    core::G().CodiceDittaPreno = 5;
    screen.CodiceAgenziaPreno = 6;

    Chiede(forms::vbYes);
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    auto c = Carta(8);
    ASSERT_FALSE(c.empty());
    // Text fields the booking has no value for are expected as a single blank, not as null or an
    // empty text.
    const std::pair<const char*, const char*> attesi[] = {
        {"CognomeNome", "ROSSI MARIO"}, {"Indirizzo", "VIA NUOVA 2"}, {"Localita", "ROMA"}, {"CAP", "00100"},
        {"Provincia", "RM"}, {"Nazione", "I"}, {"Stato", "LAZ"}, {"DataNascita", " "}, {"LuogoNascita", " "},
        {"TipoDocumento", " "}, {"NumeroDocumento", " "}, {"DataRilascioDocumento", " "},
        {"AutoritaRilascioDocumento", " "}, {"Lingua", " "}, {"TipoCliente", "VIP"}, {"Sesso", " "},
        {"Telefono1", " "}, {"Telefono2", " "}, {"Fax", " "}, {"Etichetta", "Sig."}, {"Camera", " "},
        {"DataUltimoArrivo", " "}, {"DataInserimento", "20240520"}, {"Accompagnatore", " "}, {"CapoFamiglia", "S"},
        {"Commento", "L´OSPITE È ALLERGICO"}, {"TipoFatturazione", " "}, {"TipoPagamento", " "}, {"TipoSaldo", " "},
        {"Tariffario", "LIS"}, {"Arrangiamento", "BB"}, {"ConsensoPrivacy", "S"}, {"ConsensoPrivacyMail", "S"}};
    for (const auto& [campo, valore] : attesi) EXPECT_EQ(c[campo].AsString(), valore) << campo;
    EXPECT_EQ(c["DittaAbituale"].AsLong(), 5);
    EXPECT_EQ(c["AgenziaAbituale"].AsLong(), 6);
    EXPECT_EQ(c["Sconto"].AsDouble(), 0);
    EXPECT_EQ(c["Prezzo"].AsDouble(), 0);
    // Unlike the blanks above, these three are expected to be null on a new card.
    for (const char* campo : {"Email", "DataMailing", "ConsensoPrivacyStor"}) EXPECT_TRUE(c[campo].IsNull()) << campo;
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"].AsLong(), 8);
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["CodiceCliente"].AsLong(), 8);
}

// Both passes work on the same card 15, and their order matters: the pass without "<" must still
// find the comment "VECCHIO", which the second pass replaces. By the second pass the address
// fields already hold the new values, so what that pass adds to the test is the comment.
TEST_F(RegistraAbituali, TheCustomersCardFollowsTheBookingWhenTheNamesMatch) {
    Registrata();
    Parametri(true);
    Scheda(15, "ROSSI MARIO");
    for (const char* lettere : {"", "<"}) {
        SCOPED_TRACE(lettere);
        core::G().CodiceAssistenza = lettere;
        Carica();
        screen.CodiceClientePreno = 15;
        Ospite("rossi mario");
        screen.Text1(30).SetText("");  // nothing typed: the card keeps its state
        Registra();
        EXPECT_EQ(Cliente(), 15);
        auto c = Carta(15);
        const std::pair<const char*, const char*> attesi[] = {
            {"CognomeNome", "ROSSI MARIO"}, {"Indirizzo", "VIA NUOVA 2"}, {"Localita", "ROMA"}, {"CAP", "00100"},
            {"Provincia", "RM"},  {"Nazione", "I"}, {"Stato", "LOM"},
            {"Commento", *lettere ? "L´OSPITE È ALLERGICO" : "VECCHIO"},
            // Not part of the update.
            {"Telefono1", "02111"}, {"TipoCliente", "BUS"}, {"Tariffario", "L1"}, {"Arrangiamento", "HB"}};
        for (const auto& [campo, valore] : attesi) EXPECT_EQ(c[campo].AsString(), valore) << campo;
    }
    // Bringing a card up to date makes no second card and draws no code, so the counter stays at
    // 0.
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 1);
    EXPECT_EQ(ContatoreClienti(), 0);
}

// The rows run in order on one booking and one register. One row alone answers Yes, so the counter
// at 20 gives card 21 and two cards remain at the end.
TEST_F(RegistraAbituali, TheQuestionDecidesForAGuestWithoutAMatchingCard) {
    Registrata(20);
    Scheda(15, "ROSSI MARIO");
    const struct {
        const char* caso;
        bool riga24;
        int32_t codice;       // the booking's customer before the save
        const char* nome;
        const char* lettere;
        int risposta;         // 0: no question
        int32_t dopo;         // the booking's customer afterwards
    } casi[] = {
        {"line 24 off: the card is left alone", false, 15, "ROSSI MARIO", "", 0, 15},
        {"a card of another name: the link goes", true, 15, "VERDI LUCA", "", forms::vbNo, 0},
        {"... and Yes makes a new card", true, 15, "VERDI LUCA", "", forms::vbYes, 21},
        {"no customer: asked whatever line 24", false, 0, "BIANCHI", "", forms::vbNo, 0},
        {"a code without a card is kept", true, 77, "NERI", "", 0, 77},
        {"option H: No is the default", false, 0, "GIALLI", "H", forms::vbNo, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Parametri(c.riga24);
        core::G().CodiceAssistenza = c.lettere;
        Carica();
        // Set after Carica, since the load brings back the customer stored by the row before.
        screen.CodiceClientePreno = c.codice;
        Ospite(c.nome);
        Registra([&] {
            if (c.risposta)
                Chiede(c.risposta, *c.lettere ? forms::vbDefaultButton2 : forms::vbDefaultButton1);
        });
        EXPECT_EQ(Cliente(), c.dopo);
    }
    EXPECT_EQ(Carta(15)["Indirizzo"].AsString(), "VIA VECCHIA 1");
    EXPECT_EQ(Carta(21)["CognomeNome"].AsString(), "VERDI LUCA");
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 2);
}

// With no counter row the count starts from 1; codes 1 and 2 already belong to cards, so the new
// card gets 3 and the counter is stored as 3.
TEST_F(RegistraAbituali, NewCodesStartFromOneAndPassCodesInUse) {
    Registrata();
    // Removed after Registrata, which needed the row to draw number 42. Saving 42 again draws no
    // booking number, so PrenotazioniHotel is 0 in the row made anew.
    db::OpenDatabase("Contatori.mdb").Execute("DELETE FROM Contatori");
    Parametri(false);
    Scheda(1, "PRIMO");  // a card the missing counter never accounted for
    Scheda(2, "SECONDO");
    Ospite("NUOVO");
    Registra([&] { Chiede(forms::vbYes); });
    EXPECT_EQ(Cliente(), 3);
    EXPECT_EQ(Carta(3)["CognomeNome"].AsString(), "NUOVO");
    EXPECT_EQ(Carta(1)["CognomeNome"].AsString(), "PRIMO");
    auto contatori = data.rows("Contatori.mdb", "Contatori");
    ASSERT_EQ(contatori.size(), 1u);
    EXPECT_EQ(contatori[0]["NumeroHotel"].AsLong(), 1);
    EXPECT_EQ(contatori[0]["Clienti"].AsLong(), 3);
    for (const char* campo : {"Ditte", "Agenzie", "PrenotazioniHotel", "VarBook", "ClientiIndesiderati", "Preventivi"})
        EXPECT_EQ(contatori[0][campo].AsLong(), 0) << campo;
}

TEST_F(RegistraAbituali, WithoutLine26NothingIsAsked) {
    Registrata();
    data.writeParametri({{24, "S"}});
    Carica();
    Ospite("ROSSI");
    Registra();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);
    EXPECT_EQ(Cliente(), 0);
}

// The answer Yes is carried out by the save itself: a save refused by its
// checks, or undone by a failure after the card was written, leaves no card
// and no stamp of one; the save that goes through makes the one card the
// booking points at.
TEST_F(RegistraAbituali, ASaveThatDoesNotTakePlaceMakesNoCard) {
    Registrata();
    Parametri(false);
    const struct {
        const char* caso;
        std::function<void()> prepara;
    } casi[] = {
        {"refused by its checks",
         [&] {
             screen.Text1(4).SetText("");
             ui.expectMsgBox(Incompleta, "Scheda Incompleta", forms::vbOK, forms::vbExclamation);
         }},
        {"a failure once the card is written",
         [&] {
             core::FallisciAlPasso("testata");
             ui.expectMsgBox(forms::StartsWith("L'errore (3035 - "), "Recupera Prenotazione", forms::vbOK,
                             forms::vbExclamation);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Loading again gives back the number of persons that the first case blanks, so the second
        // case gets past the checks and reaches the failure.
        Carica();
        Ospite("VERDI LUCA");
        Chiede(forms::vbYes);
        // Queued after the question, because the question is answered before the checks run and
        // before anything is written.
        c.prepara();
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        // The forced failure stays set until it is cleared; left on, it would also stop the good
        // save at the end.
        core::FallisciAlPasso("");
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "Versioni_Schede"), 0);
        EXPECT_EQ(Cliente(), 0);
        // The screen too must keep 0: with the code of a card that was never stored, the next
        // attempt would find a code without a card and keep it without asking.
        EXPECT_EQ(screen.CodiceClientePreno, 0);
    }
    Carica();
    Ospite("VERDI LUCA");
    Registra([&] { Chiede(forms::vbYes); });
    const auto schede = data.rows("ClientiAbituali.mdb", "ClientiAbituali");
    ASSERT_EQ(schede.size(), 1u);
    EXPECT_EQ(schede[0].at("CognomeNome").AsString(), "VERDI LUCA");
    // Compared with the card's own code and not with a fixed number, because a code is drawn
    // before the change begins and the undone attempt may have used one.
    EXPECT_EQ(Cliente(), schede[0].at("Codice").AsLong());
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "Versioni_Schede"), 1);
}

// The card brought up to date by a save is put back with the booking when
// the save is undone, its stamp included.
TEST_F(RegistraAbituali, AnUndoneSaveLeavesTheCustomersCardAsItWas) {
    Registrata();
    Parametri(true);
    Scheda(15, "ROSSI MARIO");
    Carica();
    screen.CodiceClientePreno = 15;
    Ospite("rossi mario");
    // The failure comes after the card has been brought up to date, so the old address found below
    // shows that the card was put back, not that it was never written.
    core::FallisciAlPasso("testata");
    ui.expectMsgBox(forms::StartsWith("L'errore (3035 - "), "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    EXPECT_EQ(Carta(15)["Indirizzo"].AsString(), "VIA VECCHIA 1");
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "Versioni_Schede"), 0);
    // The stored booking still has no customer, although the screen held 15 when the save was
    // tried.
    EXPECT_EQ(Cliente(), 0);
}

}  // namespace
