#pragma once
// The price list archive: the current hotel's price lists with their items,
// item prices typed or derived from a main item, the special offer of a
// price list, copying a list into another and raising a whole list. Opens
// on core::G().SiglaListinoIniziale at every activation.
#include <functional>
#include <optional>
#include <string>

#include "core/righe_lette.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/currency.h"

namespace settings {

class ArchListini : public forms::Form {
public:
    ArchListini();

    forms::ControlArray& Frame1 = Array("Frame1", forms::Kind::Frame);
    forms::ControlArray& List3 = Single("List3", forms::Kind::ListBox);
    forms::ControlArray& Label3 = Single("Label3", forms::Kind::Label);
    forms::ControlArray& List2 = Single("List2", forms::Kind::ListBox);
    forms::ControlArray& Label4 = Single("Label4", forms::Kind::Label);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Label2 = Single("Label2", forms::Kind::Label);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    // Mode 1 prices the card's item from its main item (into Text1(3));
    // any other mode recomputes the stored direct dependants of the card's
    // item from the card's amount. Works on the save command's open item table.
    void CalcolaPrezzo(int Modo, db::Recordset& voci);

    void Form_Activate() override;
    void Form_Load() override;
    void List1_Click();
    void List2_Click();
    void List3_Click();
    void Tasto_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

private:
    void Disegna();  // designer part
    void ImpostaColonne();
    void Invio(int Index);
    bool CasellaAccettata(int Index);
    bool VocePrincipaleAccettata();
    bool CancellaListino(int hotel, const std::string& sigla);
    void CaricaListino();     // header name, emptied item fields, item list
    void CaricaOfferta();     // the offer box from the price list's link
    void CaricaVoce();        // charge item and price list item of the card's code
    void CaricaVoci(db::Database& d);   // List1
    void CaricaListini(db::Database& d);  // List2
    void CaricaCombo1(db::Database& d);
    void Registra();
    void Cancella();
    void Copia();
    void Stampa();
    void Aumenta(bool percentuale);
    // Each stored direct dependant of the card's item, the recordset on it,
    // with the price counted for it from the card's amount, in ten-thousandths
    // and in full (it may lie beyond what an amount holds, for the check to refuse).
    void PerOgniDipendente(db::Recordset& voci, const std::function<void(__int128)>& azione);
    void VoceDaLista(const std::string& riga);
    std::string Sigla() const;
    // The list's items as the card read them, when it read its item: the
    // save writes over them only while still so.
    std::optional<core::RigheLette> letta_;
};

}  // namespace settings
