// A build without Qt has no page output: every request says so, and the
// previews, exports and raw port output work as usual.
#include "platform/pagine/pagine.h"

namespace pagine {

namespace {
std::optional<std::vector<std::string>>& Fissate() {
    static std::optional<std::vector<std::string>> f;
    return f;
}
}  // namespace

bool Disponibile() { return false; }
std::vector<std::string> Stampanti() { return Fissate() ? *Fissate() : std::vector<std::string>{}; }
std::string StampanteCorrente() {
    const auto nomi = Stampanti();
    return nomi.empty() ? std::string() : nomi.front();
}
bool ScegliStampante(std::string_view) { return false; }

std::unique_ptr<Documento> Apri(const Destinazione&, std::string& errore) {
    errore = "La stampa su stampante non è disponibile in questa versione del programma.";
    return nullptr;
}

void FissaStampanti(std::optional<std::vector<std::string>> nomi, std::filesystem::path) { Fissate() = std::move(nomi); }

}  // namespace pagine
