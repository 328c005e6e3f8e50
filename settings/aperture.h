#pragma once
// The windows of the settings archives, as other windows open them: each is
// shown modally on its single instance.
#include <cstdint>
#include <string>

namespace settings {

// Planning-board colours `Colori` of one owner: tipo "D" company, "A" agency.
void ApriColori(const std::string& tipo, std::int32_t codice);

// Price-list archive `ArchListini`, opening on the given price list when not empty.
void ApriArchListini(const std::string& siglaIniziale);

}  // namespace settings
