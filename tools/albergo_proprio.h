#pragma once
// What make-demo-data asks for a hotel's own folder: the hotel's name, its
// operators and its privacy password, each checked as the program will use
// it, asked again until it is.
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "tools/demo_dati.h"

namespace demo {

// Asks on `in` (UTF-8 lines), prompting on `out`: the name, then each
// operator's code and name until an empty code (one at least), then the
// privacy password twice. `nascosto(true)` is called before a password is
// read and `nascosto(false)` after, for a terminal to hide it. nullopt when
// the input ends first.
std::optional<AlbergoProprio> ChiediAlbergoProprio(std::istream& in, std::ostream& out,
                                                   const std::function<void(bool)>& nascosto = {});

// Why an operator's code cannot be stored as the save will look it up
// ("" when it can): one to six letters or digits, not one of `altri`.
std::string CodiceOperatoreRifiutato(const std::string& codice, const std::vector<std::string>& altri);

}  // namespace demo
