/*
 * Checks the exchange files by running the core routines on a test data folder and comparing the
 * text they leave there. Each test writes tables and settings through the Canali fixture, calls
 * the routine, then reads the files back. The clock is fixed, so the time-stamped names are known
 * beforehand; a test that writes several channel files moves the clock or counts on the next free
 * second. Web adds the export folder and the counter file. Cases looped over inside one test must
 * not see each other's rows or files, so they take new booking numbers, a folder of their own or
 * rewritten settings.
 */
#include "core/canali.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace {

using Lines = std::vector<std::string>;

// 31 slots of five characters from the values given (the rest blank).
std::string Libere(const std::vector<std::string>& slots) {
    // The value for day d stands at offset (d - 1) * 5, right-aligned: "10" as the tenth value
    // becomes "   10" at offset 45. An empty string leaves its slot blank.
    std::string s;
    for (const auto& v : slots) s += text::PadLeft(v, 5);
    // 31 slots of 5 make 155 characters whatever the month's length, so a short list leaves the
    // later days blank, not missing.
    return text::PadRight(s, 155);
}

class Canali : public ::testing::Test {
protected:
    // The members are built before this body runs, so the data folder is already there when the
    // globals are reset. A value set in core::G() by one test, such as the season prefix or the
    // hotel, does not reach the next.
    Canali() {
        core::ResetGlobals();
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 5, 7});
    }
    // The fixed time is process-wide, so it is given back here; otherwise later tests of other
    // fixtures would run on 2 August 2024.
    ~Canali() override { files::SetFixedNow(std::nullopt); }

    // Adds one room row with a quantity of 1. An empty `numero` is stored as a single blank, which
    // is how a row booked by type, with no room assigned yet, looks to the routines.
    void Camera(int32_t n, std::string tipo, std::string arrivo, std::string partenza, std::string numero = "",
                std::string pref = "", int16_t hotel = 1) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"TipoCamera", tipo},
                  {"QuantitàCamere", 1}, {"NumeroCamera", numero.empty() ? std::string(" ") : numero},
                  {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"Preferenze", pref}});
    }
    // Adds one month of counters for one type; `amt` is year, month and type run together, as in
    // "202408DBL". A month never added here is a month without a record, which is told differently
    // from a blank slot.
    void Contatore(std::string amt, std::vector<std::string> slots, int16_t hotel = 1) {
        data.add("Disponibilita.mdb", "DisponibilitàTipi",
                 {{"NumeroHotel", hotel}, {"AMT", amt}, {"Libere", Libere(slots)}});
    }
    // Puts one row in the Rooms table of a channel's mapping database. The column names come from
    // the caller because they differ from one channel's database to another.
    void Mappa(std::string file, std::vector<std::pair<std::string, db::Value>> riga) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset("Rooms");
        rs.AddNew();
        for (auto& [k, v] : riga) rs[k] = v;
        rs.Update();
    }
    // The channel files written, oldest name first, as their lines.
    std::vector<std::pair<std::string, Lines>> FileCanale() {
        std::vector<std::pair<std::string, Lines>> out;
        for (const auto& n : files::List("WBValuesRooms*.txt")) out.push_back({n, *files::ReadLines(n)});
        return out;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// ---- availability file ------------------------------------------------------------------

TEST_F(Canali, AvailabilityFileHasOneLinePerKnownTypeOverTheWholePeriod) {
    // Only DBL and SGL are mapped, so the TRP room below adds no line and its dates are not needed
    // for the period.
    Mappa("Wubook.mdb", {{"Sigla", "DBL"}});
    Mappa("Wubook.mdb", {{"Sigla", "SGL"}});
    Camera(7, "DBL", "20240801", "20240805", "101");
    Camera(7, "SGL", "20240802", "20240804", "102");
    Camera(7, "DBL", "20240803", "20240809", "103");
    Camera(7, "TRP", "20240801", "20240803", "104");  // unknown to the channel
    Camera(8, "DBL", "20240701", "20240830", "201");  // another booking
    // The period runs from the earliest arrival, 1 August, to the latest departure, 9 August, with
    // the departure day included: nine values, so the tenth slot is not told.
    Contatore("202408DBL", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    // A month that has a record gives 0 for a blank slot and keeps a negative count. SGL gets the
    // same nine days as DBL although its own room leaves on the 4th.
    Contatore("202408SGL", {"0", "   -1", "", "12"});

    core::AggiornaWuBook(7);

    auto f = FileCanale();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].first, "WBValuesRooms20240802090507.txt");
    // Every line is headed by the period's first day, where its values start.
    EXPECT_EQ(f[0].second, (Lines{"01/08/2024,DBL,Avail,1,2,3,4,5,6,7,8,9,",
                                  "01/08/2024,SGL,Avail,0,-1,0,12,0,0,0,0,0,"}));
    // Read as raw text, because the split lines would not show that each line, the last one too,
    // ends in CR LF after its closing comma.
    EXPECT_EQ(*files::ReadAll(f[0].first),
              "01/08/2024,DBL,Avail,1,2,3,4,5,6,7,8,9,\r\n01/08/2024,SGL,Avail,0,-1,0,12,0,0,0,0,0,\r\n");
}

// Each slot holds its own day number, so a value in the file shows which day it was read from. A
// stay from 28 February to 2 March gives 28 and then two empty values: without a March record
// nothing is told, not 0.
TEST_F(Canali, AvailabilityValuesFollowTheMonthRowsDayByDay) {
    const struct {
        const char* caso;
        const char* arrivo;
        const char* partenza;
        const char* riga;
    } casi[] = {
        // January's row for 30-31, February's own slots from 1; no March row.
        {"mesi", "20250130", "20250202", "30/01/2025,DBL,Avail,30,31,1,2,"},
        {"una notte", "20250510", "20250511", "10/05/2025,DBL,Avail,10,11,"},
        {"mese senza riga", "20250228", "20250302", "28/02/2025,DBL,Avail,28,,,"},
    };
    Mappa("Wubook.mdb", {{"Sigla", "DBL"}});
    std::vector<std::string> giorni;
    for (int d = 1; d <= 31; ++d) giorni.push_back(std::to_string(d));
    for (const char* m : {"202501", "202502", "202505"}) Contatore(std::string(m) + "DBL", giorni);
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The rooms of earlier cases stay in the table, so each case is a new booking.
        Camera(++n, "DBL", c.arrivo, c.partenza);
        // The case number is also the second, so the names rise with the cases and the last file
        // listed is the one just written.
        files::SetFixedNow(files::DateTime{2024, 8, 2, 10, 0, n});
        core::AggiornaWuBook(n);
        auto f = FileCanale();
        ASSERT_EQ(f.size(), size_t(n));
        EXPECT_EQ(f.back().second, Lines{c.riga});
    }
}

// The type code is looked up in Sigla, QXRooms or RoomCodeQX depending on which database is
// present. In QX_IB_Base.mdb a row counts at RoomLevel 1 but not at 2, even when its code matches.
TEST_F(Canali, TheMappingDatabaseDecidesWhichFieldIsSearched) {
    const struct {
        const char* file;
        std::vector<std::pair<std::string, db::Value>> riga;
        bool conosciuto;
    } casi[] = {
        {"Wubook.mdb", {{"Sigla", "DBL"}}, true},
        {"VBooking.mdb", {{"Sigla", "DBL"}}, true},
        {"Madeep.mdb", {{"Sigla", "DBL"}}, true},
        {"HotelBB.mdb", {{"QXRooms", "DBL"}}, true},
        {"ParityRate.mdb", {{"QXRooms", "DBL"}}, true},
        {"LeoRevoo.mdb", {{"QXRooms", "DBL"}}, true},
        {"simplebooking.mdb", {{"QXRooms", "DBL"}}, true},
        {"QX_IB_Base.mdb", {{"RoomCodeQX", "DBL"}, {"RoomLevel", 1}}, true},
        {"QX_IB_Base.mdb", {{"RoomCodeQX", "DBL"}, {"RoomLevel", 2}}, false},
        {"Wubook.mdb", {{"Sigla", "SGL"}}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        // A folder for each case: a mapping database left by an earlier case would make the type
        // known, and an earlier channel file would spoil the count of one or none.
        TestDataFolder proprio;
        Camera(5, "DBL", "20240801", "20240802");
        Mappa(c.file, c.riga);
        core::AggiornaWuBook(5);
        EXPECT_EQ(files::List("WBValuesRooms*.txt").size(), c.conosciuto ? 1u : 0u);
    }
}

// Three separate reasons for silence, taken in turn. The mapping is added before the archived
// season is tried, and the season is cleared before the booking without rooms, so each step has a
// single cause left.
TEST_F(Canali, NoFileWithoutAChannelOrForAnArchivedSeason) {
    Camera(5, "DBL", "20240801", "20240802");
    core::AggiornaWuBook(5);  // no mapping database in the folder
    EXPECT_TRUE(FileCanale().empty());

    Mappa("Wubook.mdb", {{"Sigla", "DBL"}});
    core::G().PrefissoStagione = "2023";
    core::AggiornaWuBook(5);
    // An archived season silences the room-change file as well as the availability file.
    core::ScriviCamereCanale(5, "P", "Add");
    EXPECT_TRUE(FileCanale().empty());

    core::G().PrefissoStagione.clear();
    core::AggiornaWuBook(6);  // no rooms
    EXPECT_TRUE(FileCanale().empty());
}

// The first file takes 23:59:59, so the second must take the next second, which carries over into
// the new year. A suffix or a plain increment of the digits would break the order by name.
TEST_F(Canali, TwoChannelFilesOfOneSecondKeepBothInWritingOrder) {
    Mappa("Wubook.mdb", {{"Sigla", "DBL"}});
    Camera(5, "DBL", "20240801", "20240802", "12");
    files::SetFixedNow(files::DateTime{2024, 12, 31, 23, 59, 59});
    core::AggiornaWuBook(5);
    core::ScriviCamereCanale(5, "P", "Add");
    auto f = FileCanale();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].first, "WBValuesRooms20241231235959.txt");
    // There is no counter row for August, so both days, the 1st and the 2nd, are empty values,
    // each closed by its comma.
    EXPECT_EQ(f[0].second, Lines{"01/08/2024,DBL,Avail,,,"});
    EXPECT_EQ(f[1].first, "WBValuesRooms20250101000000.txt");
    EXPECT_EQ(f[1].second, Lines{"01/08/2024,02/08/2024,12,5,P,Add,,"});
}

// ---- room-change file ---------------------------------------------------------------------

TEST_F(Canali, RoomsLeftSinceTheLoadAreReportedCancelledWithTheirReference) {
    // Numbers and references are given with stray blanks on purpose. They must be trimmed when
    // stored, or room 101 would not match its row in the table and would be reported cancelled.
    core::ScriviSnapshotCanale(1, 123, {{"101   ", "20240801", "20240805", "R-76 "},
                                        {" 102", "20240801", "20240805", "R-77"}});
    EXPECT_EQ(core::G().SnapshotCamere,
              (core::SnapshotCanale{1, 123, {{"101", "20240801", "20240805", "R-76"},
                                             {"102", "20240801", "20240805", "R-77"}}}));
    Camera(123, "DBL", "20240801", "20240805", "101", "R-76");
    Camera(123, "DBL", "20240801", "20240805", "105", "R-80");

    // No mapping database is set up here: unlike availability, room changes are told without one.
    // Room 101 is still held, 105 is new and 102 is gone, so the booking's own rooms come first
    // and the "Canc" line last.
    core::ScriviCamereCanale(123, "P", "Mod");

    auto f = FileCanale();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].second, (Lines{"01/08/2024,05/08/2024,101,123,P,Mod,R-76,",
                                  "01/08/2024,05/08/2024,105,123,P,Mod,R-80,",
                                  "01/08/2024,05/08/2024,102,123,P,Canc,R-77,"}));
    EXPECT_EQ(core::G().SnapshotCamere, core::SnapshotCanale{}) << "the snapshot is spent by its save";
}

TEST_F(Canali, ACancelledRoomWithoutReferenceIsAWarningNotALine) {
    core::ScriviSnapshotCanale(1, 123, {{"101", "20240801", "20240805", "R-76"},
                                        {"102", "20240801", "20240805", ""}});
    Camera(123, "DBL", "20240801", "20240805", "101", "R-76");
    Camera(123, "DBL", "20240801", "20240805", "105", "R-80");
    // The box is announced to the headless driver before the call that raises it. The warning
    // replaces only the line of room 102; the other two are still written.
    ui.expectMsgBox("La cancellazione della prenotazione n. 123 non sarà automatica!", "Cancella da TebaideMedia",
                    forms::vbOK, forms::vbExclamation);
    core::ScriviCamereCanale(123, "P", "Mod");
    ASSERT_EQ(FileCanale().size(), 1u);
    EXPECT_EQ(FileCanale()[0].second, (Lines{"01/08/2024,05/08/2024,101,123,P,Mod,R-76,",
                                             "01/08/2024,05/08/2024,105,123,P,Mod,R-80,"}));
}

// The rooms are still in the table, so here the cancellation comes from `azione` and not from a
// snapshot. Each room without a reference raises its own box, and the file is written even though
// no line is left for it.
TEST_F(Canali, CancellingABookingWithoutReferencesWarnsOncePerRoom) {
    Camera(9, "DBL", "20240801", "20240805", "1");
    Camera(9, "DBL", "20240801", "20240805", "2");
    for (int i = 0; i < 2; ++i)
        ui.expectMsgBox("La cancellazione della prenotazione n. 9 non sarà automatica!", "Cancella da TebaideMedia",
                        forms::vbOK, forms::vbExclamation);
    core::ScriviCamereCanale(9, "P", "Canc");
    auto f = FileCanale();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].second.empty());
}

// The fields are arrival, departure, room, booking, record type, action and reference, with a
// comma after the last. A numeric room loses its leading zeros, "0101" becoming 101, and a comma
// inside a reference becomes a blank.
TEST_F(Canali, RoomLinesOfTheRoomChangeFile) {
    const struct {
        const char* numero;
        const char* pref;
        const char* riga;  // nullptr: no line
    } casi[] = {
        {"7", "", "01/08/2024,05/08/2024,7,4,P,Add,,"},
        {"0101", "X", "01/08/2024,05/08/2024,101,4,P,Add,X,"},
        // A room named with letters keeps its name: as a number it would be room 0.
        {"A12", "", "01/08/2024,05/08/2024,A12,4,P,Add,,"},
        // A comma in the reference would shift the fields.
        {"8", "R-1, late", "01/08/2024,05/08/2024,8,4,P,Add,R-1  late,"},
        {"", "", nullptr},  // a line by room type
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        // Each case reuses booking 4 at the same fixed second, so without a new folder the earlier
        // rooms and files would be counted too.
        TestDataFolder proprio;
        Camera(4, "DBL", "20240801", "20240805", c.numero, c.pref);
        core::ScriviCamereCanale(4, "P", "Add");
        auto f = FileCanale();
        // With no numbered room there is no file at all, not an empty one.
        if (!c.riga) {
            EXPECT_TRUE(f.empty());
            continue;
        }
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].second, Lines{c.riga});
    }
}

// A snapshot belongs to a hotel and booking number together. A save that does not match both must
// neither report its rooms nor spend it, so it is compared again after three saves.
TEST_F(Canali, ASnapshotOfAnotherBookingIsLeftForItsOwnSave) {
    const core::SnapshotCanale altrui{1, 77, {{"300", "20240801", "20240805", "R-9"}}};
    core::ScriviSnapshotCanale(1, 77, {{"300", "20240801", "20240805", "R-9"}});
    Camera(123, "DBL", "20240801", "20240805", "101", "R-76");
    core::ScriviCamereCanale(123, "P", "Mod");
    EXPECT_EQ(FileCanale()[0].second, Lines{"01/08/2024,05/08/2024,101,123,P,Mod,R-76,"});
    EXPECT_EQ(core::G().SnapshotCamere, altrui);

    // Booking 77 of another hotel is another booking; a room snapshot file
    // an older program left in the folder, with or without its tie, is
    // nobody's load.
    core::G().NumeroHotel = 2;
    Camera(77, "DBL", "20240801", "20240805", "101", "R-1", 2);
    data.writeText("TebaideStore.txt", {"*2,77", "300    20240801 20240805 R-9"});
    // The clock moves a minute before each further save, so the names sort as written and f[1] and
    // f[2] are the second and third saves.
    files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 6, 0});
    core::ScriviCamereCanale(77, "P", "Mod");
    core::G().NumeroHotel = 1;
    data.writeText("TebaideStore.txt", {"300    20240801 20240805 R-9"});
    files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 7, 0});
    core::ScriviCamereCanale(123, "P", "Mod");
    const auto f = FileCanale();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].second, Lines{"01/08/2024,05/08/2024,101,77,P,Mod,R-1,"});
    EXPECT_EQ(f[2].second, Lines{"01/08/2024,05/08/2024,101,123,P,Mod,R-76,"});
    EXPECT_EQ(core::G().SnapshotCamere, altrui);
}

// Rooms gone from the tables are told cancelled, with the rooms of the
// booking's snapshot they do not already name, once each.
TEST_F(Canali, RoomsGoneFromTheTablesAreToldWithTheSnapshotsOthers) {
    core::ScriviSnapshotCanale(1, 123, {{"101", "20240801", "20240805", "R-76"},
                                        {"102", "20240801", "20240805", "R-77"}});
    Camera(123, "DBL", "20240801", "20240805", "105", "R-80");
    // Room 101 is in both lists with different dates. The line carries those of `tolte`, 2 to 6
    // August, and the snapshot adds just room 102.
    core::ScriviCamereCanale(123, "P", "Canc", {{"101", "20240802", "20240806", "R-76"}});
    ASSERT_EQ(FileCanale().size(), 1u);
    EXPECT_EQ(FileCanale()[0].second, (Lines{"01/08/2024,05/08/2024,105,123,P,Canc,R-80,",
                                             "02/08/2024,06/08/2024,101,123,P,Canc,R-76,",
                                             "01/08/2024,05/08/2024,102,123,P,Canc,R-77,"}));
    EXPECT_EQ(core::G().SnapshotCamere, core::SnapshotCanale{});
}

// ---- Altea --------------------------------------------------------------------------------

TEST_F(Canali, AlteaLinesAreAppendedToTheConfiguredFile) {
    files::MakeFolder("altea");
    data.writeText("AlteaComm.txt", {"altea/", "import.txt"});
    core::ScriviAlteaComm("20240801", "20240805", "DBL", -2);
    core::ScriviAlteaComm("20240801", "20240806", "DBL", 2);
    EXPECT_EQ(*files::ReadAll("altea/import.txt"), "01/08/2024|05/08/2024|DBL|-2\r\n01/08/2024|06/08/2024|DBL|2\r\n");

    // A folder without its end separator still holds the file.
    data.writeText("AlteaComm.txt", {"altea", "import.txt"});
    core::ScriviAlteaComm("20240801", "20240805", "SGL", 1);
    EXPECT_EQ(files::ReadLines("altea/import.txt")->size(), 3u);
}

// The number tells which check failed: 53 for no settings file, 62 for a missing second line, 76
// for a folder that does not exist, 75 for a path that is not a plain file name in a plain folder.
TEST_F(Canali, AlteaSettingsThatNameNoFileOfTheFolderFail) {
    EXPECT_EQ(ErrorNumber([] { core::ScriviAlteaComm("20240801", "20240805", "DBL", 1); }), 53);
    files::MakeFolder("altea");
    const struct {
        Lines impostazioni;
        int errore;
    } casi[] = {
        {{"altea/"}, 62},
        {{"nonce/", "import.txt"}, 76},
        {{"altea/", "../Scheda_Prenotazione.mdb"}, 75},
        {{"altea/", "sub/import.txt"}, 75},
        {{"altea/../", "import.txt"}, 75},
        {{"altea/", ""}, 75},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.impostazioni.back());
        data.writeText("AlteaComm.txt", c.impostazioni);
        EXPECT_EQ(ErrorNumber([] { core::ScriviAlteaComm("20240801", "20240805", "DBL", 1); }), c.errore);
    }
    // "altea/../" with "import.txt" would resolve to the data folder itself, so a file there would
    // mean that the path was followed.
    EXPECT_FALSE(files::Exists("import.txt"));
}

// ---- web export ---------------------------------------------------------------------------

class Web : public Canali {
protected:
    Web() { files::MakeFolder("web"); }
    void Ini(const std::string& contatore) {
        data.writeText("webqx.ini", {"riga uno", "riga due", "web/", "[INFO2]", "x", " 55 ", "[INFO1]", "valore",
                                     contatore, "coda"});
    }
    Lines IniLetto() { return *files::ReadLines("webqx.ini"); }
};

// The name is "1" and the counter in three digits: 7 gives 1007. At 1000 the digits are 000 and
// the counter starts again from 1. It is written back with a blank on each side.
TEST_F(Web, TheCounterNamesTheFileAndIsRaised) {
    const struct {
        const char* contatore;
        const char* file;
        const char* dopo;
    } casi[] = {
        {" 7 ", "web/1007", " 8 "},
        {"999", "web/1999", " 1000 "},
        {" 1000 ", "web/1000", " 1 "},
        {"12", "web/1012", " 13 "},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.contatore);
        Ini(c.contatore);
        core::ScriviFileWeb("DBL", 3, "20240803", "20240811", 1);
        // From Saturday 3 to Sunday 11 August there are two Sundays, the 4th and the 11th, hence
        // the 2 on the fourth line.
        EXPECT_EQ(*files::ReadAll(c.file), "DBL   \r\n 3 \r\n03/08/2024\r\n 2 \r\n 1 \r\n 1 \r\n");
        // Every other line, the other section included, is kept.
        EXPECT_EQ(IniLetto(), (Lines{"riga uno", "riga due", "web/", "[INFO2]", "x", " 55 ", "[INFO1]", "valore",
                                     c.dopo, "coda"}));
    }
    EXPECT_FALSE(files::Exists("webqx.new"));
}

// Three calls from 41 must use 41, 42 and 43 and leave 44, while section 2 stays at 55. "SUITE1"
// already fills the six places and gets no padding.
TEST_F(Web, RoomsOfOneBookingTakeConsecutiveNumbers) {
    Ini(" 41 ");
    core::ScriviFileWeb("DBL", 1, "20240801", "20240805", 1);
    core::ScriviFileWeb("SGL", 1, "20240801", "20240805", 1);
    core::ScriviFileWeb("SUITE1", 1, "01/08/2024", "05/08/2024", 3);  // a deletion passes DD/MM/YYYY
    EXPECT_EQ(files::ReadLines("web/1041")->front(), "DBL   ");
    EXPECT_EQ(files::ReadLines("web/1042")->front(), "SGL   ");
    EXPECT_EQ(*files::ReadLines("web/1043"), (Lines{"SUITE1", " 1 ", "01/08/2024", " 1 ", " 3 ", " 1 "}));
    EXPECT_EQ(core::LeggiContatoreWeb(1), 44);
    EXPECT_EQ(core::LeggiContatoreWeb(2), 55);
    EXPECT_EQ(core::LeggiCartellaWeb(), "web/");
}

// A Sunday arrival is not counted but a Sunday departure is. From 30 December 2023 to 14 January
// 2024 the Sundays are 31 December, 7 and 14 January, so 3.
TEST_F(Web, WeeksAreTheSundaysAfterTheArrivalUpToTheDeparture) {
    const struct {
        const char* arrivo;
        const char* partenza;
        int settimane;
    } casi[] = {
        {"20240803", "20240811", 2},  // Saturday to Sunday
        {"20240804", "20240810", 0},  // Sunday to Saturday
        {"20240804", "20240811", 1},
        {"20240810", "20240811", 1},
        {"20231230", "20240114", 3},  // across the year
        {"20240805", "20240805", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.arrivo);
        EXPECT_EQ(core::SettimaneSoggiorno(c.arrivo, c.partenza), c.settimane);
    }
}

TEST_F(Web, BrokenWebSettingsFailTheStep) {
    // The fixture makes the export folder but no webqx.ini, so this first call finds no file.
    EXPECT_EQ(ErrorNumber([] { core::LeggiContatoreWeb(1); }), 53);
    const struct {
        Lines ini;
        int errore;
    } casi[] = {
        {{"a", "b", "web/", "[INFO2]", "x", "1"}, 62},      // no section 1
        {{"a", "b", "web/", "[info1]", "x", "1"}, 62},      // case counts
        {{"a", "b", "web/", "[INFO1]", "x"}, 62},           // no counter line
        {{"a", "b", "web/", "[INFO1]", "x", "dodici"}, 13}, // not a number
        {{"a", "b", "nessuna/", "[INFO1]", "x", "1"}, 76},  // folder missing
        {{"a", "b"}, 62},                                   // no folder line
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ini.back());
        data.writeText("webqx.ini", c.ini);
        EXPECT_EQ(ErrorNumber([] { core::ScriviFileWeb("DBL", 1, "20240801", "20240805", 1); }), c.errore);
        EXPECT_EQ(*files::ReadLines("webqx.ini"), c.ini);  // the counter is raised only after the file
    }
}

}  // namespace
