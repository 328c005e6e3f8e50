#pragma once
// A reader for ".xlsx" workbooks (a zip of XML parts): the worksheets'
// cells as the spreadsheet shows them. Formulas are never evaluated (their
// cached value is read) and macros are never run.
#include <filesystem>
#include <memory>
#include <string>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing or is not a readable .xlsx workbook.
std::unique_ptr<LibroExcel> ApriXlsx(const std::filesystem::path& file);

}  // namespace guests
