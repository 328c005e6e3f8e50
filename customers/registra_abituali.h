#pragma once
// The booking's guest kept in step with the register of regular customers
// when a booking is saved: the card of the booking's customer brought up to
// date, or a new card made from the booking after a question.
#include <cstdint>
#include <string>

namespace customers {

// What the booking holds of its guest, as typed on the booking screen.
struct DatiOspite {
    std::string nome, telefono, arrangiamento, listino, indirizzo, cap, localita, provincia, note, stato, nazione,
        tipoCliente;
    int32_t ditta = 0, agenzia = 0;  // the booking's company and agency codes, 0 none
};

// Returns the customer code the booking carries afterwards. With a code
// whose card still bears the booking's name, and "Parametri.txt" line 24
// "S", the card takes the booking's name and address block silently (the
// comment too with option "<"); a blank booking field leaves the card's
// value. A code whose card is missing is kept as it is. Otherwise (no code,
// or a card of another name) the question "Registro il Cliente come
// abituale?" decides: Yes makes a new card with a new code; No leaves the
// booking without a customer (0). A database failure is reported to the
// user and leaves the code the booking had (0 when its name no longer matched).
int32_t RegistraAbituali(int32_t codiceCliente, const DatiOspite& ospite);

}  // namespace customers
