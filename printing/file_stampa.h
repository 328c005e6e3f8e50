#pragma once
// The workstation print file: "fd" followed by the workstation number (and
// the copy's slot, for a second copy), in the data folder. It holds the last report made ready for printing on this
// workstation, one Windows-1252 line per report line, ended by CR LF. Box
// characters are bytes of the PC character set; a line holding only a form
// feed (code 12) starts a new page; "ç" marks emphasis on Windows printers.
#include <optional>
#include <string>
#include <vector>

namespace printing {

inline constexpr char SaltoPagina = '\f';

// "fd3" on workstation 3; a second copy of the program on it prints into
// "fd3-2" (core::NomeDellaCopia): only this program reads the file, and each
// copy's print menu and previews show the report that copy made.
std::string NomeFileStampa();
// "fd3": the name the printer table gives the workstation's print file, which
// every copy takes for its own.
std::string NomeFileStampaPostazione();

// Replaces the file with these lines, written whole; false when it cannot be written.
bool ScriviFileStampa(const std::vector<std::string>& righe);

// The lines as stored, byte for byte (no character set guessing: the box
// bytes may happen to look like another encoding). Lines end at CR LF, LF or
// a lone CR; a last line without its end counts. nullopt when the file is missing.
std::optional<std::vector<std::string>> LeggiFileStampa();

}  // namespace printing
