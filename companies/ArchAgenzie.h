#pragma once
// The register of agencies and other intermediaries: one card per agency,
// shared by all hotels under NumeroHotel 1, the list of agencies under the
// card, and the command column. Every button first passes its access code.
#include <cstdint>
#include <string>

#include "core/colonna_lista.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace companies {

inline constexpr const char* FileAgenzie = "AgenzieAbituali.mdb";
// Code shown on a card not yet saved.
// Most lines the agency list shows.
inline constexpr int RigheListaAgenzie = 100;

class ArchAgenzie : public customers::FinestraScheda {
public:
    ArchAgenzie();

    void Form_Load() override;
    void List1_Click() override;
    void Text1_GotFocus(int Index) override;
    void Text1_KeyDown(int Index, int& KeyCode, int Shift) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Tasto_Click(int Index) override;

    // Screen state, read by the tests as a user reads the screen.
    int16_t AgenziaCaricata = 0;
    core::LayoutColonne ColonneAgenzie;

private:
    void Disegna();  // designer part (ArchAgenzie_layout.cpp)

    void CaricaLista(const std::string& criterio, const db::Params& valori);
    void CaricaScheda(int32_t codice);
    int32_t CodiceScheda() const;  // the code field's leading number, 0 for none

    void Registra();
    bool Memorizza();
    void Inserisci();
    void Cancella();
    void StampaElenco();
    void Note();
    void Fatturato();
    void Soggiorni();
    void Trova();
    void Colori();
    void Invio(int Index);
    // The card's numeric boxes, checked at Enter and at the save before
    // anything cleans them; false when `solo` (or any, with -1) is refused.
    bool NumeriValidi(int solo = -1);
    bool AccessoPrivacy();
    void ScriviRiga(db::Recordset& rs, int32_t codice);

    int32_t codiceCaricato_ = 0;  // the code of the agency picked last
    std::string versioneLetta_;   // its stamp as read with it
};

}  // namespace companies
