// What a save keeps of a stored booking, on the demo as delivered: the room
// lines of a booking whose status holds no room, and what they may be
// confirmed on; such a booking confirmed again on a room let since, refused
// whole; the guests and sub-accounts of rooms the clerk did not drop; a room
// line renumbered in "N.Cam." with its own rows (one of two periods of a
// room, a line by type given a room); and the arrangement sheet, which
// writes a stored booking's rows at once, only on a room line and dates the
// booking has stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
using text::Currency;

// A stored room row of a booking.
struct Stanza {
    std::string numero, tipo, arrivo, partenza, trattamento;  // dates YYYYMMDD
    int persone = 0;
};

class DemoSalva : public DemoStrade {
protected:
    std::vector<Stanza> Stanze(int32_t n) {
        std::vector<Stanza> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back({text::Trim(c["NumeroCamera"].AsString()), text::Trim(c["TipoCamera"].AsString()),
                         c["DataArrivo"].AsString(), c["DataPartenza"].AsString(),
                         text::Trim(c["Trattamento"].AsString()), static_cast<int>(c["NumeroPersone"].AsLong())});
        return r;
    }
    std::string Stato(int32_t n) {
        std::string stato;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            stato = text::Trim(t["TipoPrenotazione"].AsString());
        return stato;
    }
    // Every stored row of booking `n`, field by field, and the history's
    // count: what "nothing written" compares.
    std::vector<std::string> Tutto(int32_t n) {
        std::vector<std::string> r;
        const auto righe = [&](const std::string& tabella, const char* campo) {
            for (auto& riga : data.rows(tabella + ".mdb", tabella,
                                        std::string("NumeroHotel = ? and ") + campo + " = ?", {demo::Hotel, n})) {
                std::string testo = tabella + ":";
                for (const auto& [nome, valore] : riga) testo += " " + nome + "=" + valore.AsString();
                r.push_back(testo);
            }
        };
        righe("Scheda_Prenotazione", "NumeroPrenotazione");
        righe("Camere_Prenotazione", "NumeroPrenotazione");
        righe("Arrangiamento", "CodiceCliente");
        righe("Caparre_Prenotazione", "NumeroPrenotazione");
        righe("ListaClienti_Prenotazione", "NumeroPrenotazione");
        righe("Sottoconto_Prenotazione", "NumeroPrenotazione");
        r.push_back("Storico1: " + std::to_string(data.count("Storico1.mdb", "Storico", "NumeroPrenotazione = ?", {n})));
        return r;
    }
    static int Notti(const Stanza& st) {
        const auto giorno = [](const std::string& d) {
            return sys_days{year_month_day{year{std::stoi(d.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(d.substr(4, 2)))},
                                           day{static_cast<unsigned>(std::stoi(d.substr(6, 2)))}}};
        };
        return static_cast<int>((giorno(st.partenza) - giorno(st.arrivo)).count());
    }
    // The room line of `st` typed into the room fields, not confirmed.
    static void TipoRiga(RIVizivNDT& s, const Stanza& st, const std::string& camera) {
        Invio(s.Text1(15), Video(st.arrivo));
        Invio(s.Text1(31), std::to_string(Notti(st)));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(20), std::to_string(st.persone));
        Invio(s.Text1(21), st.trattamento);
        Invio(s.Text1(28), "1");
    }
    // A new confirmed booking on the screen, taking room `st.numero` over
    // its nights, saved.
    void Prende(RIVizivNDT& s, const Stanza& st) {
        Invio(s.Text1(0), "NUOVI OSPITI");
        Invio(s.Text1(4), std::to_string(st.persone));
        Invio(s.Text1(27), demo::Calendario);
        s.Combo1->SetListIndex(0);
        TipoRiga(s, st, st.numero);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    void Annulla(RIVizivNDT& s) {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
    void Scegli(RIVizivNDT& s, const std::string& camera) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == camera) s.List1(2).select(i);
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), camera);
    }
    // A room of the type of `st`, not `st`'s, free over its nights (the
    // rows of booking `n` left out).
    std::string Libera(const Stanza& st, int32_t n) {
        for (auto& c : data.rows("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and TipoCamera = ?",
                                 {demo::Hotel, st.tipo})) {
            const std::string camera = text::Trim(c["NumeroCamera"].AsString());
            if (camera != st.numero && occupancy::CtrlCameraOccupata(camera, Video(st.arrivo), Video(st.partenza), "P", n))
                return camera;
        }
        return "";
    }
    // The booking's guest-list and sub-account rows of a room.
    std::pair<int, int> Ospiti(int32_t n, const std::string& camera) {
        const db::Params chiave{demo::Hotel, n, camera};
        constexpr const char* criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?";
        return {static_cast<int>(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", criterio, chiave)),
                static_cast<int>(data.count("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", criterio, chiave))};
    }
    void Ospite(int32_t n, const std::string& camera, const std::string& arrivo, int numero) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", n}, {"NumeroCliente", numero},
                  {"NumeroCamera", camera}, {"NomeCliente", "OSPITE " + camera}});
        data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera},
                  {"DataArrivo", arrivo}});
    }
    // F1 in "Arrang." on the picked room line: the sheet built, the garage
    // (item 11) typed by hand, "&Registra", "&Esci"; then "Co&nferma camere".
    void GarageSulFoglio(RIVizivNDT& s) {
        ui.expectDialog("ArranPreno", [&](forms::Form& f) {
            const std::string arrangiamento = f["Text1"](2).Text();
            Invio(f["Text1"](2), arrangiamento);
            ASSERT_GT(f["List1"](0).ListCount(), 0);
            Invio(f["Text1"](3), "11");
            f["Tasto"](0).click();
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
    }
    void SalvaConOspiti(RIVizivNDT& s, int32_t n) {
        Operatore();
        ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
};

// The waiting-list booking 7 and the enquiry 11: a confirmed booking takes
// their room over their nights, then each is found and saved unchanged. It
// keeps its room lines and its price.
TEST_F(DemoSalva, AWaitingListOrEnquiryBookingKeepsItsRoomsOnAnUnchangedSave) {
    auto& s = ui.start<RIVizivNDT>();
    for (auto [n, stato] : {std::pair{7, "W"}, std::pair{11, "I"}}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Stato(n), stato);
        const std::vector<Stanza> stanze = Stanze(n);
        ASSERT_FALSE(stanze.empty());
        ASSERT_FALSE(stanze[0].numero.empty());
        const auto prima = Tutto(n);
        const Importi importi = Leggi(n);
        ASSERT_GT(importi.prezzo, Currency{});

        Prende(s, stanze[0]);
        ASSERT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroCamera = ? and DataArrivo = ? and TipoPrenotazione = 'C'",
                             {demo::Hotel, stanze[0].numero, stanze[0].arrivo}),
                  1);
        Trova(s, n);
        Salva(s, n);
        EXPECT_EQ(Stanze(n).size(), stanze.size());
        for (size_t i = 0; i < std::min(stanze.size(), Stanze(n).size()); ++i) {
            EXPECT_EQ(Stanze(n)[i].numero, stanze[i].numero);
            EXPECT_EQ(Stanze(n)[i].arrivo, stanze[i].arrivo);
            EXPECT_EQ(Stanze(n)[i].partenza, stanze[i].partenza);
        }
        EXPECT_EQ(Leggi(n).prezzo, importi.prezzo);
        EXPECT_EQ(Leggi(n).camere, importi.camere);
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Stato(n), stato);
    }
}

// The same two bookings after a confirmed booking took their room: the
// room line picked, its package days changed, "Co&nferma camere" and
// "&Registra": the line is taken as it is, since neither booking holds the
// room, and stored with its new days, the room and the status unchanged.
TEST_F(DemoSalva, AWaitingListOrEnquiryBookingsRoomLineIsConfirmedOnARoomAnotherBookingTook) {
    auto& s = ui.start<RIVizivNDT>();
    for (auto [n, stato] : {std::pair{7, "W"}, std::pair{11, "I"}}) {
        SCOPED_TRACE(n);
        const std::vector<Stanza> stanze = Stanze(n);
        ASSERT_FALSE(stanze.empty());
        ASSERT_FALSE(stanze[0].numero.empty());
        Prende(s, stanze[0]);

        Trova(s, n);
        Scegli(s, stanze[0].numero);
        Invio(s.Text1(28), "2");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Salva(s, n);
        EXPECT_EQ(Stato(n), stato);
        ASSERT_EQ(Stanze(n).size(), stanze.size());
        EXPECT_EQ(Stanze(n)[0].numero, stanze[0].numero);
        EXPECT_EQ(Stanze(n)[0].arrivo, stanze[0].arrivo);
        EXPECT_EQ(Stanze(n)[0].partenza, stanze[0].partenza);
        EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                            "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                            {demo::Hotel, n, stanze[0].numero})[0]["GiorniTariffa"].AsLong(),
                  2);
        EXPECT_EQ(ContoRotto(n), "");
    }
}

// The waiting-list booking 7, the enquiry 11 and booking 2 cancelled, each
// room let to another booking over their nights: their room line picked
// and "Co&nferma camere" pressed while the room is out of service too, then
// while a guest in house holds it, then with the other booking alone.
// Nobody can sleep in the first two: the line is refused with the room's
// reason, as for any booking; another booking's nights a booking that holds
// no room passes over.
TEST_F(DemoSalva, ARoomLineOfABookingHoldingNoRoomPassesOverOtherBookingsOnlyWhenConfirmed) {
    auto& s = ui.start<RIVizivNDT>();
    const std::pair<int32_t, const char*> prenotazioni[] = {{7, "W"}, {11, "I"}, {2, "A"}};
    Trova(s, 2);
    Annulla(s);
    // The rooms let first: a booking that holds no room is refused only for
    // what else keeps the room.
    std::map<int32_t, Stanza> stanze;
    for (auto [n, stato] : prenotazioni) {
        ASSERT_EQ(Stato(n), stato);
        ASSERT_FALSE(Stanze(n).empty());
        stanze[n] = Stanze(n)[0];
        ASSERT_FALSE(stanze[n].numero.empty());
        Prende(s, stanze[n]);
    }
    for (auto [n, stato] : prenotazioni) {
        SCOPED_TRACE(stato);
        const Stanza st = stanze[n];
        const struct {
            const char* caso;
            std::function<void()> prendi, lascia;
            std::string motivo;  // "" when the line is taken back
        } casi[] = {
            {"out of service",
             [&] {
                 data.add("Generico.mdb", "Camere_Inagibili",
                          {{"NumeroHotel", demo::Hotel}, {"NumeroCamera", st.numero}, {"DataInizio", st.arrivo},
                           {"DataFine", st.arrivo}, {"Note", "GUASTO"}});
             },
             [&] {
                 db::OpenDatabase("Generico.mdb")
                     .Execute("DELETE FROM Camere_Inagibili WHERE NumeroHotel = ? AND Note = ?", {demo::Hotel, "GUASTO"});
             },
             "Trovata Camera Inagibile"},
            {"guest in house",
             [&] {
                 data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                          {{"NumeroHotel", demo::Hotel}, {"NumeroProgressivo", 99}, {"NumeroComponente", 99},
                           {"NumeroPrenotazione", 0}, {"NumeroCamera", st.numero}, {"NomeCliente", "OSPITE"},
                           {"DataArrivo", st.arrivo}, {"DataPartenza", st.partenza}, {"Partito", "N"}});
             },
             [&] {
                 db::OpenDatabase("Scheda_Cliente.mdb")
                     .Execute("DELETE FROM Scheda_Cliente WHERE NumeroHotel = ? AND NumeroProgressivo = ?",
                              {demo::Hotel, 99});
             },
             "Trovato Cliente n. 99"},
            {"another booking only", [] {}, [] {}, ""},
        };
        for (const auto& c : casi) {
            SCOPED_TRACE(c.caso);
            c.prendi();
            Trova(s, n);
            const int righe = s.List1(2).ListCount();
            Scegli(s, st.numero);
            if (!c.motivo.empty())
                ui.expectMsgBox("La camera non è disponibile!\r\n" + c.motivo, "Disponibilità", forms::vbOK,
                                forms::vbExclamation);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            // Refused, the line is back in the list as it was picked.
            EXPECT_EQ(s.List1(2).ListCount(), righe);
            EXPECT_EQ(text::Trim(s.CameraScelta), "");
            c.lascia();
        }
    }
}

// Booking 2 and booking 4 cancelled with "&Cancella". A new booking takes
// booking 2's room over its nights; booking 4's stays free. Each is found,
// "Confermata" picked, "&Registra": booking 2 is refused with its room's
// message and stays as stored, row by row, and saved again as cancelled it
// keeps its rooms; booking 4 is stored confirmed with its rooms, its price
// and its account.
TEST_F(DemoSalva, ACancelledBookingConfirmedAgainTakesBackItsRoomsOrStaysAsStored) {
    auto& s = ui.start<RIVizivNDT>();
    for (auto [n, letta] : {std::pair{2, true}, std::pair{4, false}}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Stato(n), "C");
        const std::vector<Stanza> stanze = Stanze(n);
        ASSERT_FALSE(stanze.empty());
        ASSERT_FALSE(stanze[0].numero.empty());
        const Currency prezzo = Leggi(n).prezzo;
        Trova(s, n);
        Annulla(s);
        ASSERT_EQ(Stato(n), "A");
        if (letta) Prende(s, stanze[0]);
        const auto annullata = Tutto(n);

        Trova(s, n);
        s.Combo1->SetListIndex(0);
        Operatore();
        if (letta)
            ui.expectMsgBox("La camera n. " + stanze[0].numero +
                                " non è disponibile!\r\nLa prenotazione non è stata registrata.",
                            "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        else
            ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        if (letta) {
            EXPECT_EQ(Tutto(n), annullata);
            // Left cancelled and saved, it keeps its rooms all the same.
            s.Combo1->SetListIndex(6);
            ASSERT_EQ(s.Combo1->Text(), "Annullata");
            Salva(s, n);
            EXPECT_EQ(Stato(n), "A");
            ASSERT_EQ(Stanze(n).size(), stanze.size());
            for (size_t i = 0; i < stanze.size(); ++i) EXPECT_EQ(Stanze(n)[i].numero, stanze[i].numero);
            EXPECT_EQ(Leggi(n).prezzo, prezzo);
            continue;
        }
        EXPECT_EQ(Stato(n), "C");
        ASSERT_EQ(Stanze(n).size(), stanze.size());
        for (size_t i = 0; i < stanze.size(); ++i) {
            EXPECT_EQ(Stanze(n)[i].numero, stanze[i].numero);
            EXPECT_EQ(Stanze(n)[i].arrivo, stanze[i].arrivo);
        }
        EXPECT_EQ(Leggi(n).prezzo, prezzo);
        EXPECT_EQ(ContoRotto(n), "");
    }
}

// A booking whose stored status holds no room (waiting list, enquiry,
// cancelled, cancelled with a penalty) whose room another booking took
// meanwhile: found, "Confermata" picked, "&Registra". The save is refused
// with the room's message, every stored row of the booking stays as it was,
// and the card stays as it stood before the click, the price box included.
TEST_F(DemoSalva, ABookingHoldingNoRoomConfirmedOnARoomLetMeanwhileIsRefusedAndWritesNothing) {
    auto& s = ui.start<RIVizivNDT>();
    const struct {
        int32_t n;
        const char* stato;
        int indice;  // the status picked in the box to put the booking there; -1: stored so already
    } casi[] = {{7, "W", -1}, {11, "I", -1}, {2, "A", 6}, {4, "P", 7}};
    for (const auto& c : casi) {
        if (c.indice == 6) {
            Trova(s, c.n);
            Annulla(s);
        } else if (c.indice >= 0) {
            Trova(s, c.n);
            s.Combo1->SetListIndex(c.indice);
            Salva(s, c.n);
        }
        ASSERT_EQ(Stato(c.n), c.stato);
        ASSERT_GT(Leggi(c.n).prezzo, Currency{});
        ASSERT_FALSE(Stanze(c.n).empty());
        ASSERT_FALSE(Stanze(c.n)[0].numero.empty());
        Prende(s, Stanze(c.n)[0]);
    }
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stato);
        const std::vector<Stanza> stanze = Stanze(c.n);
        const auto prima = Tutto(c.n);

        Trova(s, c.n);
        s.Combo1->SetListIndex(0);
        std::vector<std::string> scheda;
        for (int i = 0; i <= 43; ++i)
            if (s.Text1.Exists(i)) scheda.push_back(std::to_string(i) + ": " + s.Text1(i).Text());
        for (int i = 0; i < s.List1(2).ListCount(); ++i) scheda.push_back(s.List1(2).List(i));
        scheda.push_back(s.Combo1->Text());
        Operatore();
        ui.expectMsgBox("La camera n. " + stanze[0].numero + " non è disponibile!\r\nLa prenotazione non è stata registrata.",
                        "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Tutto(c.n), prima);
        std::vector<std::string> dopo;
        for (int i = 0; i <= 43; ++i)
            if (s.Text1.Exists(i)) dopo.push_back(std::to_string(i) + ": " + s.Text1(i).Text());
        for (int i = 0; i < s.List1(2).ListCount(); ++i) dopo.push_back(s.List1(2).List(i));
        dopo.push_back(s.Combo1->Text());
        EXPECT_EQ(dopo, scheda);
        EXPECT_EQ(core::G().NumeroPrenotazione, c.n);
    }
}

// Booking 2 with a guest and a sub-account row listed under a room it has
// not been given (a rooming list before the rooms): an unchanged save keeps
// them, and so does a save after another line was picked and confirmed
// again.
TEST_F(DemoSalva, ASaveKeepsGuestsOfARoomTheBookingHasNotBeenGivenYet) {
    const int32_t n = 2;
    const std::vector<Stanza> stanze = Stanze(n);
    ASSERT_EQ(stanze.size(), 1u);
    const std::string altra = Libera(stanze[0], n);
    ASSERT_FALSE(altra.empty());
    Ospite(n, altra, stanze[0].arrivo, 1);

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    SalvaConOspiti(s, n);
    EXPECT_EQ(Ospiti(n, altra), std::make_pair(1, 1));

    Trova(s, n);
    Scegli(s, stanze[0].numero);
    s.Tasto(10).click();
    SalvaConOspiti(s, n);
    EXPECT_EQ(Ospiti(n, altra), std::make_pair(1, 1));
    EXPECT_EQ(ContoRotto(n), "");
}

// Booking 2's room: its lines built on the sheet with a line typed by hand,
// saved, a guest and a sub-account row listed for it. The room renumbered in
// "N.Cam." to a free room of its type, confirmed and saved: the lines, the
// guest and the sub-account are the new room's, none is left under the old
// number, and the account holds. A renumbering the card leaves unsaved
// moves nothing.
TEST_F(DemoSalva, ARoomRenumberedInNCamTakesItsLinesGuestsAndSubAccountsToTheNewNumber) {
    const int32_t n = 2;
    const std::vector<Stanza> stanze = Stanze(n);
    ASSERT_EQ(stanze.size(), 1u);
    const std::string vecchia = stanze[0].numero, nuova = Libera(stanze[0], n);
    ASSERT_FALSE(nuova.empty());

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    Scegli(s, vecchia);
    GarageSulFoglio(s);
    Salva(s, n);
    ASSERT_EQ(ContoRotto(n), "");
    Ospite(n, vecchia, stanze[0].arrivo, 1);
    const auto righe = RigheChiave(n, vecchia);
    ASSERT_GT(righe.size(), 1u);
    ASSERT_TRUE(std::any_of(righe.begin(), righe.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }));

    const auto rinumera = [&] {
        Trova(s, n);
        Scegli(s, vecchia);
        Invio(s.Text1(18), nuova);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    };
    rinumera();
    Trova(s, 3);  // the card left unsaved
    EXPECT_EQ(RigheChiave(n, vecchia), righe);
    EXPECT_EQ(Ospiti(n, vecchia), std::make_pair(1, 1));

    rinumera();
    SalvaConOspiti(s, n);
    ASSERT_EQ(Stanze(n).size(), 1u);
    EXPECT_EQ(Stanze(n)[0].numero, nuova);
    EXPECT_EQ(RigheChiave(n, nuova), righe);
    EXPECT_EQ(RigheChiave(n, vecchia), std::vector<std::string>{});
    EXPECT_EQ(Ospiti(n, nuova), std::make_pair(1, 1));
    EXPECT_EQ(Ospiti(n, vecchia), std::make_pair(0, 0));
    EXPECT_EQ(ContoRotto(n), "");
}

// Both sheets: parameter line 12 "N" (plain) and "S" (seasonal).
class DemoSalvaFoglio : public DemoSalva, public ::testing::WithParamInterface<bool> {
protected:
    DemoSalvaFoglio() {
        if (GetParam()) data.writeParametri({{12, "S"}});
    }
    // F1 in "Arrang." on the picked line: the sheet built (the seasonal one
    // under the low season's list), the garage (item 11) typed by hand over
    // the line's stay when asked, "&Esci"; then "Co&nferma camere".
    void Garage(RIVizivNDT& s, bool garage = true) {
        const std::string dal = text::Trim(s.Text1(15).Text()), al = text::Trim(s.Text1(16).Text());
        FoglioConGarage(s, GetParam(), garage ? dal : "", al);
    }
    // The line of the booked rooms with room `camera` (blank: by type
    // `tipo`) arriving on `arrivo` (YYYYMMDD) picked; a line by type is kept
    // by type.
    // Two periods of one room: the persons of both lines and the periods
    // are told apart from the card's, and the clerk goes on.
    void SalvaDiscordanti(RIVizivNDT& s, int32_t n, bool ospiti) {
        ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                        "Errore", forms::vbYes, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        Operatore();
        if (ospiti) ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The sub-account rows of the booking, as "room arrival".
    std::vector<std::string> Sottoconti(int32_t n) {
        std::vector<std::string> r;
        for (auto& c : data.rows("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back(text::Trim(c["NumeroCamera"].AsString()) + " " + c["DataArrivo"].AsString());
        std::sort(r.begin(), r.end());
        return r;
    }
    // The charge lines of `camera` with a night from `dal` up to `al` (YYYYMMDD).
    std::vector<std::string> RigheDal(int32_t n, const std::string& camera, const std::string& dal, const std::string& al) {
        std::vector<std::string> r;
        for (const std::string& riga : RigheChiave(n, camera)) {
            const size_t spazio = riga.find(' ');
            const std::string inizio = riga.substr(spazio + 1, 8), fine = riga.substr(spazio + 10, 8);
            if (inizio < al && fine > dal) r.push_back(riga);
        }
        return r;
    }
};

// Booking 2's room with a second period of its own after its departure,
// each period's sheet built, a garage typed on the second's, saved; a sub-account row
// for each period and a guest of the room. "N.Cam." on the first period
// to a free room of its type, confirmed, saved: the first period's lines
// and sub-account go to the new number; the second period keeps its lines,
// the garage included, its sub-account and the room's guest; the price and
// every stay total are what the tables count.
TEST_P(DemoSalvaFoglio, NCamOnOneOfTwoPeriodsOfARoomMovesThatPeriodsRowsOnly) {
    const int32_t n = 2;
    ASSERT_EQ(Stanze(n).size(), 1u);
    const Stanza prima = Stanze(n)[0];
    const sys_days partenza = sys_days{year_month_day{year{std::stoi(prima.partenza.substr(0, 4))},
                                                      month{static_cast<unsigned>(std::stoi(prima.partenza.substr(4, 2)))},
                                                      day{static_cast<unsigned>(std::stoi(prima.partenza.substr(6, 2)))}}};
    Stanza seconda = prima;
    for (sys_days d = partenza + days{7};; d += days{1}) {
        seconda.arrivo = demo::Aaaammgg(d);
        seconda.partenza = demo::Aaaammgg(d + days{3});
        if (occupancy::CtrlCameraOccupata(prima.numero, Video(seconda.arrivo), Video(seconda.partenza), "P", n)) break;
    }
    const std::string nuova = Libera(prima, n);
    ASSERT_FALSE(nuova.empty());

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    ScegliPeriodo(s, prima.numero, prima.arrivo);
    Garage(s, false);
    TipoRiga(s, seconda, prima.numero);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    SalvaDiscordanti(s, n, false);
    Trova(s, n);
    ScegliPeriodo(s, prima.numero, seconda.arrivo);
    Garage(s);
    SalvaDiscordanti(s, n, false);
    ASSERT_EQ(ContoRotto(n), "");
    ASSERT_EQ(Contate(n), "");
    Ospite(n, prima.numero, prima.arrivo, 1);
    data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
             {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", prima.numero},
              {"DataArrivo", seconda.arrivo}});
    const auto righePrima = RigheDal(n, prima.numero, prima.arrivo, prima.partenza);
    const auto righeSeconda = RigheDal(n, prima.numero, seconda.arrivo, seconda.partenza);
    ASSERT_TRUE(std::any_of(righeSeconda.begin(), righeSeconda.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }));
    const Currency prezzo = Leggi(n).prezzo;

    Trova(s, n);
    ScegliPeriodo(s, prima.numero, prima.arrivo);
    Invio(s.Text1(18), nuova);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    SalvaDiscordanti(s, n, true);

    EXPECT_EQ(RigheChiave(n, nuova), righePrima);
    EXPECT_EQ(RigheChiave(n, prima.numero), righeSeconda);
    EXPECT_EQ(Sottoconti(n), (std::vector<std::string>{nuova + " " + prima.arrivo, prima.numero + " " + seconda.arrivo}));
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?", {demo::Hotel, n, prima.numero}),
              1);
    EXPECT_EQ(Leggi(n).prezzo, prezzo);
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
}

// A new booking of one double by type, its sheet built with a garage typed
// and saved; the line picked, kept by type, given a free double in
// "N.Cam.", confirmed and saved: the type's lines, the garage included, are
// the room's now, none is left by type, and the price and the stay total
// are what the tables count.
TEST_P(DemoSalvaFoglio, ALineByTypeGivenARoomInNCamTakesItsTypesLinesToTheRoom) {
    const sys_days arrivo = Bassa(60, 5);
    const Stanza st{"", "DBL", demo::Aaaammgg(arrivo), demo::Aaaammgg(arrivo + days{5}), "HB", 2};
    const std::string camera = Libera(st, 0);
    ASSERT_FALSE(camera.empty());

    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), "CONTI PAOLO");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Invio(s.Text1(15), Video(st.arrivo));
    Invio(s.Text1(31), "5");
    Invio(s.Text1(17), "1");
    Invio(s.Text1(18), "");
    Invio(s.Text1(19), st.tipo);
    Invio(s.Text1(20), "2");
    Invio(s.Text1(21), st.trattamento);
    Invio(s.Text1(28), "1");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    int32_t n = 0;
    for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                             {demo::Hotel, "CONTI PAOLO"}))
        n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);

    Trova(s, n);
    ScegliPeriodo(s, "", st.arrivo, st.tipo);
    Garage(s);
    Salva(s, n);
    const auto righe = RigheChiave(n, st.tipo);
    ASSERT_TRUE(std::any_of(righe.begin(), righe.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }));
    ASSERT_EQ(ContoRotto(n), "");
    ASSERT_EQ(Contate(n), "");
    const Currency prezzo = Leggi(n).prezzo;

    Trova(s, n);
    ScegliPeriodo(s, "", st.arrivo, st.tipo);
    Invio(s.Text1(18), camera);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, n);
    ASSERT_EQ(Stanze(n).size(), 1u);
    EXPECT_EQ(Stanze(n)[0].numero, camera);
    EXPECT_EQ(RigheChiave(n, camera), righe);
    EXPECT_EQ(RigheChiave(n, st.tipo), std::vector<std::string>{});
    EXPECT_EQ(Leggi(n).prezzo, prezzo);
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoSalvaFoglio, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Stagionale" : "Semplice"); });

// A new card, one double for six nights: its sheet built with a line typed
// by hand, the line confirmed, picked again and renumbered in "N.Cam." to
// another free double, confirmed, the booking saved: the lines are stored
// under the new number, and the account holds.
TEST_F(DemoSalva, ARoomOfANewBookingRenumberedInNCamTakesItsLinesToTheNewNumber) {
    const sys_days arrivo = demo::Oggi() + days{60};
    Stanza st{"", "DBL", demo::Aaaammgg(arrivo), demo::Aaaammgg(arrivo + days{6}), "HB", 2};
    const std::string prima = Libera(st, 0);
    ASSERT_FALSE(prima.empty());
    st.numero = prima;
    const std::string seconda = Libera(st, 0);
    ASSERT_FALSE(seconda.empty());

    auto& s = ui.start<RIVizivNDT>();
    const int32_t provvisorio = core::G().NumeroPrenotazione;
    Invio(s.Text1(0), "CONTI PAOLO");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    TipoRiga(s, st, prima);
    GarageSulFoglio(s);
    const auto righe = RigheChiave(provvisorio, prima);
    ASSERT_GT(righe.size(), 1u);

    Scegli(s, prima);
    Invio(s.Text1(18), seconda);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    int32_t n = 0;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroCamera = ? and DataArrivo = ?", {demo::Hotel, seconda, st.arrivo}))
        n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    EXPECT_EQ(RigheChiave(n, seconda), righe);
    EXPECT_EQ(RigheChiave(n, prima), std::vector<std::string>{});
    EXPECT_EQ(ContoRotto(n), "");
}

// F1 in "Arrang." on booking 2 where the room fields hold what the booking
// has not stored: the departure changed and not confirmed, the stay
// confirmed a night shorter and the line picked again, a room line not
// stored yet. The sheet does not open, the clerk is told to save first, and
// nothing of the booking is written. Saved, the shorter stay's sheet opens.
TEST_F(DemoSalva, TheSheetOfARoomLineTheStoredBookingHasNotSavedAsksForTheSaveFirst) {
    const int32_t n = 2;
    const std::vector<Stanza> stanze = Stanze(n);
    ASSERT_EQ(stanze.size(), 1u);
    const Stanza st = stanze[0];
    const std::string camera = st.numero;
    const auto giorno = [](const std::string& ggmmaaaa, int piu) {
        const sys_days d{year_month_day{year{std::stoi(ggmmaaaa.substr(6, 4))},
                                        month{static_cast<unsigned>(std::stoi(ggmmaaaa.substr(3, 2)))},
                                        day{static_cast<unsigned>(std::stoi(ggmmaaaa.substr(0, 2)))}}};
        return demo::Ggmmaaaa(d + days{piu});
    };
    const struct {
        const char* caso;
        std::function<void(RIVizivNDT&)> schermo;
    } casi[] = {
        {"departure changed, not confirmed",
         [&](RIVizivNDT& s) {
             Scegli(s, camera);
             s.Text1(16).SetText(giorno(s.Text1(16).Text(), 1));
         }},
        {"stay confirmed a night shorter",
         [&](RIVizivNDT& s) {
             Scegli(s, camera);
             s.Text1(16).SetText(giorno(s.Text1(16).Text(), -1));
             s.Tasto(10).click();
             Scegli(s, camera);
         }},
        {"room line not stored",
         [&](RIVizivNDT& s) {
             const std::string altra = Libera(st, n);
             ASSERT_FALSE(altra.empty());
             TipoRiga(s, st, altra);
         }},
    };
    auto& s = ui.start<RIVizivNDT>();
    const auto prima = Tutto(n);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Trova(s, n);
        c.schermo(s);
        ui.verifyAllExpectationsMet();
        ui.expectMsgBox("Prima registrare la prenotazione!\r\nLa camera o il periodo non sono ancora registrati.",
                        "Arrangiamento", forms::vbOK, forms::vbExclamation);
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Tutto(n), prima);
    }

    Trova(s, n);
    Scegli(s, camera);
    s.Text1(16).SetText(giorno(s.Text1(16).Text(), -1));
    s.Tasto(10).click();
    Salva(s, n);
    Trova(s, n);
    Scegli(s, camera);
    ui.expectDialog("ArranPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
}

}  // namespace
