#pragma once
// A reader for ".xlsx" workbooks (a zip of XML parts): the worksheets'
// cells as the spreadsheet shows them. Formulas are never evaluated (their
// cached value is read) and macros are never run.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "guests/libro_excel.h"

namespace guests {

// nullptr when the file is missing or is not a readable .xlsx workbook;
// `motivo`, when given, then says why. A parser that runs out of memory
// throws std::bad_alloc: the cap it met is said by whoever set it.
std::unique_ptr<LibroExcel> ApriXlsx(const std::filesystem::path& file, std::string* motivo = nullptr);

// A few hundred KB of zip can expand to gigabytes: a workbook whose parts
// read here (its worksheets, strings and styles) expand together to more
// than this many bytes is refused before any is expanded. Returns the limit
// in force before; tests lower it.
size_t ImpostaLimiteXlsx(size_t byte);
size_t LimiteXlsx();

}  // namespace guests
