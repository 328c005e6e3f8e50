#pragma once
// Page output: documents printed on the system's print queues (CUPS, through
// Qt Print Support) or written as a PDF file, line by line in a chosen font.
// Texts are Windows-1252 as the program holds them. The rest of the program
// sees only this interface, so that it builds and runs without Qt; a build
// without Qt answers "not available" to every request.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagine {

// Where a document goes and how its pages start.
struct Destinazione {
    std::string Stampante;      // print queue; "" the program's current printer
    std::filesystem::path Pdf;  // not empty: the document is written into this PDF file instead
    std::string Titolo = "RIViziv";  // the job's name in the print queue
    bool Orizzontale = false;
    bool FronteRetro = false;   // two-sided, turned on the long edge
};

// One document (one print job). Lines go down the page from its top margin;
// a line that does not fit starts the next page by itself, as a line printer
// would, so no text is ever cut off.
class Documento {
public:
    virtual ~Documento() = default;
    // Font name and size in points; the bold style stays as it was. A size
    // of 0 or less keeps the current size.
    virtual void Carattere(const std::string& nome, double punti) = 0;
    virtual void Grassetto(bool attivo) = 0;
    virtual double Punti() const = 0;
    virtual void Punti(double punti) = 0;
    // Orientation and two-sided print of the page being started: at once when
    // the page holds nothing yet, else from the next page.
    virtual void Orientamento(bool orizzontale) = 0;
    virtual void FronteRetro(bool attivo) = 0;
    // Prints at the current position; `fineRiga` then moves to the start of the next line.
    virtual void Testo(std::string_view testo, bool fineRiga) = 0;
    // Moves the current position to a column, in characters of the current
    // font's average width from the left margin.
    virtual void Colonna(int colonna) = 0;
    virtual void NuovaPagina() = 0;
    // The share of the page's printable width a text takes in that font, on a portrait
    // or a landscape page (above 1: it does not fit across). Changes nothing.
    virtual double Quota(std::string_view testo, const std::string& font, double punti, bool orizzontale) const = 0;
    // Ends the document: it goes to the queue or the file. False, with the
    // reason, when it could not be printed or written.
    virtual bool Fine(std::string& errore) = 0;
    virtual int Pagine() const = 0;  // pages begun so far
};

// False in a build without page output.
bool Disponibile();

// The installed print queues by name, in the system's order.
std::vector<std::string> Stampanti();
// The program's current printer: the system's default queue until one is
// chosen; "" when no queue is installed.
std::string StampanteCorrente();
// The first installed queue of that name becomes the current printer; false
// (the current printer stays) when there is none.
bool ScegliStampante(std::string_view nome);

// Opens a document; nullptr with the reason in `errore` when it cannot be
// (no page output, no print queue installed, a PDF file that cannot be made).
std::unique_ptr<Documento> Apri(const Destinazione& d, std::string& errore);

// For tests: pretend these queues are the installed ones (nullopt: the
// system's again); a document on one of them is written as the PDF file
// `cartella` / name + ".pdf" (nothing is sent to a real queue).
void FissaStampanti(std::optional<std::vector<std::string>> nomi, std::filesystem::path cartella = {});

}  // namespace pagine
