#pragma once
// A window that says in its own words a read that failed (the chart, the day
// detail, the archives, the listings, the quotes) says a lost connection once
// per action of the user: every read after the first meets the same lost
// server at once, and a second box would tell the user nothing. The lost
// connection said once is the data layer's fact (db::PerditaRipetuta); every
// such box is shown through here.
#include <exception>
#include <string>

namespace core {

// Shows `testo` followed by the words of `e` in a box titled `titolo` with
// the icon `aspetto`, unless `e` is a lost connection already said within
// this action. A read that fails after the action stored a change says so
// (core/esito_scrittura.h); `coda` follows the error's words. True when shown.
bool AvvisoLettura(const std::string& testo, const std::exception& e, const std::string& titolo, int aspetto,
                   const std::string& coda = "");

}  // namespace core
