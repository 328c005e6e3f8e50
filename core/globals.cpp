#include "core/globals.h"

namespace core {

namespace {
Globals& Instance() {
    static Globals g;
    return g;
}
}  // namespace

Globals& G() { return Instance(); }

void ResetGlobals() { Instance() = Globals{}; }

}  // namespace core
