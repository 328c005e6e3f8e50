#pragma once
// The guest list of a booking (the rooming list): one row per person with
// room and identity data. Works on G().NumeroHotel and G().NumeroPrenotazione
// in the season G().PrefissoStagione; hands nothing back.
#include <cstdint>
#include <string>

#include <optional>

#include "core/versione.h"
#include "platform/forms/forms.h"

namespace guests {

class ListaClientiPreno : public forms::Form {
public:
    ListaClientiPreno();

    forms::ControlArray& Frame1 = Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);  // 5 the list heading
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);  // 0..14, see the layout
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);  // the guests
    forms::ControlArray& List2 = Single("List2", forms::Kind::ListBox);  // the pick list

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Tasto_GotFocus(int Index);
    void Tasto_Click(int Index);
    void List1_Click();
    void List2_Click();

    // Placeholders "CompoGrp(k)" for every person of every booked room.
    void CaricaNomi(int32_t np);
    // 1 when rooms and guests agree, else 0; `messaggio` the discrepancies.
    int16_t CtrlCamPax(int32_t np, std::string& messaggio);

    int16_t CampoCorrente = 0;

private:
    // The booking as the list was read: a write from a list read before
    // another workstation's change of the booking is refused.
    core::LetturaPrenotazione letta_;
    // Whether the list shown is the one read last with `letta_`; a list
    // that could not be read is checked against no reading, and nothing is
    // written from it.
    bool listaLetta_ = false;
    // True when the list was read; otherwise says so, reads it again and
    // gives false (nothing to be written now).
    bool ListaLetta();
    // The guest's number box through the check of whole numbers, refused naming it.
    bool NumeroAccettato();
    // The guest whose stored row the boxes show (loaded by its number);
    // nullopt: the boxes hold a new guest.
    std::optional<long> mostrato_;
    void InvioCampo(int k);
    void AggiornaLista();
    void ListaScelta(int k, char tasto);
    void Registra();
    void Cancella(bool tutti);
    void Importa();
};

}  // namespace guests
