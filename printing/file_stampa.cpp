#include "printing/file_stampa.h"

#include <string_view>

#include "platform/files/files.h"

namespace printing {

std::string NomeFileStampa() { return "fd" + std::to_string(files::PCLocal()); }

bool ScriviFileStampa(const std::vector<std::string>& righe) { return files::WriteLines(NomeFileStampa(), righe); }

std::optional<std::vector<std::string>> LeggiFileStampa() {
    const auto contenuto = files::ReadAll(NomeFileStampa());
    if (!contenuto) return std::nullopt;
    std::vector<std::string> righe;
    const std::string_view s = *contenuto;
    size_t inizio = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        righe.emplace_back(s.substr(inizio, i - inizio));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        inizio = i + 1;
    }
    if (inizio < s.size()) righe.emplace_back(s.substr(inizio));
    return righe;
}

}  // namespace printing
