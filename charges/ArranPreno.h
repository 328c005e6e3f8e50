#pragma once
// The arrangement sheet: the charge lines of one room line of the booking on
// the booking screen. Inputs come from the shared values the booking screen
// sets before it opens the sheet; what the booking screen and the booking
// save take back is left in shared values by Registra.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"
#include "platform/text/currency.h"

namespace charges {

class ArranPreno : public forms::Form {
public:
    ArranPreno();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Activate() override;
    void List1_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Tasto_Click(int Index);

    // Form-level state. It outlives the window on purpose: a new opening
    // finds the previous opening's values until they are set again.
    static inline int16_t CampoAttivo = 0;
    static inline int16_t RigaScelta = 0;
    static inline std::string TipoVoceCorrente;
    static inline text::Currency UnitarioIniziale{}, TotaleIniziale{};

private:
    void CreaControlli();  // the designer part (ArranPreno_layout.cpp)

    std::string RigheCamera() const;          // "*" + the room key
    void CaricaRighe();                        // the line list and its totals
    void SelezionaOfferta(const std::string& offerta);
    void Invio(int Index);                    // Enter in a box
    void InvioArrangiamento();
    void InvioVoce();
    void InvioUnitario();
    bool BloccoPrezzo(int Index, text::Currency iniziale);
    void Registra();
    void Cancella();
    void Esci();
    void Preventivo();

    // True while a button's access check runs: the prompt it may show makes
    // the sheet active again when it closes, and the set-up must not reload
    // the boxes the command is about to read.
    bool inControlloAccesso_ = false;
};

}  // namespace charges
