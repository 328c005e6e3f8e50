#pragma once
// How a workbook cell's number reads under its number format: the text the
// import takes, as the spreadsheet shows it where that text is a value. One
// rule for both readers, old binary workbooks and .xlsx ones alike.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace guests {

// A number cell's text under the number format `formato` (a built-in id, or
// one of the workbook's own `propri` by id), in a workbook whose day numbers
// count from 01/01/1904 when `sistema1904`, into `testo`; or why the cell
// (`rif`, as "B2") cannot be read, in words for the user. Whether a format
// shows a date is the program's own rule, the same for both workbook
// formats (letters in quotes, escaped or in brackets are no date letters):
// a date format as DD/MM/YYYY, as the sheet shows the day (00/01/1900 and
// 29/02/1900 too); a time format as the sheet shows the time ("18:00" under
// "hh:mm"); a day before the calendar's first or past its last (31/12/9999),
// which the sheet shows as "#", refused; a format of whole numbers as the
// number rounded, with the digits the zeros of the section it shows with
// require and without the section's literal text (184 under "00000",
// "0000#", `"CAP "00000` or "00000;-00000" is "00184", -184 "-00184"); any
// other as the number's own text.
std::string NumeroMostrato(double x, int formato, const std::map<int, std::string>& propri, bool sistema1904,
                           const std::string& rif, std::string& testo);

// A truth value as the file writes it, "1" or "0", as the Italian sheet
// shows it ("VERO", "FALSO") into `testo`; or why the cell `rif` cannot be
// read.
std::string ValoreLogico(const std::string& rif, const std::string& scritto, std::string& testo);

// An error value by the code an old binary workbook stores it with, as the
// sheet shows it ("#N/A"); "" for a code that is none.
std::string TestoErrore(int codice);

// An ISO 8601 date ("1980-03-14", with or without its hour) as DD/MM/YYYY,
// the day alone as a date cell of a number is read; any other text (an hour
// alone) as it is written.
std::string DataIso(const std::string& v);

// A cell's reference ("B2") by its 1-based row and 0-based column, as the
// user reads it.
std::string Riferimento(uint32_t riga, int colonna);

// Why a cell cannot be read, in words for the user, alike for both
// workbook formats: it shows a shared string (by the position `scritto`
// the file writes) past the `condivise` the workbook holds; it is given
// twice in its sheet; it holds a formula saved without its result.
std::string CondivisaMancante(const std::string& rif, const std::string& scritto, size_t condivise);
std::string DueVolte(const std::string& rif);
std::string FormulaSenzaRisultato(const std::string& rif);

// Why a cell (`rif`, as "B2") whose style `stile` is not among the
// workbook's `stili` cannot be read, in words for the user.
std::string StileMancante(const std::string& rif, const std::string& stile, size_t stili);

}  // namespace guests
