// Who holds a room on a night, on every road that asks: room 102 on 3-5
// June taken by another booking's line, by another booking's stored room
// change into it, or freed by another booking's change out of it, asked by
// the typed room, "Co&nferma camere", the save, the automatic assignment and
// the room-change window. Then a change typed on a card not yet saved,
// checked against the card's stay and again by the first save; and the
// changes following their line's room at the save, and a change deleted
// checked for the room it gives back. Then a change into a room the same
// booking holds, by another of its lines or an earlier change, asked on
// every road that stores one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/cambi_camere_test_fixture.h"
#include "booking_screen/linea_test_fixture.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/CambiCamere.*");
RIVIZIV_SERVER_TESTS("CambiCameraScheda.*");
RIVIZIV_SERVER_TESTS("*/CambiCameraForzati.*");
RIVIZIV_SERVER_TESTS("*/StatoCamere.*");
RIVIZIV_SERVER_TESTS("*/StatoConfermato.*");
RIVIZIV_SERVER_TESTS("CambiStessaPrenotazione.*");

const char* Nome(Presa p) {
    switch (p) {
        case Presa::DaPrenotazione: return "TakenByABooking";
        case Presa::DaCambio: return "TakenByAChange";
        default: return "FreedByAChange";
    }
}
enum class Strada { Digitata, Confermata, Registrata, Automatica, Finestra };
const char* Nome(Strada s) {
    switch (s) {
        case Strada::Digitata: return "TypedRoom";
        case Strada::Confermata: return "Confirmed";
        case Strada::Registrata: return "Saved";
        case Strada::Automatica: return "Assigned";
        default: return "ChangeWindow";
    }
}

class CambiCamere : public CambiBase, public ::testing::WithParamInterface<std::tuple<Presa, Strada>> {};

TEST_P(CambiCamere, EveryRoadReadsWhoHoldsTheRoomFromLinesAndStoredChanges) {
    const auto& [presa, strada] = GetParam();
    Booking7(presa);
    const bool libera = presa == Presa::LiberataDaCambio;
    const std::string occupata = "La camera non è disponibile!\r\n" + Ragione(presa);
    switch (strada) {
        case Strada::Digitata: {
            screen.Text1(15).SetText("03/06/2024");
            screen.Text1(16).SetText("05/06/2024");
            if (!libera) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            screen.Text1(18).SetText("102");
            screen.Text1(18).pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(text::Trim(screen.Text1(18).Text()), libera ? "102" : "");
            break;
        }
        case Strada::Confermata:
            if (!libera) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            NuovaRiga("102");
            EXPECT_EQ(screen.List1(2).ListCount(), libera ? 1 : 0);
            if (libera) {
                Registra("42");
                EXPECT_EQ(Stanze(42), std::vector<std::string>{"102 20240603-20240605"});
            }
            break;
        case Strada::Registrata: {
            // The line confirmed while the room was free; booking 7 stored
            // meanwhile: the save's own test reads it.
            Togli("Camere_Prenotazione.mdb", "Camere_Prenotazione", 7);
            Togli("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", 7);
            NuovaRiga("102");
            ASSERT_EQ(screen.List1(2).ListCount(), 1);
            Togli("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 7);
            Booking7(presa);
            if (libera) {
                Registra("42");
                EXPECT_EQ(Stanze(42), std::vector<std::string>{"102 20240603-20240605"});
            } else {
                // The room as the line holds it, padded.
                ui.expectMsgBox("La camera n. 102    non è disponibile!", "Registra Prenotazione", vbOK,
                                forms::vbExclamation);
                ui.expectMsgBox("Numero assegnato : 42\r\nCamere non registrate: 102", "Prenotazioni", vbOK,
                                forms::SenzaIcona);
                screen.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(Stanze(42), std::vector<std::string>{});
            }
            break;
        }
        case Strada::Automatica:
            NuovaRiga("");
            ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion);
            screen.List1(2).select(0);
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(screen.List1(2).ListCount(), 1);
            EXPECT_EQ(RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera, libera ? "102" : "104");
            break;
        case Strada::Finestra:
            // Booking 9, stored on room 104, moves to 102 on 3 June.
            Memorizzata(9, "104");
            core::G().NumeroPrenotazione = 9;
            CambioDallaFinestra("03/06/2024", "104", "102", [&, presa = presa] {
                if (!libera)
                    ui.expectMsgBox("La camera 102 non è libera dal 03/06/2024 al 05/06/2024:\r\n" + Ragione(presa) +
                                        ".\r\nRegistro comunque il cambio?",
                                    "Cambio Camera", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
            });
            EXPECT_EQ(Cambi(9), libera ? std::vector<std::string>{"20240603 104 102"} : std::vector<std::string>{});
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, CambiCamere,
                         ::testing::Combine(::testing::Values(Presa::DaPrenotazione, Presa::DaCambio,
                                                              Presa::LiberataDaCambio),
                                            ::testing::Values(Strada::Digitata, Strada::Confermata, Strada::Registrata,
                                                              Strada::Automatica, Strada::Finestra)),
                         [](const auto& info) {
                             return std::string(Nome(std::get<1>(info.param))) + "_" + Nome(std::get<0>(info.param));
                         });

// The booking's status decides what the room check may pass over: a status
// that holds rooms takes 102 only while nobody holds it; an enquiry ("I")
// holds no room and takes it on nights another booking holds, on every road
// that checks the room the booking takes: its line's room typed, confirmed,
// saved, or a room change to it.
class StatoCamere : public CambiBase,
                    public ::testing::WithParamInterface<std::tuple<Presa, Strada, const char*>> {};

TEST_P(StatoCamere, EveryRoadOfTheCardsRoomReadsWhetherItsStatusHoldsRooms) {
    const auto& [presa, strada, stato] = GetParam();
    Booking7(presa);
    screen.Combo1->SetText(stato);
    const bool tiene = occupancy::TieneCamere(std::string(stato, 1));
    const std::string occupata = "La camera non è disponibile!\r\n" + Ragione(presa);
    switch (strada) {
        case Strada::Digitata:
            screen.Text1(15).SetText("03/06/2024");
            screen.Text1(16).SetText("05/06/2024");
            if (tiene) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            screen.Text1(18).SetText("102");
            screen.Text1(18).pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(text::Trim(screen.Text1(18).Text()), tiene ? "" : "102");
            break;
        case Strada::Confermata:
            if (tiene) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            NuovaRiga("102");
            ASSERT_EQ(screen.List1(2).ListCount(), tiene ? 0 : 1);
            if (!tiene) Registra("42");
            break;
        case Strada::Registrata:
            // The line confirmed while the room was free; booking 7 stored meanwhile.
            Togli("Camere_Prenotazione.mdb", "Camere_Prenotazione", 7);
            Togli("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", 7);
            NuovaRiga("102");
            ASSERT_EQ(screen.List1(2).ListCount(), 1);
            Togli("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 7);
            Booking7(presa);
            if (tiene) {
                ui.expectMsgBox("La camera n. 102    non è disponibile!", "Registra Prenotazione", vbOK,
                                forms::vbExclamation);
                ui.expectMsgBox("Numero assegnato : 42\r\nCamere non registrate: 102", "Prenotazioni", vbOK,
                                forms::SenzaIcona);
                screen.Tasto(0).click();
                ui.verifyAllExpectationsMet();
            } else {
                Registra("42");
            }
            break;
        case Strada::Finestra:
            // Booking 9, stored with the card's status on room 104, moves to 102 on 3 June.
            Memorizzata(9, "104", "20240601", "20240605", std::string(stato, 1));
            core::G().NumeroPrenotazione = 9;
            CambioDallaFinestra("03/06/2024", "104", "102", [&, presa = presa] {
                if (tiene)
                    ui.expectMsgBox("La camera 102 non è libera dal 03/06/2024 al 05/06/2024:\r\n" + Ragione(presa) +
                                        ".\r\nRegistro comunque il cambio?",
                                    "Cambio Camera", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
            });
            EXPECT_EQ(Cambi(9), tiene ? std::vector<std::string>{} : std::vector<std::string>{"20240603 104 102"});
            return;
        default: FAIL();
    }
    if (strada == Strada::Digitata) return;
    EXPECT_EQ(Stanze(42), tiene ? std::vector<std::string>{} : std::vector<std::string>{"102 20240603-20240605"});
    // Booking 7 keeps what it holds whatever the card was given.
    EXPECT_FALSE(occupancy::CtrlCameraOccupata("102", "03/06/2024", "05/06/2024", "P", 42));
    EXPECT_EQ(core::G().TestoAppoggio, Ragione(presa));
}

INSTANTIATE_TEST_SUITE_P(Strade, StatoCamere,
                         ::testing::Combine(::testing::Values(Presa::DaPrenotazione, Presa::DaCambio),
                                            ::testing::Values(Strada::Digitata, Strada::Confermata, Strada::Registrata,
                                                              Strada::Finestra),
                                            ::testing::Values("Confermata", "Informazioni")),
                         [](const auto& info) {
                             return std::string(Nome(std::get<1>(info.param))) + "_" + Nome(std::get<0>(info.param)) +
                                    "_" + std::get<2>(info.param);
                         });

// A booking of a status that holds no room (an enquiry, the waiting list)
// saved on room 102 over the nights booking 7 holds, found again and
// confirmed: the confirmed card now holds rooms, and 102 is no longer its
// to take; the save is refused whole.
class StatoConfermato : public CambiBase,
                        public ::testing::WithParamInterface<std::tuple<Presa, const char*>> {
protected:
    // Booking 42 found again and its status made "Confermata", then saved:
    // refused because of room 102 (`come`: by its change of that day), the
    // booking left as it was stored.
    void ConfermataRifiutata(const std::string& come = "") {
        linea_prova::TrovaNumero42(ui, screen);
        ASSERT_EQ(screen.List1(0).ListCount(), 1);
        screen.List1(0).select(0);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().NumeroPrenotazione, 42);
        screen.Combo1->SetText("Confermata");
        ui.expectMsgBox("La camera n. 102" + come + " non è disponibile!\r\nLa prenotazione non è stata registrata.",
                        "Registra Prenotazione", vbOK, forms::vbExclamation);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                            "NumeroHotel = 1 and NumeroPrenotazione = 42")
                      .at(0)["TipoPrenotazione"]
                      .AsString(),
                  std::string(std::get<1>(GetParam()), 1));
    }
};

TEST_P(StatoConfermato, ALineOnATakenRoomConfirmedLaterIsRefused) {
    const auto& [presa, stato] = GetParam();
    Booking7(presa);
    screen.Combo1->SetText(stato);
    NuovaRiga("102");
    ASSERT_EQ(screen.List1(2).ListCount(), 1);
    Registra("42");
    ASSERT_EQ(Stanze(42), std::vector<std::string>{"102 20240603-20240605"});
    ConfermataRifiutata();
    // Nothing of the save is stored: the booking stays as it was.
    EXPECT_EQ(Stanze(42), std::vector<std::string>{"102 20240603-20240605"});
    EXPECT_FALSE(occupancy::CtrlCameraOccupata("102", "03/06/2024", "05/06/2024", "P", 42));
    EXPECT_EQ(core::G().TestoAppoggio, Ragione(presa));
}

// The same by a room change: booking 42 on 104, moved to 102 on 4 June by
// the change window while it held no room, then confirmed.
TEST_P(StatoConfermato, AChangeToATakenRoomConfirmedLaterIsRefused) {
    const auto& [presa, stato] = GetParam();
    Booking7(presa);
    screen.Combo1->SetText(stato);
    NuovaRiga("104");
    Registra("42");
    linea_prova::TrovaNumero42(ui, screen);
    screen.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    CambioDallaFinestra("04/06/2024", "104", "102");
    ASSERT_EQ(Cambi(42), std::vector<std::string>{"20240604 104 102"});
    ConfermataRifiutata(" (cambio camera del 04/06/2024)");
    EXPECT_EQ(Cambi(42), std::vector<std::string>{"20240604 104 102"});
    EXPECT_EQ(Stanze(42), std::vector<std::string>{"104 20240603-20240605"});
}

INSTANTIATE_TEST_SUITE_P(Strade, StatoConfermato,
                         ::testing::Combine(::testing::Values(Presa::DaPrenotazione, Presa::DaCambio),
                                            ::testing::Values("Informazioni", "Waiting List")),
                         [](const auto& info) {
                             return std::string(Nome(std::get<0>(info.param))) + "_" +
                                    (std::get<1>(info.param)[0] == 'I' ? "Informazioni" : "WaitingList");
                         });

class CambiCameraScheda : public CambiBase {};

// A change typed on a card not yet saved is held to the stay on the card as
// a stored booking's is to its stored stay, and the first save, which moves
// it from the working number, checks it again.
TEST_F(CambiCameraScheda, AChangeOnANewCardIsCheckedAgainstItsStayAndByTheFirstSave) {
    // Room 102 taken by booking 30 from 4 June only: the change's own night is free.
    const int32_t provvisorio = SchedaNuovaSu104();

    // A date on no night of the card's stay.
    CambioDallaFinestra("06/06/2024", "104", "102", [&] {
        ui.expectMsgBox("La data del cambio non è una notte del soggiorno (dal 01/06/2024 al 05/06/2024)!\r\nScrivere "
                        "un giorno dall'arrivo a quello prima della partenza.",
                        "Dati Errati", vbOK, forms::vbExclamation);
    });
    // The room taken on the card's later nights.
    CambioDallaFinestra("03/06/2024", "104", "102", [&] {
        ui.expectMsgBox("La camera 102 non è libera dal 03/06/2024 al 05/06/2024:\r\nTrovata Prenotazione n. 30.\r\n"
                        "Registro comunque il cambio?",
                        "Cambio Camera", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    });
    EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{});

    // Room 102 free then; taken meanwhile: the first save is refused whole.
    Togli("Camere_Prenotazione.mdb", "Camere_Prenotazione", 30);
    CambioDallaFinestra("03/06/2024", "104", "102");
    EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{"20240603 104 102"});
    Memorizzata(31, "102", "20240604", "20240607");
    ui.expectMsgBox("La camera n. 102 (cambio camera del 03/06/2024) non è disponibile!\r\nLa prenotazione non è stata "
                    "registrata.",
                    "Registra Prenotazione", vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stanze(42), std::vector<std::string>{});
    EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{"20240603 104 102"});

    // Free again: the save moves it and stores the booking.
    Togli("Camere_Prenotazione.mdb", "Camere_Prenotazione", 31);
    Registra("42");
    EXPECT_EQ(Cambi(42), std::vector<std::string>{"20240603 104 102"});
    EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{});
}

// What follows a change the clerk forced on a new card.
enum class DopoForzato { Niente, CameraPresaDaAltri, SoggiornoCambiato };

class CambiCameraForzati : public CambiBase, public ::testing::WithParamInterface<DopoForzato> {};

// A change forced on a card not yet saved ("Registro comunque il cambio?"
// answered Yes) is stored by the first save as a stored booking's forced
// change is, for the same room and nights; but one whose room another
// workstation took after it was forced, or whose stay moved so that it asks
// other nights, is checked again and refuses the save.
TEST_P(CambiCameraForzati, AChangeForcedOnANewCardIsStoredByTheFirstSaveWhileNothingChangedSince) {
    // Room 102 taken by booking 30 from 4 June.
    const int32_t provvisorio = SchedaNuovaSu104();
    CambioDallaFinestra("03/06/2024", "104", "102", [&] {
        ui.expectMsgBox("La camera 102 non è libera dal 03/06/2024 al 05/06/2024:\r\nTrovata Prenotazione n. 30.\r\n"
                        "Registro comunque il cambio?",
                        "Cambio Camera", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    });
    ASSERT_EQ(Cambi(provvisorio), std::vector<std::string>{"20240603 104 102"});
    switch (GetParam()) {
        case DopoForzato::Niente: break;
        case DopoForzato::CameraPresaDaAltri:
            // Another workstation stores booking 31 on 102 for the night of 3 June.
            Memorizzata(31, "102", "20240603", "20240604");
            break;
        case DopoForzato::SoggiornoCambiato:
            // The stay now ends on 6 June: the change asks 102 up to then.
            screen.List1(2).Clear();
            screen.List1(2).AddItem(Camera("104", "01/06/2024", "06/06/2024").Build());
            break;
    }
    if (GetParam() == DopoForzato::Niente) {
        Registra("42");
        EXPECT_EQ(Stanze(42), std::vector<std::string>{"104 20240601-20240605"});
        EXPECT_EQ(Cambi(42), std::vector<std::string>{"20240603 104 102"});
        EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{});
        // Stored, the change holds 102 on its nights for every road.
        EXPECT_FALSE(occupancy::CtrlCameraOccupata("102", "03/06/2024", "04/06/2024", "P", 0));
        EXPECT_EQ(core::G().TestoAppoggio, "Trovato Cambio Camera della Prenotazione n. 42");
        return;
    }
    ui.expectMsgBox("La camera n. 102 (cambio camera del 03/06/2024) non è disponibile!\r\nLa prenotazione non è stata "
                    "registrata.",
                    "Registra Prenotazione", vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stanze(42), std::vector<std::string>{});
    EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{"20240603 104 102"});
}

INSTANTIATE_TEST_SUITE_P(Forzati, CambiCameraForzati,
                         ::testing::Values(DopoForzato::Niente, DopoForzato::CameraPresaDaAltri,
                                           DopoForzato::SoggiornoCambiato),
                         [](const auto& info) {
                             switch (info.param) {
                                 case DopoForzato::Niente: return std::string("NothingSince");
                                 case DopoForzato::CameraPresaDaAltri: return std::string("RoomTakenByAnotherSince");
                                 default: return std::string("StayChangedSince");
                             }
                         });

// A stored change hangs off the line whose room it leaves: the line's room
// retyped carries it, a line given the room the change takes leaves it
// moving nobody (it goes, and the save says so), a dropped line takes it along.
TEST_F(CambiCameraScheda, AStoredChangeFollowsItsLinesRoomAtTheSave) {
    const struct {
        const char* caso;
        const char* nuova;  // the room line 101 is given; "" dropped
        std::vector<std::string> cambi;
        bool detto;
    } casi[] = {
        {"retyped", "102", {"03 102 103"}, false},
        {"given the room taken", "103", {}, true},
        {"dropped", "", {}, false},
    };
    for (const char* n : {"101", "103"})
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    int32_t numero = 42;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string n = std::to_string(numero);
        // Each booking in a month of its own, from June.
        const std::string mese = "0" + std::to_string(numero - 36), anno = "2024" + mese;
        Compila("ROSSI", "4", {Camera("101", "01/" + mese + "/2024", "05/" + mese + "/2024"),
                               Camera("104", "01/" + mese + "/2024", "05/" + mese + "/2024")});
        Registra(n);
        Cambio(numero, anno + "03", "101", "103");
        Cambio(numero, anno + "02", "104", "105");
        core::G().NumeroPrenotazione = numero;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
        const int riga = RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera == "101" ? 0 : 1;
        screen.List1(2).select(riga);
        if (std::string(c.nuova).empty()) {
            // Another line picked instead: the first one goes.
            ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                            "Selezione camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            screen.List1(2).select(0);
            ui.verifyAllExpectationsMet();
        } else {
            screen.Text1(18).SetText(c.nuova);
        }
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (c.detto)
            ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:\r\nil cambio del 03/" + mese +
                                "/2024 verso la camera 103 (la sua camera è ora quella della riga)",
                            "Cambio Camera", vbOK, forms::vbExclamation);
        if (std::string(c.nuova).empty())  // two persons left for four
            ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                            "Errore", forms::vbYes, forms::vbExclamation | forms::vbDefaultButton2);
        Registra(n);
        std::vector<std::string> attesi;
        for (const std::string& k : c.cambi) attesi.push_back(anno + k);
        attesi.insert(attesi.begin(), anno + "02 104 105");
        EXPECT_EQ(Cambi(numero), attesi);
        ++numero;
    }
}


// Deleting a stored change gives the guests back the room it left, from its
// date to the end of the stay: that room is checked as a room a change takes
// is, against the booking that took it meanwhile.
TEST_F(CambiCameraScheda, DeletingAChangeChecksTheRoomItGivesBack) {
    // Booking 9 on 104 for 1-5 June moves to 102 on 3 June (or, in a chain,
    // on 2 June, and on to 103 on 4 June: the later link is deleted; or its
    // stay moved since to 10-14 June, and the change moves nobody).
    const struct {
        const char* caso;
        bool catena;
        bool venduta;  // the room the deleted change left sold to booking 10 from that date
        int risposta;  // to "Cancello comunque il cambio?"
        bool spostata = false;
    } casi[] = {
        {"left room still free", false, false, 0},
        {"left room sold, the clerk stops", false, true, vbNo},
        {"left room sold, the clerk goes on", false, true, vbYes},
        {"a chain's later link, its left room still free", true, false, 0},
        {"a chain's later link, its left room sold, the clerk stops", true, true, vbNo},
        {"on no night of the stay, its left room sold that night", false, true, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        if (c.spostata)
            Memorizzata(9, "104", "20240610", "20240614");
        else
            Memorizzata(9, "104");
        std::vector<std::string> cambi{"20240603 104 102"};
        if (c.catena) {
            Cambio(9, "20240602", "104", "102");
            Cambio(9, "20240604", "102", "103");
            cambi = {"20240602 104 102", "20240604 102 103"};
        } else {
            Cambio(9, "20240603", "104", "102");
        }
        // The nights the deletion gives back, and their room.
        const std::string lasciata = c.catena ? "102" : "104", dal = c.catena ? "04" : "03";
        if (c.venduta) Memorizzata(10, lasciata, "202406" + dal, "20240605");
        core::G().NumeroPrenotazione = 9;
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.List1(0).select(c.catena ? 1 : 0);
            ASSERT_EQ(text::Trim(w.Text1(1).Text()), lasciata);
            if (c.venduta && !c.spostata)
                ui.expectMsgBox("La camera " + lasciata + " non è libera dal " + dal +
                                    "/06/2024 al 05/06/2024:\r\nTrovata Prenotazione n. 10.\r\nCancello comunque il "
                                    "cambio?",
                                "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
            w.T(1).click();
            w.T(2).click();
        });
        screen.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        if (!c.venduta || c.spostata || c.risposta == vbYes) cambi.pop_back();
        EXPECT_EQ(Cambi(9), cambi);
        for (int32_t n : {9, 10}) {
            Togli("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", n);
            Togli("Camere_Prenotazione.mdb", "Camere_Prenotazione", n);
            Togli("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", n);
        }
    }
}


// A change into a room the same booking already holds on its nights, by
// another of its lines (up to the booking's first change out of that room)
// or by another of its changes, puts two of its parties in one room: asked
// as a room another booking holds, and stored only when the clerk goes on.
TEST_F(CambiStessaPrenotazione, AChangeIntoARoomTheBookingHoldsIsAskedInTheWindow) {
    const std::string riga = "riga dal 01/06/2024 al 05/06/2024";
    const struct {
        const char* caso;
        const char* altra;                // booking 9's second line
        std::vector<std::string> cambi;   // stored before: "YYYYMMDD left taken"
        std::string trovata;              // "" not asked
        int risposta;
        bool registrato;
    } casi[] = {
        {"another of its lines, No", "107", {}, riga, vbNo, false},
        {"another of its lines, Yes", "107", {}, riga, vbYes, true},
        {"its earlier change", "104", {"20240602 104 107"}, "cambio del 02/06/2024 dalla camera 104", vbNo, false},
        {"its line's room, left before by its change", "107", {"20240602 107 108"}, "", 0, true},
        {"its earlier change, out of the room again", "104", {"20240602 104 107", "20240603 107 104"}, "", 0, true},
        {"the same change typed again", "104", {"20240603 106 107"}, "", 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Memorizzata(9, "106");
        AltraRiga(9, c.altra);
        for (const std::string& l : c.cambi) Cambio(9, l.substr(0, 8), l.substr(9, 3), l.substr(13, 3));
        core::G().NumeroPrenotazione = 9;
        CambioDallaFinestra("03/06/2024", "106", "107", [&] {
            if (!c.trovata.empty())
                ui.expectMsgBox(Domanda(c.trovata), "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
        });
        std::vector<std::string> attesi = c.cambi;
        if (c.registrato && std::find(attesi.begin(), attesi.end(), "20240603 106 107") == attesi.end())
            attesi.push_back("20240603 106 107");
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(Cambi(9), attesi);
        for (const char* file : {"Scheda_Prenotazione", "Camere_Prenotazione", "Cambio_Prenotazione"})
            Togli(std::string(file) + ".mdb", file, 9);
    }
}

// On a card not yet saved the same answer serves: the window asks by the
// card's own lines, a change the clerk forced is stored by the first save,
// and a change typed before the card was given a line on the room it takes
// refuses the first save, which stores nothing.
TEST_F(CambiStessaPrenotazione, OnANewCardTheWindowAsksAndTheFirstSaveRefusesWhatWasNotAsked) {
    const struct {
        const char* caso;
        bool rigaPrima;  // line 107 on the card before the change is typed
        int risposta;
    } casi[] = {
        {"the line there first, No", true, vbNo},
        {"the line there first, Yes", true, vbYes},
        {"the line added after the change", false, 0},
    };
    int32_t numero = 42;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const int32_t provvisorio = occupancy::NumeroProvvisorio();
        std::vector<RigaCameraPreno> righe{Camera("106", "01/06/2024", "05/06/2024")};
        if (c.rigaPrima) righe.push_back(Camera("107", "01/06/2024", "05/06/2024"));
        Compila("ROSSI", "4", righe);
        CambioDallaFinestra("03/06/2024", "106", "107", [&] {
            if (c.rigaPrima)
                ui.expectMsgBox(Domanda("riga dal 01/06/2024 al 05/06/2024"), "Cambio Camera", c.risposta,
                                forms::vbQuestion | forms::vbDefaultButton2);
        });
        const bool registrato = !c.rigaPrima || c.risposta == vbYes;
        ASSERT_EQ(Cambi(provvisorio), registrato ? std::vector<std::string>{"20240603 106 107"} : std::vector<std::string>{});
        const std::string n = std::to_string(numero);
        if (c.rigaPrima) {
            Registra(n);
            EXPECT_EQ(Cambi(numero), registrato ? std::vector<std::string>{"20240603 106 107"} : std::vector<std::string>{});
            // Out of the next case's way.
            for (const char* file : {"Camere_Prenotazione", "Cambio_Prenotazione"})
                Togli(std::string(file) + ".mdb", file, numero);
            ++numero;
            continue;
        }
        screen.List1(2).AddItem(Camera("107", "01/06/2024", "05/06/2024").Build());
        ui.expectMsgBox("La camera n. 107 (cambio camera del 03/06/2024) non è disponibile!\r\nLa prenotazione non è "
                        "stata registrata.",
                        "Registra Prenotazione", vbOK, forms::vbExclamation);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Stanze(numero), std::vector<std::string>{});
        EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{"20240603 106 107"});
    }
}

}  // namespace
}  // namespace booking_screen::test
