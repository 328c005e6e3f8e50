// What a booked room costs, counted by hand from the demo's price lists,
// against what the stored rows say after a clerk's road through the
// screens: a room's lines built, the room booked again on other dates,
// lines by type for several rooms, the booking moved to the other hotel.
// On the demo as delivered, on both sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "tools/conto_prenotazioni.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"
#include "testsupport/server_tests.h"

// The offers a clerk picks, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPrezzi.TheSameStayWithTheSameOffer*");

namespace {

using namespace demo_prova;
using text::Currency;

struct Foglio {
    const char* nome;
    bool stagionale;
    const char* finestra;
};

// "YYYYMMDD" as a day.
sys_days Giorno(const std::string& d) {
    return sys_days{std::chrono::year_month_day{std::chrono::year{static_cast<int>(text::Val(d.substr(0, 4)))},
                                                std::chrono::month{static_cast<unsigned>(text::Val(d.substr(4, 2)))},
                                                std::chrono::day{static_cast<unsigned>(text::Val(d.substr(6, 2)))}}};
}

// The stay of a room without offers, night by night at the price of the
// calendar's list of the night in `hotel`.
Currency Notti(const std::string& arrangiamento, sys_days dal, sys_days al, int hotel = demo::Hotel) {
    Currency totale;
    for (sys_days g = dal; g < al; g += days{1})
        totale += Currency(demo::PrezzoNotte(demo::ListinoDelGiorno(demo::Aaaammgg(g)), arrangiamento, hotel));
    return totale;
}

// A stored room row of a booking.
struct Stanza {
    std::string numero, tipo, arrangiamento, arrivo, partenza;
    int persone = 0;
    Currency totale, prezzo;
};

class DemoPrezzi : public DemoStrade, public ::testing::WithParamInterface<Foglio> {
protected:
    DemoPrezzi() {
        if (GetParam().stagionale) data.writeParametri({{12, "S"}});
    }
    void Salva(RIVizivNDT& s, int32_t n, int hotel = demo::Hotel) {
        // Room lines of other dates than the first: the clerk goes on.
        for (int i = 1; i < s.List1(2).ListCount(); ++i) {
            const auto r = RigaCameraPreno::Parse(s.List1(2).List(i)), primo = RigaCameraPreno::Parse(s.List1(2).List(0));
            if (r.Arrivo == primo.Arrivo && r.Partenza == primo.Partenza) continue;
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbExclamation | forms::vbDefaultButton2);
            break;
        }
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        if (hotel == demo::Hotel) Trova(s, n);
    }
    // The room line of the booked rooms whose arrival is `arrivo`
    // (DD/MM/YYYY), or the first of room `camera`, picked into the boxes.
    void Scegli(RIVizivNDT& s, const std::string& camera, const std::string& arrivo = "") {
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const auto r = RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera == camera && (arrivo.empty() || r.Arrivo == arrivo)) {
                // A line by type: its rooms are not numbered now.
                if (camera.empty())
                    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                                    forms::vbQuestion | forms::vbDefaultButton2);
                s.List1(2).select(i);
                ui.verifyAllExpectationsMet();
                break;
            }
        }
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), camera);
        if (!arrivo.empty()) {
            ASSERT_EQ(s.Text1(15).Text(), arrivo);
        }
    }
    // The picked room's lines built on its sheet (F1 in "Arrang."), the
    // line confirmed.
    void Costruisci(RIVizivNDT& s) {
        ui.expectDialog(GetParam().finestra, [&](forms::Form& f) {
            if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
            EXPECT_GT(f["List1"](0).ListCount(), 0);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
    }
    // A room line typed in the entry boxes with Enter, then "Co&nferma camere".
    void RigaCamera(RIVizivNDT& s, sys_days arrivo, int notti, const std::string& quante, const std::string& camera,
                    const std::string& tipo, int persone, const std::string& arr) {
        const auto invio = [&](int campo, const std::string& testo) {
            s.Text1(campo).focus();
            s.Text1(campo).SetText("");
            s.Text1(campo).type(testo + "\r");
        };
        invio(15, demo::Ggmmaaaa(arrivo));
        invio(31, std::to_string(notti));
        invio(17, quante);
        invio(18, camera);
        invio(19, tipo);
        invio(20, std::to_string(persone));
        invio(21, arr);
        invio(28, "1");
        s.Tasto(10).click();
    }
    // A new single for ten nights from the next 03/01 at least a week away
    // (its first four nights in high season, the others in low season),
    // saved; its number.
    int32_t Singola(RIVizivNDT& s) {
        const auto oggi = std::chrono::year_month_day{demo::Oggi() + days{7}};
        std::chrono::year anno = oggi.year();
        if (sys_days{anno / std::chrono::January / 3} < sys_days{oggi}) anno += std::chrono::years{1};
        const sys_days arrivo{anno / std::chrono::January / 3};
        EXPECT_EQ(demo::ListinoDelGiorno(demo::Aaaammgg(arrivo)), "ALTA");
        EXPECT_EQ(demo::ListinoDelGiorno(demo::Aaaammgg(arrivo + days{9})), "BASSA");
        s.Text1(0).type("neri carla\r");
        s.Text1(4).SetText("1");
        s.Text1(27).SetText(demo::Calendario);
        RigaCamera(s, arrivo, 10, "1", "", "SGL", 1, "BB1");
        const int32_t n = riepilogo.prenotazioni + 2;
        Salva(s, n);
        return n;
    }
    // The picked room given the offer `sigla` on its sheet: picked in the
    // offer box, "&Registra" with no line in the boxes.
    void OffertaDellaCamera(RIVizivNDT& s, const std::string& sigla) {
        Foglio(s, [&](forms::Form& f) {
            auto& offerte = f["Combo1"](0);
            for (int i = 0; i < offerte.ListCount(); ++i)
                if (text::Trim(text::Left(offerte.List(i), 6)) == sigla) offerte.SetListIndex(i);
            ASSERT_EQ(text::Trim(text::Left(offerte.Text(), 6)), sigla);
            f["Tasto"](0).click();
        });
    }
    // The picked room's lines built on its sheet, whose offer box shows the
    // room's offer `sigla`.
    void CostruisciConOfferta(RIVizivNDT& s, const std::string& sigla) {
        Foglio(s, [&](forms::Form& f) {
            EXPECT_EQ(text::Trim(text::Left(f["Combo1"](0).Text(), 6)), sigla);
            if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
            EXPECT_GT(f["List1"](0).ListCount(), 0);
        });
    }
    // The picked room's sheet (F1 in "Arrang."): `lavoro` works in it, then "&Esci"
    // and "Co&nferma camere".
    void Foglio(RIVizivNDT& s, const std::function<void(forms::Form&)>& lavoro) {
        ui.expectDialog(GetParam().finestra, [&](forms::Form& f) {
            lavoro(f);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
    }
    std::vector<Stanza> Stanze(int32_t n, int hotel = demo::Hotel) {
        std::vector<Stanza> stanze;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
            stanze.push_back({text::Trim(c["NumeroCamera"].AsString()), text::Trim(c["TipoCamera"].AsString()),
                              text::Trim(c["Trattamento"].AsString()), c["DataArrivo"].AsString(),
                              c["DataPartenza"].AsString(), static_cast<int>(c["NumeroPersone"].AsLong()),
                              c["Totale"].AsCurrency(), c["Prezzo"].AsCurrency()});
        return stanze;
    }
    Currency Prezzo(int32_t n, int hotel = demo::Hotel) {
        Currency p;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
            p = r["Prezzo"].AsCurrency();
        return p;
    }
    std::string Rotto(int32_t n, int hotel = demo::Hotel) {
        std::string rotto;
        for (const conto_prenotazioni::Rottura& r : conto_prenotazioni::Rotture(data, hotel))
            if (r.prenotazione == n) rotto += r.testo + "\n";
        return rotto;
    }
    // "C&ambia Htl" to HOTEL BELVEDERE, saved there under its first number.
    void SpostaNelSecondoHotel(RIVizivNDT& s) {
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        Operatore();
        ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
    }
};

// Booking 2 (nine nights in low season, whose list takes 10 % off from the
// eighth night) and a single across 07/01 (its last nights in low season):
// each room's lines built on its sheet and the booking saved cost what the
// room cost without lines, the offer linked to the night's list included.
TEST_P(DemoPrezzi, BuildingARoomsLinesLeavesWhatTheStayCosts) {
    auto& s = ui.start<RIVizivNDT>();
    // The single: the next 03/01 at least a week away, ten nights.
    const auto oggi = std::chrono::year_month_day{demo::Oggi() + days{7}};
    std::chrono::year anno = oggi.year();
    if (sys_days{anno / std::chrono::January / 3} < sys_days{oggi}) anno += std::chrono::years{1};
    const sys_days arrivo{anno / std::chrono::January / 3};
    s.Text1(0).type("neri carla\r");
    s.Text1(4).SetText("1");
    s.Text1(27).SetText(demo::Calendario);
    RigaCamera(s, arrivo, 10, "1", "", "SGL", 1, "BB1");
    const int32_t singola = riepilogo.prenotazioni + 2;
    Salva(s, singola);
    // By hand: three nights of the ten at 10 % off, under the list they fall in.
    Currency attesa = Notti("BB1", arrivo, arrivo + days{7});
    for (sys_days g = arrivo + days{7}; g < arrivo + days{10}; g += days{1})
        attesa += Currency(demo::PrezzoNotte(demo::ListinoDelGiorno(demo::Aaaammgg(g)), "BB1")) * 0.9;
    ASSERT_EQ(demo::ListinoDelGiorno(demo::Aaaammgg(arrivo)), "ALTA");
    ASSERT_EQ(demo::ListinoDelGiorno(demo::Aaaammgg(arrivo + days{9})), "BASSA");
    EXPECT_EQ(Prezzo(singola), attesa) << "the offer linked to the low season's list";

    const struct {
        int32_t n;
        const char* camera;
    } casi[] = {{2, "214"}, {singola, ""}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n);
        Trova(s, c.n);
        const Currency prima = Prezzo(c.n);
        Scegli(s, c.camera);
        Costruisci(s);
        Salva(s, c.n);
        EXPECT_EQ(Prezzo(c.n), prima);
        EXPECT_EQ(Rotto(c.n), "");
    }
}

// A single across 07/01 given the early booking offer on its sheet ("&Registra"
// with no line): every night takes 15 % off, the low season's too, whose
// list is linked to another offer (10 % off from the eighth night): the
// offer picked for the room is the one it is priced with. Its lines then
// built with that offer, as the sheet's offer box shows it: the stay total
// and the price stay what they were, and what the tables count.
TEST_P(DemoPrezzi, ARoomsOwnOfferOnNightsLinkedToAnotherCostsTheSameOnceBuilt) {
    auto& s = ui.start<RIVizivNDT>();
    const int32_t n = Singola(s);
    const Currency senzaOfferta = Prezzo(n);

    Scegli(s, "");
    OffertaDellaCamera(s, "EARLY");
    Salva(s, n);
    const std::vector<Stanza> conOfferta = Stanze(n);
    ASSERT_EQ(conOfferta.size(), 1u);
    const Currency prima = Prezzo(n);
    EXPECT_LT(prima, senzaOfferta) << "the early booking offer on the high season's nights";
    EXPECT_EQ(Contate(n), "");

    Scegli(s, "");
    CostruisciConOfferta(s, "EARLY");
    Salva(s, n);
    EXPECT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and OffertaS = ?",
                         {demo::Hotel, n, "EARLY"}),
              0);
    EXPECT_EQ(Stanze(n).at(0).totale, conOfferta[0].totale);
    EXPECT_EQ(Prezzo(n), prima);
    EXPECT_EQ(Contate(n), "");
    EXPECT_EQ(Rotto(n), "");
}

// A double by type for two, half board, three low-season nights with the
// early booking offer (15 % off from three nights), whose list is linked to
// another offer: typed on the screen with the offer picked on its sheet,
// and booked from a quote made with it in the quote window ("&Prenot.",
// then the booking screen of the copy it starts). The offer picked is the
// one each is priced with: both cost the three nights less 15 %, as the
// tables count it, before and after their lines are built.
TEST_P(DemoPrezzi, TheSameStayWithTheSameOfferCostsTheSameFromAQuoteAndTypedOnTheScreen) {
    const sys_days arrivo = Bassa(10, 3);
    Currency atteso;
    for (sys_days g = arrivo; g < arrivo + days{3}; g += days{1}) {
        ASSERT_EQ(demo::ListinoDelGiorno(demo::Aaaammgg(g)), "BASSA");
        atteso += Currency(demo::PrezzoNotte("BASSA", "HB")) * 85 / 100;
    }
    const auto costaTre = [&](int32_t n, const char* dove) {
        SCOPED_TRACE(dove);
        const std::vector<Stanza> stanze = Stanze(n);
        ASSERT_EQ(stanze.size(), 1u);
        EXPECT_EQ(stanze[0].totale, atteso);
        EXPECT_EQ(Prezzo(n), atteso);
        EXPECT_EQ(Contate(n), "");
        EXPECT_EQ(Rotto(n), "");
    };

    // Typed on the screen, the offer picked on the line's sheet.
    auto& s = ui.start<RIVizivNDT>();
    s.Text1(0).type("rossi anna\r");
    s.Text1(4).SetText("2");
    s.Text1(27).SetText(demo::Calendario);
    RigaCamera(s, arrivo, 3, "1", "", "DBL", 2, "HB");
    const int32_t digitata = riepilogo.prenotazioni + 2;
    Salva(s, digitata);
    Scegli(s, "");
    OffertaDellaCamera(s, "EARLY");
    Salva(s, digitata);
    costaTre(digitata, "typed");
    Scegli(s, "");
    CostruisciConOfferta(s, "EARLY");
    Salva(s, digitata);
    costaTre(digitata, "typed, its lines built");

    // From a quote: the chart's "Preventivo", the room priced in the quote
    // window with the offer, "&Prenot.".
    auto& q0 = CopiaAvviata();
    const auto digitato = [](sys_days g) {
        const std::string d = demo::Ggmmaaaa(g);
        return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
    };
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            for (int i = 0; i < q.Combo1->ListCount(); ++i)
                if (q.Combo1->List(i).rfind("EARLY", 0) == 0) q.Combo1->SetListIndex(i);
            ASSERT_EQ(q.Combo1->Text().rfind("EARLY", 0), 0u);
            ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
            q.Text1(0).type(digitato(arrivo) + "\r" + digitato(arrivo + days{3}) + "\r\r2\rDBL\r\r" +
                            demo::Calendario + "\r\rHB\r");
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(text::ParseItalianAmount(q.Text1(13).Text()).value_or(Currency{}), atteso);
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "bianchi");
            q.Tasto(4).click();  // "&Prenot."
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    q0.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(ui.started().size(), 1u);

    auto& b = CopiaAvviata();
    ASSERT_EQ(b.Text1(0).Text(), "BIANCHI");
    b.Tasto(10).click();  // "Co&nferma camere"
    Operatore();
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    b.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = ?", {"BIANCHI"});
    ASSERT_EQ(testata.size(), 1u);
    const auto preventivata = static_cast<int32_t>(testata[0].at("NumeroPrenotazione").AsLong());
    costaTre(preventivata, "from the quote");
    Trova(b, preventivata);
    Scegli(b, "");
    CostruisciConOfferta(b, "EARLY");
    Salva(b, preventivata);
    costaTre(preventivata, "from the quote, its lines built");
}

// Booking 2's room 214, its lines built, booked again on a new room line
// for three nights after the demo's last departure; saved, then that line's
// sheet built, then its departure one night later: every night of both
// lines is charged once, each line by its own nights, and the lines agree
// with the stay totals.
TEST_P(DemoPrezzi, TheRoomBookedAgainOnOtherDatesIsChargedForItsOwnNights) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Scegli(s, "214");
    Costruisci(s);
    Salva(s, 2);
    const std::vector<Stanza> prima = Stanze(2);
    ASSERT_EQ(prima.size(), 1u);
    const Stanza camera = prima[0];

    const sys_days dal = Giorno(riepilogo.ultimaPartenza) + days{3};
    RigaCamera(s, dal, 3, "1", "214", camera.tipo, camera.persone, camera.arrangiamento);
    s.Text1(4).SetText(std::to_string(2 * camera.persone));
    Salva(s, 2);
    const auto stanza = [&](sys_days arrivo) {
        for (const Stanza& r : Stanze(2))
            if (r.arrivo == demo::Aaaammgg(arrivo)) return r;
        return Stanza{};
    };
    EXPECT_EQ(stanza(dal).totale, Notti(camera.arrangiamento, dal, dal + days{3}));
    EXPECT_EQ(stanza(Giorno(camera.arrivo)).totale, camera.totale);
    EXPECT_EQ(Rotto(2), "");

    Scegli(s, "214", demo::Ggmmaaaa(dal));
    Costruisci(s);
    Salva(s, 2);
    EXPECT_EQ(stanza(dal).totale, Notti(camera.arrangiamento, dal, dal + days{3}));
    EXPECT_EQ(stanza(Giorno(camera.arrivo)).totale, camera.totale);
    EXPECT_EQ(Rotto(2), "");

    Scegli(s, "214", demo::Ggmmaaaa(dal));
    s.Text1(16).SetText(demo::Ggmmaaaa(dal + days{4}));
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, 2);
    EXPECT_EQ(stanza(dal).totale, Notti(camera.arrangiamento, dal, dal + days{4}));
    EXPECT_EQ(stanza(Giorno(camera.arrivo)).totale, camera.totale);
    EXPECT_EQ(Prezzo(2), stanza(dal).totale + camera.totale);
    EXPECT_EQ(Rotto(2), "");
}

// A new booking of two doubles by type for three nights and one more double
// by type on later dates. The first line's sheet built (one room's lines)
// and saved: it is charged for two rooms, the later line for its own nights;
// then the later line's sheet built and saved: nothing changes, and the
// account holds with the first line's lines counted twice.
TEST_P(DemoPrezzi, LinesByTypeChargeEachRoomAndEachPeriod) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days primo = Giorno(riepilogo.ultimaPartenza) + days{2}, secondo = primo + days{10};
    s.Text1(0).type("galli sergio\r");
    s.Text1(4).SetText("4");
    s.Text1(27).SetText(demo::Calendario);
    RigaCamera(s, primo, 3, "2", "", "DBL", 2, "BB");
    RigaCamera(s, secondo, 2, "1", "", "DBL", 2, "BB");
    const int32_t n = riepilogo.prenotazioni + 2;
    Salva(s, n);
    const Currency due = Notti("BB", primo, primo + days{3}) * 2, una = Notti("BB", secondo, secondo + days{2});
    EXPECT_EQ(Prezzo(n), due + una);

    for (const sys_days arrivo : {primo, secondo}) {
        SCOPED_TRACE(demo::Ggmmaaaa(arrivo));
        Scegli(s, "", demo::Ggmmaaaa(arrivo));
        Costruisci(s);
        Salva(s, n);
        for (const Stanza& r : Stanze(n))
            EXPECT_EQ(r.totale, r.arrivo == demo::Aaaammgg(primo) ? due : una) << r.arrivo;
        EXPECT_EQ(Prezzo(n), due + una);
        EXPECT_EQ(Rotto(n), "");
    }
}

// Two doubles by type for two nights, their sheet built, then doubles by
// type over four nights that hold them (two ending on the same day, or one
// starting on it), saved, their sheet built too: each line keeps its own
// lines (no item twice on a night of one line's key, every night of the
// long line with its own), and each line is charged its own nights for its
// rooms, as the tables count them, before and after its build.
class LineeSovrapposte : public DemoPrezzi {
protected:
    // Every night from `dal` to `al` carries lines of the key `chiave`, and
    // no item twice: each room line has its own lines.
    void UnaVoltaOgniNotte(int32_t n, sys_days dal, sys_days al, const std::string& chiave) {
        const auto righe = data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                     {demo::Hotel, n, chiave});
        for (sys_days g = dal; g < al; g += days{1}) {
            std::vector<long long> voci;
            for (const auto& r : righe)
                if (r.at("DataInizio").AsString() <= demo::Aaaammgg(g) && demo::Aaaammgg(g) < r.at("DataFine").AsString())
                    voci.push_back(r.at("VoceAddebito").AsLong());
            EXPECT_FALSE(voci.empty()) << demo::Ggmmaaaa(g);
            std::sort(voci.begin(), voci.end());
            EXPECT_EQ(std::adjacent_find(voci.begin(), voci.end()), voci.end()) << demo::Ggmmaaaa(g);
        }
    }
    // A new booking for two, two doubles by type from `dal` for `notti`
    // nights, saved, its sheet built and saved again: its number.
    int32_t NuovaCostruita(RIVizivNDT& s, sys_days dal, int notti) {
        s.Text1(0).type("galli sergio\r");
        s.Text1(4).SetText("2");
        s.Text1(27).SetText(demo::Calendario);
        RigaCamera(s, dal, notti, "2", "", "DBL", 2, "BB");
        const int32_t n = riepilogo.prenotazioni + 2;
        Salva(s, n);
        Scegli(s, "", demo::Ggmmaaaa(dal));
        Costruisci(s);
        Salva(s, n);
        return n;
    }
    // The short line starts `dopo` nights after the long one, of `quante`
    // rooms (a line of the same type, quantity and arrival is the same row).
    void Sovrapposte(int dopo, int quante) {
        auto& s = ui.start<RIVizivNDT>();
        const sys_days largo = Giorno(riepilogo.ultimaPartenza) + days{2}, stretto = largo + days{dopo};
        const int32_t n = NuovaCostruita(s, stretto, 2);

        const Currency due = Notti("BB", stretto, stretto + days{2}) * 2,
                       quattro = Notti("BB", largo, largo + days{4}) * quante;
        const auto controlla = [&] {
            for (const Stanza& r : Stanze(n))
                EXPECT_EQ(r.totale, (Giorno(r.partenza) - Giorno(r.arrivo)).count() == 2 ? due : quattro) << r.arrivo;
            EXPECT_EQ(Prezzo(n), due + quattro);
            EXPECT_EQ(Rotto(n), "");
            std::string sbagliati;
            for (const auto& r : conto_prenotazioni::ImportiSbagliati(data, demo::Hotel))
                if (r.prenotazione == n) sbagliati += r.testo + "\n";
            EXPECT_EQ(sbagliati, "");
        };
        s.Text1(4).SetText("4");
        RigaCamera(s, largo, 4, std::to_string(quante), "", "DBL", 2, "BB");
        Salva(s, n);
        {
            SCOPED_TRACE("saved");
            controlla();
        }
        // The long line picked: the last of the list.
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).Partenza == demo::Ggmmaaaa(largo + days{4}) &&
                RigaCameraPreno::Parse(s.List1(2).List(i)).Arrivo == demo::Ggmmaaaa(largo))
                s.List1(2).select(i);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.Text1(16).Text(), demo::Ggmmaaaa(largo + days{4}));
        Costruisci(s);
        Salva(s, n);
        SCOPED_TRACE("built");
        controlla();
        // The long line, confirmed on nights the short one holds, keeps its lines under a mark of its own.
        UnaVoltaOgniNotte(n, largo, largo + days{4}, "*DBL#2");
        UnaVoltaOgniNotte(n, stretto, stretto + days{2}, "*DBL");
    }
};

TEST_P(LineeSovrapposte, EndingOnOneDayEachKeepsItsOwnLinesAndIsChargedItsOwnStay) { Sovrapposte(2, 2); }
TEST_P(LineeSovrapposte, StartingOnOneDayEachKeepsItsOwnLinesAndIsChargedItsOwnStay) { Sovrapposte(0, 1); }

// The other way round: two doubles by type over four nights, their sheet
// built, then two more for two nights inside them, saved, and their
// departure a night later, saved: the long line keeps its lines on every
// night (neither cut to nor moved with the short one, nor taken by it), and
// each line is charged its own nights, as the tables count them.
TEST_P(LineeSovrapposte, ALineAddedInsideABuiltOneAndItsDatesChangedLeaveTheLongOnesLines) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days largo = Giorno(riepilogo.ultimaPartenza) + days{2}, stretto = largo + days{1};
    const int32_t n = NuovaCostruita(s, largo, 4);
    const Currency quattro = Notti("BB", largo, largo + days{4}) * 2;
    const auto controlla = [&](int notti) {
        const Currency corta = Notti("BB", stretto, stretto + days{notti}) * 2;
        for (const Stanza& r : Stanze(n))
            EXPECT_EQ(r.totale, r.arrivo == demo::Aaaammgg(largo) ? quattro : corta) << r.arrivo;
        EXPECT_EQ(Prezzo(n), quattro + corta);
        EXPECT_EQ(Rotto(n), "");
        std::string sbagliati;
        for (const auto& r : conto_prenotazioni::ImportiSbagliati(data, demo::Hotel))
            if (r.prenotazione == n) sbagliati += r.testo + "\n";
        EXPECT_EQ(sbagliati, "");
        // The short line, confirmed on the long one's nights, has a mark of
        // its own and no lines: the long line keeps every night of its own.
        UnaVoltaOgniNotte(n, largo, largo + days{4}, "*DBL");
    };

    s.Text1(4).SetText("4");
    RigaCamera(s, stretto, 2, "2", "", "DBL", 2, "BB");
    Salva(s, n);
    {
        SCOPED_TRACE("the short line added");
        controlla(2);
    }
    Scegli(s, "", demo::Ggmmaaaa(stretto));
    s.Text1(16).SetText(demo::Ggmmaaaa(stretto + days{3}));
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Salva(s, n);
    SCOPED_TRACE("its departure a night later");
    controlla(3);
}

INSTANTIATE_TEST_SUITE_P(Fogli, LineeSovrapposte,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

// Booking 2 given two doubles by type for three nights, and the same line
// again, saved: the room table keeps one row of a type, quantity and
// arrival, so the two are one line of four rooms and its price counts each
// once; the line's sheet built and saved changes nothing.
TEST_P(DemoPrezzi, TheSameLineByTypeAddedTwiceIsOneLineOfBothQuantities) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days dal = Giorno(riepilogo.ultimaPartenza) + days{2};
    Trova(s, 2);
    const Currency prima = Prezzo(2);
    const int persone = static_cast<int>(text::Val(s.Text1(4).Text()));
    s.Text1(4).SetText(std::to_string(persone + 4));
    RigaCamera(s, dal, 3, "2", "", "DBL", 2, "BB");
    RigaCamera(s, dal, 3, "2", "", "DBL", 2, "BB");
    Salva(s, 2);
    const Currency quattro = Notti("BB", dal, dal + days{3}) * 4;
    const auto controlla = [&] {
        int perTipo = 0;
        for (const Stanza& r : Stanze(2)) {
            if (!r.numero.empty()) continue;
            ++perTipo;
            EXPECT_EQ(r.totale, quattro) << r.arrivo;
        }
        EXPECT_EQ(perTipo, 1);
        EXPECT_EQ(Prezzo(2), prima + quattro);
        EXPECT_EQ(Rotto(2), "");
        std::string sbagliati;
        for (const auto& r : conto_prenotazioni::ImportiSbagliati(data, demo::Hotel))
            if (r.prenotazione == 2) sbagliati += r.testo + "\n";
        EXPECT_EQ(sbagliati, "");
    };
    controlla();

    Scegli(s, "", demo::Ggmmaaaa(dal));
    Costruisci(s);
    Salva(s, 2);
    SCOPED_TRACE("built");
    controlla();
}

// Booking 2 given two doubles by type for four nights, their sheet built,
// saved; then the same line again for three nights from the same arrival:
// the room table would keep the two on one row, and they are not one stay,
// so the second is refused and the stored line keeps its stay, its built
// lines and its price.
TEST_P(DemoPrezzi, TheSameLineByTypeAddedAgainShorterIsRefusedAndTheStoredOneKept) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days dal = Giorno(riepilogo.ultimaPartenza) + days{2};
    Trova(s, 2);
    const Currency prima = Prezzo(2);
    const int persone = static_cast<int>(text::Val(s.Text1(4).Text()));
    s.Text1(4).SetText(std::to_string(persone + 2));
    RigaCamera(s, dal, 4, "2", "", "DBL", 2, "BB");
    Salva(s, 2);
    Scegli(s, "", demo::Ggmmaaaa(dal));
    Costruisci(s);
    Salva(s, 2);
    const Currency coppia = Notti("BB", dal, dal + days{4}) * 2;
    ASSERT_EQ(Prezzo(2), prima + coppia);

    const int righe = s.List1(2).ListCount();
    ui.expectMsgBox(forms::StartsWith("Le camere\r\n"), "Prenotazioni", forms::vbOK, forms::vbExclamation);
    RigaCamera(s, dal, 3, "2", "", "DBL", 2, "BB");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), righe);
    Salva(s, 2);
    int perTipo = 0;
    for (const Stanza& r : Stanze(2)) {
        if (!r.numero.empty()) continue;
        ++perTipo;
        EXPECT_EQ(r.partenza, demo::Aaaammgg(dal + days{4}));
        EXPECT_EQ(r.totale, coppia);
    }
    EXPECT_EQ(perTipo, 1);
    EXPECT_EQ(Prezzo(2), prima + coppia);
    EXPECT_EQ(Rotto(2), "");
    std::string sbagliati;
    for (const auto& r : conto_prenotazioni::ImportiSbagliati(data, demo::Hotel))
        if (r.prenotazione == 2) sbagliati += r.testo + "\n";
    EXPECT_EQ(sbagliati, "");
}

// Booking 2, its lines built, moved with "C&ambia Htl" to HOTEL BELVEDERE:
// each night at that hotel's list price of the night (it has no offer), the
// room line's night price its arrival's, the lines agree, and the deposits
// to be received come to the new price.
TEST_P(DemoPrezzi, AMovedBookingIsPricedByTheTargetHotelsCalendar) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Scegli(s, "214");
    Costruisci(s);
    Salva(s, 2);
    const Stanza camera = Stanze(2).at(0);

    SpostaNelSecondoHotel(s);
    const std::vector<Stanza> spostata = Stanze(1, 2);
    ASSERT_EQ(spostata.size(), 1u);
    EXPECT_EQ(spostata[0].totale, Notti(camera.arrangiamento, Giorno(camera.arrivo), Giorno(camera.partenza), 2));
    EXPECT_EQ(spostata[0].prezzo,
              Currency(demo::PrezzoNotte(demo::ListinoDelGiorno(camera.arrivo), camera.arrangiamento, 2)));
    EXPECT_EQ(Prezzo(1, 2), spostata[0].totale);
    EXPECT_EQ(Rotto(1, 2), "");
    // The deposits still to be received follow the price.
    Currency caparre;
    for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                             "NumeroHotel = 2 and NumeroPrenotazione = 1"))
        caparre += r["Importo"].AsCurrency();
    EXPECT_EQ(caparre, Prezzo(1, 2));
}

// The same move where HOTEL BELVEDERE has no calendar of that code: the
// lines keep what they cost, and so do the stay total and the price.
TEST_P(DemoPrezzi, AMovedBookingsLinesKeepTheirAmountsWithoutTheCalendarThere) {
    db::OpenDatabase("Calendari.mdb").Execute("DELETE FROM Calendari WHERE NumeroHotel = ?", {2});
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    Scegli(s, "214");
    Costruisci(s);
    Salva(s, 2);
    const Stanza camera = Stanze(2).at(0);
    const Currency prima = Prezzo(2);

    SpostaNelSecondoHotel(s);
    const std::vector<Stanza> spostata = Stanze(1, 2);
    ASSERT_EQ(spostata.size(), 1u);
    EXPECT_EQ(spostata[0].totale, camera.totale);
    EXPECT_EQ(Prezzo(1, 2), prima);
    EXPECT_EQ(Rotto(1, 2), "");
}

// The single of the early booking offer, its lines built, moved to HOTEL
// BELVEDERE, which has no calendar of that code: each line keeps what its
// nights cost with the offer, and so do the stay total and the price.
TEST_P(DemoPrezzi, AMovedRoomWithAnOfferOfItsOwnKeepsWhatItsLinesCostWithoutTheCalendarThere) {
    db::OpenDatabase("Calendari.mdb").Execute("DELETE FROM Calendari WHERE NumeroHotel = ?", {2});
    auto& s = ui.start<RIVizivNDT>();
    const int32_t n = Singola(s);
    Scegli(s, "");
    OffertaDellaCamera(s, "EARLY");
    Salva(s, n);
    Scegli(s, "");
    CostruisciConOfferta(s, "EARLY");
    Salva(s, n);
    const Currency prima = Prezzo(n);
    ASSERT_EQ(Contate(n), "");

    SpostaNelSecondoHotel(s);
    const std::vector<Stanza> spostata = Stanze(1, 2);
    ASSERT_EQ(spostata.size(), 1u);
    EXPECT_EQ(spostata[0].totale, prima);
    EXPECT_EQ(Prezzo(1, 2), prima);
    EXPECT_EQ(Rotto(1, 2), "");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPrezzi,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
