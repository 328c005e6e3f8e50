#pragma once
// The steps of the program's start and end that the booking screen runs in
// its load, activations and unload: settings files, pick lists, the
// databases kept open for the run, option letters, archived season, the
// standard offer of the day, the look-up list layouts and the refresh flags.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/forms/forms.h"

namespace core {

// A start that cannot go on; the text tells the user what is wrong.
class ErroreAvvio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ErroreAvvio naming the data folder when it cannot be written (its
// permissions or a file system mounted read-only): nothing could be saved,
// and every file opened would fail one by one.
void ControllaCartellaDati();

// Every file this program keeps (db::OwnFiles) that is not in the data
// folder made empty, as the first run makes them, and every one left
// without a byte (db::FileIsEmpty) made as new, where no file of a
// booking's own rows (core/righe_prenotazione.h) holds a stored booking's
// row. Beside such a row, a file left without a byte fails as damaged, left
// as it is; of the missing ones, those no booking needs
// (db::LackableFile) are made empty, those made again from the bookings
// (db::RebuiltFile) are made and rebuilt under the booking lock, and any
// other fails with a db::Error naming the missing ones, the file that shows
// bookings stored and the backup to take them from, and nothing is made.
// Without a stored booking a file made again from the bookings is made
// again as beside them where it had been there before (its rebuild cut, or
// a stored record numbered by it), and made as new otherwise.
// Returns what was made again and what no recount gave back, to be said
// ("" when nothing is): kept in the folder and returned by every start
// until RicostruzioniLette is told the clerk read it.
std::string ControllaArchiviPresenti();
// The clerk has read the text ControllaArchiviPresenti returned: the files
// it named are not said again (those another start made again meanwhile are).
void RicostruzioniLette(const std::string& detto);

// Option letters (case-sensitive presence tests).
bool Opzione(char lettera);

// "SetupPre.txt" lines 1 and 2 into PosizioneCerca and PosizioneCaparre (0 without them).
void LeggiSetupPre();
// Line 1 of "OraArrivoStd.txt" (trimmed), "20" without the file or with a
// blank line; "" when the line is not an hour (one or two digits, 0 to 23).
std::string LeggiOraArrivoStandard();
// Line 1 of "opg" + PCLocal + ".txt", "Password disabilitata" without the
// file or with a blank line (an empty name would refuse every logged action).
std::string LeggiOperatorePredefinito();

// The start file's hotel, quote and booking into the shared values (hotel 1,
// no quote, the working number without a file for this copy); the file is
// consumed. A file written for another copy is left to it.
// The file may name only a hotel of the register (or hotel 1): for any
// other the file is not taken, as if there were none. It may name only a
// booking stored for its hotel: any other number is not taken (the new
// booking gets its number from the counter when saved). The returned text,
// otherwise empty, tells the user what was not taken. `letto`: a file was
// this copy's, and taken (the file is read once: what the start does
// without one follows from this reading, never from another).
std::string LeggiPassaggioAvvio(bool& letto);

// Whether the hotel register (AnagraficaHotels) has the hotel.
bool HotelRegistrato(int numeroHotel);

// Takes, for the run, the first slot of the workstation that no running
// copy of the program holds (core/copia_programma.h: by its lock, or by the
// slot's file naming a run that still runs), names this run in the slot's
// file, and so takes this copy's working number and code; ErroreAvvio when
// every slot is held, or the file cannot be written.
// At the start of the program: RecuperaSeServe. On a server, where no change
// of this program is ever left unfinished, a record found all the same (left
// by an older copy tool, which carried a folder's record over, or written by
// hand) is put back as on the files, every record in one server
// transaction, under the booking lock: nothing else would ever finish it,
// and the copy tool refuses every copy while it is there. False when the
// lock could not be had; a failure is db::Error and the records stay.
bool RecuperaAllAvvio(int timeoutMs);

void PrendiPostazione();
void LasciaPostazione();

// Removes every row a card never saved left under this copy's working
// number (CancellaResiduoPreno), and the composition of a quote never saved
// (core/composizione_preventivo.h): the copy that held the slot before has
// ended, and the next new card or quote starts from none of them.
void CancellaResiduiPostazione();

void RiempiPreparazioni(forms::Control& combo);
// Returns the position of the base term (the last marked "S" in code order), 0 none.
int RiempiTerminiCaparra(forms::Control& combo);
void ApriArchiviDellaSessione();
// The planning board and the type counters kept open for the run, again on
// the rows of `hotel`: the card's hotel changed.
void ApriDisponibilitaDellaSessione(int16_t hotel);
void ChiudiArchiviDellaSessione();
// CodiceAssistenza from hotel 1 of the hotel register.
void LeggiOpzioni();
// The hotel's name, nullopt when the register has none.
std::optional<std::string> RagioneSocialeHotel(int numeroHotel);
// Asks for an archived season when the option letters hold ")". The season
// chosen is held to the start's rule (ControllaArchiviPresenti) before any of
// its files is opened: a file of its bookings' own rows missing beside its
// stored bookings fails with a db::Error naming it.
void ScegliStagione();
// Reads the chosen season's booking headers and rooms once, and checks both
// files and the files a booking is taken with against their declarations
// (db::CheckAgainstDeclaration: every page, each table and field, that this
// workstation can write them): a file that fails fails with a db::Error
// naming it, where it would otherwise show an empty or a short archive, or
// fail at the first room line. An archived season's own files a save opens
// (ArchiviDellaStagione), present, are checked so too, as the start checked
// the current season's (ControllaArchiviRegistrazione).
void ControllaArchiviPrenotazioni();
// Checks the other files a booking's save opens (core/archivi_registrazione.h),
// those present (the others are the files it only reads), against their declarations as ControllaArchiviPrenotazioni
// does: one that fails fails with a db::Error naming it, where it would
// otherwise pass the start and fail every save. Run before a change left
// half-done is put back, which reads them too.
void ControllaArchiviRegistrazione();
void RiempiStati(forms::Control& combo);
void RiempiModalita(forms::Control& combo);
void RiempiPagamenti(forms::Control& combo);
// Today's standard special offer into the offer values.
void PrendiOffertaStandard();

// The values of a new booking held outside the screen's fields.
void AzzeraDatiNuovaPrenotazione();
// The four look-up layouts of the booking screen (ColonneLista1 reset, 2-5 set).
void ImpostaColonneLista();

// The refresh flags "T0".."T" + NTerm, when "AggBook.txt" asks for them.
void ScriviSegnaliAggiornamento();

}  // namespace core
