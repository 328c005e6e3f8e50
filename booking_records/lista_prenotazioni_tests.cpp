// The booking list built from the search record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_records/lista_prenotazioni.h"
#include "core/globals.h"
#include "platform/db/pg_attesa.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using booking_records::RigheListaPrenotazioni;
using core::G;

namespace {

// The pattern has to keep matching the name of the last test below, the one that counts round
// trips.
RIVIZIV_SERVER_TESTS("ListaPrenotazioni.AStatusListReads*");

// Each test stores headers with Testata and room rows with Camera in a data folder of its own,
// then reads them back through RigheListaPrenotazioni. The globals are reset before and after, so
// that no state passes from one test to the next.
class ListaPrenotazioni : public ::testing::Test {
protected:
    void SetUp() override { core::ResetGlobals(); }
    void TearDown() override { core::ResetGlobals(); }

    // Company and voucher default to one blank, not to an empty text, so a booking that gives
    // neither still has both columns filled.
    void Testata(int hotel, int numero, const char* nome, const char* tipo, const char* ditta = " ",
                 const char* voucher = " ") {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"NomeCliente", nome},
                  {"TipoPrenotazione", tipo}, {"Ditta", ditta}, {"NVoucher", voucher}});
    }
    // Dates are YYYYMMDD and the price is text with a decimal comma. The room number goes up at
    // each call, so two rows of one booking never share it, even on the same dates.
    void Camera(int hotel, int numero, const char* dal, const char* al, const char* prezzo = "0") {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"DataArrivo", dal},
                  {"DataPartenza", al}, {"Prezzo", prezzo}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", std::to_string(++stanza)}});
    }
    // "T" as a criterion does not mean status T: the first case of the selection test expects
    // bookings of status C, O, T and W from it.
    static core::Globals::Ricerca Criteri(std::string tipo = "T") {
        core::Globals::Ricerca c;
        c.CercaTipo = std::move(tipo);
        return c;
    }
    // Cuts out columns 22-27, counted from 0 as 21. The blanks stay, so booking 57 is expected as
    // four blanks and "57". A line shorter than 21 characters would make substr throw.
    static std::vector<std::string> Numeri(const std::vector<std::string>& righe) {
        std::vector<std::string> v;
        for (const auto& r : righe) v.push_back(r.substr(21, 6));
        return v;
    }

    TestDataFolder data;
    // The first room is 101. The framework builds a new fixture for each test, so the numbering
    // starts again.
    int stanza = 100;
};

TEST_F(ListaPrenotazioni, LineHasItsFixedColumns) {
    // The two leading blanks must go before the cut to 20 characters: cut first, the name would
    // end at "SAN" instead of "SANTA".
    Testata(1, 57, "  ROSSI MARIO DI SANTA CATERINA", "C");
    Camera(1, 57, "20240801", "20240805", "1234,5");
    Testata(1, 58, "BIANCHI", "O");
    Camera(1, 58, "20240802", "20240803");
    const auto righe = RigheListaPrenotazioni(Criteri(), "");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0], "ROSSI MARIO DI SANTA     57 01/08/2024 05/08/2024 C  1234,50");
    EXPECT_EQ(righe[1], "BIANCHI                  58 02/08/2024 03/08/2024 O     0,00");
    // find counts from 0, so 21 is column 22, where the number begins, and 52 is column 53, where
    // the price begins.
    EXPECT_EQ(booking_records::IntestazioneListaPrenotazioni.find("Numero"), 21u);
    EXPECT_EQ(booking_records::IntestazioneListaPrenotazioni.find("Prezzo"), 52u);
}

// A booking stored without rooms (its room taken by another workstation
// meanwhile) keeps one line with the room columns blank, by every search
// but a date's, so that it can be loaded, completed or cancelled.
TEST_F(ListaPrenotazioni, HeaderWalkGivesEveryRoomAndNumberOrDateOneLine) {
    Testata(1, 10, "ROSSI", "C");
    // The arrivals are stored out of date order, so that the first row found (3 August) is not the
    // earliest one.
    for (const char* dal : {"20240803", "20240801", "20240802"}) Camera(1, 10, dal, "20240810");
    Testata(1, 11, "SENZA CAMERE", "C");
    const auto tutte = RigheListaPrenotazioni(Criteri(), "");
    ASSERT_EQ(tutte.size(), 4u);
    // The blanks after the status are the separator and the eight price columns: the line keeps
    // its full 60 characters.
    EXPECT_EQ(tutte[3], "SENZA CAMERE             11                       C         ");

    auto perNumero = Criteri();
    perNumero.CercaNumero = 10;
    const auto una = RigheListaPrenotazioni(perNumero, "");
    ASSERT_EQ(una.size(), 1u);
    EXPECT_EQ(una[0].substr(28, 10), "03/08/2024");  // the first room row found
    perNumero.CercaNumero = 11;
    EXPECT_EQ(RigheListaPrenotazioni(perNumero, ""), std::vector<std::string>{tutte[3]});
    auto perNome = Criteri();
    perNome.CercaCliente = "SENZA";
    EXPECT_EQ(RigheListaPrenotazioni(perNome, ""), std::vector<std::string>{tutte[3]});

    auto perData = Criteri();
    perData.CercaData = "20240802";
    // Of the three rooms only the one arriving on 2 August matches. As a departure date it matches
    // none, since all three leave on the 10th.
    EXPECT_EQ(RigheListaPrenotazioni(perData, "Ok").size(), 1u);   // arrival
    EXPECT_EQ(RigheListaPrenotazioni(perData, "Ok1").size(), 0u);  // departure
}

TEST_F(ListaPrenotazioni, HotelsStatusNamesAndVoucherSelect) {
    Testata(1, 1, "ROSSI", "C", "ACME", "V-77");
    Camera(1, 1, "20240801", "20240802");
    Testata(1, 2, "ROSSINI", "O");
    Camera(1, 2, "20240801", "20240802");
    Testata(1, 3, "VERDI", "T");
    Camera(1, 3, "20240801", "20240802");
    Testata(1, 4, "NERI", "W");
    Camera(1, 4, "20240801", "20240802");
    Testata(2, 1, "ALTRO HOTEL", "C");
    Camera(2, 1, "20240801", "20240802");
    // Hotel 9999 holds the copies: its booking 5 is in no expected list, not even that of "Tutti".
    Testata(9999, 5, "COPIA", "C");
    Camera(9999, 5, "20240801", "20240802");

    struct Caso {
        const char* nome;
        core::Globals::Ricerca c;
        std::vector<std::string> attesi;
    };
    // Each case changes fresh criteria, so nothing set for one reaches another.
    auto con = [](auto f) {
        auto c = Criteri();
        f(c);
        return c;
    };
    // The second "     1" under "Tutti" is hotel 2's booking, as numbers repeat between hotels.
    // Voucher "77" finds "V-77", so it matches inside the text. In that case the name alone would
    // give booking 3 and the type alone booking 4, so getting booking 1 shows that both are
    // ignored.
    const std::vector<Caso> casi{
        {"hotel 1 before any choice", Criteri(), {"     1", "     2", "     3", "     4"}},
        {"type O takes O and T", Criteri("O"), {"     2", "     3"}},
        {"type * confirmed and optioned", Criteri("*"), {"     1", "     2"}},
        {"type W", Criteri("W"), {"     4"}},
        {"hotel chosen", con([](auto& c) { c.CercaHotel = "  2 - HOTEL DUE"; }), {"     1"}},
        {"every hotel but the copies", con([](auto& c) { c.CercaHotel = "Tutti"; }),
         {"     1", "     2", "     3", "     4", "     1"}},
        {"name range", con([](auto& c) { c.CercaCliente = "ROSSI"; }), {"     1", "     2"}},
        {"company range", con([](auto& c) { c.CercaDitta = "AC"; }), {"     1"}},
        {"voucher overrides name and type", con([](auto& c) {
             c.CercaVoucher = "77";
             c.CercaCliente = "VERDI";
             c.CercaTipo = "W";
         }),
         {"     1"}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(Numeri(RigheListaPrenotazioni(caso.c, "")), caso.attesi) << caso.nome;
}

TEST_F(ListaPrenotazioni, DateSearchMatchesNameBeginnings) {
    Testata(1, 1, "ROSSI", "C");
    Camera(1, 1, "20240801", "20240802");
    Testata(1, 2, "ROSSINI", "C");
    Camera(1, 2, "20240801", "20240802");
    // BROSSI contains "ROSS" but does not begin with it. The three arrivals are equal, so only the
    // name can leave it out.
    Testata(1, 3, "BROSSI", "C");
    Camera(1, 3, "20240801", "20240802");
    auto c = Criteri();
    c.CercaData = "20240801";
    c.CercaCliente = "ROSS";
    EXPECT_EQ(Numeri(RigheListaPrenotazioni(c, "Ok")), (std::vector<std::string>{"     1", "     2"}));
}

}  // namespace

// A name search reads the headers in name order and the rooms by booking; the
// list still runs by hotel and number, each booking's rooms in stored order.
TEST_F(ListaPrenotazioni, NameSearchKeepsHotelNumberAndStoredRoomOrder) {
    // By name the order would be ROSSETTI, ROSSI, ROSSINI, that is 7, 9, 4. The list must give 4
    // and 9 of hotel 1, then 7 of hotel 2.
    Testata(2, 7, "ROSSETTI", "C");
    Camera(2, 7, "20240905", "20240906");
    Testata(1, 9, "ROSSI", "C");
    for (const char* dal : {"20240803", "20240801", "20240802"}) Camera(1, 9, dal, "20240810");
    Testata(1, 4, "ROSSINI", "O");
    Camera(1, 4, "20240701", "20240702");
    Testata(1, 5, "BIANCHI", "C");
    Camera(1, 5, "20240701", "20240702");
    auto c = Criteri();
    c.CercaHotel = "Tutti";
    // Typed in lower case, it must still find the names stored in capitals.
    c.CercaCliente = "ross";
    const auto righe = RigheListaPrenotazioni(c, "");
    EXPECT_EQ(Numeri(righe), (std::vector<std::string>{"     4", "     9", "     9", "     9", "     7"}));
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[1].substr(28, 10), "03/08/2024");
    EXPECT_EQ(righe[2].substr(28, 10), "01/08/2024");
    EXPECT_EQ(righe[3].substr(28, 10), "02/08/2024");
}

// A list by status reads the headers it keeps, then their rooms only: its
// lines, and on the server its round trips, are the same however many
// bookings of other statuses the archive holds.
TEST_F(ListaPrenotazioni, AStatusListReadsOnlyTheRoomsOfItsBookings) {
    const bool server = !data.serverPrefix().empty();
    Testata(1, 3, "NERI", "W");
    Camera(1, 3, "20240801", "20240802");
    Camera(1, 3, "20240803", "20240804");
    // The bookings added later take numbers 10 to 309, between 3 and 900: reading rooms by the
    // range of numbers kept would bring theirs in too.
    Testata(1, 900, "BIANCHI", "W");
    Camera(1, 900, "20240805", "20240806");
    // A first list prepares what a workstation prepares once.
    RigheListaPrenotazioni(Criteri("W"), "");
    std::vector<std::string> prima;
    long long viaggiPrima = 0;
    int numero = 10;
    // The first pass, with no other bookings, sets the lines and trips that the pass with 300 more
    // must repeat.
    for (const int altre : {0, 300}) {
        SCOPED_TRACE(altre);
        for (int i = 0; i < altre; ++i, ++numero) {
            Testata(1, numero, "ROSSI", "C");
            Camera(1, numero, "20240801", "20240802");
        }
        // Taken after the rows are stored, so that the difference counts the list's own trips and
        // not those of the inserts.
        const db::pg::Traffico inizio = db::pg::TrafficoServer();
        const auto righe = RigheListaPrenotazioni(Criteri("W"), "");
        const long long viaggi = (db::pg::TrafficoServer() - inizio).viaggi;
        EXPECT_EQ(Numeri(righe), (std::vector<std::string>{"     3", "     3", "   900"}));
        if (altre == 0) {
            prima = righe;
            viaggiPrima = viaggi;
            continue;
        }
        EXPECT_EQ(righe, prima);
        if (server) {
            EXPECT_EQ(viaggi, viaggiPrima);
        }
    }
    if (server) {
        // Two trips are enough for one read of the headers and one of their rooms, however many
        // bookings are kept.
        EXPECT_LE(viaggiPrima, 2);
    }
}
