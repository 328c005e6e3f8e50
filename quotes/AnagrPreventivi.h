#pragma once
// The customer of one quote: name, address, contacts, tax numbers and a note,
// one row per hotel and quote number. Entering the name warns about unwanted
// guests and offers the regular customers whose name begins with it.
#include <string>

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace quotes {

class AnagrPreventivi : public forms::Form {
public:
    AnagrPreventivi();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Tasto_Click(int Index);

private:
    void Disegna();  // designer part
    void Normalizza(int Index);
    void CercaNome();
    // One pass over the register's names that begin with `nome`; true when
    // the user answered Yes, with the row left on that customer.
    bool Proponi(db::Recordset& rs, int16_t hotel, const std::string& titolo, int icona, bool abituale);
    void Registra();
    void Cancella();
};

}  // namespace quotes
