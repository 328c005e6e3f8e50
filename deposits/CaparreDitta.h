#pragma once
// The deposit schedule agreed with one company, apart from any booking: its
// instalments lie among the booking deposits under a pseudo booking number
// made from the company code.
#include <cstdint>
#include <optional>

#include "deposits/SchedaCaparre.h"
#include "platform/forms/forms.h"

namespace deposits {

// 9000000 + company code; none for codes that would overflow 32 bits.
std::optional<std::int32_t> NumeroPrenotazioneDitta(std::int32_t codiceDitta);

class CaparreDitta : public forms::Form, public SchedaCaparre {
public:
    CaparreDitta();

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click() override;

private:
    void CreaControlli();  // the designer part (CaparreDitta_layout.cpp)
    void RiempiLista();
    void Registra() override;
    void Cancella() override;

    std::int32_t numero_ = 0;  // pseudo booking number of the company; 0 when it has none
};

}  // namespace deposits
