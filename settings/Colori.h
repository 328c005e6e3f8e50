#pragma once
// The planning-board colours of one owner (the base, a company, an agency or
// a customer type, handed over in TipoUtenteColori and CodiceUtenteColori),
// one category at a time.
#include <string>

#include "platform/forms/forms.h"

namespace settings {

class Colori : public forms::Form {
public:
    Colori();

    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    // The red, green and blue bars, 0 to 255 (Value).
    forms::ControlArray& HScroll1 = Array("HScroll1", forms::Kind::SpinButton);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Shape1 = Single("Shape1", forms::Kind::PictureBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Combo1_Click();
    void HScroll1_Change(int Index);
    void Tasto_Click(int Index);

    // Moves a bar as the user or the dialog does: clamped, then HScroll1_Change.
    void ImpostaBarra(int Index, int valore);

private:
    void Disegna();
    std::string Utente() const;  // the owner's Utente for the chosen category

    std::string utente_ = " ";  // the owner's stored Utente
};

}  // namespace settings
