#include "booking_screen/RIVizivNDT.h"

#include "core/globals.h"
#include "core/testo.h"
#include "platform/text/text.h"

namespace booking_screen {

RIVizivNDT::RIVizivNDT() : Form("RIVizivNDT") {
    CreaControlli();
    CollegaEventi();
}

void RIVizivNDT::CollegaEventi() {
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Text1.DblClick = [this](int i) { Text1_DblClick(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    Tasto.KeyPress = [this](int i, int& k) { Tasto_KeyPress(i, k); };
    Tasto.MouseMove = [this](int i, int b, int s, float x, float y) { Tasto_MouseMove(i, b, s, x, y); };
    List1.Click = [this](int i) { List1_Click(i); };
    List1.DblClick = [this](int i) { List1_DblClick(i); };
    Combo1.Click = [this](int) { Combo1_Click(); };
    Combo1.KeyPress = [this](int, int& k) { Combo1_KeyPress(k); };
    Combo2.KeyPress = [this](int, int& k) { Combo2_KeyPress(k); };
    Combo7.Click = [this](int i) { Combo7_Click(i); };
    Sp1.SpinUp = [this](int i) { Sp1_SpinUp(i); };
    Sp1.SpinDown = [this](int i) { Sp1_SpinDown(i); };
}

// The handlers below are filled in as the screen's behaviour is built.

void RIVizivNDT::Text1_KeyPress(int Index, int& KeyAscii) {}
void RIVizivNDT::Text1_KeyDown(int Index, int& KeyCode, int Shift) {}
void RIVizivNDT::Text1_GotFocus(int Index) {}
void RIVizivNDT::Text1_LostFocus(int Index) {}
void RIVizivNDT::Text1_DblClick(int Index) {}

void RIVizivNDT::Tasto_Click(int Index) {
    switch (Index) {
    case 0:  // "&Registra"
        RegistraPreno();
        break;
    case 4:  // "&Esci": unloading the main window ends the program
        Unload();
        break;
    default:
        break;
    }
}

void RIVizivNDT::Tasto_KeyPress(int Index, int& KeyAscii) {}
void RIVizivNDT::Tasto_MouseMove(int Index, int Button, int Shift, float X, float Y) {}
void RIVizivNDT::List1_Click(int Index) {
    if (Index == 1) {
        // A selected-rooms line: its booking (kinds "C", "P", "T") and its dates.
        const int i = List1(1).ListIndex();
        if (i < 0) return;
        const std::string riga = List1(1).List(i);
        const std::string tipo = text::Mid(riga, 30, 1);
        if (tipo == "C" || tipo == "P" || tipo == "T") {
            const std::string numero = core::FormattaCampo(text::Mid(riga, 32, 6), 1);
            core::G().NumeroPrenotazione = static_cast<std::int32_t>(text::ParseItalianLong(numero).value_or(0));
            RecuperaPrenotazione();
            PrenotazioneCaricata = 1;
        }
        Text1(15).SetText(text::Mid(riga, 8, 10));
        Text1(16).SetText(text::Mid(riga, 19, 10));
    }
}
void RIVizivNDT::List1_DblClick(int Index) {}
void RIVizivNDT::Combo1_Click() {}
void RIVizivNDT::Combo1_KeyPress(int& KeyAscii) {}
void RIVizivNDT::Combo2_KeyPress(int& KeyAscii) {}
void RIVizivNDT::Combo7_Click(int Index) {}
void RIVizivNDT::Sp1_SpinUp(int Index) {}
void RIVizivNDT::Sp1_SpinDown(int Index) {}

}  // namespace booking_screen
