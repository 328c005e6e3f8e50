#pragma once
// The company archive's work on the documents that the suite's invoicing
// program issued (DatiFattura of "Fatture.mdb") and on their open items
// (Sospesi of "Sospesi.mdb"): re-heading, merge of one company's documents
// into another, the company's documents folder and the QR-code reader's
// answer. The invoicing tables are only patched: no row is added or removed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace companies {

// ---- Re-heading and merge (engines, no boxes) ----
// Both run under the booking lock as one all-or-nothing change and throw
// db::Error when they fail, with every table back as it was. Error 3260
// means the lock could not be had within `attesaMs`.

// Copies the heading of the company's stored register row (hotel 1) into
// every document of `hotel` (of every hotel when none) issued to it on or
// after `dataRif` (YYYYMMDD).
// Returns the documents rewritten (0 when the company is not in the register
// or "Fatture.mdb" is missing, which stays missing).
int RiintestaDocumenti(std::optional<int16_t> hotel, int32_t codiceDitta, const std::string& dataRif, int attesaMs = 30000);

// The documents and open items issued to a company are those of its code in
// every hotel: the invoicing program keeps every hotel's in the one table.
// The merge moves, and the deletion guard counts, by this one criterion.
inline constexpr const char* CriterioDocumentiDitta = "CodiceDitta = ?";

struct DocumentiSpostati {
    int documenti = 0;
    int sospesi = 0;
};
// Gives every document and open item issued to `da`, in every hotel, the
// code `a`.
// A missing "Fatture.mdb" or "Sospesi.mdb" is left missing.
DocumentiSpostati SpostaDocumenti(int32_t da, int32_t a, int attesaMs = 30000);

// Whether a document or an open item of any hotel was issued to `codice`
// (CriterioDocumentiDitta, whatever heading it bears). A missing
// "Fatture.mdb" or "Sospesi.mdb" holds none.
bool DocumentiDellaDitta(int32_t codice);

// ---- Documents folder ----
// The file-name prefix of a company's documents: "D" and the code with at
// least five digits (negative codes have none: "").
std::string PrefissoDocumenti(long long codice);
// Makes ".\Documenti\" and its sentinel when the folder holds no file; then
// the names of the company's files. False in `ok` when the folder or the
// sentinel could not be made.
std::vector<std::string> ElencoDocumenti(long long codice, bool& ok);

// ---- QR-code reader ----
struct RispostaQR {
    std::string denom, ind, cap, com, prov, piva, cf, cod, pec;
};
// Nessuna: an empty line; InCorso: the object does not close yet (the reader
// is still writing it).
enum class EsitoQR { Nessuna, InCorso, Valida, NonValida };
// Parses the first line of the reader's answer as a JSON object: every one of
// the nine keys must be there with a text value; escapes are decoded (a
// character 1252 cannot hold becomes "?") and values are cut to their card
// fields' sizes.
EsitoQR LeggiRispostaQR(const std::string& riga, RispostaQR& risposta);

}  // namespace companies
