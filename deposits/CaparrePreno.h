#pragma once
// The deposit schedule of the booking on the booking screen: the list of its
// instalments and a card to register, receive and delete one.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace deposits {

class CaparrePreno : public forms::Form {
public:
    CaparrePreno();

    forms::ControlArray& Frame1 = Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Tasto_Click(int Index);

private:
    void CreaControlli();  // the designer part (CaparrePreno_layout.cpp)
    void RiempiLista();
    void Registra();
    void Cancella();
    void StampaScheda(const std::string& ricevimento);
    std::int32_t Prenotazione() const;
};

}  // namespace deposits
