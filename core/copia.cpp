/*
 * Names a booking table's file, with the open season's prefix only where Stagione is set.
 */
#include "core/copia.h"

#include "core/globals.h"

namespace core {

std::string FileTabellaPrenotazione(const TabellaPrenotazione& t) {
    return t.Stagione ? G().PrefissoStagione + t.File : std::string(t.File);
}

}  // namespace core
