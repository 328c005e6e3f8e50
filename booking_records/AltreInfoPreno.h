#pragma once
// The further information of the booking on the booking screen: ten buttons,
// each of which closes the hub and then opens one side window of the booking,
// prints its confirmation letter or hands it to the mail archive.
#include <string>

#include "platform/forms/forms.h"

namespace booking_records {

class AltreInfoPreno : public forms::Form {
public:
    AltreInfoPreno();

    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    // The booking screen's quote box, set by the caller before it shows the hub.
    std::string PreventivoSchermo;

    void Form_Load() override;
    void Tasto_Click(int Index);

private:
    void Preventivo();
    void Conferma();
    void ArchivioMail();
};

}  // namespace booking_records
