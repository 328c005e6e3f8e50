#pragma once
// The code archive: the codes of one type of the code table (places, payment
// forms, documents, customer types, operators, titles) for the current hotel,
// listed, looked up, entered on a card, saved, deleted and printed. The type
// comes in core::G().TipoCodice; the layout follows it at every activation.
#include <optional>
#include <string>

#include "core/righe_lette.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace settings {

// The file that holds the code type: places in "Comuni.mdb", the rest in "CodiciVari.mdb".
const char* FileCodici(int tipo);

class ArchCodici : public forms::Form {
public:
    ArchCodici();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label2 = Array("Label2", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Combo1 = Array("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void CaricaFormeP();
    void CaricaNazioni();
    void CaricaProvince();
    void CaricaRegioni();

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Combo1_Click(int Index);
    void List1_Click();
    void Tasto_Click(int Index);

private:
    void Disegna();  // designer part
    int Tipo() const;
    void ImpostaColonne();
    void CaricaLista(const std::string& criterio, const db::Params& valori, int limite);
    void CaricaLuoghi(int combo, int tipo);
    void PosizionaLuogo(int combo, int tipo, const std::string& sigla);
    void Invio(int Index);
    bool CommissioneValida();
    void DichiaraCommissione();
    void Registra();
    void Cancella();
    void Stampa();
    void ApriColori();
    bool Mostrato(int campo) const { return Text1(campo).Visible(); }

    void Leggi(const char* criterio, const db::Params& valori);

    bool posizionando_ = false;  // a selection set by code runs no pick handler
    // The code's row as the card read it: the save writes over it only while still so.
    std::optional<core::RigheLette> letta_;
};

}  // namespace settings
