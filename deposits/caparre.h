#pragma once
// Deposit instalments of a booking, laid out from its deposit terms.
#include <cstdint>
#include <optional>

#include "platform/text/currency.h"

namespace deposits {

// Rebuilds the outstanding instalments of the booking from the deposit terms
// of its stored header (`CodScaCap`) and the booking's price: one outstanding
// instalment per due date of the terms (entries falling on one date make one
// of their sum), each its share less what was received on that date, the
// last one of the terms taking the rest, so that what was received and what
// is outstanding add up to the terms, none below zero. Instalments with
// something received are kept as they are. A booking without terms, or with
// a terms code that no longer exists, keeps its schedule as it is. Terms
// counted from the arrival or the departure take the booking's earliest
// room's, whatever order its room rows are stored in. All files
// with the season prefix. A failure is a db::Error for the booking save's
// recovery.
void RegistraCaparra(std::int16_t hotel, std::int32_t prenotazione, text::Currency prezzo);
// The same on the price stored in the booking's header; a booking without a
// header keeps its schedule as it is.
void RegistraCaparra(std::int16_t hotel, std::int32_t prenotazione);

// The price stored in the booking's header; none without a header.
std::optional<text::Currency> PrezzoRegistrato(std::int16_t hotel, std::int32_t prenotazione);

// Every road that stores a booking's price calls this once its change is
// done, with the price stored before it (none for a booking stored the first
// time): a price changed to less than what was received is said with what
// the guest is to be given back ("Caparre"). Nothing is said when the price
// did not change or the receipts do not pass it.
void AvvisaRicevutoOltre(std::int16_t hotel, std::int32_t prenotazione, const std::optional<text::Currency>& prima);
// The same with the price the change stored (nullopt: the booking has no
// header), by a caller that has it: not read again.
void AvvisaRicevutoOltre(std::int16_t hotel, std::int32_t prenotazione, const std::optional<text::Currency>& prima,
                         const std::optional<text::Currency>& prezzo);

}  // namespace deposits
