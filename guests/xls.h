#pragma once
// A reader for old binary ".xls" workbooks (BIFF in an OLE2 compound file),
// through libfreexl: worksheets by position, cells as the spreadsheet shows
// them. Formulas are never evaluated and macros never run.
#include <filesystem>
#include <memory>
#include <string>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing, is not a readable .xls workbook, is
// protected by a password or declares worksheets larger than a file of its
// size can hold; `motivo`, when given, then holds why in a sentence for the
// user. A library that runs out of memory throws std::bad_alloc: the cap it
// met is said by whoever set it.
std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file, std::string* motivo = nullptr);

}  // namespace guests
