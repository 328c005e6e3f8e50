#pragma once
// A list's columns as a window declares them, in a table of its own, and the
// layout set from that table in one step.
#include <cstdint>
#include <span>

#include "core/colonna_lista.h"

namespace core {

struct DefinizioneColonna {
    const char* titolo;
    const char* campo;
    int16_t larghezza;
    const char* allineamento = "L";  // "L" left, anything else right
};

// The whole layout emptied (AzzeraColonne), then columns 1, 2, ... as given.
void DefinisciColonne(LayoutColonne& layout, std::span<const DefinizioneColonna> colonne);

}  // namespace core
