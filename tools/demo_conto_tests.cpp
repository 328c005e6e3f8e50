// A room's charge lines follow what they are counted by: package days
// changed on the screen or typed on the sheet of a room not saved yet, the
// room's dates changed and saved, a line's offer on the seasonal sheet. On
// the demo as delivered, on both sheets, the booking's account is checked
// after every step: lines against stay totals against the price against the
// deposits, and every line inside its room's stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"
#include "testsupport/server_tests.h"

// A line's own offer, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoConto.ALinesOffer*");

namespace {

using namespace demo_prova;
using text::Currency;

// Booking 2 (one triple on half board for nine nights): its lines built and
// saved, then "Pacc" 2 on the room line, confirmed and saved: the stay total
// now prices every second night, and so do the stored lines.
TEST_P(DemoConto, PackageDaysChangedOnTheScreenRecountTheRoomsLines) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Currency prima = Prezzo(2);

    Scegli(s, "214");
    s.Text1(28).SetText("2");
    s.Tasto(10).click();
    Salva(s, 2);
    EXPECT_LT(Prezzo(2), prima);
    EXPECT_EQ(ContoRotto(2), "");
}

// Booking 2 built and saved; the departure one night later, then three
// nights earlier, each confirmed and saved. The lines stay inside the stay
// and count it; the seasonal sheet's nights stay nights, one line each. The
// sheet asked for after the departure changed on the screen waits for the
// save; then it works on the saved period and its build agrees with the save.
TEST_P(DemoConto, ASaveThatChangesTheRoomsDatesTakesTheLinesAlong) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const auto [righe, notti] = Righe(2, "214");

    Partenza(s, "214", 1);
    Salva(s, 2);
    EXPECT_EQ(ContoRotto(2), "");
    if (GetParam().stagionale) {
        ASSERT_GT(notti, 0);
        EXPECT_EQ(Righe(2, "214"), std::make_pair(righe + notti / 9, notti + notti / 9)) << "a night line per item";
    } else {
        EXPECT_EQ(Righe(2, "214"), std::make_pair(righe, notti));
    }

    Partenza(s, "214", -3);
    Salva(s, 2);
    EXPECT_EQ(ContoRotto(2), "");

    Partenza(s, "214", -1);
    Scegli(s, "214");
    ui.expectMsgBox("Prima registrare la prenotazione!\r\nLa camera o il periodo non sono ancora registrati.",
                    "Arrangiamento", forms::vbOK, forms::vbExclamation);
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    s.Tasto(10).click();
    Salva(s, 2);
    Scegli(s, "214");
    const std::string dal = s.Text1(15).Text(), al = s.Text1(16).Text();
    ApriFoglio(s, [&](forms::Form& f) {
        // Once the room has lines, the seasonal sheet's period boxes may
        // hold a line's dates rather than the stay's: left to the sheet.
        if (!GetParam().stagionale) {
            EXPECT_EQ(f["Text1"](12).Text(), dal);
            EXPECT_EQ(f["Text1"](13).Text(), al);
        }
        Costruisci(f);
    });
    s.Tasto(10).click();
    Salva(s, 2);
    EXPECT_EQ(ContoRotto(2), "");
    if (GetParam().stagionale) {
        EXPECT_EQ(Righe(2, "214").first, Righe(2, "214").second) << "only night lines";
    }
}

// Booking 2's lines built over the whole stay (the seasonal sheet without a
// price list: one line per item for the stay) and saved. The departure one
// night later, confirmed, and the card left for another booking without a
// save: the stored lines are as they were and the account holds. The same
// change confirmed and saved: the lines run to the new departure.
TEST_P(DemoConto, ConfirmedDatesMoveAStoredBookingsLinesOnlyWithItsSave) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Scegli(s, "214");
    ApriFoglio(s, [](forms::Form& f) {
        f["Text1"](1).SetText("");
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        ASSERT_GT(f["List1"](0).ListCount(), 0);
    });
    s.Tasto(10).click();
    Salva(s, 2);
    ASSERT_EQ(ContoRotto(2), "");
    const auto righe = [&] {
        std::vector<std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                 {demo::Hotel, 2}))
            r.push_back(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" +
                        l["DataFine"].AsString() + " " + l["ImportoTotale"].AsCurrency().ToString());
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto stored = righe();
    ASSERT_EQ(Righe(2, "214").second, 0) << "lines over the stay, not nights";

    Partenza(s, "214", 1);
    Trova(s, 3);
    EXPECT_EQ(righe(), stored);
    EXPECT_EQ(ContoRotto(2), "");

    Trova(s, 2);
    Partenza(s, "214", 1);
    Salva(s, 2);
    EXPECT_EQ(ContoRotto(2), "");
    EXPECT_EQ(righe().size(), stored.size());
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, 2}))
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                 {demo::Hotel, 2}))
            EXPECT_EQ(l["DataFine"].AsString(), c["DataPartenza"].AsString()) << l["VoceAddebito"].AsString();
}

// A booking of two numbered rooms with board, each room's lines built and
// saved, a guest and a sub-account row listed for each room. The first room
// line picked and abandoned for the second, and the card left for another
// booking without a save: the stored lines, guests and sub-accounts are as
// they were and the account holds. The first room line picked again and the
// booking saved without it: that room's rows are gone with it, the other
// room's stay, and the account holds.
TEST_P(DemoConto, ARoomLineDroppedFromAStoredBookingTakesItsRowsOnlyWithItsSave) {
    int32_t n = 0;
    std::vector<std::string> camere;
    std::map<int32_t, std::vector<std::string>> perPrenotazione;
    std::map<std::string, std::string> arrivi;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {demo::Hotel})) {
        const std::string numero = text::Trim(c["NumeroCamera"].AsString());
        const std::string trattamento = text::Trim(c["Trattamento"].AsString());
        perPrenotazione[static_cast<int32_t>(c["NumeroPrenotazione"].AsLong())].push_back(
            numero.empty() || trattamento == "RO" ? std::string() : numero);
        arrivi[numero] = c["DataArrivo"].AsString();
    }
    for (auto& [numero, stanze] : perPrenotazione)
        if (numero > 0 && stanze.size() == 2 && !stanze[0].empty() && !stanze[1].empty() && stanze[0] != stanze[1]) {
            n = numero;
            camere = stanze;
            break;
        }
    ASSERT_GT(n, 0) << "the demo has a booking of two numbered rooms";
    const std::string tolta = camere[0], resta = camere[1];

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    for (const std::string& camera : camere) {
        Scegli(s, camera);
        ApriFoglio(s, [](forms::Form& f) { Costruisci(f); });
        s.Tasto(10).click();
    }
    Salva(s, n);
    ASSERT_EQ(ContoRotto(n), "");
    for (const std::string& camera : camere) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", n}, {"NumeroCliente", std::stoi(camera)},
                  {"NumeroCamera", camera}, {"NomeCliente", "OSPITE " + camera}});
        data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera},
                  {"DataArrivo", arrivi[camera]}});
    }
    ASSERT_GT(Righe(n, tolta).first, 0);
    const auto righe = [&](const std::string& camera) {
        std::vector<std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            r.push_back(std::to_string(l["VoceAddebito"].AsLong()) + " " + l["DataInizio"].AsString() + "-" +
                        l["DataFine"].AsString() + " " + l["ImportoTotale"].AsCurrency().ToString());
        std::sort(r.begin(), r.end());
        for (const char* t : {"ListaClienti_Prenotazione", "Sottoconto_Prenotazione"})
            r.push_back(std::string(t) + " " +
                        std::to_string(data.count(std::string(t) + ".mdb", t,
                                                  "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                                  {demo::Hotel, n, camera})));
        return r;
    };
    const auto primaTolta = righe(tolta), primaResta = righe(resta);

    Scegli(s, tolta);
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Scegli(s, resta);
    ui.verifyAllExpectationsMet();
    Trova(s, n == 2 ? 3 : 2);
    EXPECT_EQ(righe(tolta), primaTolta);
    EXPECT_EQ(righe(resta), primaResta);
    EXPECT_EQ(ContoRotto(n), "");

    // Dropped as a clerk drops a line: another line picked over it, "Sì";
    // the line picked then is kept by the save as it was.
    Trova(s, n);
    Scegli(s, tolta);
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Scegli(s, resta);
    ui.expectMsgBox(forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata:"),
                    "Registra prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                    "Errore", forms::vbYes, forms::vbExclamation | forms::vbDefaultButton2);
    Operatore();
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });  // the guest left
    ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(righe(tolta), (std::vector<std::string>{"ListaClienti_Prenotazione 0", "Sottoconto_Prenotazione 0"}));
    EXPECT_EQ(righe(resta), primaResta);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {demo::Hotel, n}),
              1);
    EXPECT_EQ(ContoRotto(n), "");
}

// Booking 2 built and saved, then its sheet opened again: the first line's
// quantity doubled and registered, or the first line deleted. Once the sheet
// is left the stored account holds without a save (stay total, price and
// deposits follow the lines) and the price box shows the stored price; the
// next save keeps it.
TEST_P(DemoConto, ASheetsWriteOnAStoredBookingCarriesItsPriceAndDeposits) {
    const struct {
        const char* caso;
        std::function<void(forms::Form&)> lavoro;
    } casi[] = {
        {"quantity", [](forms::Form& f) {
             f["List1"](0).SetListIndex(0);
             f["Text1"](4).focus();
             f["Text1"](4).SetText("2");
             f["Text1"](4).pressEnter();
             f["Tasto"](0).click();
         }},
        {"deleted line", [this](forms::Form& f) {
             f["List1"](0).select(0);
             ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             Operatore();
             f["Tasto"](1).click();
         }},
    };
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Currency prima = Prezzo(2);
        Scegli(s, "214");
        ApriFoglio(s, c.lavoro);
        EXPECT_NE(Prezzo(2), prima) << "the change is charged";
        EXPECT_EQ(ContoRotto(2), "");
        EXPECT_EQ(text::ParseItalianAmount(text::Trim(s.Text1(7).Text())), Prezzo(2));

        const Currency foglio = Prezzo(2);
        s.Tasto(10).click();
        Salva(s, 2);
        EXPECT_EQ(Prezzo(2), foglio);
        EXPECT_EQ(ContoRotto(2), "");
    }
}

// Booking 8's first room, its lines built if it has none: the first line's
// quantity typed with other characters and taken by a click on "&Registra"
// without Enter. A quantity with anything beside its number ("2x", "2 pz",
// "1e9") is refused naming the box and the line keeps its quantity; one
// the check reads is stored as read, 0 as 0; the booking costs what the
// tables count.
TEST_P(DemoConto, AQuantityTakenByAClickIsTheOneItsCheckRead) {
    const struct {
        const char* scritto;
        std::optional<double> letto;  // nullopt: refused, the line keeps its quantity
    } casi[] = {{"2x", std::nullopt}, {"2 pz", std::nullopt}, {"1e9", std::nullopt}, {"0", 0}, {"3", 3}};
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 8);
    ASSERT_GT(s.List1(2).ListCount(), 0);
    const std::string camera = RigaCameraPreno::Parse(s.List1(2).List(0)).NumeroCamera;
    ASSERT_FALSE(camera.empty());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        long long voce = 0;
        std::string dal;
        double prima = 0;
        const auto righeDellaVoce = [&] {
            return data.rows("Arrangiamento.mdb", "Arrangiamento",
                             "NumeroHotel = ? and CodiceCliente = 8 and NumeroCamera = ? and VoceAddebito = ? "
                             "and DataInizio = ?",
                             {demo::Hotel, "*" + camera, voce, dal});
        };
        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            if (f["List1"](0).ListCount() == 0) {
                f["Text1"](2).focus();
                f["Text1"](2).pressEnter();
            }
            ASSERT_GT(f["List1"](0).ListCount(), 0);
            f["List1"](0).SetListIndex(0);
            voce = static_cast<long long>(text::Val(f["Text1"](3).Text()));
            dal = core::DataArchivio(f["Text1"](12).Text());
            if (const auto r = righeDellaVoce(); r.size() == 1) prima = r[0].at("Quantità").AsDouble();
            f["Text1"](4).focus();
            f["Text1"](4).SetText(c.scritto);
            if (!c.letto)
                ui.expectMsgBox("Quantità: il valore deve essere un numero fra 0,00 e 9.999,00!", "Arrangiamento",
                                forms::vbOK, forms::vbExclamation);
            f["Tasto"](0).click();
        });
        const auto righe = righeDellaVoce();
        ASSERT_EQ(righe.size(), 1u) << "item " << voce << " from " << dal;
        EXPECT_EQ(righe[0].at("Quantità").AsDouble(), c.letto.value_or(prima));
        EXPECT_EQ(ContoRotto(8), "");
        EXPECT_EQ(Contate(8), "");

        s.Tasto(10).click();
        Salva(s, 8);
        EXPECT_EQ(ContoRotto(8), "");
        EXPECT_EQ(Contate(8), "");
    }
}

// Booking 2 (no lines: priced by its arrangement), its sheet opened and the
// garage typed by hand for the last night, registered: the arrangement's
// lines are built first, over the whole stay, and the garage joins them.
// Enter in the arrangement box right after, with the garage's night in the
// period boxes, builds over the whole stay again. The card saved: the
// garage charged once, every item of the board every night. Then every
// line but the garage deleted on the sheet, the garage picked and the
// arrangement built again: over the whole stay.
TEST_P(DemoConto, TheFirstLineTypedOnARoomWithoutLinesJoinsItsArrangement) {
    constexpr long long garage = 11;
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    ASSERT_EQ(Righe(2, "214").first, 0);
    const Soggiorno stay = StayOf(2, "214");
    ASSERT_GT(stay.notti, 1);
    const auto tutteLeNotti = [&](const std::map<long long, long>& notti) {
        EXPECT_GT(notti.size(), 1u) << "the arrangement's items";
        for (const auto& [voce, n] : notti) EXPECT_EQ(n, voce == garage ? 1 : stay.notti) << "item " << voce;
    };
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) {
        Digita(f, garage, stay.ultimaNotte, stay.partenza);
        tutteLeNotti(Notti(2, "214"));
        // The garage's line picked: its night in the period boxes.
        for (int i = 0; i < f["List1"](0).ListCount(); ++i)
            if (text::Val(text::Left(f["List1"](0).List(i), 5)) == garage) f["List1"](0).SetListIndex(i);
        ASSERT_EQ(f["Text1"](12).Text(), stay.ultimaNotte);
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        tutteLeNotti(Notti(2, "214"));
    });
    s.Tasto(10).click();
    Salva(s, 2);
    tutteLeNotti(Notti(2, "214"));
    EXPECT_EQ(ContoRotto(2), "");

    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) {
        auto& lista = f["List1"](0);
        const auto delGarage = [&](int i) { return text::Val(text::Left(lista.List(i), 5)) == garage; };
        for (int i = 0; i < lista.ListCount(); ++i) lista.SetSelected(i, !delGarage(i));
        ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        Operatore();
        f["Tasto"](1).click();
        ASSERT_EQ(Notti(2, "214"), (std::map<long long, long>{{garage, 1}}));
        for (int i = 0; i < lista.ListCount(); ++i)
            if (delGarage(i)) lista.SetListIndex(i);
        ASSERT_EQ(f["Text1"](12).Text(), stay.ultimaNotte);
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
    });
    s.Tasto(10).click();
    Salva(s, 2);
    tutteLeNotti(Notti(2, "214"));
    EXPECT_EQ(ContoRotto(2), "");
}

// Booking 2 built and saved, a garage typed for the last night, then the
// departure two nights later, confirmed and saved: the board runs over the
// new nights, the garage stays on its night.
TEST_P(DemoConto, AGrowingStayKeepsALineTypedForPartOfItOnItsNights) {
    constexpr long long garage = 11;
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Soggiorno prima = StayOf(2, "214");
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) { Digita(f, garage, prima.ultimaNotte, prima.partenza); });
    s.Tasto(10).click();
    Salva(s, 2);
    ASSERT_EQ(Notti(2, "214")[garage], 1);

    Partenza(s, "214", 2);
    Salva(s, 2);
    EXPECT_EQ(ContoRotto(2), "");
    const auto notti = Notti(2, "214");
    ASSERT_GT(notti.size(), 1u);
    for (const auto& [voce, n] : notti) EXPECT_EQ(n, voce == garage ? 1 : prima.notti + 2) << "item " << voce;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = ?",
                             {demo::Hotel, 2, garage}))
        EXPECT_EQ(r["DataInizio"].AsString(), core::DataArchivio(prima.ultimaNotte));
}

// Booking 6's arrival three days later for both its rooms, so that room 210
// stays one night: on its sheet (no lines yet) a garage typed by hand, which
// builds the arrangement's lines with it; then the departure two nights
// later for both rooms, saved. On the sheet an extra typed by hand for the
// first night and the arrangement built again: the build covers the grown
// stay, every board item every night, the lines typed by hand keep their
// nights (the garage ran over the whole old stay and grew with it, on
// either sheet), and every room costs what the tables count.
TEST_P(DemoConto, ABuildAfterTheStayGrewCoversTheWholeStay) {
    constexpr long long garage = 11, extra = 13;
    const auto tutteLeCamere = [&] {
        ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("ATTENZIONE!\r\nConfermando questa operazione tutte le camere di questa prenotazione\r\n"
                        "avranno lo stesso periodo di quella appena inserita!\r\nContinuo?",
                        "Prenotazioni", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    };
    const auto contate = [&] {
        std::string sbagliate;
        for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, demo::Hotel))
            if (c.prenotazione == 6) sbagliate += conto_tabelle::Descrivi(c) + "\n";
        return sbagliate;
    };
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 6);
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    const Soggiorno prima = StayOf(6, "210");
    ASSERT_EQ(prima.notti, 4);
    Scegli(s, "210");
    s.Text1(15).SetText(core::SommaGiorni(prima.arrivo, 3));
    tutteLeCamere();
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, 6);
    const Soggiorno corto = StayOf(6, "210");
    ASSERT_EQ(corto.notti, 1);
    ASSERT_EQ(Righe(6, "210").first, 0);

    Scegli(s, "210");
    ApriFoglio(s, [&](forms::Form& f) { Digita(f, garage); });
    s.Tasto(10).click();
    Salva(s, 6);
    ASSERT_EQ(Notti(6, "210")[garage], 1);

    Scegli(s, "210");
    s.Text1(16).SetText(core::SommaGiorni(corto.partenza, 2));
    tutteLeCamere();
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, 6);
    const Soggiorno lungo = StayOf(6, "210");
    ASSERT_EQ(lungo.notti, 3);
    EXPECT_EQ(contate(), "");
    const Currency cresciuta = Leggi(6, "210").camera;

    Scegli(s, "210");
    ApriFoglio(s, [&](forms::Form& f) {
        Digita(f, extra, lungo.arrivo, core::SommaGiorni(lungo.arrivo, 1));
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
    });
    s.Tasto(10).click();
    Salva(s, 6);
    const auto notti = Notti(6, "210");
    ASSERT_GT(notti.size(), 2u) << "the arrangement's items";
    for (const auto& [voce, n] : notti)
        EXPECT_EQ(n, voce == extra ? 1 : lungo.notti) << "item " << voce;
    EXPECT_GT(Leggi(6, "210").camera, cresciuta) << "the extra's night added";
    EXPECT_EQ(contate(), "");
    EXPECT_EQ(ContoRotto(6), "");
}

// On booking 2's built sheet, with no calendar or price list in the boxes
// (lines priced by their own price): the garage typed and registered, then
// the minibar typed and registered, whatever line the boxes were left
// holding. Each line takes its own item's price.
TEST_P(DemoConto, ALineTypedAfterAnotherTakesItsOwnItemsPrice) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) {
        f["List1"](0).SetListIndex(0);
        for (int campo : {0, 1}) f["Text1"](campo).SetText("");
        Digita(f, 11);
        for (int campo : {0, 1}) f["Text1"](campo).SetText("");
        Digita(f, 12);
    });
    s.Tasto(10).click();
    Salva(s, 2);
    std::map<long long, Currency> unitari;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito >= 11",
                             {demo::Hotel, 2}))
        unitari[r["VoceAddebito"].AsLong()] = r["ImportoUnitario"].AsCurrency();
    EXPECT_EQ(unitari, (std::map<long long, Currency>{{11, Currency(15)}, {12, Currency(5)}}));
    EXPECT_EQ(ContoRotto(2), "");
}

// A service charge of 10 % (an item of kind "A") typed on booking 2's built
// sheet over the whole stay, registered, the card saved: the line is 10 % of
// the room's board, charged once, and the price grows by as much.
TEST_P(DemoConto, APercentageLineIsChargedItsPercentageOnce) {
    data.add("VociFattura.mdb", "VociFattura",
             {{"NumeroHotel", demo::Hotel}, {"Codice", 15}, {"Descrizione", "SERVIZIO"}, {"Importo", Currency(10)},
              {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0}, {"TipoVoce", "A"}});
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Currency prima = Prezzo(2);
    const Soggiorno stay = StayOf(2, "214");
    Currency pensione;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                             "NumeroHotel = ? and CodiceCliente = ? and NumeroConto = 1 and VoceAddebito <= 5",
                             {demo::Hotel, 2}))
        pensione += r["ImportoTotale"].AsCurrency();
    ASSERT_GT(pensione, Currency{});
    const Currency servizio = Currency::FromRaw((pensione.Raw() / 10 + 50) / 100 * 100);  // to the cent
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) { Digita(f, 15, stay.arrivo, stay.partenza); });
    s.Tasto(10).click();
    Salva(s, 2);
    auto righe = data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = 15",
                           {demo::Hotel, 2});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["ImportoTotale"].AsCurrency(), servizio);
    EXPECT_EQ(Prezzo(2), prima + servizio);
    EXPECT_EQ(ContoRotto(2), "");
}

// A line of booking 2's built sheet picked, "N.Conto" 2 with Enter,
// registered: the line moves to the second account, nothing is added and
// the price is as it was.
TEST_P(DemoConto, AnotherAccountOnAPickedLineMovesTheLine) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Currency prima = Prezzo(2);
    const auto righe = Righe(2, "214");
    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) {
        f["List1"](0).SetListIndex(0);
        f["Text1"](7).focus();
        f["Text1"](7).SetText("2");
        f["Text1"](7).pressEnter();
        f["Tasto"](0).click();
    });
    s.Tasto(10).click();
    Salva(s, 2);
    EXPECT_EQ(Righe(2, "214"), righe);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and NumeroConto = 2",
                         {demo::Hotel, 2}),
              1);
    EXPECT_EQ(Prezzo(2), prima);
    EXPECT_EQ(ContoRotto(2), "");
}

// A new card, one room for six nights on half board: its sheet built, the
// first line's "Add. ogni" 2 with Enter registered, its quantity 2 with
// Enter registered, the sheet left, the line confirmed, the booking saved.
// The room is stored with the package days the sheet counted its lines by.
TEST_P(DemoConto, PackageDaysTypedOnTheSheetOfANewRoomAreStoredWithTheRoom) {
    auto& s = ui.start<RIVizivNDT>();
    s.Text1(0).type("conti paolo\r");
    s.Text1(4).SetText("2");
    s.Text1(27).SetText(demo::Calendario);
    const sys_days arrivo = demo::Oggi() + days{60};
    const auto invio = [&](int campo, const std::string& testo) {
        s.Text1(campo).focus();
        s.Text1(campo).SetText("");
        s.Text1(campo).type(testo + "\r");
    };
    invio(15, demo::Ggmmaaaa(arrivo));
    invio(31, "6");
    invio(17, "1");
    invio(18, "");
    invio(19, "DBL");
    invio(20, "2");
    invio(21, "HB");
    ApriFoglio(s, [&](forms::Form& f) {
        Costruisci(f);
        f["List1"](0).SetListIndex(0);
        f["Text1"](8).focus();
        f["Text1"](8).SetText("2");
        f["Text1"](8).pressEnter();
        f["Tasto"](0).click();
        f["List1"](0).SetListIndex(0);
        f["Text1"](4).focus();
        f["Text1"](4).SetText("2");
        f["Text1"](4).pressEnter();
        f["Tasto"](0).click();
    });
    EXPECT_EQ(text::Trim(s.Text1(28).Text()), "2");
    s.Tasto(10).click();
    const int32_t n = riepilogo.prenotazioni + 2;
    Salva(s, n);
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
        EXPECT_EQ(c["GiorniTariffa"].AsLong(), 2);
    EXPECT_EQ(ContoRotto(n), "");
}

// An offer taking 10 % off every night with no minimum stay given on the
// sheet of booking 2, its lines built, all of whose nights are on a list
// linked to another offer: first to three of its lines (nightly lines on
// the seasonal sheet), then to every line, each registered (the room takes
// it as its own). A line given the offer is priced with it, over the offer
// linked to its night's list; the others keep the linked one, as the tables
// count them; with every line given it the stay costs its list price less
// 10 %. The room's offer then set back to the standard entry on the
// sheet (no line in the boxes): the lines keep the offer given to them.
// Each step before and after the save, as the tables count it.
TEST_P(DemoConto, ALinesOfferIsInItsAmountAsInTheStayTotal) {
    const std::string anno = std::to_string(static_cast<int>(std::chrono::year_month_day{demo::Oggi()}.year()));
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", demo::Hotel}, {"Sigla", "DIECI"}, {"Descrizione", "DIECI PER CENTO"}, {"Standard", 0},
              {"DataInizioA", anno + "0101"}, {"DataFineA", "20991231"}, {"DataInizio", anno + "0101"},
              {"DataFine", "20991231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 0},
              {"DopoTotGiorni", 0}, {"PerNumeroGiorni", 9999}, {"ScontoApplicato", 10.0}, {"Ripetere", 0}});
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Costruita(s, 2, "214");
    const Currency costruita = Prezzo(2);
    Currency listino;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, 2}))
        for (std::string g = core::DataVideo(c["DataArrivo"].AsString());
             core::DataArchivio(g) < c["DataPartenza"].AsString(); g = core::SommaGiorni(g, 1)) {
            ASSERT_EQ(demo::ListinoDelGiorno(core::DataArchivio(g)), "BASSA");
            listino += Currency(demo::PrezzoNotte(demo::ListinoDelGiorno(core::DataArchivio(g)),
                                                  text::Trim(c["Trattamento"].AsString())));
        }
    ASSERT_LT(costruita, listino) << "the offer linked to the low season's list";
    const auto offerta = [](forms::Form& f, const std::string& sigla) {
        auto& offerte = f["Combo1"](0);
        int i = 0;
        while (i < offerte.ListCount() && text::Trim(text::Left(offerte.List(i), 6)) != sigla) ++i;
        ASSERT_LT(i, offerte.ListCount()) << sigla;
        offerte.SetListIndex(i);
    };
    const auto offertaCamera = [&] {
        std::string o;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, 2}))
            o = text::Trim(c["OffertaS"].AsString());
        return o;
    };
    const auto conDieci = [&] {
        return data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and OffertaS = ?",
                          {demo::Hotel, 2, "DIECI"});
    };
    // The first `quante` lines of the sheet given DIECI, each registered.
    const auto dieci = [&](int quante) {
        Scegli(s, "214");
        ApriFoglio(s, [&](forms::Form& f) {
            for (int i = 0, righe = f["List1"](0).ListCount(); i < righe && i < quante; ++i) {
                f["List1"](0).SetListIndex(i);
                offerta(f, "DIECI");
                f["Tasto"](0).click();
            }
        });
        s.Tasto(10).click();
        Salva(s, 2);
    };

    dieci(3);
    EXPECT_EQ(conDieci(), 3);
    EXPECT_EQ(offertaCamera(), "DIECI");
    EXPECT_LT(Prezzo(2), costruita) << "the three lines given the offer";
    EXPECT_EQ(ContoRotto(2), "");
    EXPECT_EQ(Contate(2), "");

    dieci(1000);
    EXPECT_EQ(conDieci(), data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                     {demo::Hotel, 2}));
    EXPECT_EQ(Prezzo(2), listino * 0.9);
    EXPECT_EQ(ContoRotto(2), "");
    EXPECT_EQ(Contate(2), "");

    Scegli(s, "214");
    ApriFoglio(s, [&](forms::Form& f) {
        f["Text1"](3).SetText("0");
        offerta(f, "<STAND");
        f["Tasto"](0).click();
    });
    EXPECT_EQ(offertaCamera(), "<STAND");
    EXPECT_EQ(ContoRotto(2), "");
    EXPECT_EQ(Prezzo(2), listino * 0.9);
    s.Tasto(10).click();
    Salva(s, 2);
    EXPECT_EQ(Prezzo(2), listino * 0.9);
    EXPECT_EQ(ContoRotto(2), "");
    EXPECT_EQ(Contate(2), "");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoConto,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
