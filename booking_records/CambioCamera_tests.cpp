// The room changes as one change of the booking: all or nothing, under the
// booking lock, and told once the lock is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The room taken and the change's date, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("CambiCamera.ARoomTaken*");

using booking_records::CambioCamera;
using core::G;

namespace {

class CambiCamera : public ::testing::Test {
protected:
    CambiCamera() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = 7;
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 7}, {"DataCambio", "20240715"},
                  {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}, {"Registrazione", " "}});
    }
    ~CambiCamera() override {
        core::FallisciAlPasso("");
        core::ResetGlobals();
    }
    // Opens the window as the booking screen does; `usa` works it.
    void Apri(std::function<void(CambioCamera&)> usa) {
        auto& w = forms::App().Get<CambioCamera>();
        w.DataSchermo = "15/07/2024";
        w.CameraSchermo = "101";
        ui.expectDialog("CambioCamera", [usa](forms::Form& f) { usa(static_cast<CambioCamera&>(f)); });
        w.Show(forms::vbModal);
        ui.verifyAllExpectationsMet();
    }
    std::vector<std::string> Righe() {
        std::vector<std::string> out;
        for (const auto& r : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione"))
            out.push_back(r.at("NumeroHotel").AsString() + " " + r.at("NumeroPrenotazione").AsString() + " " +
                          r.at("DataCambio").AsString() + " " + text::Trim(r.at("NumeroCameraP").AsString()) + " " +
                          text::Trim(r.at("NumeroCameraD").AsString()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool BloccoLibero() {
        core::BloccoPrenotazioni altraPostazione;
        return altraPostazione.Prendi(0);
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// A new change, a new room for a stored change, and a removal that fail
// before they are done leave the changes as they were, say so once the lock
// is free, and keep what was typed.
TEST_F(CambiCamera, AFailureLeavesTheChangesAsTheyWereAndIsToldWithTheLockFree) {
    const struct {
        const char* caso;
        const char* lasciata;
        int tasto;  // 0 "&Registra", 1 "&Cancella"
        const char* testo;
    } casi[] = {
        {"new change", "201", 0, "Il cambio camera non è stato registrato"},
        {"new room taken", "101", 0, "Il cambio camera non è stato registrato"},
        {"removal", "101", 1, "Il cambio camera non è stato cancellato"},
    };
    const auto prima = Righe();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        core::FallisciAlPasso("cambio-camera");
        bool libero = false;
        Apri([&](CambioCamera& w) {
            w.Text1(0).SetText("15/07/2024");
            w.Text1(1).SetText(c.lasciata);
            w.Text1(2).SetText("105");
            ui.expectMsgBox(forms::StartsWith(std::string(c.testo) + ":\r\nerrore 3035 - "), "Cambio Camera", forms::vbOK, forms::vbExclamation,
                            [&] { libero = BloccoLibero(); });
            w.T(c.tasto).click();
            EXPECT_EQ(w.Text1(1).Text(), c.lasciata);
            EXPECT_EQ(w.List1->ListCount(), 1);
            w.T(2).click();
        });
        EXPECT_TRUE(libero);
        EXPECT_EQ(Righe(), prima);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    }
    // Without the failure the same steps go through.
    core::FallisciAlPasso("");
    Apri([&](CambioCamera& w) {
        w.Text1(0).SetText("15/07/2024");
        w.Text1(1).SetText("101");
        w.Text1(2).SetText("105");
        w.T(0).click();
        EXPECT_EQ(w.Text1(1).Text(), "");
        w.T(2).click();
    });
    EXPECT_EQ(Righe(), std::vector<std::string>{"1 7 20240715 101 105"});
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// A change names its date and the room taken, or it is refused; a room
// taken that another booking holds on the change's nights (from the date to
// the departure of the room left) is told naming that booking, and stored
// only when the clerk goes on, and so is a room the booking's own other line
// holds. A status that holds no room and a departure on the change's day take
// nothing.
TEST_F(CambiCamera, ARoomTakenElsewhereIsToldAndAChangeWithoutDateOrRoomIsRefused) {
    auto camera = [&](int32_t n, const char* numero, const char* dal, const char* al, const char* stato) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", numero}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", dal}, {"DataPartenza", al}, {"TipoPrenotazione", stato},
                  {"NumeroPersone", 2}});
    };
    camera(7, "106", "20270109", "20270113", "C");
    camera(7, "111", "20270109", "20270113", "C");  // the booking's own second room
    camera(8, "107", "20270111", "20270113", "C");
    camera(9, "108", "20270111", "20270113", "W");  // waiting list: holds no room
    camera(10, "109", "20270105", "20270111", "O");  // leaves on the change's day
    camera(11, "110", "20270112", "20270114", "O");  // comes on the change's second night
    camera(12, "112", "20270111", "20270113", "C");
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NomeCliente", "ROSSI"}});
    const std::string prima = "1 7 20240715 101 102";
    const char* const Titolo = "Dati Mancanti";
    const std::string Data = "Manca la data del cambio!\r\nScriverla in \"Data del cambio\" come gg/mm/aaaa.";
    const std::string Camera = "Manca la camera di destinazione!\r\nScriverla in \"Camera dest.\".";
    const struct {
        const char* caso;
        const char *data, *presa;
        std::string avviso;  // "" none
        int risposta;        // to the question, when asked
        bool registrata;
    } casi[] = {
        {"held by another confirmed booking, No", "11/01/2027", "107",
         "La camera 107 non è libera dal 11/01/2027 al 13/01/2027:\r\nTrovata Prenotazione n. 8.\r\nRegistro "
         "comunque il cambio?",
         forms::vbNo, false},
        {"held by an option from the second night, Yes", "11/01/2027", "110",
         "La camera 110 non è libera dal 11/01/2027 al 13/01/2027:\r\nTrovata Prenotazione n. 11.\r\nRegistro "
         "comunque il cambio?",
         forms::vbYes, true},
        {"a waiting list's room", "11/01/2027", "108", "", 0, true},
        {"left on the change's day", "11/01/2027", "109", "", 0, true},
        // Two parties of one booking in one room are asked as another booking's are.
        {"the booking's own other room, No", "11/01/2027", "111",
         "La camera 111 non è libera dal 11/01/2027 al 13/01/2027:\r\nTrovata la stessa prenotazione (riga dal "
         "09/01/2027 al 13/01/2027).\r\nRegistro comunque il cambio?",
         forms::vbNo, false},
        {"the booking's own other room, Yes", "11/01/2027", "111",
         "La camera 111 non è libera dal 11/01/2027 al 13/01/2027:\r\nTrovata la stessa prenotazione (riga dal "
         "09/01/2027 al 13/01/2027).\r\nRegistro comunque il cambio?",
         forms::vbYes, true},
        {"no date", "", "112", Data, 0, false},
        {"a date that is none", "31/02/2027", "112", Data, 0, false},
        {"no room taken", "11/01/2027", "", Camera, 0, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        db::OpenDatabase("Cambio_Prenotazione.mdb").Execute("DELETE FROM Cambio_Prenotazione WHERE DataCambio <> ?",
                                                             {"20240715"});
        Apri([&](CambioCamera& w) {
            w.Text1(0).SetText(c.data);
            w.Text1(1).SetText("106");
            w.Text1(2).SetText(c.presa);
            if (c.avviso.rfind("La camera", 0) == 0)
                ui.expectMsgBox(c.avviso, "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
            else if (!c.avviso.empty())
                ui.expectMsgBox(c.avviso, Titolo, forms::vbOK, forms::vbExclamation);
            w.T(0).click();
            // Not stored: what was typed stays, to be put right.
            if (!c.registrata) {
                EXPECT_EQ(w.Text1(2).Text(), c.presa);
            }
            w.T(2).click();
        });
        std::vector<std::string> attese{prima};
        if (c.registrata) attese.push_back(std::string("1 7 20270111 106 ") + c.presa);
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(Righe(), attese);
    }
}

// Another booking's stored change into the room puts its guests there from
// its date to the departure of its stay (or to its own change out of the
// room): the room taken on those nights is asked as a booked one. A change
// dated on no night of the booking's stay is refused, naming the stay.
TEST_F(CambiCamera, ARoomTakenByAnotherBookingsChangeIsAskedAndADateOutsideTheStayRefused) {
    auto camera = [&](int32_t n, const char* numero, const char* dal, const char* al, const char* stato) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", numero}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", dal}, {"DataPartenza", al}, {"TipoPrenotazione", stato},
                  {"NumeroPersone", 2}});
    };
    auto cambio = [&](int32_t n, const char* giorno, const char* da, const char* a) {
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", n}, {"DataCambio", giorno},
                  {"NumeroCameraP", da}, {"NumeroCameraD", a}, {"Registrazione", " "}});
    };
    camera(7, "106", "20270109", "20270113", "C");
    camera(8, "108", "20270109", "20270114", "C");
    cambio(8, "20270111", "108", "107");  // in 107 from the 11th to the 14th
    camera(9, "109", "20270109", "20270114", "C");
    cambio(9, "20270110", "109", "113");
    cambio(9, "20270111", "113", "109");  // back out of 113 on the 11th
    camera(10, "110", "20270109", "20270114", "W");
    cambio(10, "20270110", "110", "114");  // a waiting list holds no room
    camera(11, "115", "20270109", "20270111", "C");
    cambio(11, "20270110", "115", "116");  // leaves on the 11th
    camera(12, "117", "20270109", "20270114", "O");
    cambio(12, "20270112", "117", "118");  // in 118 from the second night of the change
    const std::vector<std::string> prima = Righe();
    const std::string Fuori =
        "La data del cambio non è una notte del soggiorno (dal 09/01/2027 al 13/01/2027)!\r\nScrivere un giorno "
        "dall'arrivo a quello prima della partenza.";
    auto Domanda = [](const char* presa, int n) {
        return std::string("La camera ") + presa + " non è libera dal 11/01/2027 al 13/01/2027:\r\nTrovato Cambio "
               "Camera della Prenotazione n. " + std::to_string(n) + ".\r\nRegistro comunque il cambio?";
    };
    const struct {
        const char* caso;
        const char *data, *presa;
        std::string avviso;  // "" none
        int risposta;        // to the question, when asked
        bool registrata;
    } casi[] = {
        {"changed into by another booking, No", "11/01/2027", "107", Domanda("107", 8), forms::vbNo, false},
        {"changed into by another booking, Yes", "11/01/2027", "107", Domanda("107", 8), forms::vbYes, true},
        {"changed into from the change's second night", "11/01/2027", "118", Domanda("118", 12), forms::vbNo, false},
        {"left again before the change's night", "11/01/2027", "113", "", 0, true},
        {"changed into by a waiting list", "11/01/2027", "114", "", 0, true},
        {"changed into until the change's day", "11/01/2027", "116", "", 0, true},
        {"the departure day", "13/01/2027", "112", Fuori, 0, false},
        {"after the departure", "15/01/2027", "112", Fuori, 0, false},
        {"before the arrival", "08/01/2027", "112", Fuori, 0, false},
        {"the last night", "12/01/2027", "112", "", 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        db::OpenDatabase("Cambio_Prenotazione.mdb")
            .Execute("DELETE FROM Cambio_Prenotazione WHERE NumeroPrenotazione = ? and NumeroCameraP = ?", {7, "106"});
        Apri([&](CambioCamera& w) {
            w.Text1(0).SetText(c.data);
            w.Text1(1).SetText("106");
            w.Text1(2).SetText(c.presa);
            if (c.avviso == Fuori)
                ui.expectMsgBox(c.avviso, "Dati Errati", forms::vbOK, forms::vbExclamation);
            else if (!c.avviso.empty())
                ui.expectMsgBox(c.avviso, "Cambio Camera", c.risposta, forms::vbQuestion | forms::vbDefaultButton2);
            w.T(0).click();
            if (!c.registrata) {
                EXPECT_EQ(w.Text1(0).Text(), c.data) << "what was typed stays, to be put right";
                EXPECT_EQ(w.Text1(2).Text(), c.presa);
            }
            w.T(2).click();
        });
        std::vector<std::string> attese = prima;
        if (c.registrata)
            attese.push_back("1 7 " + core::DataArchivio(c.data) + " 106 " + c.presa);
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(Righe(), attese);
    }
}

// From the booking screen: after a load the room field is empty, so the room
// left is the booked line picked from the list (even when its room is being
// retyped); with no line picked a change is refused and nothing is stored.
TEST(CambioDallaScheda, TheRoomLeftIsThePickedLinesAndAChangeWithoutOneIsRefused) {
    core::ResetGlobals();
    files::SetWorkstation({2, 0, ""});
    TestDataFolder data;
    forms::HeadlessDriver ui;
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 125}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI LUCA"},
              {"NumeroPersone", 4}});
    for (const char* camera : {"101", "102"})
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 125}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", camera}, {"DataArrivo", "20240810"}, {"DataPartenza", "20240815"},
                  {"NumeroPersone", 2}});
    data.writeText("RIViziv2.txt", {" 1 ", " 0 ", "", " 125 "});  // the booking opened at start
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    ASSERT_EQ(screen.List1(2).ListCount(), 2);
    ASSERT_EQ(screen.Text1(18).Text(), "");

    // No line picked: the window opens without a room left, and "&Registra" says so.
    ui.expectDialog("CambioCamera", [&](forms::Form& f) {
        auto& w = static_cast<CambioCamera&>(f);
        EXPECT_EQ(w.Text1(1).Text(), "");
        w.Text1(0).SetText("12/08/2024");
        w.Text1(2).SetText("105");
        ui.expectMsgBox("Manca la camera di provenienza!\r\nSelezionare la camera nella scheda prenotazione o "
                        "scriverla in \"Camera prov.\".",
                        "Dati Mancanti", forms::vbOK, forms::vbExclamation);
        w.T(0).click();
        EXPECT_EQ(w.ActiveControl(), &w.Text1(1));
        EXPECT_EQ(w.Text1(2).Text(), "105") << "what was typed stays, to go on";
        EXPECT_EQ(w.List1->ListCount(), 0);
        w.T(2).click();
    });
    screen.Tasto(14).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione"), 0);

    // Room 102's line picked, and its room retyped as 103: the guests leave 102.
    int riga = -1;
    for (int i = 0; i < screen.List1(2).ListCount(); ++i)
        if (text::Trim(text::Mid(screen.List1(2).List(i), 12, 6)) == "102") riga = i;
    ASSERT_GE(riga, 0);
    screen.List1(2).SetListIndex(riga);
    EXPECT_EQ(text::Trim(screen.Text1(18).Text()), "102");
    screen.Text1(18).SetText("103");
    ui.expectDialog("CambioCamera", [&](forms::Form& f) {
        auto& w = static_cast<CambioCamera&>(f);
        EXPECT_EQ(w.Caption(), "Inserimento/Modifica Cambio Camera Pren. 125");
        EXPECT_EQ(w.Text1(0).Text(), "10/08/2024");
        EXPECT_EQ(w.Text1(1).Text(), "102");
        w.Text1(0).SetText("12/08/2024");
        w.Text1(2).SetText("105");
        w.T(0).click();
        EXPECT_EQ(w.List1->ListCount(), 1);
        EXPECT_EQ(w.List1->List(0), "12/08/2024 102    --> 105   ");
        w.T(2).click();
    });
    screen.Tasto(14).click();
    ui.verifyAllExpectationsMet();
    const auto righe = data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("NumeroHotel").AsLong(), 1);
    EXPECT_EQ(righe[0].at("NumeroPrenotazione").AsLong(), 125);
    EXPECT_EQ(righe[0].at("DataCambio").AsString(), "20240812");
    EXPECT_EQ(text::Trim(righe[0].at("NumeroCameraP").AsString()), "102");
    EXPECT_EQ(text::Trim(righe[0].at("NumeroCameraD").AsString()), "105");
    core::ResetGlobals();
}

}  // namespace
