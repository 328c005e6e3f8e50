#pragma once
// The sub-accounts of the booking NumeroPrenotazione (its working number while
// unsaved) of the current hotel: one room from one arrival date, with guest,
// departure, arrangement, hour, persons and a note. No amounts.
#include "core/finestra_elenco.h"
#include "core/versione.h"

namespace booking_records {

// Commands: 0 "&Registra", 1 "&Cancella", 2 "&Esci", 3 "&Stampa".
class Sottoconti : public core::FinestraElenco {
public:
    Sottoconti();

    void Form_Activate() override;
    void List1_Click() override;
    void Tasto_Click(int Index) override;
    void Text1_GotFocus(int Index) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;

private:
    void Normalizza();
    bool OraScritta();
    bool PaxScritte();
    void Ricarica();
    void Svuota();
    // The booking as the list was read: a write from a list read before
    // another workstation's change of the booking is refused.
    core::LetturaPrenotazione letta_;
};

}  // namespace booking_records
