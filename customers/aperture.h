#pragma once
// The windows of the customer archive, as other windows open them: each is
// shown modally on its single instance and takes what it works on as
// arguments (or from the shared values named beside it).
#include <cstdint>

namespace customers {

// Register of regular customers `ArchClienti`, on the customer of
// core::G().CodiceDaAprire (below 1: the whole register in name order).
void ApriArchClienti();

// Privacy prompt `PasswdPrivacy`: true when access is granted.
bool ApriPasswdPrivacy();

// Notes `NoteAbituali` of one owner: tipo 1 customer, 2 company, 3 agency,
// 4 unwanted guest; codice its code.
void ApriNoteAbituali(int16_t tipo, int32_t codice);

// Notes written on the bookings of one customer `StoricoNoteP` (read-only).
void ApriStoricoNoteP(int32_t codice);

// Department discounts `ScontoAbituali` of one customer.
void ApriScontoAbituali(int32_t codice);

// Import of customers from a workbook `ImportaCliXLS`.
void ApriImportaCliXLS();

}  // namespace customers
