#pragma once
// What the two arrangement sheets (`ArranPreno` and the seasonal
// `ArranPreno2`) do alike towards the booking screen and the quote window.
#include <string>

namespace forms {
class Control;
}

namespace charges::scheda {

// The pick list of a field of the sheet into `lista` with its heading
// `titolo`: 0 the calendars (F1), 1 the price lists, 2 the arrangements (only
// those of the price list `listino` when "Parametri.txt" says so), 3 the items.
void CaricaListaCampo(int campo, const std::string& listino, forms::Control& lista, forms::Control& titolo);

// "&Preventivo": the quote made for the booking on the screen is handed to
// the quote window (number, name and booking; 0, "" and 0 when the booking
// has none).
void ConsegnaPreventivo();

// The quote window itself (quotes::ApriPreventivi). It sits above the sheets,
// which it opens in turn, so the program hands it in at start.
extern void (*ApriFinestraPreventivi)();

// The booking screen's room lines of the sheet's room take the package days
// and offer just stored in its row, or the booking's next save would write
// back what the lines showed before. `arrivo` (YYYYMMDD) is the arrival of
// the stay the sheet is on: the room's lines of other stays keep theirs.
void AggiornaRigheSchermo(const std::string& giorni, const std::string& offerta, const std::string& arrivo);

// The package days the booking screen shows for the sheet's room (its entry
// boxes when they hold it, else its line); "" when it shows none.
std::string GiorniRigheSchermo();

// The booking screen's billed-company box: only whether it is filled matters.
bool DittaSulloSchermo();

}  // namespace charges::scheda
