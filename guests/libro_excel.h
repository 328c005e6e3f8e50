#pragma once
// The group and customer workbooks are read through this small reader: no
// spreadsheet program is driven and no macro ever runs. Old binary ".xls"
// workbooks and ".xlsx" ones are both read; the kind is told by the file's
// content, not by its name. Tests put their own reader in its place with
// ImpostaLettoreExcel.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace guests {

class LibroExcel {
public:
    virtual ~LibroExcel() = default;
    // The text of a cell of the current worksheet (the first one until
    // ScegliFoglio), as the spreadsheet shows it (numbers without ".0", dates
    // DD/MM/YYYY); "" for an empty cell.
    virtual std::string Cella(std::string_view colonna, int riga) = 0;
    // The worksheets' names in tab order; chart sheets are not counted, so a
    // name's position is the position ScegliFoglio takes.
    virtual std::vector<std::string> Fogli() { return {"Foglio1"}; }
    // Makes the worksheet at this 1-based position current; false when there
    // is none (the current one stays).
    virtual bool ScegliFoglio(int posizione) { return posizione == 1; }
};

// nullptr when the workbook cannot be opened.
using ApriLibroExcel = std::function<std::unique_ptr<LibroExcel>(const std::filesystem::path&)>;

// nullptr puts the file readers back. Returns the reader in use before.
ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri);
std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file);

// Column letters ("A", "AB") as a 0-based index; -1 when not letters or
// beyond the 16384 columns a sheet can have.
int IndiceColonna(std::string_view lettere);

}  // namespace guests
