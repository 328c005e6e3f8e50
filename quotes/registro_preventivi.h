#pragma once
// The stored quotes of the current hotel (core::G().NumeroHotel): header rows
// in NomiPreventivi and line rows in Preventivi, both in "Preventivi.mdb",
// numbered from the hotel's counter in Contatori.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/forms.h"

namespace quotes {

// Draws the next quote number of the hotel, atomically (two workstations
// never get the same). 0 when the hotel has no counter row: nothing drawn.
int32_t NuovoNumeroPreventivo();

// How the amount column of each line is stored: ModoRegistra ("&Registra")
// normalises it to "##,###,##0.00", ModoGrezzo ("&Prenot.", "&Anagr.") keeps
// its number characters as they are.
inline constexpr int ModoRegistra = 2;
inline constexpr int ModoGrezzo = 1;

// Stores a quote: `numero` 0 draws a new number first. The header (name
// normalised and cut to 30, " " when empty; booking link, unless a booking
// is linked already) and all its lines
// (replacing the stored ones, in list order) are written as one change: on a
// failure neither is. Then the composition of this copy's unsaved quote
// (core::AssegnaComposizioneProvvisoria) takes the number, moved in one
// change of its own. Refused before anything is drawn or written
// (core::PostazionePersa) when another copy took this copy's slot.
// Returns the quote's number; 0 when no number could be drawn (no counter
// row for the hotel), in which case nothing is written. A line that carries its
// codes keeps its calendar and price list (columns 73-84) and its offer
// (85-90); what a line lacks comes from `calendario`, `tariffario` and
// `offerta` (the header's).
int32_t RegistraPreventivo(int32_t numero, std::string_view nome, int32_t prenotazione,
                           const std::vector<std::string>& righe, std::string_view calendario,
                           std::string_view tariffario, int modoImporto, std::string_view offerta = {});

// Deletes a quote's header (logging "Cancellato Preventivo : " + its name in
// the operator's name), all its lines, its own composition of the
// arrangement and its customer (AnagraficaPreventivi), as one change: a
// failure anywhere leaves every row as it was. The composition a booking
// made from the quote took stays the booking's; the counter is not touched.
void CancellaPreventivo(int32_t numero);

// Fills `lista` (List1(2)) with the hotel's stored quotes, number and name
// ("Numero" 7, "Descrizione" 30), heading in `etichetta` (Label1(14)): all of
// them when `ricerca` normalises to " ", else those whose name contains it.
void CaricaElencoPreventivi(std::string_view ricerca, forms::Control& lista, forms::Control& etichetta);

// One stored line, as read back (for a reload of the line list).
struct RigaSalvata {
    std::string dataRiferimento;  // YYYYMMDD
    std::string tipoCamera, numeroCamera, numeroPersone, calendario, tariffario, arrangiamento;
    std::string descrizione, quantita, importo, offerta;
};
// The stored lines of a quote in the order they were written.
std::vector<RigaSalvata> LeggiRighePreventivo(int32_t numero);

}  // namespace quotes
