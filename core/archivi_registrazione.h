#pragma once
// The database files a booking's save opens, as the start checks them.
//
// A save opens every file of its change (FileDellaModifica) and reads many
// more: the operators, the calendars, price lists, arrangements, offers and
// items it prices with, the deposit terms, the chart's colours, the
// counters, the history. Each is opened through the schema registry's
// declaration of its tables, so that declaration is the list: every declared
// file counts as one a save opens, unless it is named below as read only
// outside a save. A file that a save comes to open is checked without being
// added anywhere; one named below that a save does open is what the damaged
// files' test of the demo folder finds.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Every declared database file a save may open, as named in the season open
// now, each once: the change's own first, then the others in the registry's
// order.
std::vector<std::string> ArchiviDellaRegistrazione();

// Those of them that are a season's own (its bookings' rows, their
// segments), named in season `stagione`: what a season chosen at the start
// is checked for beside the files every season shares.
std::vector<std::string> ArchiviDellaStagione(std::string_view stagione);

// The declared files no save opens, each read by a road of its own that says
// when it cannot read it.
const std::vector<std::string>& ArchiviFuoriDallaRegistrazione();

}  // namespace core
