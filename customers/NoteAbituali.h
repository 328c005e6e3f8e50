#pragma once
// The notes of one owner of the registers (customer, company, agency or
// unwanted guest): numbered notes, each urgent or not, listed and edited one
// at a time, beside the owner's e-mail note (9999) and preferences note
// (9998). All owners' notes live in Note_Abituali under hotel 1. Opened
// through customers::ApriNoteAbituali(tipo, codice).
#include <cstdint>
#include <functional>
#include <string>

#include "core/colonna_lista.h"
#include "core/righe_lette.h"
#include "platform/forms/forms.h"

namespace db {
class Recordset;
}

namespace customers {

class NoteAbituali : public forms::Form {
public:
    NoteAbituali();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Chk = Single("Chk", forms::Kind::CheckBox);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Text2 = Single("Text2", forms::Kind::TextBox);
    forms::ControlArray& Text3 = Single("Text3", forms::Kind::TextBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    // The owner the dialog works on; set before it is shown.
    int16_t TipoCodice = 1;
    int32_t CodiceAnagrafica = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void Combo1_Click();
    void List1_Click();
    void Tasto_Click(int Index);
    void Testo_KeyPress(int campo, int& KeyAscii);
    void InviaEMail();

private:
    void Disegna();  // designer part
    void Leggi();
    void Rileggi();
    void CaricaLista();
    void CaricaNumeri();
    void NuovaNota();
    void MostraNota(int32_t numero);
    void Registra();
    void Cancella();
    bool CambiaNote(const std::function<void(db::Recordset&)>& cambia, bool apri = true);
    int32_t NumeroScelto() const;

    core::LayoutColonne colonne_;
    int primaNuova_ = -1;  // index of the first number added by "nuova", -1 none
    core::RigheLette lette_;  // the owner's notes as read: written back only while still so
};

}  // namespace customers
