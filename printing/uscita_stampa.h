#pragma once
// What the print menu and the list preview share when a report leaves the
// program: the settings of one print, the raw output to a port or file named
// in the printer table, and the line printing on a Windows printer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/conversione.h"
#include "printing/stampanti.h"

namespace printing {

// The settings of one print on a destination of the printer table, read
// afresh at every press of the print button.
struct StampaScelta {
    std::string Font;             // FontStampa()
    long Lunghezza = 60;          // lines per page, 0 no page breaks
    ImpostazioniStampa Numeri;    // of the destination's printer type
    std::string Bersaglio;        // printer device, port or file
    std::string Stampante;        // the printer row's name (`Destinazione`), for messages
};
// nullopt when the destination has no row in the printer table.
std::optional<StampaScelta> LeggiStampaScelta(const std::string& destinazione, bool compresso);

// How the lines go out.
struct ModoStampa {
    bool Compresso = false;
    bool Orizzontale = false;
    bool FronteRetro = false;
    bool PaginaMenu = true;  // the print menu's pages: top margin (G6) and orientation on
                             // every page; the list preview's have neither
    bool RigheVuote = false; // option "U": pad the page with empty lines instead of a form feed
    bool Converti = true;    // convert each line (ConvertiAccenti on ports, Converti2 on printers)
    bool Enfasi = true;      // "ç" switches the emphasis (false: printed as it is)
};

// Where a printer row's target may be written, resolved first (separators,
// dots and links followed): a device (a port), or a print or export file
// (the workstation print files "fd" + number, ".prn", ".ps", ".pdf", ".csv",
// ".doc") in the data folder or in its folder "doc". A mistaken or tampered
// row must not empty an archive, a setting, a lock, a customer's or
// company's document (the folder "Documenti") or a file elsewhere: anything
// else gives nullopt, with a message naming the printer row `stampante` in
// `errore` (and the documents folder, for a target in it). `pdf`: only a
// PDF file will do.
std::optional<std::filesystem::path> FileDiStampa(std::string_view stampante, const std::string& bersaglio,
                                                  std::string& errore, bool pdf = false);

// Writes raw bytes to the port or file the printer row `stampante` names
// (relative names in the data folder), created or emptied, once FileDiStampa
// allows it. False, with the reason in `errore`, when the target is refused
// or cannot be written; nothing is written then.
bool ScriviSuPorta(std::string_view stampante, const std::string& bersaglio, std::string_view bytes,
                   std::string& errore);

// Sends the control sequence and the lines, as raw bytes, to the port or
// file named `Bersaglio` (relative names in the data folder), created or
// emptied. `righe` nullopt: only the control sequence is sent (the report is
// missing). False, with the reason in `errore`, when the target cannot be written.
bool StampaSuPorta(const StampaScelta& s, const std::optional<std::vector<std::string>>& righe, const ModoStampa& m,
                   std::string& errore);
// The bytes StampaSuPorta sends.
std::string BytesPorta(const StampaScelta& s, const std::vector<std::string>* righe, const ModoStampa& m);

// A document on a Windows printer, as the line printing drives it.
class DocumentoStampa : public PaginaStampante {
public:
    virtual void Carattere(const std::string& nome, double punti) = 0;
    virtual void Orientamento(bool orizzontale) = 0;
    virtual void FronteRetro() = 0;  // two-sided, horizontal page turn
    virtual void NuovaPagina() = 0;
    // The share of the page's width a text takes in that font (above 1: too wide).
    virtual double Quota(std::string_view testo, const std::string& font, double punti, bool orizzontale) const = 0;
    virtual void FineDocumento() = 0;  // the document goes to the printer
    // After FineDocumento: why the document could not be printed, "" when it was.
    virtual std::string Errore() const { return {}; }
};

// A device name ending in ".pdf" is a PDF file (relative names in the data
// folder) rather than a print queue.
bool StampaPdf(std::string_view stampante);

// Opens a document on the installed printer of that device name, which
// becomes the program's current printer (the current printer stays when none
// matches), or on the PDF file it names, as FileDiStampa allows it for the
// printer row `nome`. nullptr, with the reason in `errore`, when no printer
// is installed, this build has no page output or the PDF file is refused.
std::unique_ptr<DocumentoStampa> ApriDocumentoStampa(std::string_view nome, const std::string& stampante,
                                                     std::string& errore);

// The lines on a Windows printer: each page opened by a blank line in
// "Times New Roman", then the print font. Lines too wide for the page asked
// for are not cut: the print turns to landscape by itself, and where even
// that is too narrow, its font is made smaller until the widest line fits.
void StampaSuDocumento(DocumentoStampa& d, const StampaScelta& s, const std::vector<std::string>& righe,
                       const ModoStampa& m);

// The page that takes the widest of `righe` whole across in `font`: the
// orientation asked for while it does, else landscape, else landscape in a
// font made smaller by as much as that line is too wide. `righe` as printed
// (converted, without emphasis markers).
struct PaginaAdatta {
    bool orizzontale;
    double punti;
};
PaginaAdatta PaginaPerRighe(const DocumentoStampa& d, const std::string& font, double punti, bool orizzontale,
                            const std::vector<std::string>& righe);

// The option letters of the installation, read afresh from hotel 1 of the
// hotel register; "" when there is no such row or the register cannot be read.
std::string LeggiOpzioniStampa();

// The placeholder the printer choice shows when no Windows printer is installed.
inline constexpr const char* NessunaStampante = "<nessuna stampante>";
// The device names of the installed printers (print queues), in the
// system's order; empty when none is installed.
std::vector<std::string> StampantiInstallate();

}  // namespace printing
