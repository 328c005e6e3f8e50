#pragma once
// The register of regular customers: one card per customer, shared by all
// hotels under NumeroHotel 1, with the list of customers below the card, the
// pick lists of nations, customer types and label titles, the company
// look-up, and the commands of the column at the right. The window opens on
// the customer of core::G().CodiceDaAprire, or on the whole register.
#include <cstdint>
#include <optional>
#include <string>

#include "core/colonna_lista.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace customers {

// The register file, and the file of the same layout kept by the suite.
inline constexpr const char* FileClienti = "ClientiAbituali.mdb";
inline constexpr const char* FileArchivioStorico = "ClientiArchivio.mdb";
// Most lines the customer list shows.
inline constexpr int RigheListaClienti = 100;

class ArchClienti : public FinestraScheda {
public:
    ArchClienti();

    forms::ControlArray& Chk2 = Array("Chk2", forms::Kind::CheckBox);
    forms::ControlArray& Text2 = Single("Text2", forms::Kind::TextBox);
    forms::ControlArray& List2 = Single("List2", forms::Kind::ListBox);
    forms::ControlArray& List3 = Single("List3", forms::Kind::ListBox);
    forms::ControlArray& Image1 = Single("Image1", forms::Kind::PictureBox);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void List1_Click() override;
    void List2_Click();
    void List3_Click();
    void Text1_GotFocus(int Index) override;
    void Text1_Change(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index);
    void Text2_GotFocus();
    void Text2_KeyPress(int& KeyAscii);
    void Text2_LostFocus();
    void Tasto_Click(int Index) override;
    void Tasto_KeyPress(int Index, int& KeyAscii);
    void Tasto_MouseMove(int Index);

    // Screen state, read by the tests as a user reads the screen.
    std::string FileArchivio = FileClienti;
    int16_t ArchivioStoricoAttivo = 0;
    Criterio CriterioLista;          // the last search; empty text: none yet
    int16_t CampoCorrente = 0;
    int16_t SchedaCaricata = 0;
    core::LayoutColonne ColonneClienti;

private:
    void Disegna();  // designer part (ArchClienti_layout.cpp)

    // List and card
    void CaricaLista(const Criterio& criterio);
    void CaricaScheda(int32_t codice, const std::string& nome);
    void MostraFoto(int32_t codice);
    int32_t CodiceScheda() const;  // the code field's leading number, 0 for none

    // Commands (ArchClienti.cpp)
    void Registra();
    void Inserisci();
    void LasciaSchedaNuova();
    void Cancella();
    void Trova();
    void TrovaNomeAccompagnatore();
    void StampeUtilita();
    void Note();
    void StampaCliente(bool fatturato);
    void Documento();
    void Importa();
    bool AccessoPrivacy();
    void ScriviRiga(db::Recordset& rs);
    scheda::StatoScheda RegistraLog(db::Recordset& rs, int32_t codice, bool nuova);
    int32_t NuovoCodice(db::Database& clienti);

    // Field entry (ArchClienti_campi.cpp)
    void Invio(int Index);
    // The card's numeric boxes, checked at Enter and at the save before
    // anything cleans them; false when `solo` (or any, with -1) is refused.
    bool NumeriValidi(int solo = -1);
    void CercaLocalita();
    void ListaCodici(int Index);
    void ListaNazioni(int Index);
    void ApriRicercaDitte();
    void ChiudiRicercaDitte();
    void CambiaArchivio();
    void Rinumera();
    bool CodiciRiferiti();
    void SegmentiCliente();
    bool Vuoto(int Index) const;

    std::optional<db::Recordset> rsDitte_;  // the company look-up while open
    std::string versioneLetta_;             // the stamp of the card loaded (SchedaCaricata 1)
};

}  // namespace customers
