// The process's current folder, for the layers that key what they keep by it.
#pragma once

#include <string>

namespace files {

// The current folder as the system names it (getcwd), "" when it cannot
// tell. Within an action (files.h) it is asked once: nothing the program
// does while the user acts changes its folder.
std::string CurrentFolder();
// How many times the system was asked for it since the process started.
long long CurrentFolderAsks();

}  // namespace files
