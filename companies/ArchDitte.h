#pragma once
// The register of the companies documents are issued to: one card per
// company, shared by all hotels under NumeroHotel 1, the list of companies
// under the card, the pick lists of nations and places, and the commands of
// the button column.
#include <cstdint>
#include <string>

#include "core/colonna_lista.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace companies {

inline constexpr const char* FileDitte = "DitteAbituali.mdb";
inline constexpr int RigheListaDitte = 100;
// List colours: normal, and while the merge is armed.
inline constexpr forms::Color ColoreLista = 0xC0FFFF;
inline constexpr forms::Color ColoreAcquisizione = 0xFFC0C0;

// A criterion with its bound values, kept to rebuild the list as it was.
using CriterioDitte = customers::Criterio;

class ArchDitte : public customers::FinestraScheda {
public:
    ArchDitte();

    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Combo3 = Single("Combo3", forms::Kind::ComboBox);
    forms::ControlArray& Chk2 = Single("Chk2", forms::Kind::CheckBox);
    forms::ControlArray& Chk3 = Single("Chk3", forms::Kind::CheckBox);
    forms::ControlArray& Chk4 = Single("Chk4", forms::Kind::CheckBox);
    forms::ControlArray& List2 = Single("List2", forms::Kind::ListBox);  // nations
    forms::ControlArray& List3 = Single("List3", forms::Kind::ListBox);  // places
    forms::ControlArray& Timer1 = Single("Timer1", forms::Kind::Timer);

    void Form_Load() override;
    void Form_Activate() override;
    void Combo2_Click();
    void Chk3_Click();
    void Timer1_Timer();
    void List1_Click() override;
    void List2_Click();
    void List3_Click();
    void Text1_GotFocus(int Index) override;
    void Text1_Change(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index);
    void Tasto_Click(int Index) override;

    // Window state, read by the tests as a user reads the screen.
    CriterioDitte CriterioLista;  // the last search; empty text: none
    int16_t SchedaCaricata = 0;
    std::string RagioneSocialeCaricata;
    int16_t ModoAcquisizione = 0;
    core::LayoutColonne ColonneDitte;

private:
    void Disegna();  // designer part (ArchDitte_layout.cpp)

    // List and card (ArchDitte.cpp)
    void CaricaLista(const CriterioDitte& criterio);
    void RicaricaLista();  // with the kept criterion
    void CaricaScheda(int32_t codice);
    int32_t CodiceScheda() const;  // the code field's leading number, 0 for none
    void LasciaAcquisizione();

    // Commands (ArchDitte.cpp)
    bool Controlli();
    void Registra();
    void ScriviRiga(db::Recordset& rs);
    customers::scheda::StatoScheda RegistraLog(db::Recordset& rs, int32_t codice);
    void CollegaOfferta(int32_t codice, const std::string& offerta);
    int32_t NuovoCodice();
    bool CodiceManuale();
    void Inserisci();
    void Cancella();
    bool DocumentiEmessi(int32_t codice);
    void Trova();
    void Fatturato();
    bool AccessoPrivacy();

    // Field entry (ArchDitte_campi.cpp)
    void Invio(int Index);
    // The card's numeric boxes, checked at Enter and at the save before
    // anything cleans them; false when `solo` (or any, with -1) is refused.
    bool NumeriValidi(int solo = -1);
    void CercaLuogo(int Index);
    void ControllaNazione();
    void ControllaUscitaNazione();
    void CopiaTutteInAgenzie();
    bool DoppiaPartitaIva();
    void ListaNazioni(const std::string& testo);
    void ListaLuoghi(const std::string& testo);

    std::string versioneLetta_;  // the stamp of the card loaded (SchedaCaricata 1)
};

}  // namespace companies
