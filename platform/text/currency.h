#pragma once
// Fixed-point amount exact to four decimals, as Jet's Currency: no binary
// float drift in stored amounts or totals.
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole numbers convert implicitly so that `Currency total = 0;` and
    // `amount == 0` read as in the original code; doubles go through FromDouble.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr Currency(I whole) : raw_(static_cast<int64_t>(whole) * Scale) {}

    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    // Rounded half away from zero to four decimals, from the shortest decimal
    // text of the double (so 1.00005 gives 1.0001, not 1.0000).
    static Currency FromDouble(double v);
    // Invariant text: optional sign, digits, optional "." and digits
    // (more than four decimals are rounded). Blanks around are allowed.
    static std::optional<Currency> Parse(std::string_view invariant);

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / Scale; }
    // Invariant text without needless zeros: "1234.5", "-0.0001", "12".
    std::string ToString() const;

    constexpr Currency operator-() const { return FromRaw(-raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }

    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.raw_ + b.raw_); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.raw_ - b.raw_); }

    template <std::integral I>
    friend constexpr Currency operator*(Currency a, I n) { return FromRaw(a.raw_ * static_cast<int64_t>(n)); }
    template <std::integral I>
    friend constexpr Currency operator*(I n, Currency a) { return FromRaw(a.raw_ * static_cast<int64_t>(n)); }
    friend Currency operator*(Currency a, double d);
    friend Currency operator*(double d, Currency a) { return a * d; }
    friend Currency operator*(Currency a, Currency b);  // rounded to four decimals

    // Division rounds half away from zero; division by zero gives 0.
    template <std::integral I>
    friend Currency operator/(Currency a, I n) { return DivRaw(a.raw_, static_cast<int64_t>(n)); }
    friend Currency operator/(Currency a, double d);

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    static Currency DivRaw(int64_t raw, int64_t n);
    int64_t raw_ = 0;
};

}  // namespace text
