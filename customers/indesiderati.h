#pragma once
// The unwanted-guest list "ClientiIndesiderati.mdb": register cards copied
// into it, one entry per name and birth date, shared by all hotels under
// hotel 1 like the register, so the booking screen of every hotel finds them.
#include <string>

namespace customers {

// Copies the card the archive screen shows into the list: the card whose code
// the screen shows (`codiceMostrato`, "-1" for a card not saved yet), looked
// up in the file the screen works on (`fileScheda`: the register, or the
// historical archive after the switch). The question "Sei sicuro...?" names
// that card's customer (`nomeMostrato`, the name on screen, when the file has
// no such card). On Yes a new entry takes a code drawn from the hotel-1
// counter ClientiIndesiderati; an entry with the same name and birth date is
// refreshed and keeps its code. True when an entry was written; database
// failures are reported to the user and give false.
bool InserisciIndesiderati(const std::string& fileScheda, const std::string& codiceMostrato,
                           const std::string& nomeMostrato);

}  // namespace customers
