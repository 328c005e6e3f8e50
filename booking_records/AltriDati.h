#pragma once
// The extra data of the booking on the booking screen: a second telephone, a
// credit card, an e-mail, a contact person and three documents. Works on the
// shared record only; the booking save stores it.
#include <cstdint>
#include <string_view>

#include "platform/forms/forms.h"

namespace booking_records {

class AltriDati : public forms::Form {
public:
    AltriDati();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);  // 0 "&Registra", 1 "&Esci"

    void Form_Load() override;
    void Form_Activate() override;
    void T_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
};

// A document number as typed, reduced to digits, ",", "-" and ".", read with
// "." as thousands point and "," as decimal comma, rounded half to even. Text
// that is no number, or no 32-bit one, gives 0.
int32_t NumeroDocumento(std::string_view testo);

}  // namespace booking_records
