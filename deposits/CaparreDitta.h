#pragma once
// The deposit schedule agreed with one company, apart from any booking: its
// instalments lie among the booking deposits under a pseudo booking number
// made from the company code.
#include <cstdint>
#include <optional>

#include "platform/forms/forms.h"

namespace deposits {

// 9000000 + company code; none for codes that would overflow 32 bits.
std::optional<std::int32_t> NumeroPrenotazioneDitta(std::int32_t codiceDitta);

class CaparreDitta : public forms::Form {
public:
    CaparreDitta();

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
    void CreaControlli();  // the designer part (CaparreDitta_layout.cpp)
    void RiempiLista();
    void Registra();
    void Cancella();

    std::int32_t numero_ = 0;  // pseudo booking number of the company; 0 when it has none
};

}  // namespace deposits
