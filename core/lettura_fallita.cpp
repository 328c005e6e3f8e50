/*
 * Builds and shows the box for a failed read, unless its loss was already reported.
 */
#include "core/lettura_fallita.h"

#include "core/esito_scrittura.h"
#include "platform/db/collegamento.h"
#include "platform/db/value.h"
#include "platform/forms/forms.h"

namespace core {

bool AvvisoLettura(const std::string& testo, const std::exception& e, const std::string& titolo, int aspetto,
                   const std::string& coda) {
    if (db::PerditaRipetuta(e)) return false;
    // Only a db::Error can be worded by TestoErrore; others give their what() text.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    forms::MsgBox(testo + (d ? TestoErrore(*d) : std::string(e.what())) + coda, aspetto, titolo);
    return true;
}

}  // namespace core
