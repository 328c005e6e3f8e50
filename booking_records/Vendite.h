#pragma once
// The allotment sales sheet: the day rows of the allotment NumeroPrenotazione
// (per room type and day: rooms of the block, sold, left), read-only.
#include "platform/forms/forms.h"

namespace booking_records {

class Vendite : public forms::Form {
public:
    Vendite();

    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);  // the heading
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0 "&Esci"

    void Form_Load() override;
    void Tasto_Click(int Index);
};

}  // namespace booking_records
