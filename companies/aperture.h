#pragma once
// The windows of the company and agency archive, as other windows open them:
// each is shown modally on its single instance.
#include <cstdint>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "companies/documenti_ditte.h"

namespace companies {

// Register of the companies documents are issued to `ArchDitte`.
void ApriArchDitte();

// Register of the agencies and other intermediaries `ArchAgenzie`.
void ApriArchAgenzie();

// Copies company `codiceDitta` into the agencies: the agency of the same name
// (`ragioneSocialeCaricata` when not blank, the company's name otherwise) and
// province is updated, or a new one made with a code from the counter; the
// company's notes are added once. Nothing asked, nothing shown.
void AggiornaAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata);
// The same after the access code "ArchDitte"/"AggAge"; false when refused.
bool CopiaDittaInAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata);

// ---- Documents of a company (the card's commands hand over the text of the
// card's code field) ----
// Re-heading of the company's documents from a date the user types.
// `ogniHotel`: the documents of every hotel (a merge moves them all),
// else the current hotel's.
void CambiaDoc(int32_t codiceDitta, bool ogniHotel = false);
// Merge: the documents and open items of the company on the clicked list line
// go to the card's company, after three questions; then the re-heading.
// True when the rows were moved.
bool AcquisisciDocumenti(const std::string& codiceScheda, const std::string& rigaLista);
// The documents view: the names of the card company's files (the folder and
// its sentinel made when missing).
std::vector<std::string> MostraDocumentiDitta(const std::string& codiceScheda);
// Opens a file of the documents view (a bare name); silent when it cannot.
void ApriDocumentoDitta(const std::string& nome);
// Starts the QR-code reader of the suite, if there is one.
void AvviaLettoreQR();
// The timer tick: on a new card (code below 0) takes the reader's answer,
// deletes the file and returns its values. An answer still being written
// stays for a later tick; a finished one that lacks a key is deleted and
// reported, and fills nothing.
inline constexpr const char* RispostaLettoreQR = "QRCodeResponse.txt";
std::optional<RispostaQR> PrendiRispostaQR(const std::string& codiceScheda);

}  // namespace companies
