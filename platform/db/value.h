#pragma once
// A field value as DAO hands it out: Null, a whole number, a double, a
// Currency or a text (Windows-1252), and the error every data-layer failure
// throws, with a Jet-like number and a description that names the file.
#include <concepts>
#include <cstddef>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/currency.h"

namespace db {

// Numbers follow Jet where one fits: 3021 no current record, 3022 duplicate
// key, 3024 file not found, 3078 table not found, 3265 unknown field, 3343
// unsupported or damaged database file, 3421 data type conversion, 3163 text
// too long, 3349 numeric overflow, 3061 wrong number of parameters, 3075
// syntax error in an SQL text, 3260 file locked by another workstation.
class Error : public std::exception {
public:
    Error(int number, std::string description);
    int Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }
    // A failure that says again what the same action was told already (a
    // lost connection met once more after it was said): no news for the user.
    bool Ripetuta() const noexcept { return ripetuta_; }
    void SegnaRipetuta() noexcept { ripetuta_ = true; }

private:
    int number_;
    std::string description_;
    bool ripetuta_ = false;
};

class Value {
public:
    enum class Type { Null, Long, Double, Currency, Text };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(static_cast<long long>(b ? -1 : 0)) {}  // Jet's True is -1
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I n) : v_(static_cast<long long>(n)) {}
    template <std::floating_point F>
    Value(F d) : v_(static_cast<double>(d)) {}
    Value(text::Currency c) : v_(c) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}

    Type GetType() const { return static_cast<Type>(v_.index()); }
    bool IsNull() const { return v_.index() == 0; }
    bool IsText() const { return v_.index() == 4; }
    bool IsNumber() const { return v_.index() == 1 || v_.index() == 2 || v_.index() == 3; }

    // As VB converts on an Italian system: Null gives "" (and 0 below);
    // numbers as CStr writes them ("1234,5"); texts that do not read as a
    // number throw Error 13 from the numeric conversions, blank texts give 0.
    std::string AsString() const;
    long long AsLong() const;  // rounded half to even, as CLng
    double AsDouble() const;
    text::Currency AsCurrency() const;
    bool AsBool() const;  // non-zero number, or a text reading as one

    // Exact comparison for C++ code and tests: Null equals Null only, numbers
    // compare by value whatever their type, texts byte by byte.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, long long, double, text::Currency, std::string> v_;
};

using Params = std::vector<Value>;

void PrintTo(const Value& v, std::ostream* os);  // for test messages

// Italian number text as Jet reads it into a numeric field: "1.234,50",
// "12,5", "1234.50". nullopt when the text is not a number.
std::optional<double> ParseItalianDouble(std::string_view s);

}  // namespace db
