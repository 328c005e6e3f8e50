#pragma once
// Deposit instalments of a booking, laid out from its deposit terms.
#include <cstdint>

#include "platform/text/currency.h"

namespace deposits {

// Rebuilds the outstanding instalments of the booking from the deposit terms
// of its stored header (`CodScaCap`) and the booking's price. Instalments with
// something received are kept, and so is the rest of a partial receipt (an
// outstanding row on a due date that carries a receipt). A booking without
// terms, or with a terms code that no longer exists, keeps its schedule as
// it is. All files with the season prefix. A failure is a db::Error for the
// booking save's recovery.
void RegistraCaparra(std::int16_t hotel, std::int32_t prenotazione, text::Currency prezzo);

}  // namespace deposits
