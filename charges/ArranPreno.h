#pragma once
// The arrangement sheet: the charge lines of one room line of the booking on
// the booking screen. Inputs come from the shared values the booking screen
// sets before it opens the sheet; what the booking screen and the booking
// save take back is left in shared values by Registra.
#include <cstdint>
#include <optional>
#include <string>

#include "charges/foglio_arrangiamento.h"
#include "charges/tariffe.h"
#include "platform/text/currency.h"

namespace charges {

class ArranPreno : public FoglioArrangiamento {
public:
    ArranPreno();

    void Form_Activate() override;
    void List1_Click(int Index) override;
    void Text1_GotFocus(int Index) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index) override;

    // Form-level state. It outlives the window on purpose: a new opening
    // finds the previous opening's values until they are set again.
    static inline int16_t CampoAttivo = 0;
    static inline int16_t RigaScelta = 0;
    static inline std::string TipoVoceCorrente;
    static inline text::Currency UnitarioIniziale{}, TotaleIniziale{};

private:
    void CreaControlli();  // the designer part (ArranPreno_layout.cpp)

    void CaricaRighe();                        // the line list and its totals
    // The room's lines from the arrangement box's code, over the room's stay.
    EsitoArrangiamento CostruisciRighe();
    void Invio(int Index);                    // Enter in a box
    void InvioArrangiamento();
    void InvioVoce();
    void InvioUnitario();
    void Registra() override;
    void Cancella() override;
    void Preventivo() override;

    // The stored line the boxes were loaded from by a pick in the line list,
    // by its key: registered under another account, that line moves there.
    struct RigaPresa {
        std::string calendario, tariffario, arrangiamento, dal;
        long long voce = 0, conto = 0;
    };
    std::optional<RigaPresa> rigaPresa_;
};

}  // namespace charges
