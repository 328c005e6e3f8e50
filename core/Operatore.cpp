/*
 * Turns a typed personal code into the current operator held in the globals. Loading reads the
 * workstation's default operator, activation either takes it and closes or waits for the code, and
 * Enter looks the code up. A refusal shows only as an empty OperatoreCorrente.
 */
#include "core/Operatore.h"

#include "core/accesso.h"
#include "core/avvio.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/testo.h"
#include "platform/db/value.h"

namespace core {

namespace {

void NessunOperatore() {
    G().OperatoreCorrente.clear();
    G().CodiceOperatoreCorrente.clear();
}

}  // namespace

Operatore::Operatore() : Form("Operatore") {
    Dialogo("Operatore", 3090, 1380);
    Add(Frame1, 0).Move(120, 60, 2760, 780);
    Frame1->SetCaption("Codice");
    Add(Text1, 0, &Frame1(0)).Move(240, 300, 2280, 300);
    Text1->SetPasswordChar("*").SetBackColor(forms::vbWhite);
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
}

void Operatore::Form_Load() {
    G().OperatorePredefinito = LeggiOperatorePredefinito();
    CentreOnScreen();
}

// Relies on Form_Load having filled OperatorePredefinito. CodiceOperatoreCorrente is left as it
// was on this road.
void Operatore::Form_Activate() {
    if (!RichiestaOperatore()) {
        G().OperatoreCorrente = G().OperatorePredefinito;
        Unload();
        return;
    }
    Text1->SetFocus();
}

void Operatore::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        NessunOperatore();
        Unload();
        return;
    }
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    const std::string digitato = Text1->Text();
    // An empty box is normalised to a single blank, so this comparison catches it along with a box
    // of blanks. The search below gets the text as typed.
    if (FormattaCampo(std::string_view(digitato), 0) <= " ") {
        NessunOperatore();
        Unload();
        return;
    }
    try {
        if (const auto trovato = CercaOperatore(digitato)) {
            G().OperatoreCorrente = trovato->Nome;
            G().CodiceOperatoreCorrente = trovato->Codice;
        } else {
            NessunOperatore();
        }
    } catch (const db::Error& e) {
        // Cleared before the message, so a failed read never leaves the previous operator in
        // place.
        NessunOperatore();
        AvvisoLettura("Impossibile leggere l'archivio degli operatori:\r\n", e, "Operatore",
                      forms::vbExclamation);
    }
    Unload();
}

}  // namespace core
