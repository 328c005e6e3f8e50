#pragma once
// The register of supplements and reductions: the charge items that belong
// to an invoice-holder company (or to a room) besides any arrangement. The
// company archive opens it (ApriSupplCamere, aperture.h) with the company's
// code; a code of 0 or less lets the user work on rooms instead.
#include <cstdint>
#include <string>

#include "core/colonna_lista.h"
#include "platform/forms/forms.h"

namespace seasonal_pricing {

class SupplCamere : public forms::Form {
public:
    SupplCamere();

    // Set by the opener before the dialog is shown: above 0 a company code.
    int32_t CodiceAnagrafica = 0;

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void List1_Click(int Index);
    void Tasto_Click(int Index);
    void Tasto_KeyPress(int Index, int& KeyAscii);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

private:
    void Disegna();  // designer part (SupplCamere_layout.cpp)

    bool ModoDitta() const { return CodiceAnagrafica > 0; }
    std::string Titolare() const;  // the owner field as stored: text mode, trimmed
    std::string CodiceCampo() const;  // the code field in digits mode
    // Whether the code field holds a code as its column stores it; otherwise
    // the box is named and takes the cursor.
    bool CodiceDigitato();
    void CaricaRighe();
    void CaricaVoci();
    void CaricaCamere();
    void InvioCodice();
    void InvioTitolare();
    void Registra();
    void Stampa();
    void Cancella();

    core::LayoutColonne camere_, righe_, voci_;
    int ricordato_ = 0;  // the field that last had the focus
};

}  // namespace seasonal_pricing
