// The demo folder as a new user finds it: its bookings agree with the board,
// the counters and the price lists, and a booking typed on the booking screen
// gets a room, its price and its deposit schedule, and is found again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "occupancy/riconta.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace {

using namespace std::chrono;
using booking_screen::RigaCameraPreno;
using booking_screen::RIVizivNDT;

// Member order matters here: the folder object is constructed before the constructor body fills
// it, and the destructor body clears the globals while the folder still exists. Each test gets its
// own fixture, so bookings written by one test are not in the folder of the next.
class Demo : public ::testing::Test {
protected:
    // The summary is assigned in the body rather than in an initializer list, so that CreaDemo
    // runs only once the TestDataFolder member has been constructed.
    Demo() { riepilogo = demo::CreaDemo(); }
    ~Demo() override { core::ResetGlobals(); }

    // The board and counters against a recount of the stored bookings.
    std::vector<std::string> Differenze() {
        // The hotel is set here because a test may have reset the globals, or let the screen
        // change them, before asking for the recount.
        core::G().NumeroHotel = demo::Hotel;
        return occupancy::DifferenzeOccupazione(demo::Hotel, demo::Aaaammgg(demo::Oggi()),
                                                demo::Aaaammgg(demo::Oggi() + days{400}));
    }
    static sys_days Giorno(const std::string& aaaammgg) {
        // Splits the number by division: 20250314 gives 2025, then 202503 % 100 = 3, then 14. An
        // empty or non-numeric date makes stoi throw, which fails the test.
        const int n = std::stoi(aaaammgg);
        return sys_days{year{n / 10000} / (n / 100 % 100) / (n % 100)};
    }
    // A stay's price night by night from the calendar's price lists.
    static text::Currency PrezzoSoggiorno(const std::string& trattamento, sys_days dal, sys_days al) {
        long euro = 0;
        // The departure day is excluded, so a stay from the 10th to the 13th adds three nights.
        // The list is looked up again for each night, so a stay that crosses a season change adds
        // prices from both lists.
        for (sys_days g = dal; g < al; g += days{1})
            euro += demo::PrezzoNotte(demo::ListinoDelGiorno(demo::Aaaammgg(g)), trattamento);
        return text::Currency(euro);
    }

    TestDataFolder data;
    demo::Riepilogo riepilogo;
};

TEST_F(Demo, TheHotelHasItsCodesAndBookingsOfEveryStatusThatAgreeWithBoardAndPrices) {
    EXPECT_EQ(data.count("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = 1"), 40);
    std::set<std::string> piani, tipi;
    for (auto& c : data.rows("NumeriCamere.mdb", "NumeriCamere")) {
        // The first character of the room number is taken as the floor, so room 101 counts for
        // floor 1.
        piani.insert(c["NumeroCamera"].AsString().substr(0, 1));
        tipi.insert(c["TipoCamera"].AsString());
    }
    EXPECT_EQ(piani, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(tipi, (std::set<std::string>{"SGL", "DBL", "TRP", "SUI"}));
    EXPECT_EQ(data.count("Arrangiamenti.mdb", "NomiArrangiamenti", "NumeroHotel = 1"), 26)
        << "room only, and three boards for one to four persons; each also for the suites";
    EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari", "NumeroHotel = 1"), 2);
    EXPECT_EQ(data.count("AnagraficaHotels.mdb", "AnagraficaHotels"), 2) << "the second hotel stays";
    EXPECT_GT(data.count("Allotments.mdb", "Riserva", "TipoDitta = 'D' and CodiceDitta = ?", {demo::CodiceDittaAllotment}), 0);
    EXPECT_GT(data.count("Allotments.mdb", "Riserva", "CamereUtilizzate > 0"), 0) << "rooms drawn from the block";
    EXPECT_GT(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "CodiceDitta > 0 and TipoPrenotazione = 'C'"), 0);
    EXPECT_GT(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "CodiceAgenzia > 0"), 0);

    std::map<std::string, int> stati;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"))
        ++stati[t["TipoPrenotazione"].AsString()];
    // Indexing the map with a status that no booking has yields 0, so a missing status is reported
    // by its letter instead of throwing.
    for (const char* s : {"C", "O", "T", "D", "W", "I", "A", "P", "R"}) EXPECT_GT(stati[s], 0) << s;
    EXPECT_EQ(riepilogo.prenotazioni, 40);
    EXPECT_EQ(stati["A"], riepilogo.annullate);
    auto contatore = data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 1");
    ASSERT_EQ(contatore.size(), 1u);
    // The block takes a number from the same counter as the bookings. With 40 bookings the counter
    // stands at 41, which is why the booking typed on the screen in the last test expects 42.
    EXPECT_EQ(contatore[0]["PrenotazioniHotel"].AsLong(), riepilogo.prenotazioni + 1) << "the bookings and the block";

    // Every booked room is priced from the calendar's lists; the long-stay
    // offer takes 10 % off the eighth night on.
    int righe = 0, scontate = 0;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione <> 'R'")) {
        SCOPED_TRACE(c["NumeroPrenotazione"].AsString() + " " + c["NumeroCamera"].AsString());
        ++righe;
        EXPECT_FALSE(text::Trim(c["NumeroCamera"].AsString()).empty()) << "every room has its number";
        const sys_days dal = Giorno(c["DataArrivo"].AsString()), al = Giorno(c["DataPartenza"].AsString());
        const std::string trattamento = text::Trim(c["Trattamento"].AsString());
        // The board counts the meals of the room's persons.
        const std::string pensione = trattamento.substr(0, 2);
        // Rebuilds the code from its two-letter board, the persons stored on the row and whether
        // an S stands in third place. A code made for a different number of persons than the row
        // holds fails here, and would also make the meal counts wrong.
        EXPECT_EQ(trattamento, demo::SiglaArrangiamento(pensione, static_cast<int>(c["NumeroPersone"].AsLong()),
                                                        trattamento.size() > 2 && trattamento[2] == 'S'));
        // The row's price is that of the arrival night alone, even when later nights fall under
        // another list; only the total follows the calendar through the whole stay.
        EXPECT_EQ(c["Prezzo"].AsCurrency(), text::Currency(demo::PrezzoNotte(demo::ListinoDelGiorno(demo::Aaaammgg(dal)), trattamento)));
        const text::Currency listino = PrezzoSoggiorno(trattamento, dal, al);
        // Seven nights hold no discounted night, so the total must equal the list exactly. From
        // eight nights on at least one night is reduced, so the total must be lower.
        if ((al - dal).count() < 8) {
            EXPECT_EQ(c["Totale"].AsCurrency(), listino);
        } else {
            EXPECT_LT(c["Totale"].AsCurrency(), listino);
            ++scontate;
        }
    }
    // A booking may have several room rows, so the rows can outnumber the bookings but not fall
    // below them.
    EXPECT_GE(righe, riepilogo.prenotazioni);
    // Makes sure the long-stay branch above was really taken; without such a stay in the demo data
    // the discount would go unchecked.
    EXPECT_GT(scontate, 0);
    // The confirmed bookings carry the standard deposit terms' two instalments.
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione = 'C'"))
        EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?",
                             {t["NumeroPrenotazione"]}),
                  2)
            << t["NumeroPrenotazione"].AsString();

    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // differences themselves.
    EXPECT_EQ(Differenze(), std::vector<std::string>{});
}

TEST_F(Demo, TheSameDayGivesTheSameFolder) {
    // Flattens each room row to one string of number, room, dates, status and total. The strings
    // stay in the order the rows are read, so a changed order counts as a difference too.
    const auto prenotazioni = [&] {
        std::vector<std::string> out;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione"))
            out.push_back(c["NumeroPrenotazione"].AsString() + " " + c["NumeroCamera"].AsString() + " " +
                          c["DataArrivo"].AsString() + " " + c["DataPartenza"].AsString() + " " +
                          c["TipoPrenotazione"].AsString() + " " + c["Totale"].AsString());
        return out;
    };
    const std::vector<std::string> prima = prenotazioni();
    TestDataFolder altra;
    demo::CreaDemo();
    EXPECT_EQ(prenotazioni(), prima);
}

// A new user's first booking, typed field by field with Enter.
TEST_F(Demo, ABookingTypedOnTheScreenGetsARoomItsPriceAndDepositsAndIsFoundAgain) {
    // Three nights of low season, far enough for both instalments.
    sys_days arrivo = demo::Oggi() + days{45};
    // The arrival and departure days must both be low season, since the expected total is three
    // times one night's price. Starting 45 days ahead leaves the second instalment, due 30 days
    // before arrival, at least 15 days in the future.
    while (demo::ListinoDelGiorno(demo::Aaaammgg(arrivo)) != "BASSA" ||
           demo::ListinoDelGiorno(demo::Aaaammgg(arrivo + days{3})) != "BASSA")
        arrivo += days{1};
    const std::string dal = demo::Ggmmaaaa(arrivo), al = demo::Ggmmaaaa(arrivo + days{3});
    const int prezzoNotte = demo::PrezzoNotte("BASSA", "BB");
    // If both prices were equal, the later check of the price field could not tell whether the
    // screen had used the list or the rack rate.
    ASSERT_NE(prezzoNotte, demo::PrezzoNotte("", "BB")) << "the list's price is not the rack rate";

    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    // The user starts in the name and presses Enter in every field, typing
    // where the booking needs it; each Enter must land on the next field.
    const auto invio = [&](forms::Control& campo, const std::string& testo) {
        SCOPED_TRACE(campo.describe());
        // An ASSERT inside a lambda leaves only the lambda, so after a wrong focus the test goes
        // on to the next field and may report further failures that follow from the first.
        ASSERT_EQ(s.ActiveControl(), &campo) << "Enter moves along the card";
        // An empty text means that the field keeps whatever the screen has put there and only gets
        // Enter. Otherwise the field is cleared first, so that the typing does not mix with a
        // default value.
        if (!testo.empty()) {
            campo.SetText("");
            campo.type(testo);
        }
        campo.pressEnter();
        ui.verifyAllExpectationsMet();
    };
    invio(s.Text1(0), "verdi francesca");
    // The numbers are control indexes listed in the order the focus visits them, which is not
    // numerical. A change to the screen's field order must be repeated in these lists.
    for (int campo : {1, 2, 24, 26, 3}) invio(s.Text1(campo), "");
    invio(s.Text1(4), "2");
    for (int campo : {5, 6, 7, 8, 9}) invio(s.Text1(campo), "");
    invio(s.Text1(27), demo::Calendario);
    invio(*s.Combo1, "");
    for (int campo : {11, 30, 12, 13, 14, 32, 25, 34, 42}) invio(s.Text1(campo), "");
    invio(s.Text1(15), dal);
    invio(s.Text1(31), "3");
    EXPECT_EQ(s.Text1(16).Text(), al) << "the departure follows the nights";
    invio(s.Text1(16), "");
    invio(s.Text1(17), "1");
    // F1 on the room lists the rooms free for the period.
    s.Text1(18).pressKey(112);
    EXPECT_EQ(s.Label1(16).Caption(), "Lista camere disponibili");
    int doppie = 0;
    // Counts the lines whose three characters from column 8 are the double room code; a change to
    // the layout of the list line would bring the count to zero.
    for (int i = 0; i < s.List1(0).ListCount(); ++i) doppie += text::Mid(s.List1(0).List(i), 8, 3) == "DBL";
    EXPECT_GT(doppie, 10);
    // The focus check in this call also proves that F1 left the user on the room field.
    invio(s.Text1(18), "");  // no room: the screen will find one
    invio(s.Text1(19), "DBL");
    invio(s.Text1(20), "2");
    invio(s.Text1(21), "BB");
    invio(s.Text1(28), "");  // one night a charge
    ASSERT_EQ(s.ActiveControl(), &s.Text1(22));
    EXPECT_EQ(text::Trim(s.Text1(22).Text()), std::to_string(prezzoNotte) + ",00") << "the night's price from the list";
    // The button is clicked from the price field in place of Enter, and it puts the room line into
    // the list.
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 1);

    // Both answers are queued before the line is selected, because the questions come up while the
    // selection is being handled. The first question has its second button as default, so Yes is a
    // deliberate choice here.
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes, forms::vbQuestion);
    s.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    // The count is still one: the assignment rewrites the selected line with its room and does not
    // add another.
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    const RigaCameraPreno riga = RigaCameraPreno::Parse(s.List1(2).List(0));
    ASSERT_FALSE(riga.NumeroCamera.empty()) << "a room was assigned";
    EXPECT_EQ(riga.TipoCamera, "DBL");
    EXPECT_EQ(riga.Arrangiamento, "BB");
    EXPECT_EQ(s.Combo6->Text(), demo::TerminiCaparra) << "the hotel's standard deposit terms";

    // The counter already covers the demo bookings and the block, so the next number is two above
    // the bookings: 40 + 1 + 1 = 42.
    const int32_t numero = riepilogo.prenotazioni + 2;
    // The handler runs while the save button's click is being processed, so it has to be
    // registered first; the carriage return in the typed text acts as Enter in the operator
    // dialog.
    ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
    ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    // Three nights are too few for the long-stay discount, and with a single room the price on the
    // booking's header must equal the room's total.
    const text::Currency totale(3 * prezzoNotte);
    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0]["NumeroCamera"].AsString()), riga.NumeroCamera);
    EXPECT_EQ(camere[0]["Totale"].AsCurrency(), totale);
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), totale);
    EXPECT_EQ(testata[0]["TipoPrenotazione"].AsString(), "C");
    // 30 % at once (in whole euros, rounded down), the rest of the price 30 days before arrival.
    std::vector<std::string> caparre;
    for (auto& c : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = ?", {numero}))
        caparre.push_back(c["DataScadenza"].AsString() + " " + c["Importo"].AsCurrency().ToString());
    // Each string starts with its date as year, month and day, so sorting as text puts the
    // instalments in order of due date, with today's first.
    std::sort(caparre.begin(), caparre.end());
    // Multiplying before dividing keeps the integer arithmetic exact up to the final rounding. At
    // 75 a night, 225 * 30 / 100 gives 67, and the second instalment is the remaining 158.
    const long acconto = 3 * prezzoNotte * 30 / 100;
    EXPECT_EQ(caparre, (std::vector<std::string>{
                           demo::Aaaammgg(demo::Oggi()) + " " + text::Currency(acconto).ToString(),
                           demo::Aaaammgg(arrivo - days{30}) + " " + (totale - text::Currency(acconto)).ToString()}));

    // Found again by the name with "&Trova".
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("verdi");
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    int trovata = -1;
    // The booking is recognised by its number, cut from six columns of the list line and trimmed,
    // because a search by name may return other guests as well.
    for (int i = 0; i < s.List1(0).ListCount(); ++i)
        if (text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(numero)) trovata = i;
    // Stops the test before the selection below could be made with index -1.
    ASSERT_GE(trovata, 0) << "the booking is in the list of \"Trova\"";
    s.List1(0).select(trovata);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroPrenotazione, numero);
    // The name was typed in small letters and comes back in capitals, so this also checks the
    // conversion made by the screen.
    EXPECT_EQ(s.Text1(0).Text(), "VERDI FRANCESCA");
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(RigaCameraPreno::Parse(s.List1(2).List(0)).NumeroCamera, riga.NumeroCamera);

    // The recount runs again now that the screen has saved a booking, so a save that stored the
    // rows without updating the board and counters to match would show here.
    EXPECT_EQ(Differenze(), std::vector<std::string>{});
}

}  // namespace
