#pragma once
// The one replaceable source of "now", so that tests pin the date.
#include <optional>
#include <string>

namespace files {

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

DateTime Now();  // local time, or the fixed time when one is set
void SetFixedNow(std::optional<DateTime> fixed);
std::string TodayYYYYMMDD();  // "20240802"
std::string NowHHMM();        // "0930"

}  // namespace files
