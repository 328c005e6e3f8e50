#pragma once
// The booking search dialog: what bookings to look for. A successful
// "&Cerca" writes the seven members of CriteriRicerca together and leaves the
// outcome ("Ok": the date is an arrival, "Ok1": a departure) in TestoAppoggio;
// "&Esci" leaves it empty.
#include <string>

#include "platform/forms/forms.h"

namespace booking_records {

class CosaCercare : public forms::Form {
public:
    CosaCercare();

    // 0 arrival, 1 name, 2 company, 3 number, 4 departure, 5 voucher
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // booking types
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);  // hotels
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0 "&Cerca", 1 "&Esci"

    void Form_Load() override;
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Combo1_KeyPress(int& KeyAscii);
    void Tasto_Click(int Index);

private:
    void CercaDitta();
    // The date box through CompletaData; true when it then holds a valid date.
    bool CompletaBoxData(int Index);
    // The booking number box through the one check; false when refused, said.
    bool NumeroAccettato();
};

}  // namespace booking_records
