// Not a table: the data folder's locks, which go with its tables. Where the
// tables live on a server, the booking lock, the workstation's lock and the
// channel files' locks must be held by the server too, never by files of a
// folder that several PCs share. The table declarations are linked whole
// into every program, tool and test, so registering the server's locks here
// makes sure they are in place before main() wherever a lock can be taken.
#include "platform/db/pg_blocchi.h"

namespace {

[[maybe_unused]] const bool kBlocchiServer = (db::pg::InstallaBlocchi(), true);

}  // namespace
