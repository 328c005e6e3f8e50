/*
 * Masks the typed code and, on Enter, leaves it in the shared TestoAppoggio for the caller to
 * compare; the window itself judges nothing.
 */
#include "core/CodIns.h"

#include "core/globals.h"
#include "core/testo.h"

namespace core {

CodIns::CodIns() : Form("CodIns") {
    Dialogo("Codice Operatore", 3600, 1020);
    Add(Text1, 0).Move(660, 180, 2160, 300);
    Text1->SetPasswordChar("*").SetBackColor(forms::vbWhite);
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
}

void CodIns::Form_Load() { CentreOnScreen(); }

void CodIns::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    G().TestoAppoggio = FormattaCampo(std::string_view(Text1->Text()), 0);
    // Set before Unload, because the caller reads it once the modal Show returns.
    Confermato = true;
    Unload();
}

}  // namespace core
