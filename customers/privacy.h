#pragma once
// The installation's privacy password, kept as a salted slow hash on the one
// line of "PasswordPrivacy.txt" in the data folder. Without that file (or
// with an empty line) the installation has no privacy password.
#include <optional>
#include <string>
#include <string_view>

namespace customers {

inline constexpr const char* FilePasswordPrivacy = "PasswordPrivacy.txt";

// The stored hash: "" when the installation has none, nullopt when the file
// is there but cannot be read.
std::optional<std::string> LeggiHashPrivacy();

// Stores the hash of `password` as the prompt will compare it (normalised as
// a text field: trimmed, upper case). False when the file cannot be written.
bool ImpostaPasswordPrivacy(std::string_view password);

}  // namespace customers
