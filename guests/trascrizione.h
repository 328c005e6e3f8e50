#pragma once
// Workbook texts come as Unicode; the program holds Windows-1252. A letter
// that 1252 lacks is written as its nearest letter (Ł as L, ą as a, ț as t),
// so that a foreign name stays readable and searchable; only what has no
// such letter (Greek, Cyrillic, Asian scripts, symbols) becomes "?".
#include <string>
#include <string_view>

namespace guests {

// UTF-8 to 1252 as above; bytes that are not UTF-8 are taken as 1252 already.
// `perso` is set when a character became "?".
std::string Trascrivi1252(std::string_view utf8, bool& perso);

// A worksheet's name, transcribed the same way: a name is only shown and
// picked, so nobody is told of what it lost.
std::string NomeFoglio(std::string_view utf8);

}  // namespace guests
