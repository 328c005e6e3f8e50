#include "core/lettura_fallita.h"

#include "platform/db/collegamento.h"
#include "platform/forms/forms.h"

namespace core {

bool AvvisoLettura(const std::string& testo, const std::exception& e, const std::string& titolo, int aspetto) {
    if (db::PerditaRipetuta(e)) return false;
    forms::MsgBox(testo, aspetto, titolo);
    return true;
}

}  // namespace core
