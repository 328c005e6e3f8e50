/*
 * Pins down the text routines of core/testo.h with literal inputs and expected outputs. Tables run
 * FormattaCampo through its modes and through accented letters, and single cases cover what it
 * leaves in the variable passed and how it writes a Currency. The field and JSON readers are tried
 * on absent, empty and cut-off input as well, where they must give text and not fail.
 */
#include <gtest/gtest.h>

#include "core/testo.h"
#include "platform/text/text.h"

using namespace core;

namespace {

TEST(FormattaCampo, EveryModeAsTheTableGives) {
    // Rows that look alike differ by mode: "12.5" is 125,00 as typed (3) and "125" for computing
    // (4), while "1234.50" for display (2) has two characters after its point and gives 1.234,50.
    // "0,005" rounds up to 0,01, "-0,001" loses its sign with its digits, and the eighteen-digit
    // row has more digits than a double or a Currency can hold.
    struct { const char* in; int modo; const char* out; } casi[] = {
        {" l'albero ", 0, "L´ALBERO"}, {"città", 0, "CITTÀ"}, {"Dell'Acqua", 0, "DELL´ACQUA"},
        {"", 0, " "}, {"   ", 0, " "}, {"ab 12", 0, "AB 12"},
        {"12a-3.4,5", 1, "12-3.4,5"}, {"abc", 1, "0"}, {"", 1, "0"},
        {"1234.50", 2, "1.234,50"}, {"1.234", 2, "1.234,00"}, {"12,5", 2, "12,50"},
        {"€ 7", 2, "7,00"}, {"", 2, "0,00"}, {"-", 2, "-"}, {"-1234567,891", 2, "-1.234.567,89"},
        {"0,005", 2, "0,01"}, {"999,999", 2, "1.000,00"}, {"-0,001", 2, "0,00"},
        {"123456789012345678,5", 2, "123.456.789.012.345.678,50"},
        {"1234,5", 3, "1.234,50"}, {"1.234,50", 3, "1.234,50"}, {"12.5", 3, "125,00"},
        {"1.234,50", 4, "1234.50"}, {"12.5", 4, "125"}, {"", 4, "0"}, {"-7,25 €", 4, "-7.25"},
        {"qualsiasi", 7, "0"}, {"123", -1, "0"},
    };
    for (auto& c : casi) EXPECT_EQ(FormattaCampo(std::string_view(c.in), c.modo), c.out) << c.in << " mode " << c.modo;
}

// Typed on an Italian keyboard, accented letters come in lower case only:
// every letter of the code page is upper-cased, as the text library does.
TEST(FormattaCampo, TextModeUpperCasesEveryLetterOfTheCodePage) {
    struct { const char* in; const char* out; } casi[] = {
        {"forlì", "FORLÌ"}, {"Nicolò", "NICOLÒ"}, {"àèéìòù", "ÀÈÉÌÒÙ"}, {"çñäöüåæøõâêîôû", "ÇÑÄÖÜÅÆØÕÂÊÎÔÛ"},
        {"šœžÿ", "ŠŒŽŸ"}, {"straße", "STRAßE"}, {"d'ètà", "D´ÈTÀ"}, {"µ ª º ÷", "µ ª º ÷"},
    };
    for (auto& c : casi) {
        EXPECT_EQ(FormattaCampo(std::string_view(c.in), 0), c.out) << c.in;
        // Upper-casing the input beforehand must change nothing, which ties mode 0 to text::UCase
        // itself and not just to this table.
        EXPECT_EQ(FormattaCampo(std::string_view(c.in), 0), FormattaCampo(std::string_view(text::UCase(c.in)), 0)) << c.in;
    }
}

TEST(FormattaCampo, LeavesTheVariableTrimmedOrABlankForNull) {
    std::string v = " l'albero ";
    EXPECT_EQ(FormattaCampo(v, 0), "L´ALBERO");
    EXPECT_EQ(v, "l'albero");

    std::optional<std::string> nullo;
    EXPECT_EQ(FormattaCampo(nullo, 0), " ");
    EXPECT_EQ(nullo, " ");
    // The call above stored " " in the variable, so it must be emptied again to test a null in an
    // amount mode.
    nullo.reset();
    EXPECT_EQ(FormattaCampo(nullo, 2), "0,00");
}

TEST(FormattaCampo, NumbersAreWrittenTheItalianWayFirst) {
    // Raw units are ten-thousandths: 12345000 is 1234.5, written "1234,5" before the mode applies.
    // Mode 2 then pads it to two decimals, while mode 4 only turns the comma into a point.
    EXPECT_EQ(FormattaCampo(text::Currency::FromRaw(12345000), 2), "1.234,50");
    EXPECT_EQ(FormattaCampo(text::Currency::FromRaw(12345000), 4), "1234.5");
    EXPECT_EQ(FormattaCampo(text::Currency(0), 2), "0,00");
}

TEST(EstraiCampo, TakesCommaEndedFieldsAfterTheFirstCharacter) {
    EXPECT_EQ(EstraiCampo(",R30,A10,P5,", 1), "R30");
    EXPECT_EQ(EstraiCampo(",R30,A10,P5,", 2), "A10");
    EXPECT_EQ(EstraiCampo(",R30,A10,P5,", 3), "P5");
    // With no leading comma the first character is still skipped, so the "R" is lost.
    EXPECT_EQ(EstraiCampo("R30,A10,", 1), "30");
    EXPECT_EQ(EstraiCampo(",A,,B,", 2), "");
    EXPECT_EQ(EstraiCampo(",R30,A10,P5,", 0), "");
    // Past the last comma: what follows it, then nothing, and never a failure.
    EXPECT_EQ(EstraiCampo(",R30,A10", 2), "A10");
    EXPECT_EQ(EstraiCampo(",R30,A10,", 3), "");
    EXPECT_EQ(EstraiCampo("", 2), "");
}

TEST(EstraiValoreJson, ReadsQuotedValuesOnly) {
    const std::string risposta = R"({"cap":"20100","com":"MILANO","n":5,"pr":"MI"})";
    EXPECT_EQ(EstraiValoreJson(risposta, "cap"), "20100");
    EXPECT_EQ(EstraiValoreJson(risposta, "com"), "MILANO");
    EXPECT_EQ(EstraiValoreJson(risposta, "n"), "pr") << "a bare number is skipped for the next quoted text";
    EXPECT_EQ(EstraiValoreJson(risposta, "assente"), "");
    EXPECT_EQ(EstraiValoreJson(R"({"a":"","b":"x"})", "a"), "");
    EXPECT_EQ(EstraiValoreJson(R"({"a":"fine)", "a"), "fin") << "the text's last character is never read";
    EXPECT_EQ(EstraiValoreJson(R"({"Cap":"1"})", "cap"), "") << "keys are case-sensitive";
}

}  // namespace
