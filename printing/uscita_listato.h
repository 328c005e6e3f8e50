#pragma once
// The listing's page output: where a listing goes (the workstation print
// file, a printer through its driver, or a port or file as raw bytes), its
// pages with the header repeated on each, and the closing lines.
#include <string>
#include <string_view>

#include "printing/listato.h"
#include "printing/stampanti.h"
#include "printing/uscita_stampa.h"

namespace printing {

enum class TipoUscita { FileStampa, Stampante, Porta };

struct UscitaListato {
    TipoUscita Tipo = TipoUscita::FileStampa;
    std::string Bersaglio;        // device or PDF file, port or file; "" for the print file
    ImpostazioniStampa Numeri;    // of the printer row's type; all 0 without a row
};

// The printer row of that name decides: none (the preview's "---"), or one
// whose target is the print file itself, gives the print file; a type whose
// `Compresso` 6 is 1 a printer; any other a port.
UscitaListato ScegliUscita(std::string_view stampante);

// What the listing needs of the run: page length (0 no breaks), the font of
// printers and the option letter "U" (pages of text printers end with empty
// lines instead of a form feed).
struct PagineListato {
    bool Compresso = false;
    long Lunghezza = 0;
    std::string Font = "Courier New";
    bool RigheVuote = false;
};

// The bytes of the print file or of a port: control text at the start of
// every page of a port, margin lines, header, rows, a page break on a port
// when the line count passes the page length, closing lines and page end.
std::string BytesListato(const Listato& l, const UscitaListato& u, const PagineListato& p);

// The pages on a printer: each opens with a blank line in "Times New Roman",
// then the margin lines and the header in the listing font; a page breaks
// when the line count reaches the page length. One document for the whole
// listing, so that no other job lands between its pages.
void StampaListatoSuDocumento(DocumentoStampa& d, const Listato& l, const ImpostazioniStampa& n, const PagineListato& p);

// Puts the listing out on the printer of that name. "" when done, else why
// it could not be (the target cannot be written, no printer is installed).
std::string StampaListato(const Listato& l, std::string_view stampante, bool compresso);

}  // namespace printing
