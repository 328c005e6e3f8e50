// The hotel move choice on its own: what it hands back to the booking screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "booking_records/CambiaHotel.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_records::CambiaHotel;

namespace {

class SceltaHotel : public ::testing::Test {
protected:
    SceltaHotel() {
        core::ResetGlobals();
        for (auto [n, nome] : {std::pair{0, "MODELLO"}, std::pair{1, "HOTEL UNO"}, std::pair{2, "HOTEL DUE"},
                               std::pair{3, "L'ALBERGO"}, std::pair{4, "L'ALBERGO"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    ~SceltaHotel() override { core::ResetGlobals(); }
    // Opens the dialog as the booking screen does; `usa` drives it.
    CambiaHotel& Apri(std::function<void(CambiaHotel&)> usa) {
        ui.expectDialog("CambiaHotel", [usa](forms::Form& f) { usa(static_cast<CambiaHotel&>(f)); });
        CambiaHotel& d = forms::App().Get<CambiaHotel>();
        d.Show(forms::vbModal);
        ui.verifyAllExpectationsMet();
        return d;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(SceltaHotel, RegistraHandsBackHotelKindAndNote) {
    const struct {
        int hotel;      // item of the hotel list, -1 untouched
        int tipo;       // item of the kinds, -1 none
        const char* nota;
        int numero;
        const char* messaggio;
        const char* testo;
    } casi[] = {
        {-1, -1, "", 1, " ", " "},  // the hotel shown is the one taken
        {1, 0, "ciao", 2, "Definitivo", " "},
        {1, 3, "chiamare d'urgenza", 2, "Messaggio", "CHIAMARE D´URGENZA"},
        {1, 3, "", 2, "Messaggio", " "},
        {3, 1, "", 4, "Cliente avvisato", " "},  // two hotels of one name are told apart
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        core::G().NumeroHotel = 1;
        CambiaHotel& d = Apri([&c](CambiaHotel& d) {
            EXPECT_EQ(d.Text1->Text(), "HOTEL UNO");
            EXPECT_EQ(d.Combo1->ListCount(), 4);  // hotel 0 is no hotel
            EXPECT_EQ(d.Combo2->Text(), "");
            if (c.hotel >= 0) d.Combo1->select(c.hotel);
            if (c.tipo >= 0) d.Combo2->select(c.tipo);
            if (*c.nota) d.Text2->type(c.nota);
            d.Tasto(0).click();
        });
        EXPECT_EQ(core::G().NumeroHotel, c.numero);
        EXPECT_EQ(d.MessaggioCambioHotel, c.messaggio);
        EXPECT_EQ(d.NotaCambioHotel, c.testo);
    }
}

TEST_F(SceltaHotel, EsciHandsBackNoHotelAndAnUnknownCurrentHotelShowsQuestionMarks) {
    core::G().NumeroHotel = 9;
    CambiaHotel& d = Apri([](CambiaHotel& d) {
        EXPECT_EQ(d.Text1->Text(), "???");
        d.Combo2->select(0);
        d.Tasto(1).click();
    });
    EXPECT_EQ(core::G().NumeroHotel, 0);
    EXPECT_EQ(d.MessaggioCambioHotel, " ");
}

}  // namespace
