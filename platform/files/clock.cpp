/*
 * Supplies local time as calendar fields, or a pinned value shared by the whole process, and
 * formats date and time strings from it.
 */
#include "platform/files/clock.h"

#include <cstdio>
#include <ctime>

namespace files {

namespace {
std::optional<DateTime>& Fixed() {
    static std::optional<DateTime> fixed;
    return fixed;
}
}  // namespace

DateTime Now() {
    if (Fixed()) return *Fixed();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 124 and 7 become 2024 and 8.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void SetFixedNow(std::optional<DateTime> fixed) { Fixed() = fixed; }

std::string TodayYYYYMMDD() {
    const DateTime now = Now();
    char buf[16];
    // A pinned date is not range-checked; the remainders limit the digits, so year 12024 prints as
    // 2024.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year % 10000, now.month % 100, now.day % 100);
    return buf;
}

std::string NowHHMM() {
    const DateTime now = Now();
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d%02d", now.hour % 100, now.minute % 100);
    return buf;
}

}  // namespace files
