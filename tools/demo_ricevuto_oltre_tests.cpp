// Money received beyond a price the clerk lowered is said with what is to
// be given back, on every road that stores a booking's price: the save, and
// the sheet's close when it prices the booking (option "M"). A price that
// did not change, or that still covers what was received, says nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoRicevutoOltre.*");

using namespace demo_prova;
using text::Currency;

class DemoRicevutoOltre : public DemoDoppie {
protected:
    // A new booking of one double on breakfast for two, `notti` nights from
    // `dal`, saved and found again.
    int32_t Nuova(RIVizivNDT& s, const std::string& nome, sys_days dal, const std::string& camera, int notti) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Riga(s, dal, camera, notti);
        const int32_t n = Prossimo();
        Salva(s, n);
        return n;
    }
    // The guest paid `importo`: a receipt row, as the deposit window stores one.
    void Ricevuto(int32_t n, Currency importo) {
        db::Recordset r = db::OpenDatabase("Caparre_Prenotazione.mdb").OpenRecordset("Caparre_Prenotazione");
        r.AddNew();
        r["NumeroHotel"] = demo::Hotel;
        r["NumeroPrenotazione"] = n;
        r["CodiceCliente"] = 0;
        r["DataScadenza"] = demo::Aaaammgg(demo::Oggi());
        r["NumeroConto"] = 1;
        r["Importo"] = importo;
        r["DataRicevimento"] = demo::Aaaammgg(demo::Oggi());
        r["ImportoRicevuto"] = importo;
        r["TipoPagamento"] = std::string(" ");
        r["NoteCaparra"] = std::string(" ");
        r["NumeroCamera"] = std::string(" ");
        r.Update();
    }
    static std::string Avviso(Currency ricevuto, Currency prezzo) {
        return "Il ricevuto (" + core::FormattaCampo(ricevuto, 2) + ") supera il nuovo prezzo della prenotazione (" +
               core::FormattaCampo(prezzo, 2) + "): " + core::FormattaCampo(ricevuto - prezzo, 2) + " da restituire.";
    }
    void Atteso(Currency ricevuto, Currency prezzo) {
        ui.expectMsgBox(Avviso(ricevuto, prezzo), "Caparre", forms::vbOK, forms::vbExclamation);
    }
    // Any amount said back, for a price the lists decide.
    void AttesoDa(Currency ricevuto) {
        ui.expectMsgBox(forms::MatchesRegex("Il ricevuto \\(" + core::FormattaCampo(ricevuto, 2) +
                                            "\\) supera il nuovo prezzo della prenotazione \\([0-9.]+,[0-9]{2}\\): "
                                            "[0-9.]+,[0-9]{2} da restituire\\."),
                        "Caparre", forms::vbOK, forms::vbExclamation);
    }
    // What the garage's lines of booking `n` sum to.
    Currency Garage(int32_t n) {
        Currency somma;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = ?", {demo::Hotel, n, kGarage}))
            somma += r["ImportoTotale"].AsCurrency();
        return somma;
    }
    // The picked line given `notti` nights, confirmed.
    void Notti(RIVizivNDT& s, const std::string& camera, int notti) {
        Scegli(s, camera);
        Invio(s.Text1(31), std::to_string(notti));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
};

// The save: a four-night double paid as stored (in full, or in part), then
// changed as the case says and saved.
TEST_P(DemoRicevutoOltre, TheSaveSaysWhatWasReceivedBeyondALoweredPrice) {
    struct Caso {
        const char* caso;
        int pagato;    // percent of the stored price received
        bool abbassa;  // the low season's lists lowered before the change
        int notti;     // the line's nights then (4: only the phone changed)
        bool detto;
    };
    const std::vector<Caso> casi{
        {"paid in full, a night taken off", 100, false, 3, true},
        {"paid in full, the lists lowered and a night taken off", 100, true, 3, true},
        {"paid in full, only the phone changed", 100, false, 4, false},
        {"paid in full, a night added", 100, false, 5, false},
        {"paid in part, a night taken off: the price still covers it", 50, false, 3, false},
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 40;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days dal = Bassa(dopo, 8);
        dopo = static_cast<int>((dal - demo::Oggi()).count()) + 12;
        const std::string camera = Libera(dal, 6);
        ASSERT_FALSE(camera.empty());
        const int32_t n = Nuova(s, std::string("RICEVUTO ") + sigla++, dal, camera, 4);
        const Currency prezzo = Leggi(n).prezzo;
        ASSERT_GT(prezzo, Currency{});
        const Currency ricevuto = Currency::FromDouble(prezzo.ToDouble() * c.pagato / 100);
        Ricevuto(n, ricevuto);
        if (c.abbassa) SpostaBassa(-10);

        Trova(s, n);
        if (c.notti == 4)
            s.Text1(3).SetText("0541 123456");
        else
            Notti(s, camera, c.notti);
        Operatore();
        if (c.detto && c.abbassa) AttesoDa(ricevuto);
        // Four low nights alike: three cost three quarters.
        if (c.detto && !c.abbassa) Atteso(ricevuto, prezzo * 3 / 4);
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        const Importi dopoSalva = Leggi(n);
        EXPECT_EQ(dopoSalva.ricevuto.ToString(), ricevuto.ToString()) << "what was received stays as it was";
        EXPECT_EQ(dopoSalva.ricevuto > dopoSalva.prezzo, c.detto);
        if (c.abbassa) SpostaBassa(10);
    }
}

// The sheet's close on a stored booking priced by its rooms (option "M"): a
// garage night on the sheet, the booking saved and paid in full, the garage
// then deleted on the sheet: the price falls by it, and the close says the
// difference is to be given back. A garage typed again raises it: nothing said.
TEST_P(DemoRicevutoOltre, TheSheetsCloseSaysWhatWasReceivedBeyondThePriceItLowered) {
    auto& s = ui.start<RIVizivNDT>();
    core::G().CodiceAssistenza += "M";
    const sys_days dal = Bassa(40, 6);
    const std::string camera = Libera(dal, 4);
    ASSERT_FALSE(camera.empty());
    const int32_t n = Nuova(s, "RICEVUTO FOGLIO", dal, camera, 4);
    // One night: the seasonal sheet writes a line for each night from the
    // first date up to the day before the second.
    const std::string garageDal = demo::Ggmmaaaa(dal), garageAl = demo::Ggmmaaaa(dal + days{1});
    Scegli(s, camera);
    GarageSulFoglio(s, garageDal, garageAl);
    s.Tasto(10).click();
    Salva(s, n);
    const Importi conGarage = Leggi(n, camera);
    const Currency garageRighe = Garage(n);
    ASSERT_GT(garageRighe, Currency{}) << "the garage night is charged";
    EXPECT_EQ(conGarage.prezzo.ToString(), conGarage.righe.ToString()) << "the price is what the room's lines sum to";
    Ricevuto(n, conGarage.prezzo);

    Scegli(s, camera);
    ApriFoglio(s, [&](forms::Form& f) {
        auto& lista = f["List1"](0);
        const auto delGarage = [&](int i) { return text::Val(text::Left(lista.List(i), 5)) == kGarage; };
        for (int i = 0; i < lista.ListCount(); ++i) lista.SetSelected(i, delGarage(i));
        ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        Operatore();
        f["Tasto"](1).click();
        Atteso(conGarage.prezzo, conGarage.prezzo - garageRighe);
    });
    ui.verifyAllExpectationsMet();
    const Importi senza = Leggi(n, camera);
    EXPECT_EQ(Garage(n).ToString(), Currency{}.ToString()) << "the garage's lines are gone";
    EXPECT_EQ(senza.prezzo.ToString(), (conGarage.prezzo - garageRighe).ToString()) << "the price fell by the garage";
    EXPECT_EQ(senza.camera.ToString(), senza.prezzo.ToString());
    EXPECT_EQ(senza.righe.ToString(), senza.prezzo.ToString());
    EXPECT_EQ(text::Trim(s.Text1(7).Text()), core::FormattaCampo(senza.prezzo, 2)) << "the price box shows it";
    EXPECT_EQ(senza.ricevuto.ToString(), conGarage.prezzo.ToString()) << "what was received stays as it was";

    // Raised again: the price covers what was received.
    Scegli(s, camera);
    GarageSulFoglio(s, garageDal, garageAl);
    ui.verifyAllExpectationsMet();
    const Importi ancora = Leggi(n, camera);
    EXPECT_EQ(ancora.prezzo.ToString(), conGarage.prezzo.ToString());
    EXPECT_EQ(ancora.righe.ToString(), conGarage.prezzo.ToString());
    EXPECT_EQ(Garage(n).ToString(), garageRighe.ToString());
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRicevutoOltre,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
