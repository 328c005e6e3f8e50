#pragma once
// The digits of a number typed the Italian way, as the data layer reads it
// into a numeric field (ParseItalianDouble): for the checks that a box stores
// the very number it shows.
#include <optional>
#include <string>
#include <string_view>

namespace db {

// An optional "-", the digits and at most one "." before the decimals
// ("1.234,50" is "1234.50", "12.5" is "12.5", "1.234" is "1234"), every
// digit typed kept. nullopt when the text is not a number.
std::optional<std::string> ItalianNumberDigits(std::string_view s);

// Whether that reading takes the text's point as the decimal sign: the one
// point of a text with no comma, not followed by exactly three characters
// ("12.5", ".25"); otherwise a point separates thousands ("1.000").
bool PointIsDecimal(std::string_view s);

}  // namespace db
