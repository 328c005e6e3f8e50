#pragma once
// Nights are counted between dates as the charge lines keep them.
#include <optional>
#include <string_view>

namespace charges {

// The calendar's day number of a date as the tables keep it, "YYYYMMDD", so
// that nights are counted by subtraction; nullopt for what is no day.
std::optional<long> GiornoArchivio(std::string_view aaaammgg);

}  // namespace charges
