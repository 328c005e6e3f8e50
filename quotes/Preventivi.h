#pragma once
// The quote window: the header boxes a stay is priced from, the priced lines
// with their total, the line being edited, the look-up list and the list of
// the hotel's saved quotes; the commands save, print, delete, find, start and
// hand a quote over to a new booking in a second copy of the program.
#include <cstdint>
#include <string>
#include <vector>

#include "core/righe_lette.h"
#include "platform/forms/forms.h"
#include "platform/text/currency.h"

namespace quotes {

struct RigaSalvata;

class Preventivi : public forms::Form {
public:
    Preventivi();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);
    forms::ControlArray& SB = Array("SB", forms::Kind::SpinButton);
    forms::ControlArray& Line1 = Single("Line1", forms::Kind::Line);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void List1_Click(int Index);
    void SB_SpinDown(int Index);
    void SB_SpinUp(int Index);
    void Tasto_Click(int Index);

    // Sum of the amount columns of every line.
    text::Currency TotalePreventivo() const;
    // Prices the stay of the header boxes and appends its lines.
    void CaricaTabellaPreventivo();

    int RigaSelezionata = -1;

private:
    bool intestazioneCaricata_ = false;
    // The stored quote's lines as the list read them: a save writes over
    // them only while still so.
    core::RigheLette lette_;
    // The quote the window was opened on (number, name, booking), given back
    // when it closes: the next opening starts as this one did, whatever was
    // loaded, saved or handed over meanwhile.
    struct Apertura {
        int32_t numero = 0;
        std::string nome;
        int32_t prenotazione = 0;
    } apertura_;
    void Disegna();  // designer part
    void ImpostaColonne();
    void CaricaOfferte();
    void Didascalia();
    std::vector<RigaSalvata> RicostruisciRighe();
    void IntestazioneDaRiga(const RigaSalvata& riga);
    void ScegliPreventivo();
    void ScegliRiga();
    void Spin(int Index, int passo);

    // Header entry.
    // A box for nights, persons, a line's quantity or amount holds what it
    // can take, read as typed: otherwise the message naming it and false.
    // Asked before anything cleans or reads such a box.
    bool CasellaNumericaAccettata(int Index);
    void RiempiLookup(int Index);
    void Invio(int Index);
    void InvioArrangiamento();
    void SceltaLookup();

    // Commands.
    // False when nothing was stored: "Annulla" in the name box, or no counter.
    bool Salva(int modoImporto);
    void Registra();
    void Stampa();
    void Cancella();
    void Prenota();
    void RegistraRiga();
    void CancellaRiga();
    void Nuovo();
    void NuovoPreventivo();
    void Trova();
    void Anagrafica();
    std::vector<std::string> Righe() const;
    void ElencoPreventivi(const std::string& ricerca);
    void MostraTotale(const std::string& formato);
};

}  // namespace quotes
