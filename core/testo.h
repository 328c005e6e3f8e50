#pragma once
// The field normaliser, the settings-line reader and the small text routines
// shared by every window.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/currency.h"

namespace core {

// Field normaliser. Modes: 0 text (a-z upper-cased, "'" turned into "´",
// empty gives " "); 1 number text (digits , - . kept); 2 amount for display
// (a point with exactly two characters after it is the decimal comma); 3
// amount as typed (points are thousands); 4 amount for computing (comma to
// point, points dropped). Modes 2 and 3 give "##,###,##0.00". An empty result
// is "0" in every mode but 0; an unknown mode gives "0".
// The variable passed is left holding its trimmed text (" " for a null).
std::string FormattaCampo(std::string& valore, int modo);
std::string FormattaCampo(std::string_view valore, int modo);
std::string FormattaCampo(std::optional<std::string>& valore, int modo);
// A number as the regional conventions write it ("1234,5").
std::string FormattaCampo(text::Currency valore, int modo);

// Line n of "Parametri.txt", trimmed; the last line when the file is shorter,
// "" for n <= 0 or an empty file, "N" when there is no file. Read at each call.
std::string LeggiParametro(int riga);

// The n-th comma-ended field; the first character is never part of a field.
// Past the last comma it gives what follows it, then "".
std::string EstraiCampo(std::string_view testo, int n);

// The quoted value that follows the quoted key ("" when the key is absent).
std::string EstraiValoreJson(std::string_view testo, std::string_view chiave);

}  // namespace core
