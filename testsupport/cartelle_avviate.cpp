// Linked into the tests of the program, past the platform's own layers
// (cmake/riviziv.cmake): their data folders hold the program's files from
// the start, as its first run leaves a folder.
#include "testsupport/test_data_folder.h"

namespace {

[[maybe_unused]] const bool kAvviate = (TestDataFolder::ConIFileDelProgramma(true), true);

}  // namespace
