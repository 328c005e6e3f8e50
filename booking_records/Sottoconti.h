#pragma once
// The sub-accounts of the booking NumeroPrenotazione (its working number while
// unsaved) of the current hotel: one room from one arrival date, with guest,
// departure, arrangement, hour, persons and a note. No amounts.
#include "platform/forms/forms.h"

namespace booking_records {

class Sottoconti : public forms::Form {
public:
    Sottoconti();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    // 0 "&Registra", 1 "&Cancella", 2 "&Esci", 3 "&Stampa"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click();
    void Tasto_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

private:
    void Normalizza();
    void Ricarica();
    void Svuota();
};

}  // namespace booking_records
