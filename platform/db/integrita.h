#pragma once
// The storage check of a logical database file, beside the file operations of
// db.h.
#include <string_view>

namespace db {

// Checks that the whole of the file can be read, every page of it, opening it
// as OpenDatabase does: a file damaged past its first pages throws Error 3049
// naming it, and is left as it is. Reads the whole file: for the few files a
// start cannot do without. A server's storage is its own to check: nothing is
// done there.
void CheckIntegrity(std::string_view fileName);

}  // namespace db
