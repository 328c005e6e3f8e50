#pragma once
// The whole data folder as text, for tests of changes that must be all or
// nothing: every row of every database file (but the recovery records), one
// line per row, sorted per table. A board row with nothing on it and a month
// of a type's counters with nothing taken count as missing, which is what a
// reader makes of them.
#include <string>
#include <vector>

std::vector<std::string> StatoArchivio();
// The lines of one state missing from the other ("- " before, "+ " after).
std::vector<std::string> DifferenzeArchivio(const std::vector<std::string>& prima, const std::vector<std::string>& dopo);
