// The room changes as one change of the booking: all or nothing, under the
// booking lock, and told once the lock is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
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

}  // namespace
