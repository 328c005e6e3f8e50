#pragma once
// The unwanted-guest list "ClientiIndesiderati.mdb": register cards copied
// into it, one entry per name and birth date, shared by all hotels under
// hotel 1 like the register, so the booking screen of every hotel finds them.
#include <string>

namespace customers {

// After "Sei sicuro...?" answered Yes, copies the register card whose code
// the archive screen shows (`codiceMostrato`, "-1" for a card not saved yet)
// into the list: a new entry takes a code drawn from the hotel-1 counter
// ClientiIndesiderati; an entry with the same name and birth date is
// refreshed and keeps its code. True when an entry was written; database
// failures are reported to the user and give false.
bool InserisciIndesiderati(const std::string& codiceMostrato);

}  // namespace customers
