// Room changes that hang off a line through its room: two lines that swap
// rooms, each with a change on the same date, and a chain of changes
// (106 -> 107 -> 108) on one line, followed on every road that retypes,
// drops or lets go of the line; and, after each, who holds the rooms by the
// free-room check every road reads. Then a change its stay no longer
// covers (moved, shortened, the room's other stay dropped), dropped and
// named by the save; a change out of a room its guests are not in on its
// date (a chain's later link, its earlier link gone), dropped and named by
// the save and named by the change window that leaves it so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/cambi_camere_test_fixture.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("CambiCatene.*");
RIVIZIV_SERVER_TESTS("*/CambiCateneStrade.*");
RIVIZIV_SERVER_TESTS("*/CambiFuoriSoggiorno.*");
RIVIZIV_SERVER_TESTS("CambiSenzaOspiti.*");

class CambiCatene : public CambiBase {
protected:
    CambiCatene() {
        for (const char* n : {"105", "106", "107", "108", "109"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
    // The stored booking loaded on the screen, as the clerk finds it.
    void Trova(int32_t n) {
        core::G().NumeroPrenotazione = n;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
        ui.verifyAllExpectationsMet();
    }
    int Riga(const std::string& camera) {
        for (int i = 0; i < screen.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(screen.List1(2).List(i)).NumeroCamera == camera) return i;
        ADD_FAILURE() << "no line of room " << camera;
        return 0;
    }
    // The line of `camera` picked and given room `nuova`, confirmed.
    void Ridigita(const std::string& camera, const std::string& nuova) {
        screen.List1(2).select(Riga(camera));
        screen.Text1(18).SetText(nuova);
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // Whether the room is free on 3-5 June for a new booking, by the check every road reads.
    bool Libera(const std::string& camera, const std::string& dal = "03/06/2024", const std::string& al = "05/06/2024") {
        return occupancy::CtrlCameraOccupata(camera, dal, al, "P", 0);
    }
};

// Two lines of one stay swap their rooms, each with a change on the same
// date: each change goes with its line, so the guests of the line now on 107
// still move to 108 on 3 June, and those now on 106 to 109.
TEST_F(CambiCatene, TwoLinesThatSwapRoomsEachCarryTheirChangeOnTheSameDate) {
    Compila("ROSSI", "4", {Camera("106", "01/06/2024", "05/06/2024"), Camera("107", "01/06/2024", "05/06/2024")});
    Registra("42");
    Cambio(42, "20240603", "106", "108");
    Cambio(42, "20240603", "107", "109");
    // A sub-account of each room, from the same arrival: keyed alike by room and day.
    for (const auto& [camera, nome] : {std::pair("106", "PRIMO"), std::pair("107", "SECONDO")})
        data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                 {{"Stato", "P"}, {"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NomeCliente", nome},
                  {"DataArrivo", "20240601"}, {"DataPartenza", "20240605"}, {"NumeroCamera", camera}});
    Trova(42);
    // The screen takes no room twice in its list: the swap passes through a third room.
    Ridigita("106", "105");
    Ridigita("107", "106");
    Ridigita("105", "107");
    Registra("42");
    EXPECT_EQ(Stanze(42), (std::vector<std::string>{"106 20240601-20240605", "107 20240601-20240605"}));
    EXPECT_EQ(Cambi(42), (std::vector<std::string>{"20240603 106 109", "20240603 107 108"}));
    std::vector<std::string> sottoconti;
    for (auto& r : data.rows("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", "NumeroPrenotazione = 42", {}))
        sottoconti.push_back(text::Trim(r["NumeroCamera"].AsString()) + " " + text::Trim(r["NomeCliente"].AsString()));
    std::sort(sottoconti.begin(), sottoconti.end());
    EXPECT_EQ(sottoconti, (std::vector<std::string>{"106 SECONDO", "107 PRIMO"}));
    // The rooms the changes take are held from 3 June, and only from then.
    EXPECT_FALSE(Libera("108"));
    EXPECT_FALSE(Libera("109"));
    EXPECT_TRUE(Libera("108", "01/06/2024", "03/06/2024"));
}

// What the clerk does to the line the chain hangs off.
enum class Strada { Tolta, ToltaSchedaNuova, Ridigitata, Cancellata };

class CambiCateneStrade : public CambiCatene, public ::testing::WithParamInterface<Strada> {
protected:
    // Line 106 moved on to 107 on 2 June and on to 108 on 3 June; line 104 beside it.
    void Catena(int32_t n) {
        Cambio(n, "20240602", "106", "107");
        Cambio(n, "20240603", "107", "108");
    }
    // The line of 106 picked, then the other line: the first is dropped.
    void TogliLa106() {
        screen.List1(2).select(Riga("106"));
        ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                        "Selezione camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        screen.List1(2).select(Riga("104"));
        ui.verifyAllExpectationsMet();
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                        "Errore", vbYes, forms::vbExclamation | forms::vbDefaultButton2);
    }
};

// Dropping a line drops every change its guests pass through, the whole
// chain; its room retyped carries the chain's first link, and the rest
// follows from the room the first link takes; a cancelled booking keeps its
// changes but holds no room by them. Who holds 107 and 108 is then read by
// the check every road reads.
TEST_P(CambiCateneStrade, AChainOfChangesFollowsTheLineItHangsOff) {
    const std::vector<RigaCameraPreno> righe{Camera("106", "01/06/2024", "05/06/2024"),
                                             Camera("104", "01/06/2024", "05/06/2024")};
    const int32_t provvisorio = occupancy::NumeroProvvisorio();
    if (GetParam() == Strada::ToltaSchedaNuova) {
        Compila("ROSSI", "4", righe);
        Catena(provvisorio);
    } else {
        Compila("ROSSI", "4", righe);
        Registra("42");
        Catena(42);
        // The chain holds 107 on the night of 2 June and 108 from 3 June.
        ASSERT_FALSE(Libera("107", "02/06/2024", "03/06/2024"));
        ASSERT_TRUE(Libera("107", "03/06/2024", "05/06/2024"));
        ASSERT_FALSE(Libera("108"));
        Trova(42);
    }
    std::vector<std::string> cambi;
    bool tiene = false;  // the changes still hold their rooms
    switch (GetParam()) {
        case Strada::Tolta:
            TogliLa106();
            Registra("42");
            break;
        case Strada::ToltaSchedaNuova:
            TogliLa106();
            EXPECT_EQ(Cambi(provvisorio), std::vector<std::string>{});
            Registra("42");
            break;
        case Strada::Ridigitata:
            Ridigita("106", "109");
            Registra("42");
            cambi = {"20240602 109 107", "20240603 107 108"};
            tiene = true;
            break;
        case Strada::Cancellata:
            ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "cliente malato");
            ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            screen.Tasto(1).click();
            ui.verifyAllExpectationsMet();
            cambi = {"20240602 106 107", "20240603 107 108"};
            break;
    }
    EXPECT_EQ(Cambi(42), cambi);
    EXPECT_EQ(Libera("107", "02/06/2024", "03/06/2024"), !tiene);
    EXPECT_TRUE(Libera("107", "03/06/2024", "05/06/2024"));
    EXPECT_EQ(Libera("108"), !tiene);
    EXPECT_EQ(Libera("108", "01/06/2024", "03/06/2024"), true);
    if (GetParam() == Strada::Ridigitata) {
        // The line's guests in 109 up to the first change, and 106 free.
        EXPECT_FALSE(Libera("109", "01/06/2024", "02/06/2024"));
        EXPECT_TRUE(Libera("109", "02/06/2024", "05/06/2024"));
        EXPECT_TRUE(Libera("106", "01/06/2024", "05/06/2024"));
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, CambiCateneStrade,
                         ::testing::Values(Strada::Tolta, Strada::ToltaSchedaNuova, Strada::Ridigitata,
                                           Strada::Cancellata),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Strada::Tolta: return std::string("LineDropped");
                                 case Strada::ToltaSchedaNuova: return std::string("LineDroppedOnANewCard");
                                 case Strada::Ridigitata: return std::string("LinesRoomRetyped");
                                 default: return std::string("BookingCancelled");
                             }
                         });

// What the clerk does to the stay a change of room 104 falls in.
enum class Soggiorno { Spostato, AccorciatoPrima, AccorciatoDopo, SecondoTolto, CatenaOltre };

class CambiFuoriSoggiorno : public CambiCatene, public ::testing::WithParamInterface<Soggiorno> {};

// The save drops, and names, every change its booking's stays as stored
// leave on no night: it would move nobody now, and would come back unasked
// (over a room sold meanwhile) if the stay grew over its date again. A
// change whose date is still a night of its stay stays where it is.
TEST_P(CambiFuoriSoggiorno, AChangeOnNoNightOfItsStayIsDroppedAndNamedByTheSave) {
    const Soggiorno caso = GetParam();
    const bool due = caso == Soggiorno::SecondoTolto;
    std::vector<RigaCameraPreno> righe{Camera("104", "01/06/2024", "05/06/2024")};
    if (due) righe.push_back(Camera("104", "10/06/2024", "14/06/2024"));
    Compila("ROSSI", due ? "4" : "2", righe);
    if (due)
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", vbYes,
                        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    Registra("42");
    Cambio(42, "20240603", "104", "102");
    if (due) Cambio(42, "20240612", "104", "102");
    if (caso == Soggiorno::CatenaOltre) Cambio(42, "20240604", "102", "105");
    Trova(42);
    // What the save keeps, and what its box names.
    std::vector<std::string> cambi{"20240603 104 102"};
    std::string tolto;
    switch (caso) {
        case Soggiorno::Spostato:
            screen.List1(2).select(0);
            screen.Text1(15).SetText("11/06/2024");
            screen.Text1(16).SetText("15/06/2024");
            cambi = {};
            tolto = "il cambio del 03/06/2024 verso la camera 102";
            break;
        case Soggiorno::AccorciatoPrima:
            screen.List1(2).select(0);
            screen.Text1(16).SetText("03/06/2024");
            cambi = {};
            tolto = "il cambio del 03/06/2024 verso la camera 102";
            break;
        case Soggiorno::AccorciatoDopo:
            screen.List1(2).select(0);
            screen.Text1(16).SetText("04/06/2024");
            break;
        case Soggiorno::SecondoTolto: {
            const int secondo = RigaCameraPreno::Parse(screen.List1(2).List(0)).Arrivo == "10/06/2024" ? 0 : 1;
            screen.List1(2).select(secondo);
            ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                            "Selezione camere", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            screen.List1(2).select(1 - secondo);
            ui.verifyAllExpectationsMet();
            tolto = "il cambio del 12/06/2024 verso la camera 102";
            break;
        }
        case Soggiorno::CatenaOltre:
            screen.List1(2).select(0);
            screen.Text1(16).SetText("04/06/2024");
            tolto = "il cambio del 04/06/2024 verso la camera 105";
            break;
    }
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    if (due)
        ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                        "Errore", vbYes, forms::vbExclamation | forms::vbDefaultButton2);
    if (!tolto.empty())
        ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:\r\n" + tolto +
                            " (la sua data non è più una notte del soggiorno)",
                        "Cambio Camera", vbOK, forms::vbExclamation);
    Registra("42");
    EXPECT_EQ(Cambi(42), cambi);
    // Who holds the rooms, by the check every road reads.
    switch (caso) {
        case Soggiorno::Spostato:
        case Soggiorno::AccorciatoPrima:
            EXPECT_TRUE(Libera("102"));
            EXPECT_TRUE(Libera("102", "11/06/2024", "15/06/2024"));
            break;
        case Soggiorno::AccorciatoDopo:
            EXPECT_FALSE(Libera("102", "03/06/2024", "04/06/2024"));
            EXPECT_TRUE(Libera("102", "04/06/2024", "05/06/2024"));
            break;
        case Soggiorno::SecondoTolto:
            EXPECT_FALSE(Libera("102"));
            EXPECT_TRUE(Libera("102", "10/06/2024", "14/06/2024"));
            EXPECT_TRUE(Libera("104", "10/06/2024", "14/06/2024"));
            break;
        case Soggiorno::CatenaOltre:
            EXPECT_FALSE(Libera("102", "03/06/2024", "04/06/2024"));
            EXPECT_TRUE(Libera("105", "01/06/2024", "05/06/2024"));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Stays, CambiFuoriSoggiorno,
                         ::testing::Values(Soggiorno::Spostato, Soggiorno::AccorciatoPrima, Soggiorno::AccorciatoDopo,
                                           Soggiorno::SecondoTolto, Soggiorno::CatenaOltre),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Soggiorno::Spostato: return std::string("StayMoved");
                                 case Soggiorno::AccorciatoPrima: return std::string("ShortenedBeforeTheChange");
                                 case Soggiorno::AccorciatoDopo: return std::string("ShortenedAfterTheChangeKeepsIt");
                                 case Soggiorno::SecondoTolto: return std::string("SecondOfTwoStaysDropped");
                                 default: return std::string("ChainsLaterLinkPastTheNewDeparture");
                             }
                         });


// A chain's link out of a room the guests are not in on its date moves
// nobody: the save drops it and names it with those its stay no longer
// covers, and the rooms it took are free to every other booking. A link
// whose guests are still in its room, by their line or by a link that still
// moves them, stays.
class CambiSenzaOspiti : public CambiCatene {};

TEST_F(CambiSenzaOspiti, AChainsLinkOutOfARoomTheGuestsAreNotInIsDroppedAndNamedByTheSave) {
    const std::string fuori = " (la sua data non è più una notte del soggiorno)";
    const auto senza = [](const char* camera) {
        return std::string(" (gli ospiti non sono nella camera ") + camera + " in quella data)";
    };
    const struct {
        const char* caso;
        std::vector<std::vector<std::string>> catena;  // date (day of June), room left, room taken
        const char *arrivo, *partenza;                  // the stay of line 106 as saved
        std::vector<std::string> tolti;                 // the box's lines
        std::vector<std::string> restano;
        std::vector<std::vector<std::string>> occupate, libere;  // room, from, to: for another booking
        std::vector<RigaCameraPreno> accanto{};                  // the booking's other lines, beside 106
    } casi[] = {
        {"the stay moved past the first link",
         {{"02", "106", "107"}, {"03", "107", "108"}},
         "03/06/2024",
         "07/06/2024",
         {"il cambio del 02/06/2024 verso la camera 107" + fuori, "il cambio del 03/06/2024 verso la camera 108" + senza("107")},
         {},
         {},
         {{"107", "03/06/2024", "07/06/2024"}, {"108", "03/06/2024", "07/06/2024"}}},
        {"the stay shortened after the first link keeps the chain",
         {{"02", "106", "107"}, {"03", "107", "108"}},
         "01/06/2024",
         "04/06/2024",
         {},
         {"20240602 106 107", "20240603 107 108"},
         {{"107", "02/06/2024", "03/06/2024"}, {"108", "03/06/2024", "04/06/2024"}},
         {}},
        {"a link back to the line's room, then on from it",
         {{"02", "106", "107"}, {"03", "107", "106"}, {"04", "106", "108"}},
         "03/06/2024",
         "07/06/2024",
         {"il cambio del 02/06/2024 verso la camera 107" + fuori, "il cambio del 03/06/2024 verso la camera 106" + senza("107")},
         {"20240604 106 108"},
         {{"108", "04/06/2024", "07/06/2024"}},
         {{"107", "03/06/2024", "07/06/2024"}, {"106", "04/06/2024", "07/06/2024"}}},
        // The guests of a line without a room are in no room: they do not
        // keep the link out of 107 moving anybody.
        {"the stay moved past the first link beside a line of two rooms by type",
         {{"02", "106", "107"}, {"03", "107", "108"}},
         "03/06/2024",
         "07/06/2024",
         {"il cambio del 02/06/2024 verso la camera 107" + fuori, "il cambio del 03/06/2024 verso la camera 108" + senza("107")},
         {},
         {},
         {{"107", "03/06/2024", "07/06/2024"}, {"108", "03/06/2024", "07/06/2024"}},
         {Camera("", "01/06/2024", "05/06/2024", 4, "2")}},
    };
    int32_t numero = 42;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string n = std::to_string(numero);
        std::vector<RigaCameraPreno> righe{Camera("106", "01/06/2024", "05/06/2024")};
        righe.insert(righe.end(), c.accanto.begin(), c.accanto.end());
        int persone = 0;
        for (const RigaCameraPreno& r : righe) persone += r.Persone;
        Compila("ROSSI", std::to_string(persone), righe);
        Registra(n);
        for (const auto& l : c.catena) Cambio(numero, "202406" + l[0], l[1], l[2]);
        Trova(numero);
        screen.List1(2).select(Riga("106"));
        screen.Text1(15).SetText(c.arrivo);
        screen.Text1(16).SetText(c.partenza);
        // Line 106 alone moves.
        if (!c.accanto.empty())
            ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (!c.accanto.empty())
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", vbYes,
                            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        if (!c.tolti.empty()) {
            std::string elenco;
            for (const std::string& t : c.tolti) elenco += "\r\n" + t;
            ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:" + elenco, "Cambio Camera",
                            vbOK, forms::vbExclamation);
        }
        Registra(n);
        EXPECT_EQ(Cambi(numero), c.restano);
        for (const auto& o : c.occupate) EXPECT_FALSE(Libera(o[0], o[1], o[2])) << o[0] << " " << o[1];
        for (const auto& l : c.libere) EXPECT_TRUE(Libera(l[0], l[1], l[2])) << l[0] << " " << l[1];
        // Each case its own booking, out of the next one's way.
        for (const char* file : {"Camere_Prenotazione", "Cambio_Prenotazione"})
            Togli(std::string(file) + ".mdb", file, numero);
        ++numero;
    }
}

// Deleting a link in the change window tells the clerk the later links it
// leaves moving nobody, and deletes them with it only when the clerk says
// so; links that still move somebody (their guests in their room by their
// line, or by a link that stays) are not named.
TEST_F(CambiSenzaOspiti, DeletingALinkInTheWindowNamesTheLaterLinksItLeavesMovingNobody) {
    const auto senza = [](const char* giorno, const char* presa, const char* lasciata) {
        return std::string("il cambio del ") + giorno + "/06/2024 verso la camera " + presa +
               " (gli ospiti non sono nella camera " + lasciata + " in quella data)";
    };
    const struct {
        const char* caso;
        std::vector<std::string> catena;  // as stored: "YYYYMMDD left taken"
        int tolto;                        // the one deleted, in the window's list
        std::vector<std::string> nominati;
        int risposta;  // to the question, when asked
        std::vector<std::string> restano;
    } casi[] = {
        {"the first of two, its later link kept",
         {"20240602 106 107", "20240603 107 108"},
         0,
         {senza("03", "108", "107")},
         vbNo,
         {"20240603 107 108"}},
        {"the first of two, its later link deleted too",
         {"20240602 106 107", "20240603 107 108"},
         0,
         {senza("03", "108", "107")},
         vbYes,
         {}},
        {"the last link", {"20240602 106 107", "20240603 107 108"}, 1, {}, 0, {"20240602 106 107"}},
        {"the middle of three",
         {"20240602 106 107", "20240603 107 108", "20240604 108 109"},
         1,
         {senza("04", "109", "108")},
         vbYes,
         {"20240602 106 107"}},
        {"the first of three",
         {"20240602 106 107", "20240603 107 108", "20240604 108 109"},
         0,
         {senza("03", "108", "107"), senza("04", "109", "108")},
         vbYes,
         {}},
        {"a later link out of the line's own room still moves its guests",
         {"20240602 106 107", "20240603 107 106", "20240604 106 108"},
         0,
         {senza("03", "106", "107")},
         vbYes,
         {"20240604 106 108"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Memorizzata(9, "106");
        for (const std::string& l : c.catena) Cambio(9, l.substr(0, 8), l.substr(9, 3), l.substr(13, 3));
        core::G().NumeroPrenotazione = 9;
        const std::string giorno = core::DataDaArchivio(c.catena[c.tolto].substr(0, 8));
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.List1(0).select(c.tolto);
            if (!c.nominati.empty()) {
                std::string elenco;
                for (const std::string& t : c.nominati) elenco += "\r\n" + t;
                ui.expectMsgBox("Senza il cambio del " + giorno + " questi cambi non spostano più nessuno:" + elenco +
                                    "\r\nLa prossima registrazione della prenotazione li toglie.\r\nLi cancello ora "
                                    "insieme al cambio?",
                                "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
            }
            w.T(1).click();
            EXPECT_EQ(w.List1->ListCount(), static_cast<int>(c.restano.size()));
            w.T(2).click();
        });
        screen.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Cambi(9), c.restano);
        for (const char* file : {"Scheda_Prenotazione", "Camere_Prenotazione", "Cambio_Prenotazione"})
            Togli(std::string(file) + ".mdb", file, 9);
    }
}

}  // namespace
}  // namespace booking_screen::test
