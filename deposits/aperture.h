#pragma once
// The windows of the deposits, as other windows open them: each is shown
// modally on its single instance.
#include <cstdint>
#include <string>

namespace deposits {

// Deposit schedule `CaparreDitta` of one company: its code (above 0) and its
// name, normalised as text.
void ApriCaparreDitta(std::int32_t codiceDitta, const std::string& ditta);

}  // namespace deposits
