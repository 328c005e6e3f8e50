#pragma once
// The printer settings: the printer rows of "Stampanti.mdb", the control and
// page numbers of their printer type, the page length of the current hotel,
// the font of Windows printers ("FontStp.txt") and the factor of the
// listing's converted-amount columns ("euro.txt"). Everything here is only
// read; a missing "Stampanti.mdb" is not created.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/currency.h"

namespace printing {

// Who reads the settings: they fill in different defaults for what is missing.
enum class Lettore {
    Listato,  // the listing engine: whole numbers, all 0 without a type row, no page breaks
    Menu,     // the print menu and the list preview: decimals kept, 66-line page, 60 lines per page
};

struct Stampante {
    long Numero = 0;
    long NumeroHotel = 0;
    std::string Destinazione;  // the name shown and handed back when chosen
    std::string Linea;         // port or file of a text printer, device of a Windows printer
    long TipoStampa = 0;       // the leading whole number of the stored value
};

// The names of the printers a user may choose, in stored order: the listing
// dialog offers the rows with `Numero` > 0, the print menu and the list
// preview those of hotel 1. Empty when the file is missing or unreadable.
std::vector<std::string> ElencoStampanti(Lettore lettore);
// The first row whose `Destinazione` equals the name, letter case and
// trailing blanks aside; nullopt when there is none or the file is missing.
std::optional<Stampante> CercaStampante(std::string_view destinazione);
// Where the output goes: the environment variable named as the printer, when
// set and not empty (a port or path the installation chose), else `Linea`.
std::string Bersaglio(const Stampante& stampante);

using NumeriStampa = std::array<double, 12>;  // number k at index k - 1

// Twelve numbers of three characters each, without separators: number k is
// the number that characters 3k-2 to 3k begin with; past the end they read 0.
// `interi` keeps whole numbers only (rounded as an assignment to a whole
// number), otherwise decimals stay ("8.5").
NumeriStampa LeggiNumeri(std::string_view lista, bool interi);

struct ImpostazioniStampa {
    NumeriStampa Compresso{};  // 1-5, 7-11 control codes or font sizes; 6 == 1: Windows printer
    NumeriStampa Grassetto{};  // 6 top margin lines; 7, 8 physical page lines (compressed, normal)
    bool Trovate = false;      // false: the printer type has no row, defaults given

    bool StampanteWindows() const { return Compresso[5] == 1; }
    double Margine() const { return Grassetto[5]; }
    double PaginaFisica(bool compresso) const { return Grassetto[compresso ? 6 : 7]; }
};

// The `SetStampa` row of the printer type. Without it every number is 0; for
// the print menu and the list preview the physical page is then 66 lines.
// The listing engine gets whole numbers, the others keep the decimals of
// `Compresso` (a font size of 8.5).
ImpostazioniStampa LeggiImpostazioni(long tipoStampa, Lettore lettore);

// Lines per page of the current hotel (`Contatori`), 0 meaning no page
// breaks. Without the hotel's row: 0 for the listing engine, 60 for the others.
long LunghezzaPagina(bool compresso, Lettore lettore);

// Line 1 of "FontStp.txt", trimmed; "Courier New" when the file is missing
// or its first line is blank.
std::string FontStampa();

// Line 1 of "euro.txt" as an Italian amount ("1936,27"), to four decimals;
// 1 when the file is missing or its first line is not an amount.
text::Currency FattoreEuro();

}  // namespace printing
