/*
 * Opens a workbook by what it holds: the first eight bytes, not the extension, choose between the
 * two readers. It also words the notice of cells that lost characters and turns column letters
 * into indexes.
 */
#include "guests/libro_excel.h"

#include <fstream>
#include <utility>

#include "guests/xls.h"
#include "guests/xlsx.h"
#include "platform/text/text.h"

namespace guests {

bool Composto(const std::filesystem::path& file) {
    static const char firma[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    std::ifstream in(file, std::ios::binary);
    char b[8] = {};
    // A file shorter than eight bytes fails the read, so it goes to the .xlsx reader.
    return in.read(b, 8) && std::equal(b, b + 8, firma);
}

void LibroExcel::NonConservata(std::string_view colonna, int riga) {
    std::string rif = text::UCaseAZ(colonna) + std::to_string(riga);
    // Noted once per cell, in order of first notice.
    if (giaNotate_.insert(rif).second) nonConservate_.push_back(std::move(rif));
}

std::unique_ptr<LibroExcel> ApriLibroQui(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    // With `ec`, a failed query returns false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (motivo) *motivo = "Il file non esiste.";
        return nullptr;
    }
    return Composto(file) ? ApriXls(file, motivo) : ApriXlsx(file, motivo);
}

std::string AvvisoCelleNonConservate(const LibroExcel& libro) {
    const std::vector<std::string>& celle = libro.CelleNonConservate();
    if (celle.empty()) return {};
    // A long list would only hide the first ones: the rest are counted.
    constexpr size_t Mostrate = 20;
    std::string elenco;
    for (size_t i = 0; i < celle.size() && i < Mostrate; ++i) elenco += (i ? ", " : "") + celle[i];
    // With 23 cells, 20 are named, then " e altre 3".
    if (celle.size() > Mostrate) elenco += " e altre " + std::to_string(celle.size() - Mostrate);
    return "Alcuni caratteri non esistono nel programma e sono stati sostituiti da \"?\" nelle celle: " + elenco + ".";
}

int IndiceColonna(std::string_view lettere) {
    if (lettere.empty() || lettere.size() > 3) return -1;
    int n = 0;
    for (char c : lettere) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return -1;
        // Letters count from 1: "AA" is 1*26+1 = 27, index 26.
        n = n * 26 + (c - 'A' + 1);
    }
    // "XFD" makes 16384, index 16383; "XFE" gives -1.
    return n <= 16384 ? n - 1 : -1;
}

}  // namespace guests
