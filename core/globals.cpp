#include "core/globals.h"

#include "platform/db/value.h"
#include "platform/forms/forms.h"

namespace core {

namespace {
Globals& Instance() {
    static Globals g;
    return g;
}

// A data file that fails under a window (a full disk, a folder or file that
// cannot be written, a damaged file, one that cannot be opened) is said in
// that window's own box with the data layer's words, which name the file:
// nothing the user did was lost, and the window stays as it was. Every
// window reaches the run's shared values, so this file is always linked.
bool DiErroreDati(const std::exception& e, const std::string& titolo) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (!d) return false;
    switch (d->Number()) {
    case 3024:
    case 3035:
    case 3049:
    case 3051:
    case 3343:
        forms::MsgBox(d->Description(), forms::vbExclamation, titolo);
        return true;
    default:
        return false;
    }
}

const bool erroriDatiDetti = (forms::SetFailureTeller(DiErroreDati), true);
}  // namespace

Globals& G() { return Instance(); }

void ResetGlobals() { Instance() = Globals{}; }

}  // namespace core
