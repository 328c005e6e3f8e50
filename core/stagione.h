#pragma once
// The season the clerk opened at the start, against the current one.
#include <string>
#include <vector>

namespace core {

// Whether the season open is the current one. The planning board and its
// counters hold the current season's bookings alone; the roads that read a
// booking back from the files without a season prefix (the posting, the
// channels' availability and room files) would find there another booking
// than an archived season's, which shares its number with one of today.
bool StagioneCorrente();

// The prefixes of the archived seasons the folder holds: each file named as
// a season's headers ("2025Scheda_Prenotazione.mdb") whose prefix could
// name database files.
std::vector<std::string> StagioniArchiviate();

}  // namespace core
