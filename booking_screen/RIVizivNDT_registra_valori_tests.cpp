// What the save writes back from the screen's own state rather than from its
// fields: the allotment holder a booking counts under, the booking's special
// offer, and typed text as the field normaliser leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/registra_test_fixture.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "occupancy/riconta.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using namespace booking_screen::test;

namespace {

using Lines = std::vector<std::string>;

// What a recount of the allotment usage would mend for 1-10 June.
Lines DifferenzeUso() {
    Lines v;
    for (const std::string& d : occupancy::DifferenzeOccupazione(1, "20240601", "20240610"))
        if (d.starts_with("Riserva")) v.push_back(d);
    return v;
}

// A booking drawn from the allotment, cancelled (not for good) and put back
// to "Da Allotment": each save counts it once in its holder's usage, and the
// recount finds nothing to mend.
TEST_F(RegistrazioneAllotment, ABookingPutBackToDaAllotmentIsCountedInItsHoldersUsage) {
    DallAllotment();
    Compila("BIANCHI", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    const std::vector<long> uso{1, 1, 0, 0, 0}, nessuno{0, 0, 0, 0, 0};
    ASSERT_EQ(Usate("DBL"), uso);

    Ricarica(42);
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "ripensamento");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stato(42), "AD");
    EXPECT_EQ(Usate("DBL"), nessuno);

    Ricarica(42);
    EXPECT_EQ(screen.Combo1->Text(), "Annullata");
    screen.Combo1->select(3);
    ASSERT_EQ(screen.Combo1->Text(), "Da Allotment");
    Registra("42");
    EXPECT_EQ(Stato(42), "DD");
    EXPECT_EQ(Usate("DBL"), uso);
    EXPECT_EQ(DifferenzeUso(), Lines{});

    // Loaded and saved again: still counted once.
    Ricarica(42);
    Registra("42");
    EXPECT_EQ(Usate("DBL"), uso);
    EXPECT_EQ(DifferenzeUso(), Lines{});
}

// "Da Allotment" chosen for a booking with neither company nor agency has no
// holder to count it under: the save refuses it and writes nothing. A holder
// found for a save that did not take place does not hold the status either.
TEST_F(RegistrazioneAllotment, DaAllotmentNeedsAHolderAndAFailedSaveKeepsNoneOfIt) {
    Compila("ROSSI", "2", {Camera("102", "01/06/2024", "03/06/2024")});
    screen.Combo1->select(3);
    ui.expectMsgBox("Una prenotazione Da Allotment deve avere la Ditta o l'Agenzia titolare dell'allotment!",
                    "Codice Mancante", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42"), 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));

    // With the company, but the operator prompt closed: nothing saved, and
    // the status chosen next is the one stored.
    screen.Text1(1).SetText("ACME");
    core::G().CodiceDittaPreno = 5;
    core::G().CodiceAssistenza = "P";
    ui.expectDialog("Operatore", [](forms::Form& f) { f.Unload(); });
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    core::G().CodiceAssistenza = "";
    EXPECT_EQ(core::G().CodiceTitolareAllotment, 0);
    screen.Combo1->select(0);
    Registra("42");
    EXPECT_EQ(text::Left(Stato(42), 1), "C");
}

// The booking's special offer as stored goes back unchanged by a save that
// changes nothing, whatever this workstation priced before; a new booking
// starts without the offer another booking was priced with.
TEST_F(Registrazione, AnUnchangedSaveKeepsTheBookingsOwnOffer) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"},
              {"NumeroPersone", 2}, {"OffertaS", "LUNGO"}, {"Listino", " "}, {"Trattamento", "BB"}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "103"}, {"DataArrivo", "20240610"}, {"DataPartenza", "20240613"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"Trattamento", "BB"}, {"GiorniTariffa", 1},
              {"OffertaS", "LUNGO"}, {"Prezzo", 100}});
    occupancy::AggiornaDisponibilita("P", 41, 1);
    // Price list BASSA carries offer EARLY: pricing a booking under it makes
    // EARLY this workstation's last priced offer.
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", 1}, {"Quantita", 1.0}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASSA"}, {"CodiceVoce", 1}, {"Importo", 80}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "BASSA"}, {"Sigla", "EARLY"}});
    const auto offerta = [&](int32_t n) {
        auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?", {n});
        return t.empty() ? std::string("?") : text::Trim(t[0]["OffertaS"].AsString());
    };

    const auto carica = [&] {
        core::G().NumeroPrenotazione = 41;
        screen.RecuperaPrenotazione();
    };

    // A workstation that priced nothing yet.
    carica();
    Registra("41");
    EXPECT_EQ(offerta(41), "LUNGO");

    // After a booking priced under BASSA: the next new booking and the
    // stored one keep their own offers.
    Compila("ROSSI", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    screen.Text1(6).type("BASSA");
    Registra("42");
    Compila("NERI", "2", {Camera("102", "01/06/2024", "03/06/2024")});
    Registra("43");
    EXPECT_EQ(offerta(43), "");
    carica();
    Registra("41");
    EXPECT_EQ(offerta(41), "LUNGO");
}

// An Italian keyboard types accented letters in lower case only: the save
// stores every letter of the typed text in upper case.
TEST_F(Registrazione, TypedAccentedLettersAreStoredInUpperCase) {
    Compila("nicolò dell'àncora", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    screen.Text1(13).type("forlì");
    screen.Text1(11).type("via dei çiñé");
    Registra("42");
    auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["NomeCliente"].AsString(), "NICOLÒ DELL´ÀNCORA");
    EXPECT_EQ(t[0]["Località"].AsString(), "FORLÌ");
    EXPECT_EQ(t[0]["Indirizzo"].AsString(), "VIA DEI ÇIÑÉ");
}

// A customer taken in place of another, with Yes to replacing the card's
// data, brings its own phones: a card whose one number is its second leaves
// the booking no second phone, never the one of the customer taken before.
TEST_F(Registrazione, ACustomerTakenInPlaceOfAnotherLeavesNoneOfItsSecondPhone) {
    struct Caso {
        const char* telefono1;
        const char* telefono2;
        const char* telefono;   // stored as the booking's phone
        const char* secondo;    // stored as its second phone
    };
    const Caso casi[] = {
        {"  ", "347111", "347111", " "},
        {"06555", "347111", "06555", "347111"},
        {"06555", " ", "06555", " "},
    };
    const auto prendi = [&](const std::string& nome) {
        ui.expectMsgBox(nome + "\r\nresidente in ROMA\r\nnato/a il 15/02/1980\r\nNote : VIP\r\n"
                               "Camera abituale : 101\r\nE' il Cliente cercato?",
                        "Clienti Abituali", forms::vbYes, forms::vbQuestion);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        screen.Text1(0).SetFocus();
        screen.Text1(0).SetText("");
        screen.Text1(0).type(nome + "\r");
        ui.verifyAllExpectationsMet();
    };
    int numero = 42;
    int codice = 1;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.telefono1) + "/" + c.telefono2);
        const std::string bianchi = "BIANCHI " + std::to_string(codice);
        const std::string rossi = "ROSSI " + std::to_string(codice);
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice++}, {"CognomeNome", bianchi}, {"Localita", "ROMA"},
                  {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"},
                  {"Telefono1", "02999"}, {"Telefono2", "333999"}});
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice++}, {"CognomeNome", rossi}, {"Localita", "ROMA"},
                  {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"},
                  {"Telefono1", c.telefono1}, {"Telefono2", c.telefono2}});
        prendi(bianchi);
        prendi(rossi);
        Compila("", "2", {Camera(std::to_string(59 + numero), "01/06/2024", "03/06/2024")});  // rooms 101 on
        Registra(std::to_string(numero));
        auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {numero});
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0]["NomeCliente"].AsString(), rossi);
        EXPECT_EQ(t[0]["Telefono"].AsString(), c.telefono);
        EXPECT_EQ(t[0]["Telefono2"].AsString(), c.secondo);
        ++numero;
    }
}

}  // namespace
