#pragma once
// The register look-ups of the booking card (customers, companies,
// agencies): the names from the typed text up to the text followed by the
// highest character, in name order, offered one at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/db.h"

namespace booking_screen {

// The cards of `tabella` whose `campoNome` lies between the text and the
// text followed by Chr(255): the names equal to it or beginning with it.
db::Recordset CercaPerNome(db::Database& d, std::string_view tabella, std::string_view campoNome,
                           const std::string& testo);

enum class EsitoScelta { Presa, Nessuna, Annullata };

// Shows the hits of `hotel` one at a time in a Yes/No/Cancel box (Yes the
// default): Yes takes the hit (the recordset stays on it), No passes to the
// next, Cancel stops.
EsitoScelta ScegliAbituale(db::Recordset& rs, std::int16_t hotel, int icona, const std::string& titolo,
                           const std::function<std::string(db::Recordset&)>& testoScheda);

// "Sostituire i dati nella scheda?" (title "Abituali", No the default): true on Yes.
bool SostituireDati();

class RIVizivNDT;
// The allotment box Combo2 enabled and filled with the room types of the
// blocks of the holder the booking now refers to, the first one shown.
void RiempiTipiAllotment(RIVizivNDT& s);

}  // namespace booking_screen
