#pragma once
// The booking's guest kept in step with the register of regular customers
// when a booking is saved: the card of the booking's customer brought up to
// date, or a new card made from the booking after a question. The question
// comes before the save; the card is written by the save itself, so a save
// that is refused or fails writes no card.
#include <cstdint>
#include <string>

namespace core {
class ModificaPrenotazione;
}

namespace customers {

// What the booking holds of its guest, as typed on the booking screen.
struct DatiOspite {
    std::string nome, telefono, arrangiamento, listino, indirizzo, cap, localita, provincia, note, stato, nazione,
        tipoCliente;
    int32_t ditta = 0, agenzia = 0;  // the booking's company and agency codes, 0 none
};

// What a booking save is to do with the register, decided before the save
// writes anything: nothing (the booking keeps `codice`), bring card `codice`
// up to date, or make a new card (its code drawn as the save begins).
struct RegistrazioneAbituale {
    enum class Azione { Nessuna, Aggiorna, Nuova };
    Azione azione = Azione::Nessuna;
    int32_t codice = 0;
    DatiOspite ospite;
};

// The asking half, run before the save takes the booking lock: it reads and
// asks, and writes nothing. With a code whose card still bears the booking's
// name, and "Parametri.txt" line 24 "S", the card is to be updated silently.
// A code whose card is missing is kept as it is. Otherwise (no code, or a
// card of another name) the question "Registro il Cliente come abituale?"
// decides: Yes asks for a new card; No leaves the booking without a customer
// (0). A database failure is reported to the user and leaves the code the
// booking had.
RegistrazioneAbituale ChiediAbituale(int32_t codiceCliente, const DatiOspite& ospite);

// The writing half, in the booking save's change, once the save's own checks
// under the booking lock have passed. Before the change begins: a new card
// draws its code, and the card's row and its stamp become part of the change,
// so an undone save takes the card back with the booking.
void PreparaAbituale(RegistrazioneAbituale& r, core::ModificaPrenotazione& modifica);
// Within the change: the card updated from the booking (the comment too with
// option "<"; a blank booking field leaves the card's value) or made new, and
// its stamp renewed. Returns the customer code the booking is stored with.
// db::Error on a failure: the save's change is undone whole.
int32_t ScriviAbituale(const RegistrazioneAbituale& r);

}  // namespace customers
