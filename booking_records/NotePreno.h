#pragma once
// The free note of the booking NumeroPrenotazione (its working number while
// unsaved) of the current hotel; a booking without one starts from the urgent
// notes of its customer.
#include "core/versione.h"
#include "platform/forms/forms.h"

namespace booking_records {

class NotePreno : public forms::Form {
public:
    NotePreno();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0 "&Registra", 1 "&Cancella", 2 "&Esci"

    void Form_Load() override;
    void Form_Activate() override;
    void Tasto_Click(int Index);

private:
    // The booking as the note was read: a write from it is refused once
    // another workstation changed, moved or deleted the booking.
    core::LetturaPrenotazione letta_;
    // Shows the stored note again.
    void Leggi();
};

}  // namespace booking_records
