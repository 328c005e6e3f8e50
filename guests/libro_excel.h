#pragma once
// The group workbooks are read through this small reader: no spreadsheet
// program is driven and no macro ever runs. The reader in use reads ".xlsx"
// workbooks (an ".xls" of the old binary kind cannot be opened); tests put
// their own in its place with ImpostaLettoreExcel.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace guests {

class LibroExcel {
public:
    virtual ~LibroExcel() = default;
    // The text of a cell of the first worksheet, as the spreadsheet shows it
    // (numbers without ".0", dates DD/MM/YYYY); "" for an empty cell.
    virtual std::string Cella(std::string_view colonna, int riga) = 0;
};

// nullptr when the workbook cannot be opened.
using ApriLibroExcel = std::function<std::unique_ptr<LibroExcel>(const std::filesystem::path&)>;

// nullptr puts the .xlsx reader back. Returns the reader in use before.
ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri);
std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file);

}  // namespace guests
