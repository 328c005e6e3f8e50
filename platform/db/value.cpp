/*
 * Converts a stored value between null, whole number, double, Currency and text by Italian number
 * rules, and compares and prints such values. Text on its way to a whole number or a double is
 * trimmed, rewritten as plain digits with a point, then parsed in full; Currency text goes to the
 * amount parser of the text library instead. Null and blank text become zero in the numeric
 * conversions, while other text that does not parse throws Error 13.
 */
#include "platform/db/value.h"
#include "platform/db/cifre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/text/text.h"

namespace db {

Error::Error(int number, std::string description)
    : number_(number), description_(std::move(description)) {}

namespace {

// Strips spaces only, so a tab stays and later makes the number unreadable. The result is a view
// into the caller's text.
std::string_view TrimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

[[noreturn]] void TypeMismatch(std::string_view s) {
    throw Error(13, "Tipo non corrispondente: \"" + std::string(s) + "\" non è un numero");
}

long long RoundToLong(double d) {
    const double r = std::nearbyint(d);  // the default rounding mode is half to even, as CLng
    // Written as a negated range test so that NaN fails it too. The bound lies just under 2^63,
    // which keeps the cast below defined.
    if (!(r >= -9.2e18 && r <= 9.2e18)) throw Error(6, "Overflow");
    return static_cast<long long>(r);
}

std::string WithComma(std::string s) {
    for (char& c : s) {
        if (c == '.') c = ',';
        else if (c == 'e') c = 'E';
    }
    return s;
}

}  // namespace

// A lone point counts as decimal unless exactly three characters follow it: "1234.50" has a
// decimal point, "1.234" is read as 1234. With a comma present, or several points, the points are
// thousands marks.
bool PointIsDecimal(std::string_view s) {
    s = TrimBlanks(s);
    if (s.find(',') != std::string_view::npos) return false;
    const size_t point = s.find('.');
    return point != std::string_view::npos && s.find('.', point + 1) == std::string_view::npos &&
           s.size() - point - 1 != 3;
}

// Gives digits with an optional leading minus and at most one point: "1.234,50" becomes "1234.50".
// A plus sign is dropped.
std::optional<std::string> ItalianNumberDigits(std::string_view s) {
    s = TrimBlanks(s);
    std::string digits;
    size_t i = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-') digits += '-';
        i = 1;
    }
    const std::string_view body = s.substr(i);
    const bool pointIsDecimal = PointIsDecimal(body);
    bool any = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == ',') {
            digits += '.';
        } else if (c == '.') {
            if (pointIsDecimal) digits += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses a text without digits, such as "-" or ",", and one with two commas.
    if (!any || std::count(digits.begin(), digits.end(), '.') > 1) return std::nullopt;
    return digits;
}

std::optional<double> ParseItalianDouble(std::string_view s) {
    const std::optional<std::string> cifre = ItalianNumberDigits(s);
    if (!cifre) return std::nullopt;
    const std::string& digits = *cifre;
    double v = 0;
    const char* first = digits.data();
    if (*first == '-') ++first;
    const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), v);
    // A number outside the range of a double ends here as well, so the callers report it as not a
    // number.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return digits[0] == '-' ? -v : v;
}

std::string Value::AsString() const {
    // The case numbers here and in the other conversions are positions in the variant, in the
    // order of Value::Type; reordering the alternatives would break them all.
    switch (v_.index()) {
    case 0: return {};
    case 1: return std::to_string(std::get<1>(v_));
    case 2: {
        char buf[40];
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3".
        std::snprintf(buf, sizeof buf, "%.15g", std::get<2>(v_));
        return WithComma(buf);
    }
    case 3: return WithComma(std::get<3>(v_).ToString());
    default: return std::get<4>(v_);
    }
}

long long Value::AsLong() const {
    switch (v_.index()) {
    case 0: return 0;
    case 1: return std::get<1>(v_);
    case 2: return RoundToLong(std::get<2>(v_));
    case 3: {
        const long long raw = std::get<3>(v_).Raw();
        long long q = raw / text::Currency::Scale, r = raw % text::Currency::Scale;
        // Division truncates toward zero, so a negative remainder is moved up to make q the floor.
        // For -2.5, q goes from -2 to -3 with half a unit left; the tie on an odd q then rounds up
        // to -2.
        if (r < 0) { r += text::Currency::Scale; --q; }
        if (r > text::Currency::Scale / 2 || (r == text::Currency::Scale / 2 && (q & 1))) ++q;
        return q;
    }
    default: {
        const std::string& s = std::get<4>(v_);
        if (TrimBlanks(s).empty()) return 0;
        const auto d = ParseItalianDouble(s);
        if (!d) TypeMismatch(s);
        return RoundToLong(*d);
    }
    }
}

double Value::AsDouble() const {
    switch (v_.index()) {
    case 0: return 0;
    case 1: return static_cast<double>(std::get<1>(v_));
    case 2: return std::get<2>(v_);
    case 3: return std::get<3>(v_).ToDouble();
    default: {
        const std::string& s = std::get<4>(v_);
        if (TrimBlanks(s).empty()) return 0;
        const auto d = ParseItalianDouble(s);
        if (!d) TypeMismatch(s);
        return *d;
    }
    }
}

text::Currency Value::AsCurrency() const {
    switch (v_.index()) {
    case 0: return {};
    case 1: return text::Currency(std::get<1>(v_));
    case 2: return text::Currency::FromDouble(std::get<2>(v_));
    case 3: return std::get<3>(v_);
    default: {
        const std::string& s = std::get<4>(v_);
        if (TrimBlanks(s).empty()) return {};
        const auto c = text::ParseItalianAmount(s);
        if (!c) TypeMismatch(s);
        return *c;
    }
    }
}

bool Value::AsBool() const {
    switch (v_.index()) {
    case 0: return false;
    case 1: return std::get<1>(v_) != 0;
    case 2: return std::get<2>(v_) != 0;
    case 3: return std::get<3>(v_).Raw() != 0;
    // Blank text is false, and text that is no number throws Error 13.
    default: return AsDouble() != 0;
    }
}

bool operator==(const Value& a, const Value& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    // Text is never parsed here: "5" and the number 5 differ.
    if (a.IsText() || b.IsText()) return a.IsText() && b.IsText() && std::get<4>(a.v_) == std::get<4>(b.v_);
    const auto ia = a.v_.index(), ib = b.v_.index();
    if (ia == 1 && ib == 1) return std::get<1>(a.v_) == std::get<1>(b.v_);
    if (ia != 2 && ib != 2) return a.AsCurrency() == b.AsCurrency();  // Long and Currency: exact
    return a.AsDouble() == b.AsDouble();
}

void PrintTo(const Value& v, std::ostream* os) {
    switch (v.GetType()) {
    case Value::Type::Null: *os << "Null"; break;
    case Value::Type::Text: *os << '"' << text::ToUtf8(v.AsString()) << '"'; break;
    case Value::Type::Currency: *os << "Currency(" << v.AsString() << ')'; break;
    case Value::Type::Double: *os << "Double(" << v.AsString() << ')'; break;
    case Value::Type::Long: *os << v.AsString(); break;
    }
}

}  // namespace db
