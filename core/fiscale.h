#pragma once
// Check characters of the Italian tax identifiers.
#include <string_view>

namespace core {

// Exactly 11 characters: eleven points (no VAT number), or eleven digits whose
// last is the check digit of the first ten. Not trimmed.
bool CtrlPartitaIva(std::string_view partitaIva);

// The first 16 characters: 15 upper-case letters or digits and the check
// letter, compared case-sensitively; characters after the 16th are ignored.
bool CtrlCodiceFiscale(std::string_view codiceFiscale);

}  // namespace core
