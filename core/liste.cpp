/*
 * Matches box items by exact string equality, leaving it to the caller to apply the position or
 * read the changed text.
 */
#include "core/liste.h"

#include "core/globals.h"

namespace core {

int PosizionaCombo(db::Recordset& codici, std::string_view sigla, int tipo, const forms::Control& combo) {
    if (!codici.FindFirst("NumeroHotel = ? and Tipo = ? and Sigla = ?", {G().NumeroHotel, tipo, sigla})) return 0;
    const std::string descrizione = codici["Descrizione"].AsString();
    if (descrizione == "*") return 0;
    // Scanning down from the end makes the last duplicate win; an empty box skips the loop and
    // gives -1.
    for (int i = combo.ListCount() - 1; i >= 0; --i)
        if (combo.List(i) == descrizione) return i;
    return -1;
}

bool AggiungiSeNuovo(forms::Control& lista, std::string& testo) {
    for (int i = 0; i < lista.ListCount(); ++i)
        if (lista.List(i) == testo) return false;
    lista.AddItem(testo);
    testo = "Ok";
    return true;
}

}  // namespace core
