/*
 * Empties a layout and refills it from column 1; the kind stays "S", so no column is totalled, and
 * a fifty-first definition throws std::out_of_range.
 */
#include "core/colonne_definite.h"

#include "core/colonne.h"

namespace core {

void DefinisciColonne(LayoutColonne& layout, std::span<const DefinizioneColonna> colonne) {
    AzzeraColonne(layout);
    int i = 1;
    for (const DefinizioneColonna& d : colonne) {
        ColonnaLista& c = layout(i++);
        c.TitoloColonna = d.titolo;
        c.CampoColonna = d.campo;
        c.LarghezzaColonna = d.larghezza;
        c.AllineamentoColonna = d.allineamento;
    }
}

}  // namespace core
