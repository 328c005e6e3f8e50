#pragma once
// Text inside the program is std::string of Windows-1252 bytes, one byte per
// character. This header holds the conversions to and from UTF-8, the VB-style
// string helpers (1-based, never throwing), the 1252 case tables, and the
// Italian number parsing and formatting, all independent of the host locale.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/currency.h"

namespace text {

// ---- Windows-1252 <-> Unicode ----------------------------------------------
// A true 1252 table: 0x80 is U+20AC; the five bytes 1252 leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to U+0081 etc., so every byte round-trips.
char32_t ToUnicode(unsigned char c);
int FromUnicode(char32_t u);  // the 1252 byte, or -1 when 1252 has none
std::string ToUtf8(std::string_view cp1252);
// A character 1252 cannot hold becomes "?"; bytes that are not valid UTF-8
// are taken as 1252 bytes.
std::string FromUtf8(std::string_view utf8);
// Valid UTF-8 that holds at least one multi-byte sequence.
bool IsMultiByteUtf8(std::string_view bytes);

// ---- VB string helpers (positions 1-based; out-of-range arguments are clamped)
std::string Left(std::string_view s, long n);           // n <= 0 -> ""
std::string Right(std::string_view s, long n);          // n <= 0 -> ""
std::string Mid(std::string_view s, long start);        // start < 1 is taken as 1
std::string Mid(std::string_view s, long start, long len);  // len <= 0 -> ""
long Len(std::string_view s);
std::string Trim(std::string_view s);   // blanks (0x20) only, as VB
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// Position of `find` in `s` from `start`, 0 when absent. Empty `s` gives 0;
// empty `find` gives `start` (0 when start is past the end).
long InStr(std::string_view s, std::string_view find);
long InStr(long start, std::string_view s, std::string_view find);
std::string Space(long n);
std::string String(long n, char ch);
std::string String(long n, std::string_view ch);  // first character of ch, as VB
std::string UCase(std::string_view s);    // every 1252 letter (à->À, š->Š, œ->Œ, ž->Ž, ÿ->Ÿ)
std::string LCase(std::string_view s);
std::string UCaseAZ(std::string_view s);  // only a-z
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
// VB Val: blanks, tabs and line feeds are skipped anywhere; the leading number
// is read with "." as decimal point and an optional E (or D) exponent.
// " 12abc" -> 12, "abc" -> 0, "-3.5x" -> -3.5, "1 2" -> 12.
double Val(std::string_view s);
std::string Str(long n);          // " 12", "-3"
std::string PrintNumber(long n);  // what Print # writes for a number: " 12 ", "-3 "
std::string ZeroFill(long n, int width);  // "00125"; negative: "-00125"
// Blank-padded to width; a longer value is put whole, never cut.
std::string PadRight(std::string_view s, int width);
std::string PadLeft(std::string_view s, int width);

// ---- 1252 case --------------------------------------------------------------
unsigned char ToUpper(unsigned char c);
unsigned char ToLower(unsigned char c);
// The one fold table for case-insensitive comparison (the data layer's
// collation uses it too). Folds to LOWER case so that byte 255 (ÿ) stays the
// highest folded byte: name searches run from "D" to "D" + Chr(255).
unsigned char FoldCase(unsigned char c);
int CompareNoCase(std::string_view a, std::string_view b);  // <0, 0, >0 by folded bytes
bool EqualsNoCase(std::string_view a, std::string_view b);
// A file-name pattern with "*" (any run) and "?" (any one character), letter
// case ignored: "*.TXT" matches "Parametri.txt".
bool MatchesPattern(std::string_view name, std::string_view pattern);

// ---- Italian numbers ----------------------------------------------------------
// Blanks around are allowed, a leading sign too. Points are thousand
// separators; a decimal part after a comma is rounded half away from zero.
// "1.234" -> 1234, " 12 " -> 12, "12,5" -> 13; "" and "abc" -> nullopt.
std::optional<long long> ParseItalianLong(std::string_view s);
// As Jet converts text into a Currency field: "1.234,50" -> 1234.5,
// "1234,5" -> 1234.5, "-12,30" -> -12.3. With a comma, the comma is the
// decimal separator and points before it are thousand separators. Without a
// comma, a single point followed by other than exactly three digits is a
// decimal point ("1234.50" -> 1234.5, "1.5" -> 1.5); otherwise points are
// thousand separators ("1.234" -> 1234, "1.234.567" -> 1234567).
// More than four decimals are rounded half away from zero. "" -> nullopt.
std::optional<Currency> ParseItalianAmount(std::string_view s);

// Italian formatting of a VB Format pattern: "#" optional digit, "0" required
// digit, "," in the integer part turns on thousand grouping (written "."),
// "." marks the decimals (written ","). Text before and after the digits is
// copied. Rounding is half away from zero; a value that rounds to zero has no
// sign. Format(1234.5, "##,###,##0.00") == "1.234,50".
std::string Format(Currency v, std::string_view pattern);
std::string Format(double v, std::string_view pattern);

}  // namespace text
