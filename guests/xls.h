#pragma once
// A reader for old binary ".xls" workbooks (BIFF in an OLE2 compound file),
// through libfreexl: worksheets by position, cells as the spreadsheet shows
// them. Formulas are never evaluated and macros never run.
#include <filesystem>
#include <memory>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing, is not a readable .xls workbook or is
// protected by a password.
std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file);

}  // namespace guests
