#pragma once
// The column layout of a fixed-width list: heading, field, width, kind and
// alignment per column. Kept apart from the filling routine so that the run's
// shared state can hold layouts without pulling in the data and forms layers.
#include <array>
#include <cstdint>
#include <string>

namespace core {

struct ColonnaLista {
    std::string TitoloColonna;             // "" ends the layout
    std::string CampoColonna;              // recordset field shown
    int16_t LarghezzaColonna = 0;          // width in characters
    std::string TipoColonna = "S";         // "N": totalled
    std::string AllineamentoColonna = "L"; // "L" left, anything else right
};

// Fifty columns numbered 1 to 50, as every window's code numbers them.
class LayoutColonne {
public:
    static constexpr int NumeroColonne = 50;
    ColonnaLista& operator()(int i) { return colonne_.at(static_cast<size_t>(i - 1)); }
    const ColonnaLista& operator()(int i) const { return colonne_.at(static_cast<size_t>(i - 1)); }

private:
    std::array<ColonnaLista, NumeroColonne> colonne_{};
};

}  // namespace core
