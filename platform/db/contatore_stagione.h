#pragma once
// A counter drawn for a record written into an archived season's files.
#include <optional>
#include <string_view>

#include "platform/db/db.h"

namespace db {

// DrawCounter, for a record written into the files of season `season` (the
// prefix of an archived season's files, "2025"; empty: the current season):
// the tables the counter numbers (db::NumberedBy) are read in that
// season's files, so the number drawn is above every one stored where the
// record goes.
long long DrawCounter(Database& db, std::string_view table, std::string_view counterField, std::string_view criterion,
                      const Params& params, std::string_view season);

// The same draw in one statement, where every statement costs a round trip
// to the engine (a server) and the counter stands where the usual draw
// would give a number at once: a row there, its counter a number from 0 up,
// and the number drawn (over every one stored, as DrawCounter climbs) at
// most `limit` and within what the columns hold. The counter's row is
// locked, read, raised over the stored numbers and written by that one
// statement, so no other workstation draws between. Otherwise nothing is
// written and nothing given back: the caller draws the usual way, which says
// each refusal (a missing row, a counter past the highest, the caller's own
// `limit`) as it always has.
std::optional<long long> DrawCounterAtOnce(Database& db, std::string_view table, std::string_view counterField,
                                           std::string_view criterion, const Params& params, std::string_view season,
                                           long long limit);

}  // namespace db
