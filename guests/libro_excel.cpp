#include "guests/libro_excel.h"

#include <utility>

#include "guests/xlsx.h"

namespace guests {

namespace {

ApriLibroExcel& Lettore() {
    static ApriLibroExcel apri;
    return apri;
}

}  // namespace

ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri) { return std::exchange(Lettore(), std::move(apri)); }

std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file) {
    return Lettore() ? Lettore()(file) : ApriXlsx(file);
}

}  // namespace guests
