// The room changes as one change of the booking: all or nothing, under the
// booking lock, and told once the lock is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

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
                  {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}});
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
