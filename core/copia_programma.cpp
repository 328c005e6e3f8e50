#include "core/copia_programma.h"

#include <limits>
#include <string>

#include "core/globals.h"
#include "platform/files/files.h"

namespace core {

int CopieDellaPostazione(int pc) {
    // INT32_MIN is left out: a working number is negated as often as not.
    const int64_t fondo = std::numeric_limits<int32_t>::max();
    return static_cast<int>((fondo - pc) / kPassoCopie + 1);
}

int32_t NumeroDiLavoro(int pc, int copia) { return static_cast<int32_t>(-(pc + copia * kPassoCopie)); }

int32_t NumeroDiLavoro() { return NumeroDiLavoro(files::PCLocal(), G().CopiaPostazione); }

std::string NomeBloccoCopia(int pc, int copia) {
    // The first copy's name is the one a copy alone has always held.
    return "Postazione" + std::to_string(pc) + (copia == 0 ? std::string() : "-" + std::to_string(copia + 1)) + ".lck";
}

}  // namespace core
