#pragma once
// A reader for ".xlsx" workbooks (a zip of XML parts): the worksheets'
// cells as the spreadsheet shows them. Formulas are never evaluated (the
// result saved with each is read; a cell without one is refused) and macros
// are never run.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing or is not a readable .xlsx workbook;
// `motivo`, when given, then says why. A few hundred KB of zip can expand to
// gigabytes: nothing here bounds it, the caps of the reading process do. A
// parser that runs out of memory throws std::bad_alloc: the cap it met is
// said by whoever set it.
std::unique_ptr<LibroExcel> ApriXlsx(const std::filesystem::path& file, std::string* motivo = nullptr);

}  // namespace guests
