#pragma once
// The unwanted-guest list as the windows that take a guest's name look it up.
#include <functional>

namespace core {

inline constexpr const char* FileIndesiderati = "ClientiIndesiderati.mdb";

// Runs `ricerca`: the look-up of a typed name in the list, with the warnings
// it shows. A list that cannot be read is said in a box naming the file:
// without it the name would pass as one that is not on the list. The window
// then goes on with the name. A lost server connection is let through, for
// the window to say once.
void CercaIndesiderati(const std::function<void()>& ricerca);

}  // namespace core
