/*
 * Forwards control events to the virtual handlers each derived window supplies.
 */
#include "core/finestra_elenco.h"

#include <utility>

namespace core {

FinestraElenco::FinestraElenco(std::string nome) : Form(std::move(nome)) {
    // The list is a single control, so its index is dropped.
    List1.Click = [this](int) { List1_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
}

void FinestraElenco::Form_Load() { CentreOnScreen(); }

}  // namespace core
