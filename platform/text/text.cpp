/*
 * Converts text between Windows-1252 bytes and UTF-8, and does VB-style cutting, searching, case
 * mapping, number reading and pattern matching on the 1252 bytes. The conversions copy a leading
 * ASCII run as it is and then go character by character through one table for 0x80-0x9F, read
 * forwards to encode and searched backwards to decode. Upper and lower case come from a pair of
 * byte tables built at compile time, and the comparisons and the pattern matcher share the
 * lower-case one. The functions keep no state between calls; apart from the caller's callback in
 * FromUtf8, a result depends only on the arguments.
 */
#include "platform/text/text.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace text {

namespace {

// 0x80-0x9F of Windows-1252; the undefined five keep their own code point.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // The lead byte takes the top four bits and the next two bytes six bits each: U+20AC
        // becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at s[i]; returns its length (0 when
// the bytes there are not well-formed: overlong, surrogate, truncated...).
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& u) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) { u = c; return 1; }
    size_t len;
    char32_t min;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards only values past U+10FFFF, so
    // they fall through to 0, as does a continuation byte with no lead before it.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; u = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; u = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; u = c & 0x07; min = 0x10000; }
    else return 0;
    // Must come before the loop, which reads up to len bytes from s without a further check.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b(i + k) & 0x3F);
    }
    // The lead byte cannot rule out every bad form: E0 80 80 has the right shape but decodes to 0,
    // below the 0x800 a three-byte sequence must reach.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return len;
}

// Both tables start as the identity, so a byte without a partner, such as a digit or 0xDF, maps to
// itself. Each pair is entered in both tables at once, which keeps the two mappings inverse on
// letters.
struct CaseTables {
    std::array<unsigned char, 256> upper{}, lower{};
    constexpr CaseTables() {
        for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
        const auto pair = [this](int up, int low) {
            upper[low] = static_cast<unsigned char>(up);
            lower[up] = static_cast<unsigned char>(low);
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
        pair(0x8A, 0x9A);  // S caron
        pair(0x8C, 0x9C);  // OE
        pair(0x8E, 0x9E);  // Z caron
        pair(0x9F, 0xFF);  // Y diaeresis
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32);  // 0xD7/0xF7 are the times and division signs
    }
};
constexpr CaseTables kCase;

std::string MapBytes(std::string_view s, const std::array<unsigned char, 256>& table) {
    std::string out(s);
    // The cast to unsigned char matters where char is signed: 0xE0 would otherwise be a negative
    // index.
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace

// ---- Windows-1252 <-> Unicode --------------------------------------------------

char32_t ToUnicode(unsigned char c) {
    // Outside 0x80-0x9F a 1252 byte equals its Unicode code point, so only these 32 need the
    // table.
    return (c >= 0x80 && c <= 0x9F) ? kHigh[c - 0x80] : static_cast<char32_t>(c);
}

int FromUnicode(char32_t u) {
    // U+0080 to U+009F are left out on purpose and go to the table: U+0081 is found there and
    // gives 0x81, while U+0080 is not and gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

namespace {
// How many leading bytes are plain ASCII, the same in 1252 and in UTF-8.
size_t AsciiPrefix(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}  // namespace

std::string ToUtf8(std::string_view cp1252) {
    // Most texts bound to a statement are plain ASCII: copied as they are.
    const size_t ascii = AsciiPrefix(cp1252);
    if (ascii == cp1252.size()) return std::string(cp1252);
    std::string out;
    // A high byte grows to two or three bytes, so the extra quarter is only an estimate; the
    // string still grows when accented letters are dense.
    out.reserve(cp1252.size() + cp1252.size() / 4);
    out.append(cp1252.substr(0, ascii));
    for (char c : cp1252.substr(ascii)) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// altro is called once for each well-formed character that 1252 lacks, with the output built so
// far. It may append a replacement, change what is already there or do nothing. It must be
// callable whenever such a character can occur, because an empty std::function throws when called.
std::string FromUtf8(std::string_view utf8, const std::function<void(std::string& out, char32_t u)>& altro) {
    const size_t ascii = AsciiPrefix(utf8);
    if (ascii == utf8.size()) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    out.append(utf8.substr(0, ascii));
    for (size_t i = ascii; i < utf8.size();) {
        char32_t u;
        const size_t len = DecodeUtf8(utf8, i, u);
        if (len == 0) {  // not UTF-8 here: the byte is a 1252 character already
            // Only one byte is taken before decoding is tried again, so a valid sequence right
            // after a bad byte is still recognised. A truncated E2 82 at the end passes through as
            // two separate bytes.
            out += utf8[i++];
            continue;
        }
        i += len;
        if (const int b = FromUnicode(u); b >= 0)
            out += static_cast<char>(b);
        else
            altro(out, u);
    }
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    return FromUtf8(utf8, [](std::string& out, char32_t) { out += '?'; });
}

bool IsMultiByteUtf8(std::string_view bytes) {
    bool multi = false;
    for (size_t i = 0; i < bytes.size();) {
        char32_t u;
        const size_t len = DecodeUtf8(bytes, i, u);
        // One malformed spot settles the answer for the whole text, even when valid multi-byte
        // sequences came before it.
        if (len == 0) return false;
        multi = multi || len > 1;
        i += len;
    }
    return multi;
}

// ---- VB string helpers -----------------------------------------------------------

std::string Left(std::string_view s, long n) {
    if (n <= 0) return {};
    // substr cuts the count to what is there, so an n beyond the length gives the whole text.
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
    if (n <= 0) return {};
    // Without the limit, s.size() - k would wrap round for an n longer than the text.
    const size_t k = std::min(s.size(), static_cast<size_t>(n));
    return std::string(s.substr(s.size() - k));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) start = 1;
    // substr throws when its position lies past the end, so this check is what keeps a large start
    // harmless. The cast is sound because start is at least 1 by now.
    if (static_cast<size_t>(start) > s.size()) return {};
    return std::string(s.substr(static_cast<size_t>(start - 1)));
}

std::string Mid(std::string_view s, long start, long len) {
    if (len <= 0) return {};
    // A start below 1 moves to 1 without shortening len: Mid("abc", -1, 2) gives "ab".
    if (start < 1) start = 1;
    if (static_cast<size_t>(start) > s.size()) return {};
    return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len)));
}

long Len(std::string_view s) { return static_cast<long>(s.size()); }

std::string LTrim(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
    const size_t b = s.find_last_not_of(' ');
    // For a text of blanks only the search finds nothing; the explicit test keeps npos + 1 from
    // being relied on.
    return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    // The second search cannot fail, since the first one has already found a character that is not
    // a blank.
    return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

long InStr(long start, std::string_view s, std::string_view find) {
    if (start < 1) start = 1;
    // Comes before the test for an empty find, so an empty s gives 0 even then, and so does a
    // start past the end.
    if (s.empty() || static_cast<size_t>(start) > s.size()) return 0;
    if (find.empty()) return start;
    // The search works from 0 and the result from 1: looking for "c" in "abcabc" from 4 searches
    // from index 3, finds 5 and returns 6.
    const size_t p = s.find(find, static_cast<size_t>(start - 1));
    return p == std::string_view::npos ? 0 : static_cast<long>(p + 1);
}

std::string Space(long n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string String(long n, char ch) {
    return n > 0 ? std::string(static_cast<size_t>(n), ch) : std::string();
}

std::string String(long n, std::string_view ch) { return ch.empty() ? std::string() : String(n, ch[0]); }

std::string UCase(std::string_view s) { return MapBytes(s, kCase.upper); }
std::string LCase(std::string_view s) { return MapBytes(s, kCase.lower); }

std::string UCaseAZ(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty text is found at every position without moving pos forward, so the loop below would
    // not end.
    if (from.empty()) return std::string(s);
    std::string out;
    size_t pos = 0;
    // The search goes on after the match in the source, not in the output, so inserted text is not
    // replaced again: "aaa" with "a" to "aa" gives six letters, once through.
    for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(s.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(s.substr(pos));
    return out;
}

double Val(std::string_view s) {
    // Gather the number VB would read, blanks dropped, then convert without
    // the host locale.
    std::string num;
    size_t i = 0;
    const auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    };
    const auto digits = [&] {
        bool any = false;
        // Blanks are skipped before every digit as well as before the first, so "1 2 3" gathers
        // "123".
        for (skip(); i < s.size() && s[i] >= '0' && s[i] <= '9'; skip()) {
            num += s[i++];
            any = true;
        }
        return any;
    };
    skip();
    bool negative = false;
    // The sign stays out of num and is applied at the end. Blanks may follow it, because digits()
    // skips them: "- 4" is -4.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    bool any = digits();
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        // digits() has to stand first: with any on the left, the short circuit would leave the
        // decimals of "3.5" unread.
        any = digits() || any;
    }
    if (!any) return 0.0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        const std::string mantissa = num;
        const size_t back = i;
        // VB's D exponent is written as e, the form from_chars knows: "1D2" becomes "1e2", which
        // is 100.
        num += 'e';
        ++i;
        skip();
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
        if (!digits()) {
            // An exponent letter without digits is not part of the number, so "3ex" goes back to
            // "3".
            num = mantissa;
            i = back;
        }
    }
    // num holds at least one digit here, so front and back are valid; ".5" becomes "0.5" and "5."
    // becomes "5".
    if (num.front() == '.') num.insert(num.begin(), '0');
    if (num.back() == '.') num.pop_back();
    double v = 0.0;
    std::from_chars(num.data(), num.data() + num.size(), v);  // out of range leaves 0
    return negative ? -v : v;
}

// The blank stands where a minus would, as VB's Str leaves room for the sign.
std::string Str(long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

std::string PrintNumber(long n) { return Str(n) + " "; }

std::string ZeroFill(long n, int width) {
    // Widened before negating, because the lowest value of a 32-bit long has no positive
    // counterpart in long.
    std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : n);
    // width counts digits only and the sign goes in front: -125 at width 5 gives "-00125", six
    // characters.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string PadRight(std::string_view s, int width) {
    std::string out(s);
    // The size is cast to int because comparing it unsigned would turn a negative width into a
    // huge one; with the cast, no padding is added.
    if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
    return out;
}

std::string PadLeft(std::string_view s, int width) {
    std::string out(s);
    if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), ' ');
    return out;
}

// ---- 1252 case ------------------------------------------------------------------

unsigned char ToUpper(unsigned char c) { return kCase.upper[c]; }
unsigned char ToLower(unsigned char c) { return kCase.lower[c]; }
unsigned char FoldCase(unsigned char c) { return kCase.lower[c]; }

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned bytes put accented letters after the ASCII ones; as signed char they would sort
        // before.
        const int x = FoldCase(static_cast<unsigned char>(a[i]));
        const int y = FoldCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal bytes over the common length the shorter text comes first, so "ab" is below
    // "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // "*.mdb", "*SCHEDA_PRENOTAZIONE.MDB": the end of the name, compared once.
    // The pattern is looked over by hand: a folder's listing asks this of
    // every entry, and a search for a set of characters calls memchr for
    // each of the pattern's letters.
    const auto jolly = [](char c) { return c == '*' || c == '?'; };
    // A lone "*" has nothing to compare and is left to the general walk below.
    if (pattern.size() > 1 && pattern[0] == '*' && std::none_of(pattern.begin() + 1, pattern.end(), jolly)) {
        const std::string_view fine = pattern.substr(1);
        if (name.size() < fine.size()) return false;
        const std::string_view coda = name.substr(name.size() - fine.size());
        for (size_t i = 0; i < fine.size(); ++i)
            if (FoldCase(static_cast<unsigned char>(fine[i])) != FoldCase(static_cast<unsigned char>(coda[i]))) return false;
        return true;
    }
    // Greedy walk with one back-track point: linear in practice, no recursion.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; starP and starN remember where to resume if that
            // turns out too short.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(static_cast<unsigned char>(pattern[p])) ==
                                             FoldCase(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and the rest of the pattern
            // starts again. For "a*bc" and "abbc" the star first takes nothing, "c" fails against
            // the second "b", then the star takes the first "b" and the rest fits. Earlier stars
            // need no second try, since the latest one can absorb whatever they would have.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over stand for nothing; anything else left in the pattern means the name was too
    // short.
    return p == pattern.size();
}

// ---- Italian numbers ----------------------------------------------------------------

std::optional<long long> ParseItalianLong(std::string_view s) {
    // For blanks only the search gives npos, min turns it into the length and s becomes empty. On
    // an empty s the next line's npos + 1 wraps to 0, which keeps it empty.
    s = s.substr(std::min(s.size(), s.find_first_not_of(' ')));
    s = s.substr(0, s.find_last_not_of(' ') + 1);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const size_t comma = s.find(',');
    const std::string_view whole = s.substr(0, comma);
    // Only the first comma splits, so a second one lands in frac and is refused there as not a
    // digit: "1,2,3" gives nullopt.
    const std::string_view frac = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
    unsigned long long v = 0;
    bool any = false;
    for (char c : whole) {
        if (c == '.') continue;
        if (c < '0' || c > '9') return std::nullopt;
        // Checked before multiplying. The highest v let through is 922337203685477579, which with
        // a 9 added gives 9223372036854775799, so even the rounding step below stays within long
        // long.
        if (v > (static_cast<unsigned long long>(INT64_MAX) - 9) / 10) return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
        any = true;
    }
    for (char c : frac) {
        // Every decimal is checked although only the first one affects the result, so "12,4x" is
        // refused.
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
    }
    if (!any) return std::nullopt;
    // Rounding works on the magnitude before the sign is put back, which makes it go away from
    // zero: "-12,5" gives -13.
    if (!frac.empty() && frac[0] >= '5') ++v;
    const long long r = static_cast<long long>(v);
    return negative ? -r : r;
}

}  // namespace text
