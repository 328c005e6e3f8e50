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
#include "core/Operatore.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

// The search for a cancelled booking, with the data folder on the test server too.
RIVIZIV_SERVER_TESTS("DemoRitrovate.ACancelledBooking*");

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

// Two workstations book the same room at once: workstation 2 confirms the
// room, workstation 1 saves it first, and workstation 2's new booking is
// stored with no room, as its box says. Later, on any workstation, "&Trova"
// lists it by name and by number with blank room columns; loaded, it is
// given a room and saved, or it is cancelled, and found again either way.
struct CasoSenzaCamere {
    const char* nome;
    bool completa;  // given a room and saved; otherwise cancelled
};
class DemoSenzaCamere : public DemoRitrovate, public ::testing::WithParamInterface<CasoSenzaCamere> {};

TEST_P(DemoSenzaCamere, ABookingStoredWithoutRoomsIsFoundLoadedAndCompletedOrCancelled) {
    const sys_days arrivo = Bassa(40, 2);
    const std::string camera = Libera("DBL", arrivo, 2);
    Pipe confermata, salvata;
    const pid_t seconda = Postazione(2, [&](RIVizivNDT& s) {
        NuovaPrenotazione(s, "neri paolo", camera, arrivo);
        confermata.Send();
        ASSERT_TRUE(salvata.Wait());
        Operatore();
        ui.expectMsgBox("La camera n. " + text::PadRight(camera, 6) + " non è disponibile!", "Registra Prenotazione",
                        forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::MatchesRegex("Numero assegnato : [0-9]+\r\nCamere non registrate: " + camera),
                        "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    });
    ASSERT_TRUE(Attendi(confermata, seconda));
    EXPECT_TRUE(Finita(Postazione(1, [&](RIVizivNDT& s) {
        NuovaPrenotazione(s, "gialli anna", camera, arrivo);
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    })));
    salvata.Send();
    ASSERT_TRUE(Finita(seconda));
    const int32_t n = NumeroDi("NERI PAOLO");
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Stanze(n).empty());

    auto& s = ui.start<RIVizivNDT>();
    const auto righe = TrovaNome(s, "neri paolo");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(text::Trim(text::Mid(righe[0], 22, 6)), std::to_string(n));
    EXPECT_EQ(text::Mid(righe[0], 29, 22), std::string(22, ' ')) << "no room, no dates";
    s.List1(0).select(0);
    EXPECT_EQ(s.Text1(0).Text(), "NERI PAOLO");
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    EXPECT_EQ(core::G().NumeroPrenotazione, n);

    Trova(s, n);  // by its number too
    if (GetParam().completa) {
        s.Text1(27).SetText(demo::Calendario);
        RigaCamera(s, arrivo, 2, "DBL", "BB");
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        Salva(s, n);
        const auto stanze = Stanze(n);
        ASSERT_EQ(stanze.size(), 1u);
        const Importi dopo = Leggi(n);
        EXPECT_EQ(dopo.prezzo, Currency(2 * demo::PrezzoNotte("BASSA", "BB")));
        EXPECT_EQ(dopo.camere, dopo.prezzo);
    } else {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "POSTO NON DISPONIBILE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = 1 and NumeroPrenotazione = ? and TipoPrenotazione = 'A'", {n}),
                  1);
    }
    Trova(s, n);
    EXPECT_EQ(s.Text1(0).Text(), "NERI PAOLO");
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoSenzaCamere,
                         ::testing::Values(CasoSenzaCamere{"Completata", true}, CasoSenzaCamere{"Annullata", false}),
                         [](const ::testing::TestParamInfo<CasoSenzaCamere>& i) { return std::string(i.param.nome); });

// A workstation of HOTEL BELVEDERE books there. Workstation 1, of HOTEL
// MIRAMARE, finds that booking with "&Trova" across hotels: while it is on
// the card the caption names BELVEDERE. Saved or cancelled, the new card is
// MIRAMARE's again: the caption, the chart "&Dispon." opens on, and the next
// booking, stored in MIRAMARE at MIRAMARE's price.
struct CasoHotel {
    const char* nome;
    bool registra;  // "&Registra"; otherwise "&Cancella", not for good
};
class DemoHotelCaricato : public DemoRitrovate, public ::testing::WithParamInterface<CasoHotel> {};

TEST_P(DemoHotelCaricato, AnotherHotelsBookingLeavesTheWorkstationInItsOwnHotel) {
    const sys_days arrivo = Bassa(50, 2);
    ASSERT_NE(demo::PrezzoNotte("BASSA", "BB", 2), demo::PrezzoNotte("BASSA", "BB", 1));
    data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 0 "});  // the start in BELVEDERE
    EXPECT_TRUE(Finita(Postazione(2, [&](RIVizivNDT& s) {
        EXPECT_EQ(s.Caption(), Belvedere);
        NuovaPrenotazione(s, "bruni ada", "", arrivo);
        Operatore();
        ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    })));
    ASSERT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 2 and NumeroPrenotazione = 1"), 1);

    auto& s = ui.start<RIVizivNDT>();
    ASSERT_EQ(s.Caption(), Miramare);
    ASSERT_EQ(TrovaNome(s, "bruni").size(), 1u);
    s.List1(0).select(0);
    ASSERT_EQ(s.Text1(0).Text(), "BRUNI ADA");
    EXPECT_EQ(s.Caption(), Belvedere);
    EXPECT_EQ(core::G().NumeroHotel, 2);
    if (GetParam().registra) {
        Salva(s, 1);
    } else {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(s.Caption(), Miramare);
    EXPECT_EQ(core::G().NumeroHotel, demo::Hotel);

    std::string hotelDelGrafico;
    ui.expectDialog("Disponibilita", [&](forms::Form& f) {
        auto& d = static_cast<availability::Disponibilita&>(f);
        hotelDelGrafico = text::Trim(d.Combo1->Text());
        d.Tasto(2).click();
    });
    s.Tasto(13).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(hotelDelGrafico, "1 - HOTEL MIRAMARE");

    NuovaPrenotazione(s, "verdi ugo", "", arrivo);
    EXPECT_EQ(text::Trim(text::Mid(s.List1(2).List(0), 153, 8)), std::to_string(demo::PrezzoNotte("BASSA", "BB")) + ",00");
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto nuova = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = 'VERDI UGO'");
    ASSERT_EQ(nuova.size(), 1u);
    EXPECT_EQ(nuova[0].at("NumeroHotel").AsLong(), demo::Hotel);
    EXPECT_EQ(nuova[0].at("Prezzo").AsCurrency(), Currency(2 * demo::PrezzoNotte("BASSA", "BB")));
    EXPECT_EQ(s.Caption(), Miramare);
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoHotelCaricato,
                         ::testing::Values(CasoHotel{"Registrata", true}, CasoHotel{"Cancellata", false}),
                         [](const ::testing::TestParamInfo<CasoHotel>& i) { return std::string(i.param.nome); });

// Card 900 "ROSSI NICOLò", the form earlier builds and older archives
// stored; the booking updates the customer's card and offers a new customer
// as a regular one (parameters 24 and 26).
class DemoNomeAccentato : public DemoRitrovate {
protected:
    DemoNomeAccentato() {
        data.writeParametri({{24, "S"}, {26, "S"}});
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 900}, {"CognomeNome", "ROSSI NICOLò"}, {"Localita", "TORINO"},
                  {"Nazione", "I"}, {"DataInserimento", "20200101"}});
    }
    // Card 900 offered by the register, taken without copying its data.
    void PrendiScheda900() {
        ui.expectMsgBox(forms::StartsWith("ROSSI NICOL"), "Clienti Abituali", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton1);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
    }
    // One card of the customer, 900, now in upper case; the booking linked to it.
    void UnaSchedaSola(int32_t n) {
        const auto schede = data.rows("ClientiAbituali.mdb", "ClientiAbituali", "CognomeNome Like 'ROSSI NICOL*'");
        ASSERT_EQ(schede.size(), 1u);
        EXPECT_EQ(schede[0].at("Codice").AsLong(), 900);
        EXPECT_EQ(schede[0].at("CognomeNome").AsString(), "ROSSI NICOLÒ");
        const auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?", {n});
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].at("CodiceCliente").AsLong(), 900);
        EXPECT_EQ(t[0].at("NomeCliente").AsString(), "ROSSI NICOLÒ");
    }
};

// Typed in lower case, the name finds card 900; the booking saved with it
// updates that card and asks for no new one.
TEST_F(DemoNomeAccentato, ANewBookingForTheCardUpdatesItAndMakesNoSecondCard) {
    auto& s = ui.start<RIVizivNDT>();
    PrendiScheda900();
    NuovaPrenotazione(s, "rossi nicolò\r", "", Bassa(20, 2));
    ui.verifyAllExpectationsMet();
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    UnaSchedaSola(NumeroDi("ROSSI NICOLÒ"));
}

// An older booking of card 900 stored under the older form of the name:
// Enter on its untouched name is no change of name, and its unchanged save
// updates card 900 and asks for no new one.
TEST_F(DemoNomeAccentato, AnOlderBookingsUntouchedNameIsNoChangeAndItsSaveKeepsTheCard) {
    {
        db::Database d = db::OpenDatabase("Scheda_Prenotazione.mdb");
        d.Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ?, CodiceCliente = ? WHERE NumeroHotel = 1 AND "
                  "NumeroPrenotazione = ?",
                  {"ROSSI NICOLò", 900, 2});
    }
    db::CloseAll();
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    ASSERT_EQ(s.Text1(0).Text(), "ROSSI NICOLò");
    ui.expectMsgBox(forms::StartsWith("ROSSI NICOL"), "Clienti Abituali", forms::vbCancel,
                    forms::vbQuestion | forms::vbDefaultButton1);
    s.Text1(0).focus();
    s.Text1(0).pressEnter();
    ui.verifyAllExpectationsMet();
    Salva(s, 2);
    UnaSchedaSola(2);
}

// "&Trova" on a cancelled booking of the demo, as a clerk searches for it:
// the search dialog opens on "Confermata", so that by its name it is listed
// only under "Annullata" or "Tutte"; by its number it is listed whatever
// the type shown.
TEST_F(DemoRitrovate, ACancelledBookingIsFoundByNameUnderItsTypeAndByNumberUnderAny) {
    const auto annullate =
        data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione = 'A'");
    ASSERT_FALSE(annullate.empty());
    const int32_t n = static_cast<int32_t>(annullate[0].at("NumeroPrenotazione").AsLong());
    const std::string nome = text::Trim(annullate[0].at("NomeCliente").AsString());
    auto& s = ui.start<RIVizivNDT>();
    const struct {
        const char* caso;
        bool perNumero;
        int tipo;  // the item picked in "Tipo Prenotazione"; -1 none
        bool trovata;
    } casi[] = {
        {"by name, the type the dialog opens on", false, -1, false},
        {"by name, \"Annullata\"", false, 5, true},
        {"by name, \"Tutte\"", false, 8, true},
        {"by number, the type the dialog opens on", true, -1, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ui.expectDialog("CosaCercare", [&](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            EXPECT_EQ(d.Combo1->Text(), "Confermata");
            d.Text1(c.perNumero ? 3 : 1).type(c.perNumero ? std::to_string(n) : nome);
            if (c.tipo >= 0) d.Combo1->select(c.tipo);
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        bool listata = false;
        for (int i = 0; i < s.List1(0).ListCount(); ++i)
            listata = listata || text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(n);
        EXPECT_EQ(listata, c.trovata);
    }
}

}  // namespace
