#pragma once
// Printing the workstation print file: the character conversion that turns
// the PC box characters into printable forms,
// and the line printer of Windows printers with its emphasis markers.
#include <string>
#include <string_view>

namespace printing {

// Rewrites the text in place, one character for one, and returns it. Box
// characters become "|" (vertical) or "-" (the others).
// Six codes are also letters of the Windows set (180 "´", 192 "À", 200 "È",
// 201 "É", 204 "Ì", 217 "Ù"): they take the box reading only where a box line
// meets their arm (└ ╚ ╔ ╠ with a horizontal to their right, ┘ ┤ with one to
// their left), as in the frames of the availability prints; elsewhere the
// accent becomes "'" and the capital stays as it is: a letter keeps its
// case. A converted text converts to itself.
std::string ConvertiAccenti(std::string& testo);
// Whether the character at `i` of `testo` is one of the six codes that are
// both box characters and letters, read as a letter by the rule above.
bool LetteraNonCornice(std::string_view testo, std::size_t i);
// The print menu's conversion, with the same rules.
std::string Converti2(std::string& Frase);

// The current Windows printer page, as a line printer sees it.
class PaginaStampante {
public:
    virtual ~PaginaStampante() = default;
    // Prints at the current position; `fineRiga` then moves to the next line.
    virtual void Stampa(std::string_view testo, bool fineRiga) = 0;
    virtual void Enfasi(bool attiva) = 0;  // the font's emphasised style: bold
    virtual double DimensioneFont() const = 0;
    virtual void ImpostaDimensioneFont(double punti) = 0;
};

// Prints one converted line in pieces: each "ç" prints what came before it
// and switches the emphasis (off at the start of every call), the emphasised
// font 0.4 point smaller; the line ends after the last piece. The font is
// left as the last marker put it.
void StampaLaser(PaginaStampante& pagina, std::string_view Testo);

}  // namespace printing
