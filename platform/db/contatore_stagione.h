#pragma once
// A counter drawn for a record written into an archived season's files.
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

}  // namespace db
