// A booking's own stored room changes hold their rooms against its other
// parties as another booking's do: a line typed, confirmed, assigned or
// saved onto a room a change of the same booking takes on those nights is
// refused as the room of another booking's change is, while the changes
// that hang off the very line asked for never count against it; and a
// change deleted asks the booking's own parties in the room it gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/cambi_camere_test_fixture.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/CambiPropri.*");
RIVIZIV_SERVER_TESTS("*/CambiPropriDellaRiga.*");
RIVIZIV_SERVER_TESTS("CambiPropriForzati.*");
RIVIZIV_SERVER_TESTS("CambiPropriCancellati.*");

enum class Strada { Digitata, Confermata, Automatica, Registrata };
const char* Nome(Strada s) {
    switch (s) {
        case Strada::Digitata: return "TypedRoom";
        case Strada::Confermata: return "Confirmed";
        case Strada::Automatica: return "Assigned";
        default: return "Saved";
    }
}

// Booking 42 stored through the screen on room 106 for 1-5 June, its
// changes stored after, and found again on the screen.
class CambiPropriBase : public CambiStessaPrenotazione {
protected:
    void Memorizzata42(const std::vector<std::string>& cambi) {
        Compila("ROSSI", "2", {Camera("106", "01/06/2024", "05/06/2024")});
        Registra("42");
        for (const std::string& c : cambi) Cambio(42, c.substr(0, 8), c.substr(9, 3), c.substr(13, 3));
        core::G().NumeroPrenotazione = 42;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(screen.List1(2).ListCount(), 1);
    }
    // A DBL line typed in the room fields (`camera` "" by type) and "Co&nferma camere".
    void Conferma(const std::string& camera, const std::string& dal, const std::string& al) {
        screen.Text1(15).SetText(dal);
        screen.Text1(16).SetText(al);
        screen.Text1(17).SetText("1");
        screen.Text1(18).SetText(camera);
        screen.Text1(19).SetText("DBL");
        screen.Text1(20).SetText("2");
        screen.Text1(21).SetText("bb");
        screen.Text1(22).SetText("90");
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    static std::string Occupata(const std::string& cambio) {
        return "La camera non è disponibile!\r\nTrovata la stessa prenotazione (" + cambio + ")";
    }
};

class CambiPropri : public CambiPropriBase, public ::testing::WithParamInterface<std::tuple<Strada, bool>> {};

// Booking 42 moves from 106 to 107 on 3 June; a second line for 107 is
// refused on the nights the change holds 107 (`tenuta`), and taken before them.
TEST_P(CambiPropri, ALineOnARoomTheBookingsOwnChangeHoldsIsRefusedOnEveryRoad) {
    const auto& [strada, tenuta] = GetParam();
    // The other DBL rooms are other bookings': the assignment has 107 and 108 to pick from.
    Memorizzata(30, "102");
    Memorizzata(31, "104");
    Memorizzata42({"20240603 106 107"});
    const std::string occupata = Occupata("cambio del 03/06/2024 dalla camera 106");
    const std::string al = tenuta ? "05/06/2024" : "03/06/2024", fine = "202406" + al.substr(0, 2);
    switch (strada) {
        case Strada::Digitata:
            screen.Text1(15).SetText("01/06/2024");
            screen.Text1(16).SetText(al);
            if (tenuta) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            screen.Text1(18).SetText("107");
            screen.Text1(18).pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(text::Trim(screen.Text1(18).Text()), tenuta ? "" : "107");
            break;
        case Strada::Confermata:
            if (tenuta) ui.expectMsgBox(occupata, "Disponibilità", vbOK, forms::vbExclamation);
            Conferma("107", "01/06/2024", al);
            EXPECT_EQ(screen.List1(2).ListCount(), tenuta ? 1 : 2);
            break;
        case Strada::Automatica: {
            Conferma("", "01/06/2024", al);
            ASSERT_EQ(screen.List1(2).ListCount(), 2);
            ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion);
            screen.List1(2).select(RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera.empty() ? 0 : 1);
            ui.verifyAllExpectationsMet();
            std::vector<std::string> camere;
            for (int i = 0; i < screen.List1(2).ListCount(); ++i)
                camere.push_back(RigaCameraPreno::Parse(screen.List1(2).List(i)).NumeroCamera);
            std::sort(camere.begin(), camere.end());
            EXPECT_EQ(camere, (std::vector<std::string>{"106", tenuta ? "108" : "107"}));
            break;
        }
        case Strada::Registrata:
            // A line no room check met on the screen: the save's own check reads the change.
            screen.List1(2).AddItem(Camera("107", "01/06/2024", al).Build());
            screen.Text1(4).SetText("4");
            if (tenuta) {
                ui.expectMsgBox("La camera n. 107 (cambio camera del 03/06/2024) non è disponibile!\r\nLa "
                                "prenotazione non è stata registrata.",
                                "Registra Prenotazione", vbOK, forms::vbExclamation);
                screen.Tasto(0).click();
                ui.verifyAllExpectationsMet();
            } else {
                ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", vbYes,
                                forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
                Registra("42");
            }
            EXPECT_EQ(Stanze(42), (tenuta ? std::vector<std::string>{"106 20240601-20240605"}
                                          : std::vector<std::string>{"106 20240601-20240605", "107 20240601-" + fine}));
            break;
    }
    EXPECT_EQ(Cambi(42), std::vector<std::string>{"20240603 106 107"});
}

INSTANTIATE_TEST_SUITE_P(Strade, CambiPropri,
                         ::testing::Combine(::testing::Values(Strada::Digitata, Strada::Confermata,
                                                              Strada::Automatica, Strada::Registrata),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(Nome(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_OnItsNights" : "_BeforeIt");
                         });

// A picked line 106 given a room and confirmed again, with booking 42's
// changes as stored, and what the save leaves of them.
struct CasoRiga {
    const char* nome;
    std::vector<std::string> cambi;
    const char* nuova;  // the room the picked line 106 is given
    std::vector<std::string> restano;
    const char* tolto;  // what the save says it dropped; "" nothing
};
class CambiPropriDellaRiga : public CambiPropriBase, public ::testing::WithParamInterface<CasoRiga> {};

// The changes that hang off the line being typed are its own guests': its
// room given the room its change takes (the change then moves nobody and
// goes at the save), or its own room again while its chain comes back to it;
// and a change that moves nobody puts nobody in the room it takes.
TEST_P(CambiPropriDellaRiga, TheLinesOwnChangesNeverHoldItsRoom) {
    const CasoRiga& c = GetParam();
    Memorizzata42(c.cambi);
    screen.List1(2).select(0);
    screen.Text1(18).SetText(c.nuova);
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera, c.nuova);
    if (*c.tolto)
        ui.expectMsgBox(std::string("I cambi camera che non spostano più nessuno sono stati tolti:\r\n") + c.tolto,
                        "Cambio Camera", vbOK, forms::vbExclamation);
    Registra("42");
    EXPECT_EQ(Cambi(42), c.restano);
}

INSTANTIATE_TEST_SUITE_P(
    Righe, CambiPropriDellaRiga,
    ::testing::Values(CasoRiga{"GivenTheRoomItsChangeTakes", {"20240603 106 107"}, "107", {},
                               "il cambio del 03/06/2024 verso la camera 107 (la sua camera è ora quella della riga)"},
                      // The later change out of 106 is dated when the guests are in 108: it moves nobody.
                      CasoRiga{"ItsChangeThatMovesNobody", {"20240602 106 108", "20240604 106 107"}, "107",
                               {"20240602 107 108"},
                               "il cambio del 04/06/2024 verso la camera 107 (la sua camera è ora quella della riga)"},
                      CasoRiga{"ItsOwnRoomItsChainComingBack", {"20240602 106 107", "20240604 107 106"}, "106",
                               {"20240602 106 107", "20240604 107 106"}, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

class CambiPropriForzati : public CambiPropriBase {};

// A line already in 107 when the clerk stored a change into it all the same
// is no new party there: the booking saved unchanged keeps line and change.
TEST_F(CambiPropriForzati, AChangeForcedOntoItsOwnLineIsKeptByASaveThatChangesNothing) {
    Compila("ROSSI", "4", {Camera("106", "01/06/2024", "05/06/2024"), Camera("107", "01/06/2024", "05/06/2024")});
    Registra("42");
    Cambio(42, "20240603", "106", "107");
    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    screen.PrenotazioneCaricata = 1;
    Registra("42");
    EXPECT_EQ(Cambi(42), std::vector<std::string>{"20240603 106 107"});
    EXPECT_EQ(Stanze(42), (std::vector<std::string>{"106 20240601-20240605", "107 20240601-20240605"}));
}

class CambiPropriCancellati : public CambiStessaPrenotazione {};

// Booking 9 on 106 for 1-5 June moves to 107 on 3 June; deleting the change
// puts its guests back in 106 from 3 to 5 June, where another party of the
// same booking may be by then: asked as another booking is
// ("Cancello comunque il cambio?"), never in silence.
TEST_F(CambiPropriCancellati, DeletingAChangeAsksTheBookingsOwnPartiesInTheRoomItGivesBack) {
    const struct {
        const char* caso;
        std::vector<std::string> altre;  // booking 9's other lines: "room YYYYMMDD YYYYMMDD"
        std::vector<std::string> cambi;  // its changes, the one deleted first
        std::string trovata;             // "" not asked
        int risposta;
        std::vector<std::string> restano;
        bool catena = false;             // the later link left moving nobody, deleted with it
    } casi[] = {
        {"nobody else", {}, {"20240603 106 107"}, "", 0, {}},
        {"another of its lines arrived in the room", {"106 20240603 20240605"}, {"20240603 106 107"},
         "riga dal 03/06/2024 al 05/06/2024", vbNo, {"20240603 106 107"}},
        {"another of its lines arrived in the room, the clerk goes on", {"106 20240603 20240605"},
         {"20240603 106 107"}, "riga dal 03/06/2024 al 05/06/2024", vbYes, {}},
        {"another line's change into the room", {"104 20240601 20240605"}, {"20240603 106 107", "20240604 104 106"},
         "cambio del 04/06/2024 dalla camera 104", vbNo, {"20240603 106 107", "20240604 104 106"}},
        {"its own chain coming back to the room", {}, {"20240603 106 107", "20240604 107 106"}, "", 0, {}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Memorizzata(9, "106");
        for (const std::string& r : c.altre) AltraRiga(9, r.substr(0, 3), r.substr(4, 8), r.substr(13, 8));
        for (const std::string& l : c.cambi) Cambio(9, l.substr(0, 8), l.substr(9, 3), l.substr(13, 3));
        core::G().NumeroPrenotazione = 9;
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            for (int i = 0; i < w.List1(0).ListCount(); ++i)
                if (w.List1(0).List(i).substr(0, 10) == "03/06/2024") w.List1(0).select(i);
            ASSERT_EQ(text::Trim(w.Text1(1).Text()), "106");
            if (!c.trovata.empty())
                ui.expectMsgBox("La camera 106 non è libera dal 03/06/2024 al 05/06/2024:\r\nTrovata la stessa "
                                "prenotazione (" + c.trovata + ").\r\nCancello comunque il cambio?",
                                "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
            if (c.catena)
                ui.expectMsgBox("Senza il cambio del 03/06/2024 questi cambi non spostano più nessuno:\r\nil cambio "
                                "del 04/06/2024 verso la camera 106 (gli ospiti non sono nella camera 107 in quella "
                                "data)\r\nLa prossima registrazione della prenotazione li toglie.\r\nLi cancello ora "
                                "insieme al cambio?",
                                "Cambio Camera", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            w.T(1).click();
            w.T(2).click();
        });
        screen.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        std::vector<std::string> restano = c.restano;
        std::sort(restano.begin(), restano.end());
        EXPECT_EQ(Cambi(9), restano);
        for (const char* file : {"Scheda_Prenotazione", "Camere_Prenotazione", "Cambio_Prenotazione"})
            Togli(std::string(file) + ".mdb", file, 9);
    }
}

}  // namespace
}  // namespace booking_screen::test
