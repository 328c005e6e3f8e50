// Day slots, month records, the month walk, board names and cell colours.
#include <tuple>

#include "occupancy/test_helpers.h"

namespace occupancy {
namespace {

using test::Occupazione;

// Covers the first, last and an untouched slot, with values both shorter and longer than the
// width.
TEST(Giorni, SlotsKeepTheirWidthAndPlace) {
    std::string t = ScriviGiorno("", 5, 1, "   42");
    // 31 slots of five characters, although only day 1 was given.
    EXPECT_EQ(t.size(), 155u);
    t = ScriviGiorno(t, 5, 31, "7");           // short values are filled out on the right
    t = ScriviGiorno(t, 5, 2, "1234567");      // long ones are cut
    EXPECT_EQ(t.size(), 155u);
    EXPECT_EQ(LeggiGiorno(t, 5, 1), "   42");
    EXPECT_EQ(LeggiGiorno(t, 5, 2), "12345");
    EXPECT_EQ(LeggiGiorno(t, 5, 31), "7    ");
    EXPECT_EQ(LeggiGiorno(t, 5, 30), "     ");
    EXPECT_EQ(LeggiGiorno("C", 1, 5), " ");  // a short stored text reads as blanks
}

// The cases include both ends of the range that fits in five characters; the two throws below are
// one step beyond each end.
TEST(Giorni, CountersAreRightAlignedInFiveAndReadBack) {
    const std::tuple<long, const char*> casi[] = {
        {0, "    0"}, {12, "   12"}, {-1, "   -1"}, {99999, "99999"}, {-9999, "-9999"}};
    for (const auto& [n, testo] : casi) {
        EXPECT_EQ(FormatoContatore(n), testo);
        EXPECT_EQ(LeggiContatore(testo), n);
    }
    EXPECT_EQ(LeggiContatore("     "), 0);
    EXPECT_THROW(FormatoContatore(100000), FuoriScala);
    EXPECT_THROW(FormatoContatore(-10000), FuoriScala);
}

// The one-digit room "7" directly follows the padded month, and blanks around a code must not
// reach the key.
TEST(Giorni, MonthKeysJoinYearPaddedMonthAndTheTrimmedCode) {
    EXPECT_EQ(ChiaveMese(2024, 5, "7"), "2024057");
    EXPECT_EQ(ChiaveMese(2024, 5, " 101  "), "202405101");
    EXPECT_EQ(ChiaveMese(2024, 12, "DBL   "), "202412DBL");
}

using Mesi = std::vector<std::tuple<int, int, int, int>>;

// The nights of a stay from arrival to the day before departure.
Mesi Notti(const char* arrivo, const char* partenza) {
    Mesi m;
    // PercorriMesi includes its last day, so the departure is first moved back to the last night
    // slept.
    PercorriMesi(DaTestoArchivio(arrivo), GiornoPrima(DaTestoArchivio(partenza)),
                 [&](int a, int mm, int p, int u) { m.emplace_back(a, mm, p, u); });
    return m;
}

TEST(Giorni, TheWalkCrossesMonthAndYearEnds) {
    EXPECT_EQ(Notti("20240430", "20240502"), (Mesi{{2024, 4, 30, 30}, {2024, 5, 1, 1}}));
    EXPECT_EQ(Notti("20240528", "20240601"), (Mesi{{2024, 5, 28, 31}}));  // no June record
    EXPECT_EQ(Notti("20231230", "20240102"), (Mesi{{2023, 12, 30, 31}, {2024, 1, 1, 1}}));
    // Leaving on 1 January must not touch the new year's record: the last night is 31 December.
    EXPECT_EQ(Notti("20231231", "20240101"), (Mesi{{2023, 12, 31, 31}}));
    EXPECT_EQ(Notti("20240227", "20240302"), (Mesi{{2024, 2, 27, 29}, {2024, 3, 1, 1}}));
    // The departure lies before the arrival, so nothing is visited; with the right year, the next
    // case crosses four months.
    EXPECT_EQ(Notti("20231220", "20230302"), Mesi{});
    EXPECT_EQ(Notti("20221220", "20230302"),
              (Mesi{{2022, 12, 20, 31}, {2023, 1, 1, 31}, {2023, 2, 1, 28}, {2023, 3, 1, 1}}));
    EXPECT_EQ(Notti("21000227", "21000302"), (Mesi{{2100, 2, 27, 29}, {2100, 3, 1, 1}}));  // divisible by 4
    // GiornoPrima and the month walk must agree on February's length, or the last night would be
    // lost or doubled.
    EXPECT_EQ(Notti("20240510", "20240510"), Mesi{});
    EXPECT_EQ(Notti("20240301", "20240302"), (Mesi{{2024, 3, 1, 1}}));
}

TEST(Giorni, EstraiTraAsterischi) {
    const std::tuple<const char*, const char*> casi[] = {
        {"cliente *  VIP  * abituale", "VIP"}, {"solo * uno", ""}, {"nessuno", ""}, {"**", ""}, {"", ""},
        {"*A*B*", "A"}};
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(EstraiTraAsterischi(testo), atteso) << testo;
}

// "  ROSSI" has seven characters, so its pieces start at 0, 3 and 6. The third step reaches 9,
// past the end, and the fourth night begins the new name.
TEST(Giorni, TheNameGoesThreeCharactersANightAndIsBuiltAgainAtItsEnd) {
    NomeTabellone nome("  ROSSI");
    std::vector<std::string> pezzi;
    for (int notte = 0; notte < 5; ++notte) {
        pezzi.push_back(nome.Pezzo());
        // The piece is taken before the step, so the short tail "I  " is still shown before the
        // name is replaced.
        if (nome.Avanza()) nome.Ricomincia("  BIANCHI");
    }
    EXPECT_EQ(pezzi, (std::vector<std::string>{"  R", "OSS", "I  ", "  B", "IAN"}));
}

TEST_F(Occupazione, NewMonthRecordsHoldBlanksAndTheRoomCount) {
    Tipo("DBL", 12);
    db::Database d = db::OpenDatabase("Disponibilita.mdb");
    {
        // The inner scope ends this transaction before a second one is opened on the same database
        // below.
        db::Transaction tr(d);
        std::optional<MeseMonitor> m = ApriMeseMonitor(d, 1, 2023, 2, "7");
        ASSERT_TRUE(m);
        // A February record still has 31 slots: 31 characters for Uso, 155 for Codice at five a
        // day and 93 for Blue at three.
        EXPECT_EQ(m->Uso, std::string(31, ' '));
        EXPECT_EQ(m->Codice, std::string(155, ' '));
        EXPECT_EQ(m->Blue, std::string(93, ' '));
        EXPECT_FALSE(ApriMeseMonitor(d, 1, 2023, 3, "7", false));  // looked up only
        MeseTipi t = ApriMeseTipi(d, 1, 2023, 2, "DBL   ");
        for (int g = 1; g <= 31; ++g) EXPECT_EQ(LeggiGiorno(t.Libere, 5, g), "   12") << g;
        for (const std::string* f : {&t.Occupate, &t.Confermate, &t.Opzionate, &t.Allotment})
            for (int g = 1; g <= 31; ++g) EXPECT_EQ(LeggiGiorno(*f, 5, g), "    0");
        // SUITE was never registered as a type, so it has no rooms free, yet its record is created
        // all the same. That is why two type records are counted at the end.
        MeseTipi sconosciuto = ApriMeseTipi(d, 1, 2023, 2, "SUITE");
        EXPECT_EQ(LeggiGiorno(sconosciuto.Libere, 5, 1), "    0");
        tr.Commit();
    }
    EXPECT_TRUE(Esiste("Monitor", "2023027"));
    // The lookup with crea false must have left no March record behind.
    EXPECT_FALSE(Esiste("Monitor", "2023037"));
    EXPECT_TRUE(Esiste("DisponibilitàTipi", "202302DBL"));
    // Found again, not created twice.
    db::Transaction tr(d);
    // Opening the same months again, this time with the type's code unpadded, must find the stored
    // records.
    ApriMeseMonitor(d, 1, 2023, 2, "7");
    ApriMeseTipi(d, 1, 2023, 2, "DBL");
    tr.Commit();
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 1);
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 2);
}

// ApriMeseMonitor, reading one room at a time, is the yardstick: the month read at once must give
// the same records, texts and cells for each room asked.
TEST_F(Occupazione, AMonthOfTheBoardReadAtOnceGivesWhatEachRoomsRecordGives) {
    const auto mese = [&](int16_t hotel, const std::string& amc, const db::Value& uso, const db::Value& cliente) {
        // Blue is stored as just "255", so only day 1 has a colour and the other 30 days must read
        // as blanks.
        data.add("Disponibilita.mdb", "Monitor",
                 {{"NumeroHotel", hotel}, {"AMC", amc}, {"Uso", uso}, {"Codice", ScriviGiorno("", 5, 3, "   42")},
                  {"Cliente", cliente}, {"Red", ScriviGiorno("", 3, 31, "217")}, {"Green", std::string(93, '0')},
                  {"Blue", "255"}});
    };
    // Uso is set on days 1 and 31 to check both ends of the text.
    mese(1, "202405101", ScriviGiorno(ScriviGiorno("", 1, 1, "C"), 1, 31, "O"), ScriviGiorno("", 3, 2, "ROS"));
    mese(1, "20240512", "CC", db::Value());  // an old record: short texts, a Null field
    // Stored in lower case with a trailing blank, this record must be found by both "A7" and "a7"
    // below.
    mese(1, "202405a7 ", "O", "BIA");
    // Room "1" is the beginning of "101" and "12", so a lookup by prefix instead of whole key
    // would mix them up; "10" and "13" have no record at all.
    mese(1, "2024051", "Y", "ALL");
    mese(2, "202405101", "X", "VER");         // another hotel
    // These keys lie just outside May on either side. December 2024 and January 2025 check that
    // the upper limit moves into the next year.
    mese(1, "202404101", "A", "APR");         // the months around
    mese(1, "202406101", "G", "GIU");
    mese(1, "202412101", "D", "DIC");
    mese(1, "202501101", "G", "GEN");
    db::Database d = db::OpenDatabase("Disponibilita.mdb");
    const std::string camere[] = {"101", " 101 ", "12", "A7", "a7", "1", "10", "13", ""};
    // The last number is the count of records expected: four for May in hotel 1 (101, 12, a7 and
    // 1), and none for July.
    const std::tuple<int16_t, int, int, size_t> mesi[] = {{1, 2024, 5, 4},  {2, 2024, 5, 1}, {1, 2024, 4, 1},
                                                          {1, 2024, 12, 1}, {1, 2025, 1, 1}, {1, 2024, 7, 0}};
    for (const auto& [hotel, anno, m, records] : mesi) {
        const MeseTabellone tutte = LeggiMeseMonitor(d, hotel, anno, m);
        EXPECT_EQ(tutte.Records(), records) << anno << m;
        for (const std::string& camera : camere) {
            const std::string dove = std::to_string(hotel) + " " + ChiaveMese(anno, m, camera);
            const std::optional<MeseMonitor> una = ApriMeseMonitor(d, hotel, anno, m, camera, false);
            // Camera gives blanks for a missing room, so whether a record exists has to be
            // compared separately.
            EXPECT_EQ(tutte.HaRecord(camera), una.has_value()) << dove;
            const TestiMonitor& t = tutte.Camera(camera);
            if (una) {
                EXPECT_EQ(std::tie(t.Uso, t.Codice, t.Cliente, t.Red, t.Green, t.Blue),
                          std::tie(una->Uso, una->Codice, una->Cliente, una->Red, una->Green, una->Blue))
                    << dove;
            }
            // Stands in for a missing record: LeggiGiorno reads its empty texts as blanks, which
            // is what the month's blank room must show.
            const TestiMonitor nessuno;
            const TestiMonitor& u = una ? *una : nessuno;
            for (int g = 1; g <= 31; ++g) {
                const CellaMonitor c = LeggiCella(t, g);
                const std::string letta = std::string(c.Uso) + "|" + std::string(c.Codice) + "|" +
                                          std::string(c.Cliente) + "|" + std::string(c.Red) + "|" +
                                          std::string(c.Green) + "|" + std::string(c.Blue);
                // The expected cell comes from LeggiGiorno, so the views of LeggiCella are checked
                // against a separate way of cutting the slots.
                const std::string attesa = LeggiGiorno(u.Uso, 1, g) + "|" + LeggiGiorno(u.Codice, 5, g) + "|" +
                                           LeggiGiorno(u.Cliente, 3, g) + "|" + LeggiGiorno(u.Red, 3, g) + "|" +
                                           LeggiGiorno(u.Green, 3, g) + "|" + LeggiGiorno(u.Blue, 3, g);
                EXPECT_EQ(letta, attesa) << dove << " day " << g;
            }
        }
    }
    // Nothing was created by reading.
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 9);
}

TEST_F(Occupazione, CellColourFallsBackToTheBaseRowThenToBlack) {
    const auto colore = [&](const char* cat, const char* utente, long codice, int16_t hotel) {
        const Colore c = ColoreCella(cat, utente, codice, hotel);
        // Three digits per component joined into nine, so the filling with zeros is checked as
        // well: 1, 2 and 3 must come out as "001002003".
        return c.Rosso + c.Verde + c.Blu;
    };
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", "D"}, {"Codice", 35}, {"Rosso", 1}, {"Verde", 2}, {"Blu", 3}});
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", " "}, {"Codice", 0}, {"Rosso", 217}, {"Verde", 0}, {"Blu", 255}});
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 2}, {"Tipo", "OPZIO"}, {"Utente", " "}, {"Codice", 0}, {"Rosso", 0}, {"Verde", 205}, {"Blu", 0}});
    EXPECT_EQ(colore("CONFE", "D", 35, 1), "001002003");
    // Owner D has a row for code 35 only, so code 36 takes the category's default with blank owner
    // and code 0.
    EXPECT_EQ(colore("CONFE", "D", 36, 1), "217000255");
    EXPECT_EQ(colore("OPZIO", " ", 0, 1), "000000000");  // another hotel's row is not taken
    // Here the default row itself is asked for by its own owner and code.
    EXPECT_EQ(colore("OPZIO", " ", 0, 2), "000205000");
}

}  // namespace
}  // namespace occupancy
