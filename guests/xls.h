#pragma once
// A reader for old binary ".xls" workbooks (BIFF5 and BIFF8 in an OLE2
// compound file), record by record: worksheets by position, cells as the
// spreadsheet shows them, by the same rules as the ".xlsx" reader (a
// formula's saved result, a text with several fonts whole, a cell that
// cannot be read refusing its sheet naming it). Formulas are never
// evaluated and macros never run.
#include <filesystem>
#include <memory>
#include <string>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing, is not a readable .xls workbook, is
// protected by a password or declares worksheets larger than a file of its
// size can hold; `motivo`, when given, then holds why in a sentence for the
// user. Running out of memory throws std::bad_alloc: the cap it met is said
// by whoever set it.
std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file, std::string* motivo = nullptr);

}  // namespace guests
