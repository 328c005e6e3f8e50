#pragma once
// Printing the workstation print file: the character conversion that turns
// the PC box characters into printable forms,
// and the line printer of Windows printers with its emphasis markers.
#include <string>
#include <string_view>

namespace printing {

// Rewrites the text in place, one character for one, and returns it. The PC
// box characters of the frames become "|" (vertical) or "-" (the others).
// Most of them are also letters of the Windows set (Ä, Á, Â, Ã, Å, À, È, É,
// Ê, Ë, Ì, Í, Î, Ù, Ú) or its accent "´": those take the box reading only
// inside a frame, a run of box characters whose arms meet, three or more long
// or holding a box character that is no letter (as the availability prints
// draw them); elsewhere the accent becomes "'" and a letter stays as it is,
// capitals included. A converted text converts to itself.
std::string ConvertiAccenti(std::string& testo);
// Whether the character at `i` of `testo` is one of the codes that are both
// box characters and letters, read as a letter by the rule above.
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
