#pragma once
// The notes register of regular customers, companies, agencies and unwanted
// guests (Note_Abituali, all hotels under NumeroHotel 1): urgent notes shown
// when an owner is set on a booking, and e-mail notes copied into the
// registers' Email field.
#include <cstdint>

namespace core {

// Owner kinds of the notes register.
inline constexpr int16_t NotaCliente = 1, NotaDitta = 2, NotaAgenzia = 3, NotaIndesiderato = 4;
// Note number of an owner's e-mail address.
inline constexpr int32_t NotaEmail = 9999;

// Shows the urgent notes of one owner in "Informazioni urgenti" boxes, 29 a
// box, and gathers them into G().NoteUrgentiCliente (emptied by the booking
// screen for each new booking). When anything was gathered, the note of the
// booking on the screen (current hotel, G().NumeroPrenotazione, season file)
// takes the gathered notes: text of its own that the user typed or loaded
// stays, the notes gathered by earlier calls are replaced by the whole list.
void MostraNoteUrgenti(int16_t tipo, int32_t codice);

// Copies each e-mail note of the kind (1 customers, 2 companies, 3 agencies)
// in lower case into Email of its owner's register entry; owners missing from
// the register are passed over. Ends with "Trasferimento terminato!".
void CopiaMailDaNote(int16_t tipo);

}  // namespace core
