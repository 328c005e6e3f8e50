#pragma once
// Whether a write was stored, as the user is told it. The data layer knows,
// within each action of the user, whether a change of it was committed
// (platform/db/pg_attesa.h); every window reads it here, so that a failure
// met after the change was stored (the connection lost as the window reads
// its rows again) is said as what came after a stored change, and one whose
// outcome the server could not tell as such: never as a change not stored,
// which the clerk would make a second time.
#include <exception>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace core {

// Whether `e` is no failure of the write the action made: a lost connection
// met after a change of the action was committed, or a change whose outcome
// could not be known. A window that words its write's failure itself lets
// these go on to the box that says them for every window.
bool NonFallitaLaScrittura(const std::exception& e);

// Whether a change of the action under way was committed.
bool ModificaRegistrata();

// The failure met after the change was stored, in the booking save's words:
// "L'errore (n - ...)\r\nsi è verificato dopo la registrazione <cosa>." A
// lost connection's words do not invite to repeat what was stored.
std::string ErroreDopoRegistrazione(const db::Error& e, std::string_view cosa);

// A failure met within the action as the window's box says it: after a
// change of the action was stored, as ErroreDopoRegistrazione says it of
// "della modifica"; otherwise in its own words. (A change whose outcome
// could not be known says so in its own words.)
std::string TestoErrore(const db::Error& e);

}  // namespace core
