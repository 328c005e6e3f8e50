#pragma once
// The table work of the booking save that needs nothing of the booking
// screen: the number drawn from the hotel's counter, the quote link, the
// side rows moved from the working number to the real one, the voucher row
// and the report runner's parameter file. The booking screen's save calls
// them in its order, holding the data folder's booking lock; failures are
// db::Error for the save's failure handling.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/value.h"
#include "platform/text/currency.h"

namespace core {

class ModificaPrenotazione;

// The highest booking number the planning board can show: its day slots
// hold the number in five characters.
constexpr int32_t NumeroPrenotazioneMassimo = 99999;

// The hotel's counter would give a number the planning board cannot show.
// Error 6; the text names the hotel's counter and the number.
class ContatoreEsaurito : public db::Error {
public:
    ContatoreEsaurito(int16_t hotel, long long numero);
};

// The next booking number of the hotel, drawn atomically from
// `PrenotazioniHotel` of its `Contatori` row. It is always above every number
// stored for the hotel (header or room rows) in the season the booking is
// written into (PrefissoStagione, the one the clerk opened): a counter
// behind them (below 0 included), a missing row or a missing counters file
// restart after the highest stored number, and the row follows; a counters
// file the start makes again holds each hotel's highest number of every
// season, which the current season's draws climb over too. A number
// above NumeroPrenotazioneMassimo is ContatoreEsaurito and leaves the counter
// as it was; a number found stored all the same is refused (Error 3022).
int32_t NuovoNumeroPrenotazione(int16_t hotel);

// Whether the hotel has a booking stored under the number in the season the
// clerk opened (PrefissoStagione): its header or any of its room rows. The
// scratch-copy hotel has none.
bool PrenotazioneRegistrata(int16_t hotel, int32_t numero);

// The header status stored for the booking in the season the clerk opened
// (PrefissoStagione), where the save and the cancellation write it ("" when
// it has no header).
std::string StatoRegistrato(int16_t hotel, int32_t numero);

// The quote's headers of the hotel (`NomiPreventivi`) get the booking number,
// and the quote's arrangement compositions still under the working number
// (`ArrangiamentoPersonale`, CodiceCliente 0) move to it. Files that are not
// there hold nothing to link.
void CollegaPreventivo(int16_t hotel, int32_t preventivo, int32_t provvisorio, int32_t numero);

// The side rows of an unsaved booking (persons by age, room changes, note,
// dated notes, market segments, charge lines, meal plan) move from the
// working number to the booking's number. Within a change that copied the
// working number's rows (`modifica`), a table it found without any is left
// alone: the move would write nothing there.
void SpostaRigheProvvisorie(int16_t hotel, int32_t provvisorio, int32_t numero,
                            const ModificaPrenotazione* modifica = nullptr);

// The voucher row of the booking, when the voucher number is given and the
// booking has a company (preferred) or an agency; otherwise a stored row
// keeps its values. `totale` is the booking price.
void RegistraVoucher(int16_t hotel, int32_t numero, std::string_view nVoucher, int32_t codiceDitta,
                     int32_t codiceAgenzia, text::Currency totale);

// "Stampa2.pss": the booking card's report, the hotel and the booking, for
// the report runner.
void ScriviParametriStampa(int16_t hotel, int32_t numero);

// "DD/MM/YYYY" as stored, "YYYYMMDD", by character positions; a blank date
// (the normaliser's " ") gives " ".
std::string DataDaVideo(std::string_view ggmmaaaa);

}  // namespace core
