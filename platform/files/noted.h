// Files of the data folder this process makes or removes by other means than
// files.h's functions.
#pragma once

#include <filesystem>

namespace files {

// This process made (`present`) or removed the file `path` by other means
// than files.h's functions (a database engine, a lock): the action's listing
// of its folder takes it in, as it does what those functions write. Told of
// a file about to be made, it is safe too: a name listed is looked for on
// the disk before it is given.
void Noted(const std::filesystem::path& path, bool present);

}  // namespace files
