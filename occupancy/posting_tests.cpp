// Posting a booking into the board and the counters.
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "occupancy/test_helpers.h"
#include "platform/db/pg_attesa.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"

namespace occupancy {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Posting.RowsMeetingInOneMonthRecordEditItInTurnAndStoreItOnce");

// Fixture of the posting tests. Each test stores a booking as a header (Testata) and room rows
// (Riga), runs AggiornaDisponibilita with 1 to post or 0 to take out, then reads single days back
// with Board and Counter. Posting is not idempotent on the counters: a second call with 1 counts
// the booking again.
class Posting : public test::Occupazione {
protected:
    // These quantities are what a new counters record has free on a day, so the expected `Libere`
    // figures start from 10 for DBL and 5 for SGL.
    Posting() {
        Tipo("DBL", 10);
        Tipo("SGL", 5);
    }
    // Parametri.txt with line 52 set.
    void Parametro52(const std::string& valore) {
        std::vector<std::string> righe(60, "N");
        righe[51] = valore;
        data.writeText("Parametri.txt", righe);
    }
    // A contract day of an allotment block.
    void Contratto(int32_t blocco, const std::string& giorno, const std::string& tipo, long totale, long nonUsate,
                   const std::string& scaduto, long titolare = 35, const std::string& camera = " ") {
        // The used rooms are derived so that used plus unused equals the total: a total of 4 with
        // 3 unused stores 1 used. The default holder 35 is the company code the booking in the
        // status test carries.
        data.add("Allotments.mdb", "Riserva",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", blocco}, {"TipoDitta", "D"}, {"CodiceDitta", titolare},
                  {"TipoCamere", tipo}, {"DataAllotments", giorno}, {"NumeroCamera", camera}, {"TotaleCamere", totale},
                  {"CamereUtilizzate", totale - nonUsate}, {"CamereNonUtilizzate", nonUsate}, {"Scaduto", scaduto}});
    }
};

// The stay from 30 April to 2 May has two nights, 30 April and 1 May, so one room row must edit
// two board records and two counters records.
TEST_F(Posting, ABookingGoesOnTheBoardAcrossTheMonthEnd) {
    Testata(42, "O");
    Riga(42, "12", "DBL", 1, "20240430", "20240502", "O");
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 1}, {"Tipo", "OPZIO"}, {"Utente", " "}, {"Codice", 0}, {"Rosso", 0}, {"Verde", 205}, {"Blu", 0}});
    AggiornaDisponibilita("P", 42, 1);

    // A board key is year, month and room: "20240412" is room 12 in April 2024, not the 12th of
    // April. The name is cut in pieces of three characters, one a night, and runs on across the
    // month end: " RO" on 30 April, "SSI" on 1 May.
    for (const auto& [amc, giorno, pezzo] :
         {std::tuple{"20240412", 30, " RO"}, std::tuple{"20240512", 1, "SSI"}}) {
        EXPECT_EQ(Board(amc, "Uso", giorno), "P");
        EXPECT_EQ(Board(amc, "Codice", giorno), "   42");
        EXPECT_EQ(Board(amc, "Cliente", giorno), pezzo);
        EXPECT_EQ(Board(amc, "Red", giorno) + Board(amc, "Green", giorno) + Board(amc, "Blue", giorno), "000205000");
    }
    EXPECT_EQ(Board("20240412", "Uso", 29), " ");
    EXPECT_EQ(Board("20240512", "Uso", 2), " ");
    // The counters key is year, month and type. One room under option takes one from the 10 free
    // and adds one to `Opzionate`, on the nights alone: the 29th and the departure on 2 May still
    // read 10.
    EXPECT_EQ(Counter("202404DBL", "Libere", 30), 9);
    EXPECT_EQ(Counter("202404DBL", "Opzionate", 30), 1);
    EXPECT_EQ(Counter("202404DBL", "Libere", 29), 10);
    EXPECT_EQ(Counter("202405DBL", "Libere", 1), 9);
    EXPECT_EQ(Counter("202405DBL", "Libere", 2), 10);
    EXPECT_FALSE(Esiste("Monitor", "20240612"));
}

// Both tables walk the nights across month and year ends with the length of
// the walked year's February, and make no record for a departure on the 1st.
TEST_F(Posting, BoardAndCountersWalkTheSameNights) {
    using Giorni = std::vector<std::pair<const char*, int>>;  // "YYYYMM", day
    // `notti` are days that must be posted, `liberi` days that must stay untouched in records that
    // exist, and `senzaRecord` months that must have no record. The cases use different rooms but
    // share the DBL counters, so their stays must not overlap, or a night would read less than 9
    // free.
    struct Caso {
        const char *arrivo, *partenza, *camera;
        Giorni notti, liberi;
        std::vector<const char*> senzaRecord;
    } casi[] = {
        {"20240430", "20240502", "12", {{"202404", 30}, {"202405", 1}}, {{"202404", 29}, {"202405", 2}}, {}},
        {"20240628", "20240701", "14", {{"202406", 28}, {"202406", 30}}, {{"202406", 27}}, {"202407"}},
        {"20241230", "20250102", "16", {{"202412", 31}, {"202501", 1}}, {{"202501", 2}}, {}},
        {"20240227", "20240301", "18", {{"202402", 28}, {"202402", 29}}, {{"202402", 30}}, {"202403"}},
        {"20230227", "20230302", "20", {{"202302", 28}, {"202303", 1}}, {{"202302", 29}, {"202303", 2}}, {}},
        {"20261230", "20270302", "22", {{"202612", 31}, {"202701", 31}, {"202702", 28}, {"202703", 1}},
         {{"202702", 29}, {"202702", 30}}, {}},
    };
    int32_t n = 60;
    for (const Caso& c : casi) {
        Testata(n, "C");
        Riga(n, c.camera, "DBL", 1, c.arrivo, c.partenza, "C");
        AggiornaDisponibilita("P", n, 1);
        for (const auto& [mese, g] : c.notti) {
            EXPECT_EQ(Board(mese + std::string(c.camera), "Uso", g), "C") << c.arrivo << " " << mese << g;
            EXPECT_EQ(Counter(mese + std::string("DBL"), "Libere", g), 9) << c.arrivo << " " << mese << g;
        }
        for (const auto& [mese, g] : c.liberi) {
            // Five blanks mean a slot no booking has written, while a night taken out reads
            // "00000". Slots past the end of the month, such as 30 February, exist too, since a
            // text has 31 of them, and must stay as new.
            EXPECT_EQ(Board(mese + std::string(c.camera), "Codice", g), "     ") << c.arrivo << " " << mese << g;
            EXPECT_EQ(Counter(mese + std::string("DBL"), "Libere", g), 10) << c.arrivo << " " << mese << g;
        }
        // A departure on the 1st has its last night in the month before: the stay from 28 June to
        // 1 July ends on the night of 30 June, so July must get neither a board nor a counters
        // record.
        for (const char* mese : c.senzaRecord) {
            EXPECT_FALSE(Esiste("Monitor", mese + std::string(c.camera))) << c.arrivo;
            EXPECT_FALSE(Esiste("DisponibilitàTipi", mese + std::string("DBL"))) << c.arrivo;
        }
        ++n;
    }
}

// Each status, with and without the option letters: posting changes what
// the status says, taking out gives every counter back and leaves the
// booking's nights free, and other rooms' records are not touched.
struct CasoStato {
    const char* nome;
    const char* stato;
    const char* scaduto;  // contract days of the allotment the booking draws on
    // Whether posting must write a board record for room 12. When false, the test requires that
    // the record does not exist, and `uso` is not looked at.
    bool tabellone;
    const char* uso;
    // counters on 11 May after posting: DBL free, confirmed, optioned, allotment; SGL allotment
    long dblLibere, dblConfermate, dblOpzionate, dblAllotment, sglAllotment;
};

// Runs each status case once for each option string, so the same counters are expected with and
// without the options; what the '*' changes, the usage of the contract days, is worked out inside
// the test.
class PostingStati : public Posting, public ::testing::WithParamInterface<std::tuple<CasoStato, const char*>> {};

TEST_P(PostingStati, PostingAndTakingOutAreInverses) {
    const auto& [c, opzioni] = GetParam();
    core::G().CodiceAssistenza = opzioni;
    // Other bookings of both types keep the month records alive.
    Testata(7, "C");
    // Booking 7 holds one DBL over the whole tested stay, so before booking 42 is posted 11 May
    // reads 9 free and 1 confirmed. The figures of the cases start from there, not from 10 and 0.
    Riga(7, "99", "DBL", 1, "20240509", "20240515", "C");
    Testata(8, "C");
    Riga(8, "98", "SGL", 1, "20240509", "20240515", "C");
    AggiornaDisponibilita("P", 7, 1);
    AggiornaDisponibilita("P", 8, 1);

    const std::string stato = c.stato;
    Testata(42, stato, {{"CodiceAllotment", stato == "D" ? 120 : 0}, {"Operatore", stato == "D" ? "D" : " "},
                        {"CodiceDitta", 35}, {"Ditta", "ACME"}, {"CodiceAgenzia", 5}, {"Agenzia", "VIAGGI"}});
    // The type is stored with trailing blanks and must still land in the record "202405DBL". The
    // row asks for two rooms over the nights of 10, 11 and 12 May.
    Riga(42, "12", "DBL   ", 2, "20240510", "20240513", stato);
    if (stato == "D") {
        // Ties the DBL room of the booking to the SGL type of the allotment. That is why a live
        // contract day lowers the SGL `Allotment` counter, while the confirmed rooms are counted
        // under DBL.
        data.add("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCamera", "12"}, {"TipoCameraPre", "DBL"},
                  {"TipoCameraAll", "SGL"}});
        for (const char* g : {"20240510", "20240511", "20240512", "20240513"}) Contratto(120, g, "SGL", 4, 3, c.scaduto);
    }
    // An allotment block is its own contract, so its days carry the booking's number 42 and not
    // 120. The counters follow the contract day, not the row's two rooms: 4 in total leave 9 - 4 =
    // 5 free, and the 3 unused go to `Allotment`.
    if (stato == "R")
        for (const char* g : {"20240510", "20240511", "20240512"}) Contratto(42, g, "DBL", 4, 3, " ");
    // Taken after bookings 7 and 8 and before 42, so that it holds the state that taking 42 out
    // must bring back. `first` has the board records, `second` the counters.
    const auto prima = Fotografia();
    const auto riservaPrima = data.rows("Allotments.mdb", "Riserva");

    AggiornaDisponibilita("P", 42, 1);
    EXPECT_EQ(Counter("202405DBL", "Libere", 11), c.dblLibere);
    EXPECT_EQ(Counter("202405DBL", "Confermate", 11), c.dblConfermate);
    EXPECT_EQ(Counter("202405DBL", "Opzionate", 11), c.dblOpzionate);
    EXPECT_EQ(Counter("202405DBL", "Allotment", 11), c.dblAllotment);
    EXPECT_EQ(Counter("202405SGL", "Allotment", 11), c.sglAllotment);
    EXPECT_EQ(Counter("202405DBL", "Libere", 13), 9);  // the departure day is not a night
    if (c.tabellone) {
        EXPECT_EQ(Board("20240512", "Uso", 10), c.uso);
        EXPECT_EQ(Board("20240512", "Codice", 12), "   42");
    } else {
        EXPECT_FALSE(Esiste("Monitor", "20240512"));
    }
    // The contract days' usage moves only for a booking drawing on an allotment and with '*' among
    // the options. With both, the two rooms raise the used ones from 1 to 3; otherwise they stay
    // at 1.
    const bool usa = stato == "D" && std::string(opzioni).find('*') != std::string::npos;
    // Most statuses store no contract days, so the rows are checked for being empty before the
    // first one is read.
    const long usate = data.rows("Allotments.mdb", "Riserva", "DataAllotments = ?", {"20240511"}).empty()
                           ? 0
                           : data.rows("Allotments.mdb", "Riserva", "DataAllotments = ?", {"20240511"})[0]
                                 .at("CamereUtilizzate").AsLong();
    if (stato == "D") {
        EXPECT_EQ(usate, usa ? 3 : 1);
    }

    AggiornaDisponibilita("P", 42, 0);
    const auto dopo = Fotografia();
    EXPECT_EQ(dopo.second, prima.second);  // every counter as it was
    auto monitor = dopo.first;
    // Taking out blanks the nights but keeps the record that posting made, so room 12's May record
    // is left out of the comparison. It is checked day by day below, and the other rooms' records
    // must equal the snapshot.
    std::erase_if(monitor, [](const auto& r) { return r.at("AMC").AsString() == "20240512"; });
    EXPECT_EQ(monitor, prima.first);
    if (c.tabellone) {
        // The nights 10 to 12 keep "00000" as their code, the mark of a night taken out, and the
        // other days keep the five blanks of a new record. The name piece and the red value, three
        // characters each, must be blank on all 31 days.
        for (int g = 1; g <= 31; ++g) {
            EXPECT_EQ(Board("20240512", "Uso", g), " ");
            EXPECT_EQ(Board("20240512", "Codice", g), g >= 10 && g <= 12 ? "00000" : "     ") << g;
            EXPECT_EQ(Board("20240512", "Cliente", g) + Board("20240512", "Red", g), "      ");
        }
    }
    auto riservaDopo = data.rows("Allotments.mdb", "Riserva");
    // Rows are matched by position, and just the two usage columns are compared. For a status
    // without contract days there is nothing to loop over.
    for (size_t i = 0; i < riservaDopo.size(); ++i) {
        EXPECT_EQ(riservaDopo[i].at("CamereUtilizzate"), riservaPrima[i].at("CamereUtilizzate"));
        EXPECT_EQ(riservaDopo[i].at("CamereNonUtilizzate"), riservaPrima[i].at("CamereNonUtilizzate"));
    }
}

// Figures for 11 May, from 9 free and 1 confirmed. Two confirmed rooms give 7 and 3; two optioned
// give 7 free and 2 optioned. Drawing on a live contract leaves 9 free and takes 2 from the SGL
// allotment, 0 - 2 = -2; once the day is expired ("S") the rooms come from the free ones instead,
// 9 - 2 = 7.
const CasoStato casiStato[] = {
    {"C", "C", "", true, "C", 7, 3, 0, 0, 0},
    {"O", "O", "", true, "P", 7, 1, 2, 0, 0},
    {"T", "T", "", true, "P", 7, 1, 2, 0, 0},
    // Statuses that hold no room post nothing, as the free-room check finds them.
    {"W", "W", "", false, "", 9, 1, 0, 0, 0},
    {"I", "I", "", false, "", 9, 1, 0, 0, 0},
    {"A", "A", "", false, "", 9, 1, 0, 0, 0},
    {"P", "P", "", false, "", 9, 1, 0, 0, 0},
    {"DLive", "D", " ", true, "C", 9, 3, 0, 0, -2},
    {"DExpired", "D", "S", true, "C", 7, 3, 0, 0, 0},
    {"R", "R", "", true, "R", 5, 1, 0, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Stati, PostingStati, ::testing::Combine(::testing::ValuesIn(casiStato), ::testing::Values("", "12*")),
                         [](const auto& info) {
                             // The suffix keeps the names apart, as GoogleTest requires: the case
                             // "C" runs as "C" and as "CWithOptions".
                             return std::string(std::get<0>(info.param).nome) +
                                    (std::string(std::get<1>(info.param)).empty() ? "" : "WithOptions");
                         });

TEST_F(Posting, TakingOutLeavesAnotherBookingsNights) {
    Testata(42, "C");
    // Booking 42 has the nights 10 to 14 and booking 43 the nights 13 to 17, so they meet on 13
    // and 14 May.
    Riga(42, "12", "DBL", 1, "20240510", "20240515", "C");
    Testata(43, "O", {{"NomeCliente", "BIANCHI"}});
    Riga(43, "12", "DBL", 1, "20240513", "20240518", "O");
    AggiornaDisponibilita("P", 42, 1);
    AggiornaDisponibilita("P", 43, 1);  // an overbooking writes over 13 and 14 May
    AggiornaDisponibilita("P", 42, 0);
    // Taking out clears a night only while it still carries the booking's own number. Nights 13
    // and 14 belong to 43 by now, so just 10 to 12 are freed.
    for (int g = 10; g <= 12; ++g) EXPECT_EQ(Board("20240512", "Codice", g), "00000") << g;
    for (int g = 13; g <= 17; ++g) {
        EXPECT_EQ(Board("20240512", "Codice", g), "   43") << g;
        EXPECT_EQ(Board("20240512", "Uso", g), "P") << g;
    }
    EXPECT_EQ(Board("20240512", "Cliente", 13), " BI");
    // The counters do not depend on who owns the cell: 42 gives back all its nights, 14 May
    // included. That day goes from 8 to 9 because 43 still holds a room, and 12 May returns to 10.
    EXPECT_EQ(Counter("202405DBL", "Libere", 14), 9);
    EXPECT_EQ(Counter("202405DBL", "Libere", 12), 10);
    // Taking out a booking that is not on the board creates no record.
    Testata(44, "C");
    Riga(44, "14", "DBL", 1, "20240610", "20240612", "C");
    AggiornaDisponibilita("P", 44, 0);
    EXPECT_FALSE(Esiste("Monitor", "20240614"));
}

// Two stays of one room in one month, and two rooms of one type: each month
// record is read once, edited by every stay in turn, and stored once, with
// the records already there stored together and a new one made whole.
TEST_F(Posting, RowsMeetingInOneMonthRecordEditItInTurnAndStoreItOnce) {
    // Booking 71 is posted first so that the May records of room 12 and of DBL already exist.
    // Posting 70 then has two records to store over and one, room 14's, to make new.
    Testata(71, "C");
    Riga(71, "12", "DBL", 1, "20240520", "20240521", "C");
    AggiornaDisponibilita("P", 71, 1);
    Testata(70, "C");
    Riga(70, "12", "DBL", 1, "20240503", "20240505", "C");
    Riga(70, "12", "DBL", 1, "20240510", "20240512", "C");
    Riga(70, "14", "DBL", 1, "20240503", "20240504", "C");
    // The traffic counter is cumulative, so it is read right before the call and the difference
    // taken. The count is checked only when the tests run on a server.
    const db::pg::Traffico prima = db::pg::TrafficoServer();
    AggiornaDisponibilita("P", 70, 1);
    // Header, rows and the guest list together; the colour with the records
    // of room 12, room 14 (none) and the type; the posting's lock; the two
    // there stored together, the new one made; the commit.
    if (!TestServerBackend().empty()) { EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 6); }
    for (int g : {3, 4, 10, 11}) EXPECT_EQ(Board("20240512", "Codice", g), "   70") << g;
    EXPECT_EQ(Board("20240512", "Codice", 20), "   71");
    EXPECT_EQ(Board("20240512", "Uso", 5), " ");
    EXPECT_EQ(Board("20240514", "Codice", 3), "   70");
    EXPECT_EQ(Board("20240514", "Uso", 4), " ");
    // Free DBL rooms by day: on the 3rd rooms 12 and 14 are both taken, 10 - 2 = 8; on the 4th
    // room 14 has left, so 9; the 5th and 12th are departures. The 20th is booking 71's night. All
    // rows are confirmed, so `Confermate` is 10 less the free rooms.
    const std::pair<int, long> libere[] = {{3, 8}, {4, 9}, {5, 10}, {10, 9}, {11, 9}, {12, 10}, {20, 9}};
    for (const auto& [g, n] : libere) {
        EXPECT_EQ(Counter("202405DBL", "Libere", g), n) << g;
        EXPECT_EQ(Counter("202405DBL", "Confermate", g), 10 - n) << g;
    }
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 2);
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 1);

    AggiornaDisponibilita("P", 70, 0);
    for (int g : {3, 4, 10, 11}) EXPECT_EQ(Board("20240512", "Codice", g), "00000") << g;
    EXPECT_EQ(Board("20240512", "Codice", 20), "   71");
    EXPECT_EQ(Board("20240514", "Codice", 3), "00000");
    // Only booking 71's night on the 20th is still counted after 70 is taken out.
    for (const auto& [g, n] : libere) EXPECT_EQ(Counter("202405DBL", "Libere", g), g == 20 ? 9 : 10) << g;
}

TEST_F(Posting, ABadDatePostsNothingAtAll) {
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240515", "C");
    // The first row is good on its own. It must not be posted either, so neither a board nor a
    // counters record may exist afterwards.
    Riga(42, "14", "DBL", 1, "20240520", "20240518", "C");  // departure before arrival
    forms::HeadlessDriver ui;
    ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 42", "Errore", forms::vbOK, forms::SenzaIcona);
    AggiornaDisponibilita("P", 42, 1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 0);

    // A status that holds no room posts nothing, and has no date to check.
    Testata(43, "W");
    // 31 February does not exist, but the booking's status is settled before its dates matter, so
    // no second message is expected.
    Riga(43, "15", "DBL", 1, "20240231", "20240303", "W");
    AggiornaDisponibilita("P", 43, 1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 0);
}

TEST_F(Posting, ACounterThatWouldNotFitStopsThePostingWhole) {
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240515", "C");
    // The first row would fit by itself, but 20000 rooms would bring the free ones to 10 - 20000 =
    // -19990. The failure comes while the counters are being written, so what was already edited
    // must be dropped with it.
    Riga(42, " ", "DBL", 20000, "20240510", "20240515", "C");
    forms::HeadlessDriver ui;
    ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 42", "Errore", forms::vbOK, forms::SenzaIcona);
    AggiornaDisponibilita("P", 42, 1);
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 0);
}

TEST_F(Posting, RowsWithoutPersonsRoomsOrAHeaderAreNotPosted) {
    Testata(42, "C");
    // The last argument is the number of persons, and 0 keeps the row out of the posting, although
    // its room and dates are valid.
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "C", 0);
    Riga(42, "      ", "SGL", 2, "20240510", "20240512", "C");  // by type: counted, not on the board
    Riga(41, "11", "DBL", 1, "20240510", "20240512", "C");      // no header
    AggiornaDisponibilita("P", 42, 1);
    AggiornaDisponibilita("P", 41, 1);
    // A first argument other than "P" must leave the counters alone: a second posting would bring
    // the SGL rooms from 5 - 2 = 3 down to 1.
    AggiornaDisponibilita("X", 42, 1);
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
    EXPECT_EQ(Counter("202405SGL", "Libere", 10), 3);
    EXPECT_FALSE(Esiste("DisponibilitàTipi", "202405DBL"));
}

TEST_F(Posting, ALongStayRepeatsTheName) {
    Parametro52("S");  // the header's name
    Testata(42, "C", {{"NomeCliente", "ROSSI MARIO"}});
    Riga(42, "12", "DBL", 1, "20240101", "20240210", "C");
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", 1}, {"NumeroCamera", "12"},
              {"NomeCliente", "VERDI"}});
    AggiornaDisponibilita("P", 42, 1);
    // The first text is one blank and the 11 letters of the name, 12 characters, which fill nights
    // 1 to 4. From the 5th a longer text of 15 characters repeats every five nights, so the 5th,
    // 10th and 30th show the same piece "  R".
    const std::pair<int, const char*> gennaio[] = {{1, " RO"},  {4, "RIO"},  {5, "  R"}, {9, "O  "},
                                                   {10, "  R"}, {30, "  R"}, {31, "OSS"}};
    for (const auto& [g, pezzo] : gennaio) EXPECT_EQ(Board("20240112", "Cliente", g), pezzo) << g;
    // Built again in the departure's month: one blank and the name.
    const std::pair<int, const char*> febbraio[] = {{3, "O  "}, {4, " RO"}, {7, "RIO"}, {8, " RO"}, {9, "SSI"}};
    for (const auto& [g, pezzo] : febbraio) EXPECT_EQ(Board("20240212", "Cliente", g), pezzo) << g;
}

TEST_F(Posting, TheNameComesFromTheGuestListTheCompanyOrTheAgency) {
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", 1}, {"NumeroCamera", "12"},
              {"NomeCliente", "VERDI"}});
    // The first guest listed in the room names it; another booking's guest
    // in a room of this one does not.
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", 2}, {"NumeroCamera", "12  "},
              {"NomeCliente", "BIANCHI"}});
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 43}, {"NumeroCliente", 1}, {"NumeroCamera", "14"},
              {"NomeCliente", "NERI"}});
    Testata(42, "C", {{"Ditta", "ACME"}, {"Agenzia", "VIAGGI"}});
    Riga(42, "12", "DBL", 1, "20240510", "20240514", "C");
    Riga(42, "14", "DBL", 1, "20240510", "20240511", "C");
    // Joins the pieces of the four nights with bars, so that blanks at the edge of a piece show up
    // in a failure.
    const auto nomi = [&]() {
        std::string s;
        for (int g = 10; g <= 13; ++g) s += Board("20240512", "Cliente", g) + "|";
        return s;
    };
    AggiornaDisponibilita("P", 42, 1);  // no Parametri.txt: line 52 reads "N", the guest
    EXPECT_EQ(nomi(), " VE|RDI| VE|RDI|");
    EXPECT_EQ(Board("20240514", "Cliente", 10), " RO");  // no guest of its own: the booking's name
    AggiornaDisponibilita("P", 42, 0);
    core::G().CodiceAssistenza = "1";
    AggiornaDisponibilita("P", 42, 1);
    EXPECT_EQ(nomi(), " AC|ME | VE|RDI|");  // built again in the departure's month: the guest
    // With both options set the agency comes before the company. " VIAGGI" with its padding fills
    // three nights, and the guest's name starts on the fourth. The booking is not taken out first:
    // posting writes over its own nights.
    core::G().CodiceAssistenza = "21";
    AggiornaDisponibilita("P", 42, 1);
    EXPECT_EQ(nomi(), " VI|AGG|I  | VE|");
}

TEST_F(Posting, TheCellColourFollowsTheOwner) {
    const auto riga = [&](const char* utente, long codice, int rosso) {
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", utente}, {"Codice", codice}, {"Rosso", rosso},
                  {"Verde", 0}, {"Blu", 0}});
    };
    riga(" ", 0, 1);
    riga("A", 5, 2);
    // A row for company 36 in another hotel. The last case books for company 36 in hotel 1 and
    // must get the general colour, red 1, not this 9.
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 2}, {"Tipo", "CONFE"}, {"Utente", "D"}, {"Codice", 36}, {"Rosso", 9}, {"Verde", 0}, {"Blu", 0}});
    riga("D", 35, 3);
    riga("VIP", 6, 4);
    // The company comes before the agency, and an owner named between two asterisks in the comment
    // before both, even though its row has code 6. A single asterisk names no one, and an owner
    // without a row falls back to the general colour. All cases write the same cell, each over the
    // one before.
    struct Caso {
        long agenzia, ditta;
        const char* commento;
        const char* rosso;
    } casi[] = {{0, 0, "", "001"},          {5, 0, "", "002"},        {5, 35, "", "003"},
                {5, 35, "cliente *VIP*", "004"}, {0, 36, "un * solo", "001"}};
    int32_t n = 50;
    for (const Caso& c : casi) {
        Testata(n, "C", {{"CodiceAgenzia", c.agenzia}, {"CodiceDitta", c.ditta}, {"Commento", c.commento}});
        Riga(n, "12", "DBL", 1, "20240510", "20240511", "C");
        AggiornaDisponibilita("P", n, 1);
        EXPECT_EQ(Board("20240512", "Red", 10), c.rosso) << c.agenzia << " " << c.ditta << " " << c.commento;
        ++n;
    }
}

// Several hotels share the data folder: each posting reads and writes its own hotel's rows.
TEST_F(Posting, HotelsSharingTheDataFolderKeepTheirOwnBoards) {
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "C");
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 42}, {"TipoPrenotazione", "O"}, {"NomeCliente", "NERI"},
              {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0}});
    // The last two arguments are the persons and the hotel. Both hotels have a booking 42 for room
    // 12, and they share the night of 11 May, so mixed-up keys would show there.
    Riga(42, "12", "DBL", 1, "20240511", "20240513", "O", 2, 2);
    AggiornaDisponibilita("P", 42, 1);
    core::G().NumeroHotel = 2;
    AggiornaDisponibilita("P", 42, 1);
    AggiornaDisponibilita("P", 42, 0);
    EXPECT_EQ(Board("20240512", "Uso", 10), "C");
    EXPECT_EQ(Board("20240512", "Uso", 11), "C");
    EXPECT_EQ(Board("20240512", "Cliente", 11), "SSI");
    EXPECT_EQ(Counter("202405DBL", "Libere", 11), 9);
    // Hotel 2 keeps its own record for the month after its booking is taken out, which shows it
    // did not write into hotel 1's.
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor", "NumeroHotel = 2 and AMC = ?", {"20240512"}), 1);
}

TEST_F(Posting, AnAllotmentBlockCountsFromItsExpiryDay) {
    Testata(42, "R", {{"DataScadenza", "20240512"}});
    Riga(42, "12", "DBL", 1, "20240510", "20240515", "R");
    // Each day has 2 rooms in total and 1 unused. The board shows the block from arrival, but the
    // counters start on the expiry day: 11 May stays at 10 free, 12 May drops to 10 - 2 = 8 with 1
    // in `Allotment`.
    for (const char* g : {"20240510", "20240511", "20240512", "20240513", "20240514"}) Contratto(42, g, "DBL", 2, 1, " ");
    AggiornaDisponibilita("P", 42, 1);
    EXPECT_EQ(Board("20240512", "Uso", 10), "R");
    EXPECT_EQ(Counter("202405DBL", "Libere", 11), 10);
    EXPECT_EQ(Counter("202405DBL", "Libere", 12), 8);
    EXPECT_EQ(Counter("202405DBL", "Allotment", 12), 1);
    // Expiry on the departure: the counters are left alone, without a message.
    Testata(43, "R", {{"DataScadenza", "20240615"}});
    Riga(43, "14", "DBL", 1, "20240610", "20240615", "R");
    AggiornaDisponibilita("P", 43, 1);
    EXPECT_EQ(Board("20240614", "Uso", 14), "R");
    EXPECT_FALSE(Esiste("DisponibilitàTipi", "202406DBL"));
}

TEST_F(Posting, BookingNumbersBeyondFiveDigitsAreCountedButNotOnTheBoard) {
    Testata(123456, "C");
    // A cell's code has five characters, as in "   42", and a number of six digits does not fit.
    Riga(123456, "12", "DBL", 1, "20240510", "20240511", "C");
    AggiornaDisponibilita("P", 123456, 1);
    EXPECT_EQ(Counter("202405DBL", "Libere", 10), 9);
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
}

// Two workstations posting into the same month and type: no update is lost.
TEST_F(Posting, ConcurrentPostingsAddUp) {
    constexpr int volte = 500;
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "C");
    Testata(43, "O");
    Riga(43, "14", "DBL", 2, "20240511", "20240513", "O");
    // Connections must be closed before fork: a child that inherited an open one would share it
    // with its parent and the other child.
    db::CloseAll();
    pid_t figli[2];
    for (int k = 0; k < 2; ++k) {
        figli[k] = fork();
        ASSERT_GE(figli[k], 0);
        if (figli[k] == 0) {
            int esito = 0;
            try {
                // Nothing is taken out in between, so each turn counts the same booking again and
                // the totals show how many postings got through.
                for (int i = 0; i < volte; ++i) AggiornaDisponibilita("P", k == 0 ? 42 : 43, 1);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "workstation %d: %s\n", k, e.what());
                esito = 1;
            } catch (...) {
                esito = 1;
            }
            // The child must leave here without returning into the test runner, which would go on
            // with the remaining tests in a second process. _exit also skips the exit handlers
            // inherited from the parent.
            _exit(esito);
        }
    }
    for (pid_t f : figli) {
        int stato = 0;
        waitpid(f, &stato, 0);
        // A child killed by a signal has no exit code, so WIFEXITED is checked before the code is
        // read.
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    // Booking 42 takes one room on the 10th and 11th, booking 43 two on the 11th and 12th: 10 -
    // 500 = -490, 10 - 1500 = -1490 and 10 - 1000 = -990. A lost update would leave a higher
    // figure.
    EXPECT_EQ(Counter("202405DBL", "Libere", 10), 10 - volte);
    EXPECT_EQ(Counter("202405DBL", "Libere", 11), 10 - 3 * volte);
    EXPECT_EQ(Counter("202405DBL", "Libere", 12), 10 - 2 * volte);
    EXPECT_EQ(Counter("202405DBL", "Confermate", 11), volte);
    EXPECT_EQ(Counter("202405DBL", "Opzionate", 11), 2 * volte);
    // Both processes may find the month missing at the start, yet a single counters record must
    // come out of it.
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 1);
}

}  // namespace
}  // namespace occupancy
