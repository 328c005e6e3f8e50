// The booking search dialog on its own, and "&Trova" on the booking screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using booking_records::CosaCercare;
using core::G;

// The pattern takes in the two tests whose names begin with TrovaByANumber; TrovaByName and the
// others fall outside it, and renaming either of the two would drop it from the pattern.
RIVIZIV_SERVER_TESTS("Ricerca.TrovaByANumber*");

namespace {

// Each test gets fresh globals, its own data folder and a headless driver. The globals are reset
// on both sides because the dialog reads and writes its criteria there, and a leftover would reach
// the next test.
class Ricerca : public ::testing::Test {
protected:
    Ricerca() {
        core::ResetGlobals();
        // Hotel 0 is there to be left out: the dialog's query asks for Numero > 0, so its list
        // must show "Tutti" and two hotels.
        for (auto [n, nome] : {std::pair{0, "MODELLO"}, std::pair{1, "HOTEL UNO"}, std::pair{12, "HOTEL DODICI"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    ~Ricerca() override { core::ResetGlobals(); }
    // Opens the dialog as the booking screen does; `usa` drives it.
    void Apri(std::function<void(CosaCercare&)> usa) {
        // The callback has to be registered before Show, which is modal and returns when the
        // dialog has closed. So `usa` must end by closing it, with "&Esci" or a search that is
        // accepted.
        ui.expectDialog("CosaCercare", [usa](forms::Form& f) { usa(static_cast<CosaCercare&>(f)); });
        forms::App().Get<CosaCercare>().Show(forms::vbModal);
        ui.verifyAllExpectationsMet();
    }
    // Goes through the same handlers as a user: focus runs GotFocus, Enter runs Text1_KeyPress
    // with its tidying, checks and change of focus.
    static void Scrivi(CosaCercare& d, int box, const std::string& t) {
        d.Text1(box).SetFocus();
        d.Text1(box).type(t);
        d.Text1(box).pressEnter();
    }

    // Declared before the driver, so the folder is built first and destroyed last.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Ricerca, OpensOnTheNumberWithTypesAndHotels) {
    // Position 3 counts from 0 and so means the fourth type, "Da Allotment". The two criteria set
    // next tell apart a member emptied at opening from one that is kept.
    G().PosizioneCerca = 3;
    G().CriteriRicerca.CercaNumero = 7;
    G().CriteriRicerca.CercaCliente = "X";
    Apri([](CosaCercare& d) {
        EXPECT_EQ(d.Caption(), "Ricerca Prenotazioni");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
        EXPECT_EQ(d.Combo1->ListCount(), 9);
        EXPECT_EQ(d.Combo1->Text(), "Da Allotment");
        ASSERT_EQ(d.Combo2->ListCount(), 3);
        EXPECT_EQ(d.Combo2->Text(), "Tutti");
        // The number is padded to three places, so 1 gets two leading blanks and 12 gets one.
        EXPECT_EQ(d.Combo2->List(1), "  1 - HOTEL UNO");
        EXPECT_EQ(d.Combo2->List(2), " 12 - HOTEL DODICI");
        d.Tasto(1).click();
    });
    // "&Esci": no outcome; four members emptied at opening, three kept.
    EXPECT_EQ(G().TestoAppoggio, "");
    EXPECT_EQ(G().CriteriRicerca.CercaCliente, "");
    EXPECT_EQ(G().CriteriRicerca.CercaNumero, 7);
}

TEST_F(Ricerca, CercaSetsCriteriaAndOutcome) {
    // The first seven fields are what the user enters, the rest what the search must leave behind.
    // The first case types both dates and expects the arrival, 251224, as 20241225 with "Ok"; the
    // second has a departure alone and expects "Ok1". The third shows the name put in capitals
    // with its apostrophe changed to "´", and the fourth a type whose stored character is "*".
    const struct {
        const char *voucher, *numero, *arrivo, *partenza, *nome;
        int tipo, hotel;
        const char *esito, *data, *cliente, *tipoLettera, *hotelTesto;
        int cercaNumero;
    } casi[] = {
        {"", "", "251224", "01/01/2025", "", 0, 0, "Ok", "20241225", " ", "C", "Tutti", 0},
        {"", "", "", "01012025", "", 8, 2, "Ok1", "20250101", " ", "T", " 12 - HOTEL DODICI", 0},
        {"", "", "", "", "rossi d'amico", 1, 1, "Ok", " ", "ROSSI D´AMICO", "O", "  1 - HOTEL UNO", 0},
        {"ab12", "42", "", "", "", 2, 0, "Ok", " ", " ", "*", "Tutti", 42},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.esito + std::string(c.data) + c.cliente);
        Apri([&c](CosaCercare& d) {
            d.Text1(5).type(c.voucher);
            d.Text1(3).type(c.numero);
            d.Text1(0).type(c.arrivo);
            d.Text1(4).type(c.partenza);
            d.Text1(1).type(c.nome);
            d.Combo1->select(c.tipo);
            d.Combo2->select(c.hotel);
            // Enter is not pressed in any box, so the completed dates and the capitals expected
            // below come from Tasto_Click alone.
            d.Tasto(0).click();
        });
        const auto& r = G().CriteriRicerca;
        EXPECT_EQ(G().TestoAppoggio, c.esito);
        EXPECT_EQ(r.CercaData, c.data);
        EXPECT_EQ(r.CercaCliente, c.cliente);
        EXPECT_EQ(r.CercaTipo, c.tipoLettera);
        EXPECT_EQ(r.CercaHotel, c.hotelTesto);
        EXPECT_EQ(r.CercaNumero, c.cercaNumero);
        // A blank voucher is stored as one blank, not as an empty text. "AB12" can be fixed here
        // because a single case types a voucher.
        EXPECT_EQ(r.CercaVoucher, *c.voucher ? "AB12" : " ");
    }
}

TEST_F(Ricerca, NoCriterionOrBadDateKeepsTheDialogOpen) {
    Apri([this](CosaCercare& d) {
        // A type other than the first is chosen on purpose: it must not count as a criterion while
        // the six boxes are blank.
        d.Combo1->select(8);
        // Message boxes are announced before the click that raises them, together with the answer
        // the driver is to give.
        ui.expectMsgBox("E' necessario inserire il criterio di ricerca!", "Ricerca Prenotazioni", forms::vbOK, forms::vbExclamation);
        d.Tasto(0).click();
        EXPECT_TRUE(d.IsLoaded());
        // On "&Cerca" a bad date is emptied without a message.
        d.Text1(0).type("31/02/2024");
        // February has no 31st, so CompletaBoxData returns false; Tasto_Click then empties the
        // box, puts the cursor back in it and returns before writing the criteria.
        d.Tasto(0).click();
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_EQ(d.Text1(0).Text(), "");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
        // The dialog is still open after both refusals, and Apri can't return until it closes.
        d.Tasto(1).click();
    });
    EXPECT_EQ(G().TestoAppoggio, "");
}

TEST_F(Ricerca, EnterMovesThroughTheBoxes) {
    Apri([this](CosaCercare& d) {
        // A blank number reads as 0 and leads on to the arrival date, while 12 is enough for a
        // search and jumps to "&Cerca".
        Scrivi(d, 3, "");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
        Scrivi(d, 3, "12");
        EXPECT_EQ(d.ActiveControl(), &d.Tasto(0));
        ui.expectMsgBox("La Data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data Errata", forms::vbOK, forms::SenzaIcona);
        // Completed, this would be day 31 of month 13. Unlike on "&Cerca", a bad date at Enter
        // brings a message, and the box is emptied.
        Scrivi(d, 0, "311324");
        EXPECT_EQ(d.Text1(0).Text(), "");
        // Six digits are completed to a full date with slashes and century, and the completed text
        // is what the box shows.
        Scrivi(d, 0, "010224");
        EXPECT_EQ(d.Text1(0).Text(), "01/02/2024");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(4));
        // A blank date is no error: it goes past the check to the name box.
        Scrivi(d, 4, "");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(1));
        Scrivi(d, 1, "bianchi");
        EXPECT_EQ(d.Text1(1).Text(), "BIANCHI");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(2));
        // The voucher is the top row of the dialog: left blank it leads to the number below it,
        // filled it goes straight to "&Cerca".
        Scrivi(d, 5, "");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
        Scrivi(d, 5, "v1");
        EXPECT_EQ(d.ActiveControl(), &d.Tasto(0));
        d.Tasto(1).click();
    });
}

TEST_F(Ricerca, CompanyLookUpOffersHotelOneCompaniesByPrefix) {
    // Raised before each use, so the four companies get the codes 1 to 4.
    int codice = 0;
    // "ACME ALTRO" sorts before the other two but belongs to hotel 2, so it must not be offered;
    // "BETA" is of hotel 1 but lies outside the typed prefix.
    for (auto [h, nome, loc] : {std::tuple{1, "ACME SPA", "ROMA"}, std::tuple{2, "ACME ALTRO", "BARI"},
                                std::tuple{1, "ACME SRL", "MILANO"}, std::tuple{1, "BETA", "PISA"}})
        data.add("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", h}, {"Codice", ++codice}, {"RagioneSociale", nome}, {"Localita", loc}});
    // Rebuilds the question exactly as CercaDitta words it, so a change to that text has to be
    // made here too.
    const auto domanda = [](const std::string& n, const std::string& l) {
        return n + "\r\nlocalità : " + l + "\r\nE' la Ditta cercata?";
    };
    Apri([&](CosaCercare& d) {
        // The expected order is that of the names. With No to both, the matches run out and the
        // box keeps the typed text.
        ui.expectMsgBox(domanda("ACME SPA", "ROMA"), "Ditte Abituali", forms::vbNo, forms::vbQuestion);
        ui.expectMsgBox(domanda("ACME SRL", "MILANO"), "Ditte Abituali", forms::vbNo, forms::vbQuestion);
        // Enter puts the text in capitals before the look-up, so the search runs from "ACME" to
        // "ACME" followed by the character FF.
        Scrivi(d, 2, "acme");
        EXPECT_EQ(d.Text1(2).Text(), "ACME");
        // The focus moves to the types whatever the look-up found, since that step follows
        // CercaDitta without looking at its result.
        EXPECT_EQ(d.ActiveControl(), &d.Combo1(0));
        ui.expectMsgBox(domanda("ACME SPA", "ROMA"), "Ditte Abituali", forms::vbNo, forms::vbQuestion);
        // Yes on the second company replaces the typed "ACME" with the full name and ends the
        // look-up.
        ui.expectMsgBox(domanda("ACME SRL", "MILANO"), "Ditte Abituali", forms::vbYes, forms::vbQuestion);
        Scrivi(d, 2, "ACME");
        EXPECT_EQ(d.Text1(2).Text(), "ACME SRL");
        d.Tasto(1).click();
    });
}

// "&Trova" on the booking screen: the dialog's criteria build the list, and
// a click on a line loads that booking.
TEST_F(Ricerca, TrovaFromTheBookingScreenListsTheFoundBookings) {
    files::SetWorkstation({1, 0, ""});
    // Two names begin with "ROSSI" and have different types, so choosing "Tutte" must list both;
    // "VERDI LUCA" must stay out.
    for (auto [n, nome, tipo] : {std::tuple{31, "ROSSI MARIO", "C"}, std::tuple{32, "ROSSINI ANNA", "O"},
                                 std::tuple{33, "VERDI LUCA", "C"}})
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", nome}, {"TipoPrenotazione", tipo},
                  {"Ditta", " "}, {"NVoucher", " "}});
    // Raised before use: the rooms are 101, 102 and 103.
    int stanza = 100;
    for (int n : {31, 32, 33})
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"DataArrivo", "20240801"},
                  {"DataPartenza", "20240805"}, {"Prezzo", "80"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", std::to_string(++stanza)}});
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // Announced before the button is clicked, because the screen opens the dialog within that
    // click.
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    screen.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(screen.EsitoRicerca, "Ok");
    EXPECT_EQ(screen.ModoListaCodici, 30);
    ASSERT_EQ(screen.List1(0).ListCount(), 2);
    // The name fills the first 21 characters and the number the next six, set to the right; the
    // stored dates are turned back to DD/MM/YYYY and the price 80 gains two decimals.
    EXPECT_EQ(screen.List1(0).List(0), "ROSSI MARIO              31 01/08/2024 05/08/2024 C    80,00");
    // 27 characters cover name and number, which is enough to tell the booking.
    EXPECT_EQ(screen.List1(0).List(1).substr(0, 27), "ROSSINI ANNA             32");
    EXPECT_EQ(screen.Label1(16).Caption(), "Nome Cliente         Numero Arrivo     Partenza   T Prezzo");
}

// "&Trova" by name finds every name that begins with the typed text: those
// going on with "´", an accented letter or "ÿ" too, and with a date the
// typed "*", "?" and "[" stand for themselves.
TEST_F(Ricerca, TrovaByNameFindsTheNamesBeginningWithTheTypedText) {
    files::SetWorkstation({1, 0, ""});
    // Raised before each use, so the names get the numbers 41 to 50 in the order written; the
    // expected numbers below depend on that order.
    int n = 40;
    // Several names are there to catch a wrong match. "AXB" would answer "a*" or "a?" if these
    // were taken as wildcards, "XY" would answer "[x]" if it were taken as a set of characters,
    // and "E" comes just after the names in D.
    for (const char* nome : {"D´AMICO", "DZ", "CAFFè", "CAFFÿ", "A*B", "AXB", "A?C", "[X]", "XY", "E"}) {
        ++n;
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", nome}, {"TipoPrenotazione", "C"},
                  {"Ditta", " "}, {"NVoucher", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"DataArrivo", "20240801"},
                  {"DataPartenza", "20240805"}, {"Prezzo", "80"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", std::to_string(100 + n)}});
    }
    struct Caso {
        const char *nome, *arrivo;
        std::vector<std::string> numeri;
    };
    // The names are typed in small letters and stored in capitals. "d" is tried both without and
    // with a date, and must give the same bookings each way.
    const Caso casi[] = {
        {"d", "", {"41", "42"}},
        {"caff", "", {"43", "44"}},
        {"d", "01/08/2024", {"41", "42"}},
        {"a*", "01/08/2024", {"45"}},
        {"a?", "01/08/2024", {"47"}},
        {"[x]", "01/08/2024", {"48"}},
    };
    // One screen serves all the cases, so each search must also replace the list left by the one
    // before.
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    for (const Caso& caso : casi) {
        ui.expectDialog("CosaCercare", [&caso](forms::Form& f) {
            auto& d = static_cast<CosaCercare&>(f);
            d.Text1(0).type(caso.arrivo);
            d.Text1(1).type(caso.nome);
            d.Combo1->select(8);  // "Tutte"
            d.Tasto(0).click();
        });
        screen.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        std::vector<std::string> trovati;
        // Characters 21 to 26 are the number column of a list line, trimmed because the number is
        // set to the right.
        for (int i = 0; i < screen.List1(0).ListCount(); ++i)
            trovati.push_back(text::Trim(screen.List1(0).List(i).substr(21, 6)));
        // Compares the whole list, so an extra booking fails as well as a missing one, and so does
        // a different order.
        EXPECT_EQ(trovati, caso.numeri) << caso.nome << " " << caso.arrivo;
    }
}

// "&Trova" by a number no booking can have (beyond a Long, or below 0) is
// refused in the dialog and lists nothing; a real number still finds its booking.
TEST_F(Ricerca, TrovaByANumberBeyondItsRangeIsRefused) {
    files::SetWorkstation({1, 0, ""});
    // Booking 31 matters for the last number tried below, which a cast to 32 bits would turn into
    // it.
    for (auto [n, nome] : {std::pair{31, "ROSSI MARIO"}, std::pair{32, "VERDI LUCA"}}) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", nome}, {"TipoPrenotazione", "C"},
                  {"Ditta", " "}, {"NVoucher", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"DataArrivo", "20240801"},
                  {"DataPartenza", "20240805"}, {"Prezzo", "80"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", std::to_string(100 + n)}});
    }
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // Pasted, as the box takes six characters typed.
    for (const char* numero : {"99999999999", "2147483648", "-5", "4294967327"}) {
        // 2147483648 is one more than the largest Long and -5 is below the range. 4294967327 is
        // 4294967296 + 31, so cut to 32 bits it would be 31 and find "ROSSI MARIO".
        SCOPED_TRACE(numero);
        ui.expectDialog("CosaCercare", [&](forms::Form& f) {
            auto& d = static_cast<CosaCercare&>(f);
            d.Text1(3).SetText(numero);
            d.Combo1->select(8);  // "Tutte"
            ui.expectMsgBox("Il Campo 'N. Prenotazione' accetta solo numeri interi da 0 a 2147483647!",
                            "Ricerca Prenotazioni", forms::vbOK, forms::vbExclamation);
            d.Tasto(0).click();
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
            // The refusal leaves the dialog open, so it is closed without a search and the list on
            // the screen must stay empty.
            d.Tasto(1).click();
        });
        screen.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(screen.List1(0).ListCount(), 0);
    }
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<CosaCercare&>(f);
        // The largest number allowed: no message is announced because it must be accepted, and the
        // list is empty just because no booking has it.
        d.Text1(3).SetText("2147483647");
        d.Combo1->select(8);
        d.Tasto(0).click();
    });
    screen.Tasto(3).click();
    EXPECT_EQ(screen.List1(0).ListCount(), 0);
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<CosaCercare&>(f);
        // After the refusals the same screen must still find a real booking, here the second one.
        d.Text1(3).type("32");
        d.Combo1->select(8);
        d.Tasto(0).click();
    });
    screen.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(screen.List1(0).ListCount(), 1);
    EXPECT_EQ(screen.List1(0).List(0).substr(0, 27), "VERDI LUCA               32");
}

// The number box goes through the one check as typed, at Enter and at
// "&Cerca": a text that is no whole booking number is refused naming the
// box, left as typed with the cursor in it, never cleaned into another
// number; a number as typed still finds its booking.
TEST_F(Ricerca, TrovaByANumberThatIsNoWholeNumberIsRefusedNamingTheBox) {
    files::SetWorkstation({1, 0, ""});
    // 12 and 125 are what careless cleaning would make of the texts below: "1 2" and "-12" would
    // become 12, "0.125" and "1.2.5" would become 125. A wrong reading would therefore list a
    // booking and not pass unnoticed.
    for (auto [n, nome] : {std::pair{12, "ROSSI MARIO"}, std::pair{125, "VERDI LUCA"}}) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NomeCliente", nome}, {"TipoPrenotazione", "C"},
                  {"Ditta", " "}, {"NVoucher", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"DataArrivo", "20240801"},
                  {"DataPartenza", "20240805"}, {"Prezzo", "80"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", std::to_string(100 + n)}});
    }
    const std::string campo = "Il Campo 'N. Prenotazione' ";
    const std::string interi = "accetta solo numeri interi da 0 a 2147483647!";
    // Three kinds of refusal: a text that is no number, a point that doesn't separate thousands,
    // and a readable number that is not whole or lies below 0. The third shares its message with
    // numbers beyond the range.
    const std::pair<const char*, std::string> casi[] = {
        {"12O", "non contiene un numero valido!"},
        {"1e2", "non contiene un numero valido!"},
        {"abc", "non contiene un numero valido!"},
        {"1 2", "non contiene un numero valido!"},
        {"0.125", "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola!"},
        {"1.2.5", "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola!"},
        {"12,5", interi},
        {"-12", interi}};
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    for (const auto& [testo, motivo] : casi) {
        SCOPED_TRACE(testo);
        ui.expectDialog("CosaCercare", [&](forms::Form& f) {
            auto& d = static_cast<CosaCercare&>(f);
            d.Text1(3).type(testo);
            ui.expectMsgBox(campo + motivo, "Ricerca Prenotazioni", forms::vbOK, forms::vbExclamation);
            d.Text1(3).pressEnter();
            // Verified here as well, so that the first message is known to come from Enter and not
            // from the click further down.
            ui.verifyAllExpectationsMet();
            // Text1_KeyPress checks the number before FormattaCampo runs; in the other order "abc"
            // would already stand here as "ABC".
            EXPECT_EQ(d.Text1(3).Text(), testo) << "left as typed";
            EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
            d.Combo1->select(8);  // "Tutte"
            // The same text meets the same message again, since "&Cerca" makes its own check and
            // doesn't rely on Enter having been pressed.
            ui.expectMsgBox(campo + motivo, "Ricerca Prenotazioni", forms::vbOK, forms::vbExclamation);
            d.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_EQ(d.ActiveControl(), &d.Text1(3));
            d.Tasto(1).click();
        });
        screen.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(screen.List1(0).ListCount(), 0);
    }
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<CosaCercare&>(f);
        // The accepted counterpart: Enter raises no message and moves to "&Cerca", and the search
        // lists booking 125 alone, not 12.
        d.Text1(3).type("125");
        d.Text1(3).pressEnter();
        EXPECT_EQ(d.ActiveControl(), &d.Tasto(0));
        d.Combo1->select(8);
        d.Tasto(0).click();
    });
    screen.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(screen.List1(0).ListCount(), 1);
    EXPECT_EQ(text::Trim(screen.List1(0).List(0).substr(21, 6)), "125");
}

// "Cam&bio" opens the room changes on the screen's from-date; a room typed
// in the room field is no booked room the guests could leave.
TEST_F(Ricerca, CambioFromTheBookingScreenStartsFromItsDate) {
    files::SetWorkstation({1, 0, ""});
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    screen.Text1(15).SetText("01/08/2024");
    // Filled in so that the empty room box checked in the dialog proves this value is not carried
    // over, while the date is.
    screen.Text1(18).SetText("101");
    ui.expectDialog("CambioCamera", [](forms::Form& f) {
        auto& w = static_cast<booking_records::CambioCamera&>(f);
        EXPECT_EQ(w.Text1(0).Text(), "01/08/2024");
        EXPECT_EQ(w.Text1(1).Text(), "");
        w.T(2).click();
    });
    screen.Tasto(14).click();
    ui.verifyAllExpectationsMet();
}

}  // namespace
