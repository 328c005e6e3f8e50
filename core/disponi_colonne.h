#pragma once
// A list's column layout given whole, in the order the columns show.
#include <initializer_list>
#include <span>

#include "core/colonna_lista.h"

namespace core {

// Columns 1, 2, ... as given; every later one back to no heading, which ends
// the layout.
inline void DisponiColonne(LayoutColonne& layout, std::span<const ColonnaLista> colonne) {
    int i = 0;
    for (const ColonnaLista& c : colonne) layout(++i) = c;
    while (i < LayoutColonne::NumeroColonne) layout(++i) = ColonnaLista{};
}

inline void DisponiColonne(LayoutColonne& layout, std::initializer_list<ColonnaLista> colonne) {
    DisponiColonne(layout, std::span<const ColonnaLista>(colonne.begin(), colonne.size()));
}

}  // namespace core
