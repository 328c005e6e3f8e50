#pragma once
// The hotel move choice: the target hotel among the hotels of the register,
// the kind of the change and, for the kind "Messaggio", a short note. It
// moves nothing: "&Registra" leaves the chosen hotel in NumeroHotel, the kind
// and the note in the two values below; "&Esci" leaves NumeroHotel 0. The
// booking screen sets both values to " " before it opens the dialog and reads
// them, through the reference it opened the dialog with, after it closes.
#include <string>

#include "platform/forms/forms.h"

namespace booking_records {

class CambiaHotel : public forms::Form {
public:
    CambiaHotel();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);  // 0 current, 1 target, 2 kind
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);  // the current hotel's name
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // the hotels
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);  // the kinds of change
    forms::ControlArray& Text2 = Single("Text2", forms::Kind::TextBox);  // the note of "Messaggio"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0 "&Registra", 1 "&Esci"

    std::string MessaggioCambioHotel = " ";  // the kind picked, " " none
    std::string NotaCambioHotel = " ";       // the note (kind "Messaggio" only), " " none

    void Form_Load() override;
    void Combo1_Click();
    void Combo2_Click();
    void Tasto_Click(int Index);

private:
    // The hotel chosen while the dialog is open; 0 none.
    int HotelScelto = 0;
    std::string NomeScelto;
};

}  // namespace booking_records
