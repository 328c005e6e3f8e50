#pragma once
// What the files of copia-archivi share beyond its public header.
#include <iosfwd>
#include <string>

namespace copia_archivi {

// A line of a 1252 text, written out in UTF-8.
void Riga1252(std::ostream& o, const std::string& testo1252);

}  // namespace copia_archivi
