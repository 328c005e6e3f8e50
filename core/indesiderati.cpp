/*
 * Runs a look-up and turns a database failure into a warning, so the caller continues.
 */
#include "core/indesiderati.h"

#include <string>

#include "platform/db/pg_errori.h"
#include "platform/db/value.h"
#include "platform/forms/forms.h"

namespace core {

void CercaIndesiderati(const std::function<void()>& ricerca) {
    try {
        ricerca();
    } catch (const db::Error& e) {
        // Rethrown before any box is shown; exceptions other than db::Error also pass through.
        if (e.Number() == db::pg::kErroreServer) throw;
        forms::MsgBox("Impossibile leggere l'elenco dei clienti indesiderati:\r\n" + e.Description() +
                          "\r\nIl nominativo non è stato confrontato con l'elenco.",
                      forms::vbExclamation, "Clienti Indesiderati");
    }
}

}  // namespace core
