// The seasonal arrangement sheet, opened from the booking screen and worked
// as the operator works it.
#include "seasonal_pricing/ArranPreno2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/tariffe.h"
#include "core/globals.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("FoglioStagionale.TypedCountsAndAmountsAreChecked*:FoglioStagionale.TheCodeLookedUp*");

using core::G;
using seasonal_pricing::ArranPreno2;
using text::Currency;
using text::Trim;

namespace {

// Hotel 1 in summer 2024. Calendar EST gives price list ALTA on 2 August and
// BASE on the other nights; the half-board arrangement MP is two half-board
// items and a drink.
class FoglioStagionale : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 7, 20, 9, 30, 0});
        data.writeParametri({{12, "S"}});
        Voce(1, "Mezza pensione", 50);
        Voce(2, "Bevande", 5);
        Voce(7, "Garage", 10);
        Voce(9, "Sconto convenzione", 4, "D");
        for (const char* l : {"BASE", "ALTA"})
            data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", l}, {"Descrizione", l}});
        Prezzo("BASE", 1, 60);
        Prezzo("BASE", 2, 6);
        Prezzo("ALTA", 1, 80);
        Prezzo("ALTA", 2, 8);
        for (const char* giorno : {"20240801", "20240802", "20240803"})
            data.add("Calendari.mdb", "Calendari",
                     {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", giorno},
                      {"SiglaTariffario", std::string(giorno) == "20240802" ? "ALTA" : "BASE"}});
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"Descrizione", "Mezza"}});
        Componente(1, 2, 50);
        Componente(2, 1, 5);
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Voce(int codice, const char* descrizione, double importo, const char* tipo = " ") {
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"Descrizione", descrizione}, {"Importo", importo},
                  {"TipoVoce", tipo}, {"Reparto", "ARR"}, {"NConto", 0}});
    }
    void Prezzo(const char* listino, int voce, double importo) {
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", listino}, {"CodiceVoce", voce}, {"Importo", importo}});
    }
    void Componente(long long voce, double quantita, double importo) {
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"CodiceVoce", voce}, {"Descrizione", "comp"},
                  {"Quantita", quantita}, {"Importo", importo}});
    }
    void Supplemento(const char* chi, int voce) {
        data.add("SupplCamere.mdb", "SupplCamere", {{"NumeroHotel", 1}, {"NumeroCamera", chi}, {"Codice", voce}});
    }

    std::function<void()> primaDelFoglio;  // run once the screen has started

    // The booking screen's room line 101 DBL, 01/08 to 04/08, and its sheet
    // opened with a double click on the arrangement; `usa` works the sheet.
    booking_screen::RIVizivNDT& Apri(const char* listino, const std::function<void(ArranPreno2&)>& usa,
                                     const char* calendario = "EST") {
        auto& schermo = ui.start<booking_screen::RIVizivNDT>();
        // Rows typed under the working number belong to the card on the
        // screen: the start clears what an earlier card left there.
        if (primaDelFoglio) primaDelFoglio();
        schermo.Text1(27).SetText(calendario);
        schermo.Text1(6).SetText(listino);
        schermo.Text1(15).SetText(arrivo);
        schermo.Text1(16).SetText(partenza);
        schermo.Text1(18).SetText("101");
        schermo.Text1(19).SetText("DBL");
        schermo.Text1(21).SetText(arrangiamento);
        ui.expectDialog("ArranPreno2", [&](forms::Form& f) {
            auto& s = static_cast<ArranPreno2&>(f);
            usa(s);
            if (f.IsLoaded()) s.Tasto(2).click();
        });
        schermo.Text1(21).dblClick();
        ui.verifyAllExpectationsMet();
        return schermo;
    }
    static void Invio(ArranPreno2& s, int campo) {
        s.Text1(campo).focus();
        s.Text1(campo).pressEnter();
    }
    // The room's lines as "day item list quantity unit total", in the list's order.
    std::vector<std::string> Righe() {
        std::vector<std::string> out;
        for (const auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*101'"))
            out.push_back(r.at("DataInizio").AsString() + "-" + r.at("DataFine").AsString().substr(6) + " " +
                          r.at("VoceAddebito").AsString() + " " + Trim(r.at("Tariffario").AsString()) + " " +
                          r.at("Quantità").AsString() + " " + r.at("ImportoUnitario").AsString() + " " +
                          r.at("ImportoTotale").AsString());
        std::sort(out.begin(), out.end());
        return out;
    }
    Currency SommaRighe() {
        Currency somma{};
        for (const auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*101'"))
            somma += r.at("ImportoTotale").AsCurrency();
        return somma;
    }
    // The stay's amount as the booking's save prices room 101 with.
    static Currency TotaleSoggiorno(const char* calendario, const char* listino) {
        int16_t giorni = 1;
        Currency prezzo{};
        return charges::CalcolaTotaleSoggiorno(calendario, listino, "MP", " ", G().NumeroPrenotazione, "01/08/2024",
                                               "04/08/2024", giorni, "101", prezzo);
    }
    static Currency TotaleLista(ArranPreno2& s) {
        return text::ParseItalianAmount(Trim(s.Label1(10).Caption())).value_or(Currency{});
    }

    // The room line the booking screen holds when the sheet opens.
    const char* arrivo = "01/08/2024";
    const char* partenza = "04/08/2024";
    const char* arrangiamento = "MP";

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// ---- Building and pricing ------------------------------------------------------------------

TEST_F(FoglioStagionale, AStayAcrossAChangeOfPriceListIsPricedNightByNight) {
    Currency totale;
    int32_t prenotazione = 0;
    Apri("BASE", [&](ArranPreno2& s) {
        EXPECT_EQ(s.Caption(), "Inserimento / Modifica  Arrangiamento su Prenotazioni");
        EXPECT_EQ(s.Text1(0).Text(), "EST");
        EXPECT_EQ(s.Text1(1).Text(), "BASE");
        EXPECT_EQ(s.Text1(2).Text(), "MP");
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 6);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(12));
        // The list shows the lines as the replay priced them.
        const std::string notte2 = s.List1(0).List(2);
        EXPECT_EQ(notte2.substr(46, 8), "  160,00") << notte2;
        EXPECT_EQ(notte2.substr(61, 10), "02/08/2024") << notte2;
        EXPECT_EQ(notte2.substr(91, 6), "ALTA  ") << notte2;
        totale = TotaleLista(s);
        prenotazione = G().NumeroPrenotazione;
    });
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "20240801-02 1 BASE 2 60 120", "20240801-02 2 BASE 1 6 6",
                           "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8",
                           "20240803-04 1 BASE 2 60 120", "20240803-04 2 BASE 1 6 6"}));
    EXPECT_EQ(totale, Currency{420});
    // What the booking's save prices the room with.
    int16_t giorni = 1;
    Currency prezzo{};
    EXPECT_EQ(charges::CalcolaTotaleSoggiorno("EST", "BASE", "MP", " ", prenotazione, "01/08/2024", "04/08/2024", giorni,
                                              "101", prezzo),
              Currency{420});
}

// Package days registered on a picked nightly line are the room's: its stay
// total then prices every second night from the arrival, and every line of
// the room, the one registered and the others, counts those nights alone.
// Back to one day, every night counts again.
TEST_F(FoglioStagionale, ThePackageDaysOfALineCountEveryLineOfTheRoomByTheStayTotalsNights) {
    Apri("BASE", [&](ArranPreno2& s) {
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 6);
        for (const auto& [giorni, atteso] : {std::pair{"2", 252}, std::pair{"1", 420}}) {
            s.List1(0).select(0);
            s.Text1(8).focus();
            s.Text1(8).SetText(giorni);
            s.Text1(8).pressEnter();
            s.Tasto(0).click();
            EXPECT_EQ(G().GiorniTariffa, text::Val(giorni));
            int16_t passo = G().GiorniTariffa;
            Currency prezzo{};
            const Currency soggiorno = charges::CalcolaTotaleSoggiorno(
                "EST", "BASE", "MP", " ", G().NumeroPrenotazione, "01/08/2024", "04/08/2024", passo, "101", prezzo);
            EXPECT_EQ(soggiorno, Currency(atteso)) << giorni;
            EXPECT_EQ(SommaRighe(), soggiorno) << giorni;
            EXPECT_EQ(TotaleLista(s), soggiorno) << giorni;
        }
    });
}

// The company's supplement and reduction: a line over the stay that the
// replay turns into nightly lines, beside the nightly lines of the
// arrangement; a room supplement gets nightly lines too.
TEST_F(FoglioStagionale, TheCompanysSupplementsAndReductionsAddTheirLines) {
    Supplemento("123", 7);
    Supplemento("123", 9);
    Supplemento("55", 7);  // another company
    Currency totale;
    Apri("BASE", [&](ArranPreno2& s) {
        G().CodiceDittaPreno = 123;
        Invio(s, 2);
        totale = TotaleLista(s);
    });
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "20240801-02 1 BASE 2 60 120", "20240801-02 2 BASE 1 6 6", "20240801-02 7 BASE 1 10 10",
                           "20240801-02 9 BASE 1 -4 -4", "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8",
                           "20240802-03 7 ALTA 1 10 10", "20240802-03 9 ALTA 1 -4 -4", "20240803-04 1 BASE 2 60 120",
                           "20240803-04 2 BASE 1 6 6", "20240803-04 7 BASE 1 10 10", "20240803-04 9 BASE 1 -4 -4"}));
    EXPECT_EQ(totale, Currency{438});
}

TEST_F(FoglioStagionale, WithoutAPriceListEachItemHasOneLineOverTheStay) {
    Supplemento("0", 7);  // a booking without a company looks under "0"
    Supplemento("0", 9);
    Apri("", [&](ArranPreno2& s) {
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 4);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(3));  // the last line, loaded
        EXPECT_EQ(s.Text1(3).Text(), "9");
        EXPECT_EQ(TotaleLista(s), Currency{333});
        EXPECT_EQ(TotaleSoggiorno(" ", " "), Currency{333});
    }, " ");
    // A line over the stay totals its price and quantity for each of its
    // three nights; the reduction lowers it.
    EXPECT_EQ(Righe(), (std::vector<std::string>{"20240801-04 1  2 50 300", "20240801-04 2  1 5 15",
                                                 "20240801-04 7  1 10 30", "20240801-04 9  1 -4 -12"}));
    EXPECT_EQ(SommaRighe(), Currency{333});
}

TEST_F(FoglioStagionale, ABlankArrangementUnderAPriceListClearsOnlyThisRoomsLines) {
    primaDelFoglio = [&] {
        for (const char* camera : {"*101", "*102"})
            data.add("Arrangiamento.mdb", "Arrangiamento",
                     {{"NumeroHotel", 1}, {"CodiceCliente", -3}, {"NumeroCamera", camera}, {"Calendario", "EST"},
                      {"Tariffario", "BASE"}, {"Arrangiamento", "MP"}, {"VoceAddebito", 1}, {"DataInizio", "20240801"},
                      {"DataFine", "20240802"}, {"ImportoTotale", 60}});
    };
    Apri("BASE", [&](ArranPreno2& s) {
        G().NumeroPrenotazione = -3;
        s.Text1(2).SetText("");
        Invio(s, 2);
        EXPECT_EQ(s.List1(0).ListCount(), 0);
        s.Text1(2).SetText("MP");  // leaves without the question
    });
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*101'"), 0);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*102'"), 1);
}

// The build and its replay on a stored booking are changes of that
// booking: each gives it a new change stamp, with or without a code asked at
// every save of the replay.
TEST_F(FoglioStagionale, ABuildOnAStoredBookingRenewsItsStamp) {
    for (const bool codice : {false, true}) {
        SCOPED_TRACE(codice);
        if (codice)
            data.add("CodIns.mdb", "CodIns",
                     {{"NomeFrm", "ArranPreno2"}, {"TitoloFrm", "&Registra"}, {"Codice", "SEGRETO"}});
        std::string prima, dopo;
        Apri("BASE", [&](ArranPreno2& s) {
            // The sheet as opened on stored booking 60: it reads the room, and the stamp, again.
            G().NumeroPrenotazione = 60;
            s.Form_Activate();
            prima = core::VersionePrenotazione(1, 60);
            if (codice)
                for (int i = 0; i < 6; ++i)
                    ui.expectDialog("CodIns", [](forms::Form& f) { f["Text1"](0).type("segreto\r"); });
            Invio(s, 2);
            ui.verifyAllExpectationsMet();
            dopo = core::VersionePrenotazione(1, 60);
        });
        EXPECT_NE(dopo, prima);
        EXPECT_EQ(SommaRighe(), Currency{420});
        forms::App().DestroyForms();
    }
}

// A build that fails half-way leaves the room's lines as they were and says so.
TEST_F(FoglioStagionale, ABuildThatFailsLeavesTheRoomsPreviousLines) {
    Componente(70000, 1, 3);  // an item code no line can hold
    std::vector<std::string> prima;
    Apri("", [&](ArranPreno2& s) {
        Componente(3, 1, 1);
        db::OpenDatabase("Arrangiamenti.mdb").Execute("DELETE FROM Arrangiamenti WHERE CodiceVoce = 70000");
        Invio(s, 2);  // a first build without the faulty item
        prima = Righe();
        Componente(70000, 1, 3);
        db::OpenDatabase("Arrangiamenti.mdb").Execute("UPDATE Arrangiamenti SET Importo = 9 WHERE CodiceVoce = 3");
        ui.expectMsgBox("Le righe dell'arrangiamento non sono state registrate:\r\nerrore 6 - Overflow", "Arrangiamento",
                        forms::vbOK, forms::vbExclamation);
        Invio(s, 2);
    }, " ");
    EXPECT_EQ(prima.size(), 3u);
    EXPECT_EQ(Righe(), prima);
}

// The replay saves every line through "&Registra" and its access check: the
// code is asked once per line, and a line whose save is refused keeps the
// price the build gave it, without a word from the sheet.
TEST_F(FoglioStagionale, TheReplayAsksForTheSaveCodeOncePerLine) {
    data.add("CodIns.mdb", "CodIns", {{"NomeFrm", "ArranPreno2"}, {"TitoloFrm", "&Registra"}, {"Codice", "SEGRETO"}});
    Apri("BASE", [&](ArranPreno2& s) {
        for (int i = 0; i < 6; ++i)
            ui.expectDialog("CodIns", [i](forms::Form& f) { f["Text1"](0).type(i == 2 ? "segreto\r" : "no\r"); });
        Invio(s, 2);
        ui.verifyAllExpectationsMet();
    });
    // The build priced each night under its list before the replay: what
    // the refused saves left counts as the stay's total counts it.
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "20240801-02 1 BASE 2 60 120", "20240801-02 2 BASE 1 6 6",
                           "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8",
                           "20240803-04 1 BASE 2 60 120", "20240803-04 2 BASE 1 6 6"}));
    EXPECT_EQ(SommaRighe(), Currency{420});
    EXPECT_EQ(TotaleSoggiorno("EST", "BASE"), Currency{420});
}

// ---- Replaying and building again --------------------------------------------------------------

// A company under a convention list CONV while the calendar STD goes from
// BASSA to ALTA after the first night; the company has a supplement (the
// garage) and a reduction of kind "D" that both seasonal lists price at 5.
class FoglioConvenzione : public FoglioStagionale {
protected:
    void SetUp() override {
        FoglioStagionale::SetUp();
        for (const char* l : {"BASSA", "CONV"})
            data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", l}, {"Descrizione", l}});
        Prezzo("BASSA", 1, 60);
        Prezzo("BASSA", 2, 6);
        Prezzo("BASSA", 9, 5);
        Prezzo("ALTA", 9, 5);
        Prezzo("CONV", 1, 55);
        for (const char* giorno : {"20240801", "20240802", "20240803"})
            data.add("Calendari.mdb", "Calendari",
                     {{"NumeroHotel", 1}, {"Sigla", "STD"}, {"Data", giorno},
                      {"SiglaTariffario", std::string(giorno) == "20240801" ? "BASSA" : "ALTA"}});
        Supplemento("123", 7);
        Supplemento("123", 9);
        // What the booking's save needs.
        data.writeText("opg1.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    }
    // The booking saved from the screen the sheet was opened from: the room
    // row's total is the stay's amount the booking keeps.
    Currency Registra(booking_screen::RIVizivNDT& schermo) {
        schermo.Text1(0).type("ROSSI");
        schermo.Text1(4).type("2");
        schermo.Text1(10).type("250724");
        booking_screen::RigaCameraPreno r;
        r.Quantita = "1";
        r.TipoCamera = "DBL";
        r.NumeroCamera = "101";
        r.Arrivo = arrivo;
        r.Partenza = partenza;
        r.Persone = 2;
        r.Arrangiamento = arrangiamento;
        r.Prezzo = "0";
        r.GiorniPacchetto = "0";
        r.Preferenze = "VISTA MARE";
        schermo.List1(2).Clear();
        schermo.List1(2).AddItem(r.Build());
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        schermo.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42");
        if (camere.size() != 1u) return Currency{-999999};
        return camere[0].at("Totale").AsCurrency();
    }
};

// A build whose replay is refused for every line, on a booking saved from
// the screen afterwards: the sheet's total, the stored lines and the
// booking's stay total are one amount.
TEST_F(FoglioConvenzione, ABuildWhoseReplayIsRefusedAgreesWithTheBookingsTotal) {
    data.add("CodIns.mdb", "CodIns", {{"NomeFrm", "ArranPreno2"}, {"TitoloFrm", "&Registra"}, {"Codice", "SEGRETO"}});
    Currency lista;
    auto& schermo = Apri("BASE", [&](ArranPreno2& s) {
        for (int i = 0; i < 6; ++i)
            ui.expectDialog("CodIns", [](forms::Form& f) { f["Text1"](0).type("no\r"); });
        Invio(s, 2);
        ui.verifyAllExpectationsMet();
        lista = TotaleLista(s);
    });
    EXPECT_EQ(lista, Currency{420});
    EXPECT_EQ(SommaRighe(), lista);
    EXPECT_EQ(Registra(schermo), lista);
}

// The replay of a line stored under the sheet's list, which is not the list
// of its first night, takes that line out for its nights: the company's
// lines over the stay are not charged beside their nights, and the reduction
// lowers every night.
TEST_F(FoglioConvenzione, TheReplayReplacesTheLinesOverTheStayByTheirNights) {
    Currency lista;
    auto& schermo = Apri("CONV", [&](ArranPreno2& s) {
        G().CodiceDittaPreno = 123;
        Invio(s, 2);
        lista = TotaleLista(s);
        EXPECT_EQ(TotaleSoggiorno("STD", "CONV"), lista);
    }, "STD");
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "20240801-02 1 BASSA 2 60 120", "20240801-02 2 BASSA 1 6 6", "20240801-02 7 BASSA 1 10 10",
                           "20240801-02 9 BASSA 1 -5 -5", "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8",
                           "20240802-03 7 ALTA 1 10 10", "20240802-03 9 ALTA 1 -5 -5", "20240803-04 1 ALTA 2 80 160",
                           "20240803-04 2 ALTA 1 8 8", "20240803-04 7 ALTA 1 10 10", "20240803-04 9 ALTA 1 -5 -5"}));
    EXPECT_EQ(lista, Currency{477});
    EXPECT_EQ(SommaRighe(), lista);
    EXPECT_EQ(Registra(schermo), lista);
}

// Under a calendar with a blank list the build writes lines over the stay,
// each counted night by night as the stay total counts it; "&Registra" on
// one of them puts its priced nights in its place.
TEST_F(FoglioConvenzione, RegistraOnALineOverTheStayPutsItsNightsInItsPlace) {
    Apri("", [&](ArranPreno2& s) {
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 2);
        // Half board 2 x (60 + 80 + 80), drinks 6 + 8 + 8.
        EXPECT_EQ(TotaleLista(s), Currency{462});
        EXPECT_EQ(SommaRighe(), Currency{462});
        EXPECT_EQ(TotaleSoggiorno("STD", " "), Currency{462});
        s.List1(0).SetSelected(1, false);
        s.List1(0).SetSelected(0, true);
        EXPECT_EQ(s.Text1(3).Text(), "1");
        Invio(s, 3);
        s.Tasto(0).click();
        EXPECT_EQ(s.List1(0).ListCount(), 4);
        EXPECT_EQ(TotaleLista(s), Currency{462});
    }, "STD");
    EXPECT_EQ(Righe(), (std::vector<std::string>{"20240801-02 1 BASSA 2 60 120", "20240801-04 2  1 5 22",
                                                 "20240802-03 1 ALTA 2 80 160", "20240803-04 1 ALTA 2 80 160"}));
    EXPECT_EQ(SommaRighe(), Currency{462});
    EXPECT_EQ(TotaleSoggiorno("STD", " "), Currency{462});
}

// No calendar and no price list, bed and breakfast over the new year: the
// build gives each item one line over the four nights. "&Registra" on the
// room's line over the stay writes one line a night, each the night's
// price times the quantity, whatever the total field showed; the sheet, the
// stored lines and the booking's stay total agree after it.
struct RegistraSulSoggiorno {
    const char* caso;
    void (*prima)(ArranPreno2&);  // on the loaded line, before "&Registra"
    const char* notte;            // quantity, unit and amount of each night
    long totale;
};

void PrintTo(const RegistraSulSoggiorno& c, std::ostream* os) { *os << c.caso; }

class FoglioSoggiorno : public FoglioConvenzione, public ::testing::WithParamInterface<RegistraSulSoggiorno> {};

TEST_P(FoglioSoggiorno, RegistraOnALineOverTheStayWritesOneNightsAmountPerLine) {
    const RegistraSulSoggiorno& c = GetParam();
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "BB"}});
    for (const auto& [voce, quantita, importo] : {std::tuple{1, 1, 50}, std::tuple{2, 2, 8}})
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", voce}, {"Descrizione", "comp"},
                  {"Quantita", quantita}, {"Importo", importo}});
    arrivo = "30/12/2026";
    partenza = "03/01/2027";
    arrangiamento = "BB";
    Currency costruita, dopo;
    auto& schermo = Apri("", [&](ArranPreno2& s) {
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 2);
        costruita = TotaleLista(s);
        s.List1(0).SetSelected(1, false);
        s.List1(0).SetSelected(0, true);  // the line of item 1
        ASSERT_EQ(s.Text1(3).Text(), "1");
        EXPECT_EQ(s.Text1(6).Text(), "200");
        c.prima(s);
        s.Tasto(0).click();
        EXPECT_EQ(s.List1(0).ListCount(), 5);
        dopo = TotaleLista(s);
    }, " ");
    EXPECT_EQ(costruita, Currency{264});
    const std::string n = std::string("1  ") + c.notte;
    EXPECT_EQ(Righe(), (std::vector<std::string>{"20261230-03 2  2 8 64", "20261230-31 " + n, "20261231-01 " + n,
                                                 "20270101-02 " + n, "20270102-03 " + n}));
    EXPECT_EQ(dopo, Currency{c.totale});
    EXPECT_EQ(SommaRighe(), Currency{c.totale});
    EXPECT_EQ(Registra(schermo), Currency{c.totale});
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FoglioSoggiorno,
    ::testing::Values(RegistraSulSoggiorno{"AsLoaded", [](ArranPreno2&) {}, "1 50 50", 264},
                      RegistraSulSoggiorno{"QuantityTypedAndConfirmed",
                                           [](ArranPreno2& s) {
                                               s.Text1(4).focus();
                                               s.Text1(4).SetText("");
                                               s.Text1(4).type("2\r");
                                           },
                                           "2 50 100", 464},
                      RegistraSulSoggiorno{"UnitPriceConfirmed",
                                           [](ArranPreno2& s) {
                                               s.Text1(5).focus();
                                               s.Text1(5).pressEnter();
                                           },
                                           "1 50 50", 264}),
    [](const ::testing::TestParamInfo<RegistraSulSoggiorno>& i) { return std::string(i.param.caso); });

// On the seasonal sheet too, a minus sign, an amount beyond the box or a
// count of days with a sign is refused at Enter and at "&Registra", which then
// writes no line; the line typed right is written.
TEST_F(FoglioStagionale, TypedCountsAndAmountsAreCheckedWhenTaken) {
    const std::string quantita = "Quantità: il valore deve essere un numero fra 0,00 e 9.999,00!";
    const std::string unitario = "Unitario: il valore deve essere un numero fra 0,00 e 9.999.999,99!";
    const std::string giorni = "Add. ogni: il valore deve essere un numero fra 0 e 999!";
    auto punto = [](const std::string& m) {
        return m.substr(0, m.size() - 1) + " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)!";
    };
    const std::string quantitaPunto = punto(quantita), unitarioPunto = punto(unitario), giorniPunto = punto(giorni);
    const std::string codice = "Il Campo 'Codice' accetta solo numeri interi da 0 a 9999!",
                      codiceNonNumero = "Il Campo 'Codice' non contiene un numero valido!",
                      codicePunto = "Il Campo 'Codice' non contiene un numero valido: il punto separa solo le "
                                    "migliaia, i decimali vanno dopo la virgola!",
                      conto = "N.Conto: il valore deve essere un numero fra 0 e 99!",
                      food = "Food: il valore deve essere un numero fra 0 e 9!";
    const struct {
        int campo;
        const char* scritto;
        const std::string& messaggio;
    } casi[] = {
        {4, "-5", quantita}, {4, "99999999999", quantita}, {4, "2,555", quantita},
        {5, "-10", unitario}, {5, "99999999999", unitario}, {5, "0,001", unitario},
        {8, "-1", giorni},   {8, "1000", giorni},
        // Read as typed, before anything cleans them.
        {4, "1e9", quantita}, {4, "0.125", quantitaPunto}, {4, "12.345", quantita},
        {5, "2O", unitario},  {5, "0.125", unitarioPunto}, {5, "1.234.567.890,50", unitario},
        {8, "1e2", giorni},   {8, "0.125", giorniPunto},
        // The item's code, the account and the room's food are whole numbers read the same way.
        {3, "2O", codiceNonNumero}, {3, "7,5", codice},     {3, "0.7", codicePunto}, {3, "-7", codice},
        {7, "1O", conto},     {7, "1,5", conto},            {10, "x", food},
    };
    Apri("", [&](ArranPreno2& s) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
            s.Text1(3).SetText("7");
            s.Text1(4).SetText("2");
            s.Text1(5).SetText("10");
            s.Text1(6).SetText("20");
            s.Text1(7).SetText("1");
            s.Text1(8).SetText("1");
            s.Text1(10).SetText("1");
            s.Text1(c.campo).focus();
            s.Text1(c.campo).SetText(c.scritto);
            ui.expectMsgBox(c.messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
            s.Text1(c.campo).pressEnter();
            ui.verifyAllExpectationsMet();
            ui.expectMsgBox(c.messaggio, "Arrangiamento", forms::vbOK, forms::vbExclamation);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(s.ActiveControl(), &s.Text1(c.campo));
            EXPECT_EQ(Righe(), std::vector<std::string>{});
        }
        s.Text1(4).SetText("2");
        s.Text1(8).SetText("1");
        s.Text1(10).SetText("1");
        s.Tasto(0).click();
    }, "");
    // The room had no lines: its arrangement's lines come first.
    EXPECT_EQ(Righe(), (std::vector<std::string>{"20240801-02 7  2 10 20", "20240801-04 1  2 50 300",
                                                 "20240801-04 2  1 5 15", "20240802-03 7  2 10 20",
                                                 "20240803-04 7  2 10 20"}));
}

// The item the code box names is the code its check read, on the seasonal
// sheet as on the plain one: "1.000" is item 1000 (none here), never item 1
// at its price; "0001" is item 1.
TEST_F(FoglioStagionale, TheCodeLookedUpAndStoredIsTheOneItsCheckRead) {
    struct Caso {
        const char* scritto;
        const char* descrizione;
        std::vector<std::string> righe;  // after "&Registra"
    };
    // The room had no lines: its arrangement's come first.
    const Caso casi[] = {
        {"1000", "", {"20240801-02 1000  2 0 0", "20240801-04 1  2 50 300", "20240801-04 2  1 5 15",
                      "20240802-03 1000  2 0 0", "20240803-04 1000  2 0 0"}},
        {"1.000", "", {"20240801-02 1000  2 0 0", "20240801-04 1  2 50 300", "20240801-04 2  1 5 15",
                       "20240802-03 1000  2 0 0", "20240803-04 1000  2 0 0"}},
        {"0007", "Garage", {"20240801-02 7  2 10 20", "20240801-04 1  2 50 300", "20240801-04 2  1 5 15",
                            "20240802-03 7  2 10 20", "20240803-04 7  2 10 20"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto);
        Apri("", [&](ArranPreno2& s) {
            s.Text1(3).SetText(c.scritto);
            Invio(s, 3);
            EXPECT_EQ(Trim(s.Label1(3).Caption()), c.descrizione);
            s.Text1(4).SetText("2");
            s.Text1(7).SetText("1");
            s.Tasto(0).click();
        }, "");
        EXPECT_EQ(Righe(), c.righe);
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento WHERE NumeroHotel = ?", {1});
    }
}

// The quantity is read as Enter in its field reads it, decimal comma and all.
// The room had no lines: the arrangement's nights are built first (the
// half board at 400 in all), the typed drink takes the place of its own.
TEST_F(FoglioStagionale, RegistraKeepsAQuantityWithDecimals) {
    const std::vector<std::string> pensione{"20240801-02 1 BASE 2 60 120", "20240802-03 1 ALTA 2 80 160",
                                            "20240803-04 1 BASE 2 60 120"};
    const auto conPensione = [&](std::vector<std::string> righe) {
        righe.insert(righe.end(), pensione.begin(), pensione.end());
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    const struct {
        const char* quantita;
        std::vector<std::string> righe;
        Currency totale;
    } casi[] = {
        {"2,5", conPensione({"20240801-02 2 BASE 2,5 6 15", "20240802-03 2 ALTA 2,5 8 20", "20240803-04 2 BASE 2,5 6 15"}),
         Currency{450}},
        {"0,5", conPensione({"20240801-02 2 BASE 0,5 6 3", "20240802-03 2 ALTA 0,5 8 4", "20240803-04 2 BASE 0,5 6 3"}),
         Currency{410}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.quantita);
        Apri("BASE", [&](ArranPreno2& s) {
            s.Text1(3).SetText("2");
            Invio(s, 3);
            s.Text1(4).SetText(c.quantita);
            Invio(s, 4);
            s.Tasto(0).click();
            EXPECT_EQ(TotaleLista(s), c.totale);
        });
        EXPECT_EQ(Righe(), c.righe);
        EXPECT_EQ(TotaleSoggiorno("EST", "BASE"), c.totale);
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento");
        forms::App().DestroyForms();
    }
}

// A build stands in for the build before it, whatever arrangement or list
// that one had; a line typed by hand stays.
TEST_F(FoglioStagionale, BuildingAgainReplacesThePreviousBuildsLines) {
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "BB"}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti",
             {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", 2}, {"Descrizione", "colazione"}, {"Quantita", 2},
              {"Importo", 5}});
    const struct {
        const char* caso;
        const char* primoListino;
        const char* primo;
        const char* secondoListino;
        Currency totale;
    } casi[] = {
        {"another arrangement under the same list", "BASE", "BB", "BASE", Currency{420}},
        {"the stay's lines, then nightly lines under a list", "", "MP", "BASE", Currency{420}},
        // Under the calendar the stay's lines count each night at its list's price.
        {"nightly lines, then the stay's lines without a list", "BASE", "MP", "", Currency{420}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Apri(c.primoListino, [&](ArranPreno2& s) {
            // A line typed by hand for the garage on the first night.
            s.Text1(3).SetText("7");
            Invio(s, 3);
            s.Text1(13).SetText("02/08/2024");
            s.Tasto(0).click();
            s.Text1(13).SetText("04/08/2024");
            s.Text1(2).SetText(c.primo);
            Invio(s, 2);
            // The replay left the fields on a line of one night: the stay again.
            s.Text1(12).SetText("01/08/2024");
            s.Text1(13).SetText("04/08/2024");
            s.Text1(1).SetText(c.secondoListino);
            s.Text1(2).SetText("MP");
            Invio(s, 2);
            EXPECT_EQ(TotaleLista(s), c.totale + Currency{10});
            EXPECT_EQ(TotaleSoggiorno("EST", c.secondoListino), c.totale + Currency{10});
        });
        EXPECT_EQ(SommaRighe(), c.totale + Currency{10});
        EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "VoceAddebito = 7"), 1);
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento");
        forms::App().DestroyForms();
    }
}

// ---- Single lines -----------------------------------------------------------------------------

TEST_F(FoglioStagionale, RegistraWritesTheTypedLineOncePerNightPricedByThatNightsList) {
    Apri("BASE", [&](ArranPreno2& s) {
        s.Text1(3).SetText("2");
        Invio(s, 3);
        EXPECT_EQ(s.Label1(3).Caption(), "Bevande");
        EXPECT_EQ(s.Text1(5).Text(), "6");  // the price list's price
        EXPECT_EQ(s.ActiveControl(), &s.Text1(4));
        for (int pass = 0; pass < 2; ++pass) s.Tasto(0).click();  // twice: the nights are replaced
        EXPECT_EQ(s.ActiveControl(), &s.Text1(12));
        EXPECT_EQ(s.List1(0).ListCount(), 6);
    });
    // The room had no lines: the arrangement's nights came first, the typed
    // drink took the place of its own.
    EXPECT_EQ(Righe(), (std::vector<std::string>{"20240801-02 1 BASE 2 60 120", "20240801-02 2 BASE 1 6 6",
                                                 "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8",
                                                 "20240803-04 1 BASE 2 60 120", "20240803-04 2 BASE 1 6 6"}));
    EXPECT_EQ(G().OffertaPrenotazione, " ");
    EXPECT_EQ(G().GiorniTariffa, 1);  // an unsaved room line hands its settings back
}

// A night the lists do not price keeps the price of the night before; the
// first night takes the typed price.
TEST_F(FoglioStagionale, ANightWithoutAListPriceTakesThePriceBefore) {
    Apri("BASE", [&](ArranPreno2& s) {
        s.Text1(3).SetText("7");
        Invio(s, 3);
        EXPECT_EQ(s.Text1(5).Text(), "10");  // the item's own price: the list has none
        s.Text1(5).SetText("0");
        s.Text1(5).type("12");
        Invio(s, 5);
        s.Tasto(0).click();
    });
    // Beside the arrangement's nights, built first on a room without lines.
    EXPECT_EQ(Righe(), (std::vector<std::string>{
                           "20240801-02 1 BASE 2 60 120", "20240801-02 2 BASE 1 6 6", "20240801-02 7 BASE 1 12 12",
                           "20240802-03 1 ALTA 2 80 160", "20240802-03 2 ALTA 1 8 8", "20240802-03 7 ALTA 1 12 12",
                           "20240803-04 1 BASE 2 60 120", "20240803-04 2 BASE 1 6 6", "20240803-04 7 BASE 1 12 12"}));
}

TEST_F(FoglioStagionale, CancellaDeletesTheMarkedLinesAndLogsEach) {
    G().OperatoreCorrente = "rossi";
    Apri("BASE", [&](ArranPreno2& s) {
        Invio(s, 2);
        ASSERT_EQ(s.List1(0).ListCount(), 6);
        for (int i = 0; i < 6; ++i) s.List1(0).SetSelected(i, i == 2 || i == 3);  // the night of 2 August
        ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(1).click();
        EXPECT_EQ(s.List1(0).ListCount(), 6);
        ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(1).click();
        EXPECT_EQ(s.List1(0).ListCount(), 4);
        EXPECT_EQ(s.Text1(12).Text(), "02/08/2024");
    });
    for (const auto& r : Righe()) EXPECT_EQ(r.find("20240802"), std::string::npos) << r;
    const auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].at("TipoOp").AsString(), "PR");
    EXPECT_EQ(log[0].at("Operazione").AsString(),
              "Cancellato Arrangiamento su Prenot. n. " + std::to_string(G().NumeroPrenotazione) + " della Camera n. 101");
}

TEST_F(FoglioStagionale, EsciWithoutAnArrangementOffersToDeleteTheRoomsLines) {
    for (const int risposta : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(risposta);
        Apri("BASE", [&](ArranPreno2& s) {
            if (risposta == forms::vbNo) Invio(s, 2);
            s.Text1(2).SetText(" ");
            ui.expectMsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di quanto "
                            "eventualmente inserito! Continuo?",
                            "Uscita senza arrangiamento", risposta, forms::vbQuestion | forms::vbDefaultButton2);
            s.Tasto(2).click();
            EXPECT_FALSE(s.IsLoaded());
        });
        EXPECT_EQ(Righe().size(), risposta == forms::vbNo ? 6u : 0u);
        forms::App().DestroyForms();
    }
}

// ---- Field entry, worked cases ---------------------------------------------------------------

TEST_F(FoglioStagionale, TheItemKindsPriceTheTypedLine) {
    Voce(20, "Terzo letto", 10, "A");
    Voce(21, "Riduzione bimbo", 10, "S");
    Voce(22, "Sconto", 10, "D");
    data.add("Arrangiamento.mdb", "Arrangiamento",
             {{"NumeroHotel", 1}, {"CodiceCliente", -1}, {"NumeroCamera", "*101"}, {"Calendario", " "},
              {"Tariffario", " "}, {"Arrangiamento", "XX"}, {"VoceAddebito", 1}, {"DataInizio", "20240801"},
              {"DataFine", "20240804"}, {"NumeroConto", 1}, {"ImportoTotale", 250}});
    const struct {
        const char* caso;
        int voce;
        const char* quantita;
        const char* unitario;  // typed after the code
        const char* unitarioDopo;
        const char* totaleDopo;
    } casi[] = {
        {"plain item", 2, "1", "", "5,00", "5"},
        {"a reduction is negated", 22, "1", "", "-10", "-10"},
        {"a typed negative reduction turns positive", 22, "1", "-10", "10", "10"},
        {"a percentage of the board total", 20, "2", "10", "25", "50"},
        {"a percentage reduction", 21, "2", "10", "-25", "-50"},
        {"quantity 0 copies the unit price", 2, "0", "7", "7,00", "7"},
    };
    Apri("", [&](ArranPreno2& s) {
        G().NumeroPrenotazione = -1;
        for (const auto& c : casi) {
            SCOPED_TRACE(c.caso);
            s.Text1(4).SetText("");
            s.Text1(5).SetText("0");
            s.Text1(6).SetText("0");
            s.Text1(3).SetText(std::to_string(c.voce));
            Invio(s, 3);
            s.Text1(4).SetText(c.quantita);
            if (*c.unitario) s.Text1(5).SetText(c.unitario);
            Invio(s, 5);
            EXPECT_EQ(s.Text1(5).Text(), c.unitarioDopo);
            EXPECT_EQ(s.Text1(6).Text(), c.totaleDopo);
        }
    }, " ");
}

// Under a price list a price that was not 0 when the field got the focus
// cannot be changed by hand; one that was 0 can.
TEST_F(FoglioStagionale, UnderAPriceListAPriceIsLocked) {
    Apri("BASE", [&](ArranPreno2& s) {
        s.Text1(3).SetText("1");
        Invio(s, 3);
        EXPECT_EQ(s.Text1(5).Text(), "60");
        s.Text1(5).focus();
        s.Text1(5).SetText("");
        s.Text1(5).type("75");
        ui.expectMsgBox("Importo non modificabile quando è impostato un Tariffario!", "Arrangiamento", forms::vbOK,
                        forms::vbExclamation);
        s.Text1(5).pressEnter();
        EXPECT_EQ(s.Text1(5).Text(), "60");
        EXPECT_EQ(s.ActiveControl(), &s.Text1(5));
        s.Text1(6).SetText("0");
        s.Text1(6).focus();
        s.Text1(6).type("99");
        s.Text1(6).pressEnter();  // it was 0
        EXPECT_EQ(s.Text1(6).Text(), "99,00");
        EXPECT_EQ(s.ActiveControl(), &s.Text1(7));
    });
}

TEST_F(FoglioStagionale, DatesAndCodesMoveAlongTheEntryOrder) {
    Apri("", [&](ArranPreno2& s) {
        s.Text1(0).SetText("est");
        s.Text1(12).SetText("02/08/2024");
        Invio(s, 0);
        EXPECT_EQ(s.Text1(1).Text(), "ALTA");  // the calendar's list of the from-date
        EXPECT_EQ(s.ActiveControl(), &s.Text1(12));
        s.Text1(12).SetText("010825");
        Invio(s, 12);
        EXPECT_EQ(s.Text1(12).Text(), "01/08/2025");
        EXPECT_EQ(s.ActiveControl(), &s.Text1(13));
        s.Text1(13).SetText("011325");
        Invio(s, 13);
        EXPECT_EQ(s.Text1(13).Text(), "");
        EXPECT_EQ(s.ActiveControl(), &s.Text1(13));
        s.Text1(13).SetText("31072025");
        Invio(s, 13);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(12));  // before the from-date
        s.Text1(13).SetText("01/08/2025");
        Invio(s, 13);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(1));
        s.Text1(1).SetText("NONE");
        Invio(s, 1);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(1));  // not a price list
        s.Text1(1).SetText("base");
        Invio(s, 1);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(2));  // no lines yet
        s.Text1(7).SetText("");
        Invio(s, 7);
        EXPECT_EQ(s.Text1(7).Text(), "1");
        ui.expectMsgBox(forms::MatchesRegex("Uscire senza.*"), "Uscita senza arrangiamento", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        s.Text1(2).SetText("");
        s.Text1(3).focus();
        s.Text1(3).pressKey(forms::vbKeyEscape);
        EXPECT_FALSE(s.IsLoaded());
    }, " ");
}

// ---- The booking screen -----------------------------------------------------------------------

// Line 12 decides which sheet the arrangement field opens.
TEST_F(FoglioStagionale, TheBookingScreenOpensTheSeasonalSheetWithLine12) {
    for (const char* riga12 : {"S", "N"}) {
        SCOPED_TRACE(riga12);
        data.writeParametri({{12, riga12}, {25, "S"}});
        auto& schermo = ui.start<booking_screen::RIVizivNDT>();
        const std::string scheda = std::string(riga12) == "S" ? "ArranPreno2" : "ArranPreno";
        ui.expectDialog(scheda, [](forms::Form& f) { f.close(); });
        schermo.Text1(21).focus();
        schermo.Text1(21).pressKey(forms::vbKeyF1);
        ui.expectDialog(scheda, [](forms::Form& f) { f.close(); });
        schermo.Text1(21).SetText("MP");
        schermo.Text1(21).pressEnter();
        ui.verifyAllExpectationsMet();
        forms::App().DestroyForms();
    }
}

// The room row's settings and offer, stored by Registra, are those the
// booking screen's room line shows (and saves) from then on.
TEST_F(FoglioStagionale, RegistraStoresTheRoomsSettingsInItsRow) {
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "Prenota prima"}, {"DataInizioA", "20240101"},
              {"DataFineA", "20241231"}});
    Apri("BASE", [&](ArranPreno2& s) {
        G().NumeroPrenotazione = 60;
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", "101"}, {"DataArrivo", "20240801"}, {"DataPartenza", "20240804"},
                  {"GiorniTariffa", 1}, {"Food", 1}, {"Beverage", 1}, {"OffertaS", " "}});
        s.Text1(8).SetText("7");
        s.Text1(10).SetText("3");
        s.Text1(11).SetText("4");
        s.Combo1->SetListIndex(2);
        s.Text1(3).SetText("0");
        s.Tasto(0).click();
    });
    const auto r = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 60");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("GiorniTariffa").AsLong(), 7);
    EXPECT_EQ(r[0].at("Food").AsLong(), 3);
    EXPECT_EQ(r[0].at("Beverage").AsLong(), 4);
    EXPECT_EQ(Trim(r[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(G().OffertaArrangiamento, "EARLY");
}

}  // namespace

namespace {

// F1 in the arrangement field of a stored room line opens the sheet on that
// line's own arrangement and its stored lines, not on its room type's
// default; so it does before the room has lines.
TEST_F(FoglioStagionale, F1OnAStoredRoomLineOpensItsOwnArrangementAndLines) {
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "BB"}});
    data.add("Arrangiamenti.mdb", "ArrPerTipoCamera", {{"NumeroHotel", 1}, {"TipoCamera", "DBL"}, {"SiglaArr", "BB"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"},
              {"NumeroPersone", 2}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"NumeroCamera", "101"}, {"DataArrivo", "20240801"}, {"DataPartenza", "20240804"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"GiorniTariffa", 1}, {"Food", 1}, {"Beverage", 1},
              {"OffertaS", " "}, {"Trattamento", "HB"}});
    for (const int righe : {0, 3}) {
        SCOPED_TRACE(righe);
        if (righe > 0)
            for (const char* giorno : {"20240801", "20240802", "20240803"})
                data.add("Arrangiamento.mdb", "Arrangiamento",
                         {{"NumeroHotel", 1}, {"CodiceCliente", 60}, {"NumeroCamera", "*101"}, {"Calendario", "EST"},
                          {"Tariffario", "BASE"}, {"Arrangiamento", "HB"}, {"VoceAddebito", 1}, {"DataInizio", giorno},
                          {"DataFine", std::to_string(std::stol(giorno) + 1)}, {"Quantità", 2},
                          {"ImportoUnitario", 60}, {"ImportoTotale", 120}, {"NumeroConto", 1}, {"TipoArran", " "}});
        auto& schermo = ui.start<booking_screen::RIVizivNDT>();
        G().DataOggi = "20240720";
        G().NumeroPrenotazione = 60;
        schermo.RecuperaPrenotazione();
        ASSERT_EQ(schermo.List1(2).ListCount(), 1);
        schermo.List1(2).SetListIndex(0);
        EXPECT_EQ(Trim(schermo.Text1(21).Text()), "HB");
        ui.expectDialog("ArranPreno2", [&](forms::Form& f) {
            auto& s = static_cast<ArranPreno2&>(f);
            EXPECT_EQ(s.Text1(2).Text(), "HB");
            EXPECT_EQ(s.List1(0).ListCount(), righe);
            s.Tasto(2).click();
        });
        schermo.Text1(21).focus();
        schermo.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        forms::App().DestroyForms();
    }
}

}  // namespace
