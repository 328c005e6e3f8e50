// Literals in this file are 1252 bytes ("à" is 0xE0); UTF-8 is spelt in escapes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/text.h"
#include "platform/text/utf8.h"

using namespace text;

namespace {

// Builds a one-character text from a byte number, so that tests can loop over values that have no
// readable literal.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// Covers the 256 byte values, the five undefined ones included, so a table entry that was wrong in
// one direction or used twice would show up here.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8AndUnicode) {
    for (int b = 0; b < 256; ++b) {
        const std::string one = Byte(b);
        const std::string utf8 = ToUtf8(one);
        EXPECT_EQ(FromUtf8(utf8), one) << "byte " << b;
        EXPECT_EQ(FromUnicode(ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
        // ASCII stays one byte in UTF-8 while 0x80 and above take two or three, so the answer must
        // flip exactly there.
        EXPECT_EQ(IsMultiByteUtf8(utf8), b >= 0x80) << "byte " << b;
    }
    // The bytes in one text start with an ASCII run and go on with high bytes, so both the copied
    // prefix and the per-character part of the conversions are used, and each character has
    // neighbours it must not merge with.
    std::string all;
    for (int b = 0; b < 256; ++b) all += Byte(b);
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

// 0x80, 0x8A, 0x92 and 0x9F differ between the two character sets; 0x81 and 0x8D are undefined in
// 1252; 0xB4, 0xE0 and 0x41 are the same in both. The UTF-8 column covers one, two and three
// bytes.
TEST(Cp1252, TableIsWindows1252NotLatin1) {
    struct Case { int byte; char32_t unicode; const char* utf8; };
    const Case cases[] = {
        {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x81, 0x0081, "\xC2\x81"}, {0x8A, 0x0160, "\xC5\xA0"},
        {0x8D, 0x008D, "\xC2\x8D"},     {0x92, 0x2019, "\xE2\x80\x99"}, {0x9F, 0x0178, "\xC5\xB8"},
        {0xB4, 0x00B4, "\xC2\xB4"},     {0xE0, 0x00E0, "\xC3\xA0"},     {0x41, 0x41, "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUnicode(static_cast<unsigned char>(c.byte)), c.unicode);
        EXPECT_EQ(ToUtf8(Byte(c.byte)), c.utf8);
    }
    EXPECT_EQ(std::string("€"), "\x80");  // the build's execution character set is 1252
    EXPECT_EQ(FromUnicode(0x0080), -1);      // a C1 control that 1252 cannot hold
    EXPECT_EQ(FromUnicode(0x4E2D), -1);
}

// A foreign character gives one "?" for the whole sequence, however many bytes it has. In
// "caff\xE8" the last byte looks like the lead of a three-byte sequence, but nothing follows it,
// so it is kept as 1252.
TEST(Cp1252, FromUtf8TakesForeignCharactersAsQuestionMarkAndBadBytesAsThemselves) {
    struct Case { const char* in; std::string out; };
    const Case cases[] = {
        {"caff\xC3\xA8", "caffè"},
        {"\xE4\xB8\xAD!", "?!"},                 // a character 1252 lacks
        {"\xF0\x9F\x98\x80", "?"},               // outside the BMP
        {"caff\xE8", "caffè"},                   // already 1252
        {"\xC0\xAF", "\xC0\xAF"},                // overlong: not UTF-8
        {"\xED\xA0\x80", "\xED\xA0\x80"},        // surrogate: not UTF-8
        {"\xE2\x82", "\xE2\x82"},                // truncated at the end
        {"\xE2\x82\xAC 10", "€ 10"},
    };
    for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
}

// The stand-in for a character 1252 lacks is the caller's, given the text
// so far; what 1252 holds and bytes that are not UTF-8 never reach it.
TEST(Cp1252, FromUtf8HandsOnlyTheCharactersThatCannotBeHeldToTheCaller) {
    // Collects the code points in the order of the calls, so the test can check which characters
    // reached the callback as well as what it wrote.
    std::u32string chiesti;
    const auto segna = [&](std::string& out, char32_t u) {
        chiesti += u;
        // Relies on the ASCII prefix being in out before the first call: "caffe" is already there
        // when U+0301 arrives, so its last letter can be replaced.
        if (u == 0x0301 && !out.empty() && out.back() == 'e')
            out.back() = '\xE9';  // the mark joins the letter before it
        else
            out += "<>";
    };
    // Four kinds of input in one text: a combining mark, a character 1252 lacks, two malformed
    // bytes and a euro sign. Only the first two may reach segna.
    EXPECT_EQ(FromUtf8("caffe\xCC\x81 \xE4\xB8\xAD \xC0\xAF \xE2\x82\xAC", segna), "caffé <> \xC0\xAF €");
    EXPECT_EQ(chiesti, (std::u32string{0x0301, 0x4E2D}));
}

// Plain ASCII is valid UTF-8 but gives false, because it says nothing about which of the two
// encodings was meant.
TEST(Cp1252, IsMultiByteUtf8NeedsValidTextWithAMultiByteSequence) {
    EXPECT_FALSE(IsMultiByteUtf8(""));
    EXPECT_FALSE(IsMultiByteUtf8("plain ascii\r\n"));
    EXPECT_TRUE(IsMultiByteUtf8("Localit\xC3\xA0"));
    EXPECT_FALSE(IsMultiByteUtf8("Localit\xE0"));
    EXPECT_FALSE(IsMultiByteUtf8("Localit\xC3\xA0 e citt\xE0"));  // mixed: not UTF-8
}

// Each cut is tried inside the text, at its edge and beyond it; no argument may throw.
TEST(VbStrings, CutsAreOneBasedAndSafeOutOfRange) {
    const std::string s = "Località";
    // Eight characters are eight bytes only because the literal is 1252; in UTF-8 the last letter
    // would take two.
    EXPECT_EQ(Len(s), 8);
    EXPECT_EQ(Left(s, 3), "Loc");
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(Left(s, -1), "");
    EXPECT_EQ(Right(s, 2), "tà");
    EXPECT_EQ(Right(s, 99), s);
    EXPECT_EQ(Right(s, 0), "");
    EXPECT_EQ(Mid(s, 5), "lità");
    EXPECT_EQ(Mid(s, 0), s);
    // 9 is the first position past the end of an eight-character text.
    EXPECT_EQ(Mid(s, 9), "");
    EXPECT_EQ(Mid(s, 5, 2), "li");
    // A len that runs past the end gives what is left, without padding.
    EXPECT_EQ(Mid(s, 7, 50), "tà");
    EXPECT_EQ(Mid(s, 20, 2), "");
    EXPECT_EQ(Mid(s, 2, -1), "");
    EXPECT_EQ(Mid("", 1, 1), "");
}

TEST(VbStrings, TrimTakesOnlyBlanks) {
    EXPECT_EQ(Trim("  DBL  "), "DBL");
    EXPECT_EQ(LTrim("  DBL  "), "DBL  ");
    EXPECT_EQ(RTrim("  DBL  "), "  DBL");
    // A tab at either end also shields the text from trimming, since it is not 0x20.
    EXPECT_EQ(Trim("\tDBL\t"), "\tDBL\t");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(LTrim(""), "");
}

// The rows with an empty find fix the order of the checks: start comes back while it lies inside
// the text, but 0 once it is past the end or when the text itself is empty. Starts of 0 and -5
// count as 1.
TEST(VbStrings, InStrFollowsVb) {
    struct Case { long start; const char* s; const char* find; long expected; };
    const Case cases[] = {
        {1, "abcabc", "c", 3},  {4, "abcabc", "c", 6},  {7, "abcabc", "c", 0},
        {1, "abcabc", "x", 0},  {1, "abcabc", "", 1},   {3, "abcabc", "", 3},
        {9, "abcabc", "", 0},   {1, "", "", 0},         {1, "", "a", 0},
        {0, "abc", "a", 1},     {-5, "abc", "b", 2},    {1, "ab", "abc", 0},
        {1, "aBc", "b", 0},  // exact, as VB's default binary compare
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.s, c.find), c.expected) << c.start << " '" << c.s << "' '" << c.find << "'";
    EXPECT_EQ(InStr("via Roma, 1", ","), 9);
}

TEST(VbStrings, BuildersAndReplace) {
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(-1), "");
    EXPECT_EQ(String(4, '-'), "----");
    EXPECT_EQ(String(2, "xyz"), "xx");
    EXPECT_EQ(String(2, ""), "");
    EXPECT_EQ(String(0, 'a'), "");
    EXPECT_EQ(Replace("l'albero l'ha", "'", " "), "l albero l ha");
    // The replacement contains the searched letter, so a search that looked at its own output
    // would not end.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    // Only the comma changes; the point already there stays, and the result is not a readable
    // number.
    EXPECT_EQ(Replace("1.234,50", ",", "."), "1.234.50");
}

// The texts hold accented letters from 0xC0 upwards and the four pairs that lie elsewhere in 1252,
// which a plain offset of 32 would miss: 0x9F and 0xFF, for instance, are 96 apart.
TEST(VbStrings, UCaseCoversEvery1252LetterAndUCaseAZOnlyAToZ) {
    EXPECT_EQ(UCase("àèéìòùç ñ öäü šœžÿ abc"), "ÀÈÉÌÒÙÇ Ñ ÖÄÜ ŠŒŽŸ ABC");
    EXPECT_EQ(LCase("ÀÈÉÌÒÙÇ Ñ ÖÄÜ ŠŒŽŸ ABC"), "àèéìòùç ñ öäü šœžÿ abc");
    EXPECT_EQ(UCase("ß×÷µ123'"), "ß×÷µ123'");  // not letter pairs in 1252
    EXPECT_EQ(LCase("×÷"), "×÷");
    // Accented letters keep their case here, and the letters around them still change.
    EXPECT_EQ(UCaseAZ("perù e l'àbc"), "PERù E L'àBC");
    // Bytes without a partner are skipped by the two conditions, so the loop checks pairs without
    // listing them.
    for (int b = 0; b < 256; ++b) {  // upper and lower are inverse on letter pairs
        const auto c = static_cast<unsigned char>(b);
        if (ToUpper(c) != c) {
            EXPECT_EQ(ToLower(ToUpper(c)), c) << b;
        }
        if (ToLower(c) != c) {
            EXPECT_EQ(ToUpper(ToLower(c)), c) << b;
        }
    }
}

// 0x9F folds up to 0xFF, the one pair whose lower-case form is the top byte value; folding to
// upper case would send 0xFF down to 0x9F and break the range search below.
TEST(CaseFold, FoldsToLowerAndKeepsByte255TheHighest) {
    EXPECT_EQ(FoldCase(0x9F), 0xFF);  // Ÿ -> ÿ
    EXPECT_EQ(FoldCase(static_cast<unsigned char>('À')), static_cast<unsigned char>('à'));
    EXPECT_EQ(FoldCase(static_cast<unsigned char>('Š')), static_cast<unsigned char>('š'));
    EXPECT_EQ(FoldCase('Q'), 'q');
    EXPECT_EQ(FoldCase('1'), '1');
    EXPECT_EQ(FoldCase(0xFF), 0xFF);
    // A name search from "D" to "D" + Chr(255) holds every name starting with D or d.
    const std::string high = "D" + Byte(255);
    for (int b = 0; b < 256; ++b) {
        // The bound is 1 only for 0xFF and 0x9F: both fold to 0xFF, tie with the upper limit on
        // two bytes and are then longer because of "zzz". Any other second byte must already sort
        // below the limit.
        EXPECT_LE(CompareNoCase("d" + Byte(b) + "zzz", high), b == 0xFF || b == 0x9F ? 1 : 0) << b;
        // The lower limit "D" is a prefix of each of these names once case is folded, so the
        // longer name cannot sort below it.
        EXPECT_GE(CompareNoCase("d" + Byte(b), "D"), 0) << b;
    }
}

// Mixed case on both sides, as in the second pair, shows that both arguments are folded and not
// just one.
TEST(CaseFold, CompareAndEqualsIgnoreCaseOf1252Letters) {
    EXPECT_TRUE(EqualsNoCase("Località", "LOCALITÀ"));
    EXPECT_TRUE(EqualsNoCase("šŸœ", "ŠÿŒ"));
    // A trailing blank counts: no padding is ignored in the comparison.
    EXPECT_FALSE(EqualsNoCase("DBL", "DBL "));
    EXPECT_EQ(CompareNoCase("abc", "ABD"), -1);
    EXPECT_EQ(CompareNoCase("ABD", "abc"), 1);
    // The common part is equal after folding, so the length decides.
    EXPECT_EQ(CompareNoCase("ab", "ABC"), -1);
    EXPECT_EQ(CompareNoCase("", ""), 0);
    // The accented letter is 0xE9 and "z" is 0x7A, so accented names come after the whole plain
    // alphabet and not beside their base letter.
    EXPECT_GT(CompareNoCase("é", "z"), 0);  // byte order after folding
}

// Italian text shows the limits of Val: "12,50" stops at the comma and gives 12, and "1.234,50"
// takes the point as decimal and gives 1.234. An exponent counts only with digits after it, so
// "3e" is 3 but "2.5E-1x" is 0.25.
TEST(VbNumbers, ValReadsTheLeadingNumberAsVb) {
    struct Case { const char* s; double v; };
    const Case cases[] = {
        {" 12abc", 12},  {"abc", 0},       {"-3.5x", -3.5}, {"", 0},       {"  +7", 7},
        {"1 2 3", 123},  {"12,50", 12},    {"1.234,50", 1.234}, {".5", 0.5}, {"5.", 5},
        {"1e3", 1000},   {"2.5E-1x", 0.25}, {"3e", 3},       {"3ex", 3},    {"-", 0},
        {"\t\n42", 42},  {"0012", 12},     {"1.2.3", 1.2},  {"- 4", -4},   {"1D2", 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.s), c.v) << "'" << c.s << "'";
}

TEST(VbNumbers, StrPrintZeroFillAndPads) {
    EXPECT_EQ(Str(12), " 12");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(PrintNumber(12), " 12 ");
    EXPECT_EQ(PrintNumber(-3), "-3 ");
    EXPECT_EQ(ZeroFill(125, 5), "00125");
    // A number longer than the width keeps its digits; the width is a minimum.
    EXPECT_EQ(ZeroFill(123456, 5), "123456");
    EXPECT_EQ(ZeroFill(0, 3), "000");
    EXPECT_EQ(ZeroFill(-125, 5), "-00125");
    EXPECT_EQ(PadRight("DBL", 6), "DBL   ");
    EXPECT_EQ(PadLeft("12", 5), "   12");
    EXPECT_EQ(PadRight("TOOLONG", 3), "TOOLONG");
    EXPECT_EQ(PadLeft("TOOLONG", 3), "TOOLONG");
    // A negative width must mean no padding, which depends on a signed comparison in PadRight.
    EXPECT_EQ(PadRight("x", -2), "x");
}

// Covers rounding on the first decimal in both directions and for both signs. Texts with no digit,
// such as "." and "-", give no value and not 0, and the twenty-digit number must be refused before
// it can overflow.
TEST(ItalianNumbers, ParseItalianLong) {
    struct Case { const char* s; std::optional<long long> v; };
    const Case cases[] = {
        {"1.234", 1234},   {" 12 ", 12},   {"-7", -7},       {"+7", 7},       {"1.234.567", 1234567},
        {"12,4", 12},      {"12,5", 13},   {"-12,5", -13},   {"0", 0},        {"", std::nullopt},
        {"   ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt}, {"1,2,3", std::nullopt},
        {".", std::nullopt}, {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseItalianLong(c.s), c.v) << "'" << c.s << "'";
}

// Expected values are raw units of one ten-thousandth, so "1.234,50" is 12345000. "1.234" and
// "1.2345" differ only in the number of digits after the point, yet one is 1234 and the other
// 1.2345. A point after a comma, as in "1,234.50", makes the text invalid.
TEST(ItalianNumbers, ParseItalianAmountAsJetConvertsText) {
    struct Case { const char* s; std::optional<int64_t> raw; };
    const Case cases[] = {
        {"1.234,50", 12345000},  {"1234,5", 12345000},   {"-12,30", -123000},  {"1234.50", 12345000},
        {"1.234", 12340000},     {"1.234.567", 12345670000}, {"1.5", 15000},   {"0.05", 500},
        {"12", 120000},          {" 7,25 ", 72500},      {",5", 5000},         {"12,", 120000},
        {"0,00005", 1},          {"-0,00005", -1},       {"0,00004", 0},       {"1.234,5678", 12345678},
        {"1.2345", 12345},       {"", std::nullopt},     {"abc", std::nullopt}, {"1,234.50", std::nullopt},
        {"12,3,4", std::nullopt}, {"1 234", std::nullopt}, {"-", std::nullopt},
        {"999999999999999,9999", std::nullopt},  // beyond Currency
    };
    for (const auto& c : cases) {
        const auto v = ParseItalianAmount(c.s);
        // Stops the test at the first disagreement about whether there is a value, so the raw
        // comparison below is reached only when both sides have one or neither has.
        ASSERT_EQ(v.has_value(), c.raw.has_value()) << "'" << c.s << "'";
        if (v) {
            EXPECT_EQ(v->Raw(), *c.raw) << "'" << c.s << "'";
        }
    }
}

// These texts are already in the form the pattern writes, with grouping points and two decimals,
// so they must come back letter for letter. "-0,50" checks that the sign survives a zero whole
// part.
TEST(ItalianNumbers, AmountTextsRoundTripThroughTheFormatter) {
    for (const char* s : {"1.234,50", "0,00", "-0,50", "12.345.678,99", "1,01", "999,99"}) {
        const auto v = ParseItalianAmount(s);
        // Has to stop the test, since *v on an empty optional is undefined behaviour.
        ASSERT_TRUE(v) << s;
        EXPECT_EQ(Format(*v, "##,###,##0.00"), s);
    }
}

// 2.675 and 1.005 have no exact double and are stored slightly below the written value, so
// rounding the binary number would give 2,67 and 1,00. 999.995 carries through every digit, and
// zero under "#" leaves an empty text. The patterns with "\x80 " and " pz" check that text around
// the digits is copied.
TEST(Formatter, ItalianPatterns) {
    struct Case { double v; const char* pattern; const char* out; };
    const Case cases[] = {
        {1234.5, "##,###,##0.00", "1.234,50"},  {-0.5, "#,##0.00", "-0,50"},   {0, "##,###,##0.00", "0,00"},
        {1234567.891, "#,##0.00", "1.234.567,89"}, {999.995, "#,##0.00", "1.000,00"}, {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},                {-0.004, "0.00", "0,00"},     {0.5, "0", "1"},
        {-0.5, "0", "-1"},                      {1.5, "0", "2"},              {2.5, "0", "3"},
        {1234, "#,##0", "1.234"},               {123, "#,##0", "123"},        {0, "#,##0", "0"},
        {125, "00000", "00125"},                {1234567, "00000", "1234567"}, {12.3, "0.0000", "12,3000"},
        {0.25, "#.##", ",25"},                  {3, "#.##", "3"},             {0, "#", ""},
        {12.5, "\x80 #,##0.00", "\x80 12,50"},  {-7, "0 pz", "-7 pz"},        {1e15, "#,##0", "1.000.000.000.000.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.v, c.pattern), c.out) << c.v << " " << c.pattern;
}

TEST(Formatter, CurrencyIsFormattedExactly) {
    EXPECT_EQ(Format(Currency::FromRaw(12345000), "##,###,##0.00"), "1.234,50");
    EXPECT_EQ(Format(Currency::FromRaw(-5000), "#,##0.00"), "-0,50");
    // 125 is 0.0125; the first dropped digit is 2, so it rounds down to 0,01.
    EXPECT_EQ(Format(Currency::FromRaw(125), "0.00"), "0,01");    // 0.0125
    EXPECT_EQ(Format(Currency::FromRaw(-125), "0.00"), "-0,01");
    // -49 is -0.0049, which rounds to zero at two decimals and therefore shows no sign.
    EXPECT_EQ(Format(Currency::FromRaw(-49), "0.00"), "0,00");
    // This value has more digits than a double can hold, so it comes out right only if formatting
    // goes from the integer without passing through double.
    EXPECT_EQ(Format(Currency::FromRaw(INT64_MAX), "#,##0.0000"), "922.337.203.685.477,5807");
    EXPECT_EQ(Format(Currency(0), "##,###,##0.00"), "0,00");
}

// Each row runs three ways: double to raw units, raw to text, and the text back to the same value.
// 1.00005 lies half a unit past 1.0000 and must go away from zero, to 10001 for the positive and
// -10001 for the negative.
TEST(CurrencyValue, ConversionsAndText) {
    struct Case { double d; int64_t raw; const char* text; };
    const Case cases[] = {
        {1234.5, 12345000, "1234.5"}, {-0.0001, -1, "-0.0001"}, {12, 120000, "12"}, {0, 0, "0"},
        {1.00005, 10001, "1.0001"},  {-1.00005, -10001, "-1.0001"}, {0.00004, 0, "0"}, {0.1, 1000, "0.1"},
        {123456789.1234, 1234567891234, "123456789.1234"},
    };
    for (const auto& c : cases) {
        const Currency v = Currency::FromDouble(c.d);
        EXPECT_EQ(v.Raw(), c.raw) << c.d;
        EXPECT_EQ(v.ToString(), c.text) << c.d;
        EXPECT_EQ(Currency::Parse(c.text), v) << c.text;
    }
    EXPECT_DOUBLE_EQ(Currency::FromRaw(12345000).ToDouble(), 1234.5);
    // Five decimals are rounded to four, so 1.23456 becomes 12346 units, and the blanks around are
    // accepted.
    EXPECT_EQ(Currency::Parse(" -1.23456 ")->Raw(), -12346);
    EXPECT_EQ(Currency::Parse("+.5")->Raw(), 5000);
    // The comma is refused here, unlike in ParseItalianAmount: Parse reads the plain form with a
    // point that ToString writes.
    EXPECT_FALSE(Currency::Parse("1,5"));
    EXPECT_FALSE(Currency::Parse(""));
    EXPECT_FALSE(Currency::Parse("."));
    EXPECT_FALSE(Currency::Parse("1e3"));
    // Times 10000 this goes beyond 64 bits, so no value is given.
    EXPECT_FALSE(Currency::Parse("99999999999999999"));
    EXPECT_EQ(Currency::FromDouble(NAN), Currency(0));
    // A double that is too large stops at the highest raw value, whereas a text that is too large
    // is refused.
    EXPECT_EQ(Currency::FromDouble(1e300).Raw(), INT64_MAX);
}

TEST(CurrencyValue, ArithmeticIsExactAndRoundsHalfAwayFromZero) {
    Currency sum = 0;
    // 0.01 is exactly 100 raw units, so ten thousand additions give 1000000 units, which is 100.
    // Adding 0.01 as a double would gather a small error each time.
    for (int i = 0; i < 10000; ++i) sum += Currency::FromDouble(0.01);
    EXPECT_EQ(sum, Currency(100));
    EXPECT_EQ(Currency::FromDouble(0.1) + Currency::FromDouble(0.2), Currency::FromDouble(0.3));
    EXPECT_EQ(Currency(100) * 1.15, Currency::FromDouble(115));
    // Five units times 0.5 is 2.5 units, which goes to 3, and to -3 in the negative case.
    EXPECT_EQ(Currency::FromDouble(0.0005) * 0.5, Currency::FromRaw(3));    // 0.00025 -> 0.0003
    EXPECT_EQ(Currency::FromDouble(-0.0005) * 0.5, Currency::FromRaw(-3));
    EXPECT_EQ(Currency::FromDouble(80.5) * 3, Currency::FromDouble(241.5));
    EXPECT_EQ(3 * Currency::FromDouble(80.5), Currency::FromDouble(241.5));
    // The exact product is 1.85175, a tie at the fourth decimal, so it goes to 1.8518; the next
    // line expects the same distance from zero for the negative.
    EXPECT_EQ(Currency::FromDouble(1.2345) * Currency::FromDouble(1.5), Currency::FromDouble(1.8518));
    EXPECT_EQ(Currency::FromDouble(-1.2345) * Currency::FromDouble(1.5), Currency::FromDouble(-1.8518));
    EXPECT_EQ(Currency(10) / 3, Currency::FromDouble(3.3333));
    EXPECT_EQ(Currency(2) / 3, Currency::FromDouble(0.6667));
    // The minus applies to the 2 before the division, so this checks rounding of a negative
    // quotient: -0.66666 goes to -0.6667.
    EXPECT_EQ(-Currency(2) / 3, Currency::FromDouble(-0.6667));
    // Dividing by zero, as integer here and as double below, gives zero and neither throws nor
    // traps, so callers get no signal that the divisor was 0.
    EXPECT_EQ(Currency(2) / 0, Currency(0));
    EXPECT_EQ(Currency(100) / 1.1, Currency::FromDouble(90.9091));
    // Three units by two is 1.5 units, rounded to 2.
    EXPECT_EQ(Currency::FromDouble(0.0003) / 2.0, Currency::FromRaw(2));   // 0.00015 -> 0.0002
    EXPECT_EQ(Currency(1) / 1e300, Currency(0));
    EXPECT_EQ(Currency(1) / 0.0, Currency(0));
    EXPECT_EQ(Currency(5) - Currency::FromDouble(7.25), Currency::FromDouble(-2.25));
}

TEST(CurrencyValue, Comparisons) {
    // 0.0001 is the smallest step the type holds, so this is the closest a negative value can come
    // to zero.
    EXPECT_LT(Currency::FromDouble(-0.0001), Currency(0));
    EXPECT_GT(Currency::FromDouble(1.0001), Currency(1));
    // A plain integer on the right counts whole currency units, not raw ones: 12 equals
    // FromDouble(12), whose raw value is 120000, and a single raw unit already differs from 0.
    EXPECT_TRUE(Currency::FromDouble(12) == 12);
    EXPECT_TRUE(Currency::FromRaw(1) != 0);
    EXPECT_LE(Currency(3), Currency(3));
}

}  // namespace
