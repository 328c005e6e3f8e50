// Bookings that must stay within reach, and a workstation that stays in its
// own hotel, on the demo as delivered: the guest in house saved unchanged,
// a booking stored without rooms when another workstation took its room,
// another hotel's booking found with "&Trova" across hotels, and a regular
// customer whose name an older build stored with a lower-case accented
// letter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "availability/Disponibilita.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
using text::Currency;

constexpr const char* Miramare = "Inserimento / Modifica Prenotazione (HOTEL MIRAMARE)";
constexpr const char* Belvedere = "Inserimento / Modifica Prenotazione (HOTEL BELVEDERE)";

class DemoRitrovate : public DemoStrade {
protected:
    // The number of hotel 1's booking of `nome`.
    int32_t NumeroDi(const std::string& nome) {
        const auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NomeCliente = ?",
                                 {nome});
        return t.size() == 1 ? static_cast<int32_t>(t[0].at("NumeroPrenotazione").AsLong()) : 0;
    }
    // Booking n's room rows: room, arrival, departure, stay total.
    using Stanza = std::tuple<std::string, std::string, std::string, Currency>;
    std::vector<Stanza> Stanze(int32_t n, int hotel = demo::Hotel) {
        std::vector<Stanza> v;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
            v.emplace_back(text::Trim(r["NumeroCamera"].AsString()), r["DataArrivo"].AsString(),
                           r["DataPartenza"].AsString(), r["Totale"].AsCurrency());
        return v;
    }
    // "&Trova" by the customer's name, in every hotel and status: the lines listed.
    std::vector<std::string> TrovaNome(RIVizivNDT& s, const std::string& nome) {
        ui.expectDialog("CosaCercare", [nome](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(1).type(nome);
            d.Combo1->select(8);  // every status; the hotel stays "Tutti"
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        std::vector<std::string> righe;
        for (int i = 0; i < s.List1(0).ListCount(); ++i) righe.push_back(s.List1(0).List(i));
        return righe;
    }
    // A numbered room of `tipo` free from `arrivo` for `notti` nights.
    std::string Libera(const std::string& tipo, sys_days arrivo, int notti) {
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == tipo &&
                data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = 1 and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                           {c.numero, demo::Aaaammgg(arrivo + days{notti}), demo::Aaaammgg(arrivo)}) == 0 &&
                data.count("Generico.mdb", "Camere_Inagibili", "NumeroHotel = 1 and NumeroCamera = ?", {c.numero}) == 0)
                return c.numero;
        ADD_FAILURE() << "no free " << tipo;
        return "";
    }
    // A new booking's customer and one room line of that room, for two, bed
    // and breakfast, confirmed.
    void NuovaPrenotazione(RIVizivNDT& s, const std::string& nome, const std::string& camera, sys_days arrivo) {
        s.Text1(0).type(nome);
        s.Text1(4).SetText("2");
        s.Text1(27).SetText(demo::Calendario);
        const auto invio = [&](int campo, const std::string& testo) {
            s.Text1(campo).focus();
            s.Text1(campo).SetText("");
            s.Text1(campo).type(testo + "\r");
        };
        invio(15, demo::Ggmmaaaa(arrivo));
        invio(31, "2");
        invio(17, "1");
        invio(18, camera);
        invio(19, "DBL");
        invio(20, "2");
        invio(21, "BB");
        invio(28, "1");
        s.Tasto(10).click();
        ASSERT_EQ(s.List1(2).ListCount(), 1);
    }
};

// The guest in house (two guest cards of its own in room 105, not departed)
// loaded with "&Trova" and saved with nothing changed: its own guests do
// not take the room from it. Room, price and deposits stay as they were,
// and "&Trova" still finds the booking by its number.
TEST_F(DemoRitrovate, TheGuestInHouseKeepsItsRoomOnAnUnchangedSave) {
    const int32_t n = NumeroDi(demo::OspiteInCasa);
    ASSERT_GT(n, 0);
    const auto stanze = Stanze(n);
    const Importi prima = Leggi(n);
    ASSERT_EQ(stanze.size(), 1u);
    ASSERT_GT(prima.prezzo, Currency{});
    ASSERT_EQ(data.count("Scheda_Cliente.mdb", "Scheda_Cliente", "NumeroPrenotazione = ? and Partito = 'N'", {n}), 2);

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    Salva(s, n);  // "Numero assegnato" alone: no room left out
    EXPECT_EQ(Stanze(n), stanze);
    const Importi dopo = Leggi(n);
    EXPECT_EQ(dopo.prezzo, prima.prezzo);
    EXPECT_EQ(dopo.ricevuto, prima.ricevuto);
    EXPECT_EQ(dopo.daRicevere, prima.daRicevere);
    Trova(s, n);
    EXPECT_EQ(s.List1(2).ListCount(), 1);
}

}  // namespace
