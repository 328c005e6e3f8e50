#pragma once
// The privacy password is kept only as a salted, slow hash (Argon2id through
// libsodium's crypto_pwhash_str). The stored text carries its own salt and
// cost parameters, so the same password hashes differently each time and
// only VerificaCodicePassword can tell whether a typed text matches.
#include <string>
#include <string_view>

namespace core {

// The hash to store for `password` (its 1252 bytes as the entry holds them).
// Throws std::runtime_error when the hash cannot be computed (out of memory).
std::string CalcolaCodicePassword(std::string_view password);

// True when `password` matches a hash made by CalcolaCodicePassword; false for
// any other password and for a stored text that is not such a hash.
bool VerificaCodicePassword(std::string_view password, std::string_view codice);

}  // namespace core
