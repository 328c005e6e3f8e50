/*
 * Does four-decimal money arithmetic on a signed 64-bit count of ten-thousandths, using 128-bit
 * integers for exact intermediate results. Parse and ParseItalianAmount reduce text to a sign,
 * whole digits and decimals for RawFromDigits, and return nullopt when it is malformed or too
 * large. Doubles are taken apart by Decompose into decimal digits and a power of ten, so rounding
 * follows their decimal text and not binary fractions. Results near the 64-bit limit go through
 * Saturate, which clamps them, while a zero divisor, NaN or infinity gives zero.
 */
#include "platform/text/currency.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/text.h"

namespace text {

namespace {

using Int128 = __int128;

constexpr Int128 kInt64Max = std::numeric_limits<int64_t>::max();

// 10^38 is the largest power of ten an Int128 holds, hence the limits on the exponent in the
// callers.
Int128 Pow10(int n) {
    Int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// q = a / b rounded half away from zero (b != 0).
Int128 DivRound(Int128 a, Int128 b) {
    Int128 q = a / b;
    const Int128 r = a % b;
    const Int128 absR = r < 0 ? -r : r;
    const Int128 absB = b < 0 ? -b : b;
    // Division truncates toward zero, so a remainder of half the divisor or more moves q one step
    // outward: -15 / 10 gives q = -1 and r = -5, then -2.
    if (absR * 2 >= absB) q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

std::optional<int64_t> Fit(Int128 v) {
    // The range is symmetric: the lowest int64_t is refused too, so a value that fits can also be
    // negated.
    if (v > kInt64Max || v < -kInt64Max) return std::nullopt;
    return static_cast<int64_t>(v);
}

// The raw value of sign, whole digits and decimal digits, rounded to four
// decimals; nullopt when it does not fit.
std::optional<int64_t> RawFromDigits(bool negative, std::string_view whole, std::string_view frac) {
    Int128 v = 0;
    for (char c : whole) {
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot outgrow 128 bits however long the text is.
        if (v > kInt64Max) return std::nullopt;
    }
    // Missing decimals count as zeros, so "1.5" becomes 15000. Only the fifth decimal decides the
    // rounding, done before the sign is applied and so away from zero.
    for (size_t i = 0; i < 4; ++i) v = v * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    if (frac.size() > 4 && frac[4] >= '5') ++v;
    return Fit(negative ? -v : v);
}

bool AllDigits(std::string_view s) {
    // Empty text passes, so the callers separately refuse input with no digits on either side.
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Splits a leading sign off.
bool TakeSign(std::string_view& s) {
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        const bool negative = s[0] == '-';
        s.remove_prefix(1);
        return negative;
    }
    return false;
}

// The shortest decimal text of d as mantissa digits and a power of ten:
// d == M * 10^exp10.
bool Decompose(double d, Int128& mantissa, int& exp10) {
    // On false the outputs are left unset. For 1.15 the text is "1.15e+00", giving mantissa 115
    // and exp10 = 0 - 2 = -2.
    if (!std::isfinite(d)) return false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = t.find('e');
    mantissa = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (char c : t.substr(0, e)) {
        if (c == '.') afterPoint = true;
        else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            decimals += afterPoint;
        }
    }
    if (t[0] == '-') mantissa = -mantissa;
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is skipped first.
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), exponent);
    exp10 = exponent - decimals;
    return true;
}

int64_t Saturate(long double v) {
    // Only NaN differs from itself. The clamps come before llround, whose result is unspecified
    // out of range.
    if (!(v == v)) return 0;
    if (v >= static_cast<long double>(kInt64Max)) return static_cast<int64_t>(kInt64Max);
    if (v <= -static_cast<long double>(kInt64Max)) return -static_cast<int64_t>(kInt64Max);
    return static_cast<int64_t>(std::llround(v));
}

}  // namespace

Currency Currency::FromDouble(double v) {
    Int128 m;
    int e;
    if (!Decompose(v, m, e)) return Currency();
    const long double estimate = static_cast<long double>(v) * Scale;
    if (std::fabs(estimate) >= 9.2e18L) return FromRaw(Saturate(estimate));
    // 1.00005 arrives as 100005 and -5; the exponent becomes -1, and 100005 / 10 rounds to 10001,
    // that is 1.0001.
    e += 4;  // to raw units; the result fits, so the exact products below do too
    if (e >= 0) return FromRaw(static_cast<int64_t>(m * Pow10(e)));
    if (-e > 38) return Currency();
    return FromRaw(static_cast<int64_t>(DivRound(m, Pow10(-e))));
}

std::optional<Currency> Currency::Parse(std::string_view invariant) {
    std::string_view s = TrimBlanks(invariant);
    const bool negative = TakeSign(s);
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.empty() && frac.empty()) return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(frac)) return std::nullopt;
    const auto raw = RawFromDigits(negative, whole, frac);
    if (!raw) return std::nullopt;
    return FromRaw(*raw);
}

std::string Currency::ToString() const {
    const bool negative = raw_ < 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest int64_t.
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    std::string out = negative ? "-" : "";
    out += std::to_string(a / Scale);
    uint64_t frac = a % Scale;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        // For raw 10500 the remainder 500 is padded to "0500" and then cut to "05", giving "1.05".
        f.insert(0, 4 - f.size(), '0');
        f.erase(f.find_last_not_of('0') + 1);
        out += '.';
        out += f;
    }
    return out;
}

Currency Currency::DivRaw(int64_t raw, int64_t n) {
    if (n == 0) return Currency();
    return FromRaw(static_cast<int64_t>(DivRound(raw, n)));
}

Currency operator*(Currency a, Currency b) {
    // The raw product carries the scale twice, so one division by Scale brings it back: 1.5 * 2.5
    // is 15000 * 25000 / 10000 = 37500.
    const auto r = Fit(DivRound(static_cast<Int128>(a.raw_) * b.raw_, Currency::Scale));
    return Currency::FromRaw(r ? *r : Saturate(static_cast<long double>(a.raw_) * b.raw_ / Currency::Scale));
}

Currency operator*(Currency a, double d) {
    // Exact on the decimal text of d, so 100 * 1.15 is 115, not 114.9999.
    Int128 m;
    int e;
    if (!Decompose(d, m, e)) return Currency();
    const long double estimate = static_cast<long double>(a.raw_) * d;
    if (std::fabs(estimate) >= 9.2e18L) return Currency::FromRaw(Saturate(estimate));
    if (e >= 0) return Currency::FromRaw(static_cast<int64_t>(a.raw_ * m * Pow10(e)));
    // The mantissa has at most 17 digits, so the raw product stays below 10^36 and dividing it by
    // 10^39 or more would round to zero.
    if (-e > 38) return Currency();
    return Currency::FromRaw(static_cast<int64_t>(DivRound(a.raw_ * m, Pow10(-e))));
}

Currency operator/(Currency a, double d) {
    Int128 m;
    int e;
    if (d == 0 || !Decompose(d, m, e)) return Currency();
    const long double estimate = static_cast<long double>(a.raw_) / d;
    if (std::fabs(estimate) >= 9.2e18L) return Currency::FromRaw(Saturate(estimate));
    // Less than a quarter of a raw unit would round to zero anyway.
    if (std::fabs(estimate) < 0.25L) return Currency();
    // raw / (m * 10^e); here m * 10^e < 4 * 9.2e18 and 10^-e < 4 * 9.2e18 / m.
    if (e >= 0) return Currency::FromRaw(static_cast<int64_t>(DivRound(a.raw_, m * Pow10(e))));
    if (-e > 36) return Currency::FromRaw(Saturate(estimate));
    // The scaled dividend equals quotient times m, which the checks above keep below 10^36. For 1
    // / 0.3 it is 10000 * 10 / 3 = 33333, or 3.3333.
    return Currency::FromRaw(static_cast<int64_t>(DivRound(a.raw_ * Pow10(-e), m)));
}

std::optional<Currency> ParseItalianAmount(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    const bool negative = TakeSign(s);
    std::string whole;
    std::string_view frac;
    const size_t comma = s.find(',');
    std::string_view intPart = s.substr(0, comma);
    // With a comma, points before it are mere grouping: "1.234,56" gives whole "1234" and decimals
    // "56". Without one, "12.5" is read as twelve and a half but "1.234" as 1234.
    if (comma != std::string_view::npos) {
        frac = s.substr(comma + 1);
    } else if (const size_t point = s.find('.');
               point != std::string_view::npos && s.find('.', point + 1) == std::string_view::npos &&
               s.size() - point - 1 != 3) {
        // A single point not followed by a group of three digits: a decimal point.
        intPart = s.substr(0, point);
        frac = s.substr(point + 1);
    }
    for (char c : intPart)
        if (c != '.') whole += c;
    if (whole.empty() && frac.empty()) return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(frac)) return std::nullopt;
    const auto raw = RawFromDigits(negative, whole, frac);
    if (!raw) return std::nullopt;
    return Currency::FromRaw(*raw);
}

}  // namespace text
