/*
 * Turns a password into a storable hash and checks typed text against one, both after making sure
 * libsodium is initialised.
 */
#include "core/password.h"

#include <sodium.h>

#include <stdexcept>

namespace core {

namespace {
void Inizializza() {
    // Runs once, on the first call; sodium_init returns 1 when already initialised, hence >= 0. A
    // failure is kept, so later calls throw too.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto) throw std::runtime_error("libsodium non inizializzata");
}
}  // namespace

std::string CalcolaCodicePassword(std::string_view password) {
    Inizializza();
    char codice[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(codice, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Impossibile calcolare il codice della password");
    return codice;
}

bool VerificaCodicePassword(std::string_view password, std::string_view codice) {
    Inizializza();
    // A longer text could not be a hash, which fits in STRBYTES with its terminator.
    if (codice.empty() || codice.size() >= crypto_pwhash_STRBYTES) return false;
    std::string stored(codice);  // the library wants a terminated text
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace core
