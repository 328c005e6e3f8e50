#pragma once
// Market segments: up to five codes, one per segment kind, for the booking or
// the customer named by the workstation's hand-off file "segmenti<PC>.pss"
// (line 1 the booking, or 999999 for a customer's defaults; line 2 the
// customer code, 0 with a booking).
#include <cstdint>
#include <string>

#include "core/versione.h"
#include "platform/forms/forms.h"

namespace booking_records {

class InsSegmenti : public forms::Form {
public:
    InsSegmenti();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);  // 0 "CODICI", 1-5 the kinds
    forms::ControlArray& Combo1 = Array("Combo1", forms::Kind::ComboBox);  // 0-4 codes of kinds 1-5
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);     // 0-4 the codes assigned
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);      // 0 "&Registra", 1 "&Esci"

    void Form_Load() override;
    void Form_Activate() override;
    void Combo1_Click(int Index);
    void T_Click(int Index);

private:
    // The assignment file of the customer code: the historical one above 1000000.
    std::string FileAssegnati() const;
    int32_t Prenotazione = 0;
    int32_t Cliente = 0;
    bool Letto = false;  // the hand-off file was read
    // The booking as the window read it: nothing is written once another
    // workstation changed, moved or deleted it since.
    core::LetturaPrenotazione letta_;
};

}  // namespace booking_records
