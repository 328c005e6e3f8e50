#pragma once
// Room changes of the booking NumeroPrenotazione: on a date the guests leave
// one room for another. One row per booking, room left and date; recording a
// change touches neither the occupancy nor the booking's rooms.
#include <optional>
#include <string>
#include <vector>

#include "core/canali.h"
#include "core/versione.h"
#include "occupancy/cambi.h"
#include "platform/forms/forms.h"

namespace booking_records {

class CambioCamera : public forms::Form {
public:
    CambioCamera();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);  // 0 date, 1 room left, 2 room taken
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);  // 0 "&Registra", 1 "&Cancella", 2 "&Esci"

    // The booking screen's from-date and room, set by the caller before it
    // shows the window; read once when the window loads.
    std::string DataSchermo, CameraSchermo;
    // For a card not yet saved, its room lines as the screen holds them
    // (YYYYMMDD, each with its room and the card's status): the stay a
    // change is checked against until the first save stores it.
    std::vector<occupancy::SoggiornoCambio> SoggiorniSchermo;
    // The changes stored on such a card though their room was taken, each
    // with the nights asked and who held the room: what the card's first
    // save lets pass (the caller collects them once the window closes).
    std::vector<occupancy::CambioForzato> Forzati;

    void Form_Load() override;
    void AggiornaLista();
    void List1_Click();
    void T_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
private:
    void AvvisaCanali(bool registrato, const std::string& data, const std::string& lasciata, const std::string& presa,
                      std::optional<core::DisponibilitaCanale> d);
    // The booking as the list was read: a change written from a list read
    // before another workstation changed, moved or deleted the booking is refused.
    core::LetturaPrenotazione letta_;
};

}  // namespace booking_records
