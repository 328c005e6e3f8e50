/*
 * Names, writes and reads the workstation's print file; reading and writing both take their name
 * from NomeFileStampa, so they meet on the same file.
 */
#include "printing/file_stampa.h"

#include "core/copia_programma.h"
#include "platform/files/files.h"

namespace printing {

std::string NomeFileStampa() { return core::NomeFileDellaCopia(core::FileCopia::Stampa); }

std::string NomeFileStampaPostazione() { return core::NomeFileDellaCopia(core::FileCopia::Stampa, files::PCLocal(), 0); }

bool ScriviFileStampa(const std::vector<std::string>& righe) { return files::WriteLines(NomeFileStampa(), righe); }

std::optional<std::vector<std::string>> LeggiFileStampa() {
    // Byte for byte: the box characters are not a text encoding.
    const auto contenuto = files::ReadAll(NomeFileStampa());
    // An existing but empty file passes this test and gives an empty list, not nullopt.
    if (!contenuto) return std::nullopt;
    return files::SplitLines(*contenuto);
}

}  // namespace printing
