#pragma once
// The workstation print file: "fd" followed by the workstation number, in
// the data folder. It holds the last report made ready for printing on this
// workstation, one Windows-1252 line per report line, ended by CR LF. Box
// characters are bytes of the PC character set; a line holding only a form
// feed (code 12) starts a new page; "ç" marks emphasis on Windows printers.
#include <optional>
#include <string>
#include <vector>

namespace printing {

inline constexpr char SaltoPagina = '\f';

// "fd3" on workstation 3.
std::string NomeFileStampa();

// Replaces the file with these lines, written whole; false when it cannot be written.
bool ScriviFileStampa(const std::vector<std::string>& righe);

// The lines as stored, byte for byte (no character set guessing: the box
// bytes may happen to look like another encoding). Lines end at CR LF, LF or
// a lone CR; a last line without its end counts. nullopt when the file is missing.
std::optional<std::vector<std::string>> LeggiFileStampa();

}  // namespace printing
