#pragma once
// How an .xlsx cell's number reads under its number format: the text the
// import takes, as the spreadsheet shows it where that text is a value.
#include <map>
#include <string>

namespace guests {

// A number cell's text under the number format `formato` (a built-in id, or
// one of the workbook's own `propri` by id), in a workbook whose day numbers
// count from 01/01/1904 when `sistema1904`: a date format as DD/MM/YYYY; a
// format of whole numbers as the number rounded, with the digits the zeros
// of the section it shows with require and without the section's literal
// text (184 under "00000", "0000#", `"CAP "00000` or "00000;-00000" is
// "00184", -184 "-00184"); any other as the number's own text.
std::string NumeroMostrato(double x, int formato, const std::map<int, std::string>& propri, bool sistema1904);

// An ISO 8601 date ("1980-03-14", with or without its hour) as DD/MM/YYYY,
// the day alone as a date cell of a number is read; any other text (an hour
// alone) as it is written.
std::string DataIso(const std::string& v);

}  // namespace guests
