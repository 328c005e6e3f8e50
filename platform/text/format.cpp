// The Italian number formatter: our own, so the host locale never matters.
#include <charconv>
#include <algorithm>
#include <cmath>

#include "platform/text/text.h"

namespace text {

namespace {

// Formats the magnitude given as whole and decimal digit texts.
std::string FormatDigits(bool negative, std::string whole, std::string frac, std::string_view pattern) {
    // Only the span from the first to the last of these four characters is read as the number; "0
    // pz" leaves " pz" as suffix. A pattern with none of them comes back unchanged, without the
    // value.
    const size_t first = pattern.find_first_of("#0.,");
    if (first == std::string_view::npos) return std::string(pattern);
    const size_t last = pattern.find_last_of("#0.,");
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last + 1);
    const std::string_view number = pattern.substr(first, last - first + 1);

    const size_t point = number.find('.');
    const std::string_view intPat = number.substr(0, point);
    const std::string_view fracPat = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // "##,###,##0.00" gives minWhole 1, grouping on, minFrac 2 and maxFrac 2; "#.##" gives 0, off,
    // 0 and 2.
    size_t minWhole = 0, minFrac = 0, maxFrac = 0;
    for (char c : intPat) minWhole += c == '0';
    const bool group = intPat.find(',') != std::string_view::npos;
    for (char c : fracPat) {
        minFrac += c == '0';
        maxFrac += c == '0' || c == '#';
    }

    // Round half away from zero at maxFrac decimals, on the digit texts.
    if (frac.size() > maxFrac) {
        // The first dropped digit alone decides, since the sign is kept apart from the digits.
        const bool up = frac[maxFrac] >= '5';
        frac.resize(maxFrac);
        if (up) {
            std::string all = whole + frac;
            int i = static_cast<int>(all.size()) - 1;
            for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
            // The carry may run through the decimals into the whole part: 999.995 at two decimals
            // is "99999" here, turns to "00000", gains a "1" and splits into "1000" and "00".
            if (i >= 0) ++all[i];
            else all.insert(all.begin(), '1');
            whole = all.substr(0, all.size() - maxFrac);
            frac = all.substr(all.size() - maxFrac);
        }
    }
    while (frac.size() > minFrac && frac.back() == '0') frac.pop_back();
    frac.append(minFrac - std::min(minFrac, frac.size()), '0');
    // Leading zeros go first, so that the pattern alone decides how many show: 0.25 under "#.##"
    // gives ",25".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');

    // Tested after rounding, so -0.004 under "0.00" loses its sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      frac.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (negative && !zero) out += '-';
    out += prefix;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (group && i > 0 && (whole.size() - i) % 3 == 0) out += '.';
        out += whole[i];
    }
    if (!frac.empty()) {
        out += ',';
        out += frac;
    }
    out += suffix;
    return out;
}

}  // namespace

std::string Format(Currency v, std::string_view pattern) {
    const int64_t raw = v.Raw();
    // Negating as unsigned also gives the right magnitude for INT64_MIN, where -raw would
    // overflow.
    const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    std::string frac = std::to_string(a % Currency::Scale);
    // The remainder loses its leading zeros as text: raw 500 is 0.05, so "500" must become "0500".
    frac.insert(0, 4 - frac.size(), '0');
    return FormatDigits(raw < 0, std::to_string(a / Currency::Scale), frac, pattern);
}

std::string Format(double v, std::string_view pattern) {
    // NaN and the infinities have no digits to lay out and are written as zero.
    if (!std::isfinite(v)) v = 0;
    // The shortest decimal text of v, so 2.675 rounds to 2,68 as written.
    char buf[400];
    // The fixed form keeps exponents out of the digit texts; the largest double needs 309 digits,
    // which fit the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    const std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
    const size_t point = t.find('.');
    const std::string whole(t.substr(0, point));
    const std::string frac(point == std::string_view::npos ? std::string_view() : t.substr(point + 1));
    return FormatDigits(std::signbit(v), whole, frac, pattern);
}

}  // namespace text
