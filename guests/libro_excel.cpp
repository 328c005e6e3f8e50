#include "guests/libro_excel.h"

#include <fstream>
#include <utility>

#include "guests/xls.h"
#include "guests/xlsx.h"

namespace guests {

namespace {

ApriLibroExcel& Lettore() {
    static ApriLibroExcel apri;
    return apri;
}

// An old binary workbook is an OLE2 compound file; everything else is tried as
// a zip of XML parts.
bool Composto(const std::filesystem::path& file) {
    static const char firma[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    std::ifstream in(file, std::ios::binary);
    char b[8] = {};
    return in.read(b, 8) && std::equal(b, b + 8, firma);
}

}  // namespace

ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri) { return std::exchange(Lettore(), std::move(apri)); }

std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file) {
    if (Lettore()) return Lettore()(file);
    return Composto(file) ? ApriXls(file) : ApriXlsx(file);
}

int IndiceColonna(std::string_view lettere) {
    if (lettere.empty() || lettere.size() > 3) return -1;
    int n = 0;
    for (char c : lettere) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return -1;
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= 16384 ? n - 1 : -1;
}

}  // namespace guests
