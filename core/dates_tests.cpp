/*
 * Pins down the date routines on DD/MM/YYYY texts: completion, validation, comparison, adding days
 * and weekday. Some rewrite the February entry of the shared month table as a side effect, so the
 * cases check that entry beside the result, after giving it a known value. A leap year is one
 * divisible by four, 1900 and 2100 included. Where a std::string is passed instead of a
 * std::string_view, the cases also check what the caller's variable holds afterwards.
 */
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/globals.h"

using namespace core;

namespace {

class Dates : public ::testing::Test {
protected:
    // The month table outlives a test, so each one starts again from a February of 28.
    void SetUp() override { ResetGlobals(); }
    int Febbraio() const { return G().GiorniMese[2]; }
};

TEST_F(Dates, CompletaDataExpandsSixAndEightDigitsAroundThePivot) {
    // Two-digit years from 35 up become 19xx, lower ones 20xx. Length alone decides: "1/1/24" has
    // six characters, so it is cut into "1/", "1/" and "24" and joined with slashes as
    // "1//1//2024".
    struct { const char* in; const char* out; } casi[] = {
        {"311299", "31/12/1999"}, {"010135", "01/01/1935"}, {"010134", "01/01/2034"},
        {"290224", "29/02/2024"}, {"01011935", "01/01/1935"}, {"1/1/24", "1//1//2024"},
        {"31/12/2024", "31/12/2024"}, {"1234567", "1234567"}, {"123456789", "123456789"}, {"", ""},
    };
    for (auto& c : casi) {
        std::string v = c.in;
        EXPECT_EQ(CompletaData(v), c.out) << c.in;
        EXPECT_EQ(v, c.out) << "the variable passed takes the result: " << c.in;
    }
}

TEST_F(Dates, CtrlDateValidatesAndLeavesTheTrimmedText) {
    // Separators are not checked, so "01-01-2024" passes, while a letter among the digits fails.
    struct { const char* in; bool valida; } casi[] = {
        {"29/02/2024", true},  {"29/02/2023", false}, {"31/04/2024", false}, {"31/12/1899", false},
        {"00/01/2024", false}, {"29/02/1900", true},  {"29/02/2100", true},  {"01-01-2024", true},
        {"1/1/2024", false},   {"31/13/2024", false}, {"01/00/2024", false}, {"31/12/2099", true},
        // What CompletaData makes of "1/1/24": it would be cut into "20241/1/" by the callers.
        {"1//1//2024", false}, {"0a/01/2024", false}, {"01/01/2O24", false},
    };
    for (auto& c : casi) EXPECT_EQ(CtrlData(std::string_view(c.in)), c.valida) << c.in;

    std::string v = " 29/02/2024 ";
    EXPECT_TRUE(CtrlData(v));
    EXPECT_EQ(v, "29/02/2024");
    // Ten characters with its spaces but eight once trimmed, so this case tells the trimmed length
    // from the raw one.
    std::string corto = " 1/1/2024 ";
    EXPECT_FALSE(CtrlData(corto));
    EXPECT_EQ(corto, " 1/1/2024 ") << "a text that is not ten characters stays untouched";
}

// The calls build on each other: each expected February depends on what the previous call left.
TEST_F(Dates, CtrlDataRewritesFebruaryOnlyOnceMonthAndYearPass) {
    CtrlData(std::string_view("01/03/2024"));
    EXPECT_EQ(Febbraio(), 29);
    CtrlData(std::string_view("31/04/2023"));  // invalid day, but the year was worked on
    EXPECT_EQ(Febbraio(), 28);
    // 2024, and 1896 below, are divisible by four: a write to the table would show as 29 instead
    // of 28.
    CtrlData(std::string_view("01/13/2024"));
    EXPECT_EQ(Febbraio(), 28) << "a bad month leaves the table alone";
    CtrlData(std::string_view("01/01/1896"));
    EXPECT_EQ(Febbraio(), 28) << "a year before 1900 leaves the table alone";
}

// True means the first date is not later than the second; equal dates count as true.
TEST_F(Dates, ConfrontaDateOrdersAndCutsBothTexts) {
    EXPECT_TRUE(ConfrontaDate(std::string_view("05/03/2024"), std::string_view("05/03/2024")));
    EXPECT_FALSE(ConfrontaDate(std::string_view("06/03/2024"), std::string_view("05/03/2024")));
    EXPECT_TRUE(ConfrontaDate(std::string_view("31/12/2023"), std::string_view("01/01/2024")));
    EXPECT_FALSE(ConfrontaDate(std::string_view("01/02/2024"), std::string_view("31/01/2024")));
    // The time after the tenth character is cut from the caller's own variable.
    std::string a = "05/03/2024 10:30:00", b = "06/03/2024";
    EXPECT_TRUE(ConfrontaDate(a, b));
    EXPECT_EQ(a, "05/03/2024");
}

TEST_F(Dates, SommaGiorniCrossesMonthAndYearEnds) {
    // The last column is February for the year the final step started in: 31/12/2024 plus 1 gives
    // 01/01/2025 but leaves 29, the value for 2024.
    struct { const char* da; int giorni; const char* a; int febbraio; } casi[] = {
        {"28/02/2024", 1, "29/02/2024", 29}, {"29/02/2024", 1, "01/03/2024", 29},
        {"28/02/2023", 1, "01/03/2023", 28}, {"31/12/2024", 1, "01/01/2025", 29},
        {"31/01/2023", 1, "01/02/2023", 28}, {"30/12/2023", 3, "02/01/2024", 29},
        {"01/01/2024", 366, "01/01/2025", 29}, {"01/03/2023", 365 * 4 + 1, "01/03/2027", 28},
        {"31/12/2099", 1, "01/01/2100", 28}, {"01/01/1996", 10000, "19/05/2023", 28},
        {"15/06/2024", 32767, "02/03/2114", 28},
    };
    for (auto& c : casi) {
        // Zero is no real length, so the value read below must come from this call.
        G().GiorniMese[2] = 0;
        EXPECT_EQ(SommaGiorni(c.da, c.giorni), c.a) << c.da << " + " << c.giorni;
        EXPECT_EQ(Febbraio(), c.febbraio) << "February after " << c.da << " + " << c.giorni;
    }
}

TEST_F(Dates, SommaGiorniWithNoDaysRewritesTheDateAndLeavesFebruary) {
    G().GiorniMese[2] = 29;
    EXPECT_EQ(SommaGiorni("05/03/2024", 0), "05/03/2024");
    // 2023 would give 28, so the 29 still found below shows that a negative count writes nothing.
    EXPECT_EQ(SommaGiorni("05/03/2023", -3), "05/03/2023");
    EXPECT_EQ(Febbraio(), 29);
    EXPECT_EQ(SommaGiorni("05/13/2023", 5), "05/13/2023") << "a month outside 1-12 adds nothing";
}

TEST_F(Dates, SommaGiorniAgreesWithTheDayByDayWalk) {
    // The walk of the original, table writes included, as the reference.
    auto cammina = [](int g, int m, int a, int n, int& febbraio) {
        int mesi[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int i = 0; i < n; ++i) {
            ++g;
            // Set before the roll-over, so the step from 31 December still writes the old year's
            // February.
            febbraio = mesi[2] = a % 4 == 0 ? 29 : 28;
            if (g > mesi[m]) { g = 1; if (++m > 12) { m = 1; ++a; } }
        }
        char s[16];
        snprintf(s, sizeof s, "%02d/%02d/%d", g, m, a);
        return std::string(s);
    };
    // The last two starts are impossible days: one step takes day 31 of April to 32, past 30,
    // hence 01/05/2024, and day 00 of May to 01/05/2024.
    const char* partenze[] = {"01/01/1996", "28/02/2000", "31/12/2023", "15/07/2031", "31/04/2024", "00/05/2024"};
    for (const char* p : partenze) {
        int g = std::atoi(p), m = std::atoi(p + 3), a = std::atoi(p + 6);
        // Every count is at least 1, so the walk always replaces the -1 in atteso.
        for (int n : {1, 2, 30, 59, 60, 365, 366, 1461, 4000}) {
            int atteso = -1;
            std::string r = cammina(g, m, a, n, atteso);
            EXPECT_EQ(SommaGiorni(p, n), r) << p << " + " << n;
            EXPECT_EQ(Febbraio(), atteso) << p << " + " << n;
        }
    }
}

TEST_F(Dates, GiornoSettimanaCountsFromMonday01011996) {
    // Dates in January 1996 leave the zero in place, and 01/01/2024 leaves 28, the value for 2023.
    struct { const char* data; int giorno; int febbraio; } casi[] = {
        {"01/01/1996", 0, 0},  {"07/01/1996", 6, 0},  {"29/02/2024", 3, 29}, {"01/01/2024", 0, 28},
        {"15/01/2025", 2, 29}, {"31/12/2099", 3, 28}, {"01/03/2100", 1, 29}, {"25/12/2030", 2, 28},
    };
    for (auto& c : casi) {
        G().GiorniMese[2] = 0;
        EXPECT_EQ(GiornoSettimana(c.data), c.giorno) << c.data;
        EXPECT_EQ(Febbraio(), c.febbraio) << "February after " << c.data;
    }
    EXPECT_EQ(G().NomiGiorni[GiornoSettimana("02/08/2024")], "Venerdì");
    EXPECT_EQ(GiornoSettimana("01/00/2024"), 0) << "a month outside 1-12 neither loops nor reads outside";
}

TEST_F(Dates, RoutinesWithoutMonthLengthsLeaveFebruaryAlone) {
    // Any write would replace this zero with 28 or 29, so one check at the end covers all four
    // calls.
    G().GiorniMese[2] = 0;
    std::string d = "290224";
    CompletaData(d);
    ConfrontaDate(std::string_view("29/02/2024"), std::string_view("01/03/2023"));
    CtrlBisestile(2024);
    SommaGiorni("29/02/2024", 0);
    EXPECT_EQ(Febbraio(), 0);
}

TEST_F(Dates, CtrlBisestileCountsEveryFourthYear) {
    EXPECT_TRUE(CtrlBisestile(2000));
    EXPECT_TRUE(CtrlBisestile(2100));
    EXPECT_TRUE(CtrlBisestile(2024));
    EXPECT_FALSE(CtrlBisestile(2023));
}

}  // namespace
