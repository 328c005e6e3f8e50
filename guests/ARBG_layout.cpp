// The designer part of "Tipo Presenze".
#include "guests/ARBG.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace guests {

// Lays out the four count boxes and two buttons, declares what each box accepts, then wires events
// to the handlers; T(0) stores, T(1) only unloads.
ARBG::ARBG() : Form("ARBG") {
    Dialogo("Tipo Presenze", 4200, 2100);
    forms::RowLayout rows(*this, 120, 120, 315, 90);
    rows.next().label(Label1, 0, "Adulti .....:", 1000).field(Text1, 0, 600).skip(240)
        .label(Label1, 1, "Ragazzi :", 900).field(Text1, 1, 600);
    rows.next().label(Label1, 2, "Bambini :", 1000).field(Text1, 2, 600).skip(240)
        .label(Label1, 3, "Gratuità :", 900).field(Text1, 3, 600);
    rows.next(420).skip(600).button(T, 0, "&Registra", 1300).skip(240).button(T, 1, "&Esci", 1300);
    for (int i = 0; i <= 3; ++i) Text1(i).SetMaxLength(3);
    // Persons are whole, as many as the three-character box holds.
    const char* const caselle[] = {"Adulti", "Ragazzi", "Bambini", "Gratuità"};
    // `CasellaValida` checks against this declaration and its refusal names the box as given here.
    // The length limit alone would let "-1" through; the lower bound 0 refuses it.
    for (int i = 0; i <= 3; ++i) core::DichiaraIntero(Text1(i), caselle[i], 0, 999);
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    T.Click = [this](int i) { T_Click(i); };
}

}  // namespace guests
