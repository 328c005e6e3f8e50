#pragma once
// The change stamp of a stored booking. Every change of a booking made under
// the booking lock (save, cancellation, deletion, hotel move, room change)
// gives it a new stamp as the change is confirmed (core/modifica.h); the
// booking screen keeps the stamp it loaded, and its save refuses to write
// over a booking whose stamp moved on since: another workstation changed it,
// and the screen shows a copy that is no longer the stored one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/db.h"

namespace core {

// The stamp of booking n of the hotel, in the files of the season open now;
// "" when it has none (stored before stamps existed).
std::string VersionePrenotazione(int16_t hotel, int32_t n);
// The same read for a caller that sends it with reads of its own
// (db::OpenTogether), and the stamp taken from what it opened.
db::DaAprire LetturaVersione(int16_t hotel, int32_t n);
std::string VersioneDa(db::Recordset& rs);

// The stamps of number n in every hotel, read in one look, for a load that
// finds out the booking's hotel only as it reads the header.
std::map<int16_t, std::string> VersioniPrenotazione(int32_t n);

// A new stamp for booking n of the hotel. When the screen's loaded copy of
// that booking was current, it stays current: a change made from the screen
// to the booking it shows does not make the screen's copy stale.
// Returns the new stamp ("" for a working number).
std::string RinnovaVersione(int16_t hotel, int32_t n);

// A window other than the booking save writes rows of booking n of the
// hotel (its note, guests, persons by age, meal plan...): the rows and a new
// stamp are one change, made under the booking lock, so that every copy of
// the booking loaded before it is refused at its save instead of writing its
// old rows back, and no save comes in between the stamp and the rows. A copy
// of this workstation's screen that was current stays current. Made within
// a change of this process already under way, the window's rows are part of
// that one. A working number (an unsaved booking) has no stamp: its rows are
// written as they are, while this copy holds the number's slot
// (ControllaNumeroDiLavoro: PostazionePersa otherwise, nothing written).
//
// A window writes from what it read: handed the reading its rows were read
// under, the change first checks, under the lock, that the booking is still
// stored there with that stamp (PrenotazioneSuperata otherwise, nothing
// written), and the confirmed change moves the reading on to the new stamp.
struct LetturaPrenotazione;

class CambioDaFinestra {
public:
    // Takes the lock (db::Error when another workstation keeps it) and
    // copies the booking's rows for undo.
    // With `registro`, the operations log's rows of today whose text begins
    // with it are part of the change: the log rows the window writes within
    // it go with its rows when it is undone.
    CambioDaFinestra(int16_t hotel, int32_t n, std::string_view operazione, LetturaPrenotazione* letta = nullptr,
                     std::string_view registro = {});
    ~CambioDaFinestra();
    CambioDaFinestra(const CambioDaFinestra&) = delete;
    CambioDaFinestra& operator=(const CambioDaFinestra&) = delete;
    // The rows are written: the change counts, the stamp is renewed and the
    // lock released. Not confirmed, the rows are put back.
    void Conferma();

private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

// What a window read of booking n of the hotel, taken before its rows:
// whether the booking was stored there then, and its stamp.
struct LetturaPrenotazione {
    int16_t hotel = 0;
    int32_t n = 0;
    bool registrata = false;
    std::string versione;
};

// The reading every window that writes a booking's rows takes as it reads
// them. Booking n of the hotel as the booking screen loaded it, when the
// screen loaded that booking (its copy may be stale already: moved, deleted
// or changed by another workstation, and every write is refused as the
// screen's save is); otherwise the booking as stored now. A working number
// (n <= 0) is no stored booking.
LetturaPrenotazione LeggiPrenotazione(int16_t hotel, int32_t n);

// The same, read again after a write or a refusal, once the window shows its
// rows as stored now: the booking's stamp now. A booking deleted or moved
// since `letta` was taken has no stamp left to tell it by: the reading stays
// as it was, and every write from the window stays refused. A reading of
// another booking, or none, is taken anew as LeggiPrenotazione takes it.
void RileggiPrenotazione(LetturaPrenotazione& letta, int16_t hotel, int32_t n);

// Whether the booking stored when `letta` was taken has gone from that
// hotel and number since: deleted, or moved to another hotel. Reads; call it
// under the booking lock.
bool PrenotazioneAndata(const LetturaPrenotazione& letta);

// What is said when nothing is written for a booking gone since it was read.
std::string MessaggioPrenotazioneAndata(int32_t n);

// Why nothing may be written from `letta`: the booking stored then has gone
// from that hotel and number (deleted, or moved), or its stamp moved on.
// "" when it is still as read, or was not stored when read. Reads; call it
// under the booking lock.
std::string MotivoLetturaSuperata(const LetturaPrenotazione& letta);

// A write refused because the booking is no longer as the window read it;
// what() is the message for the user.
class PrenotazioneSuperata : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes the booking lock for a change written from `letta` (db::Error 3260
// when another workstation keeps it past the wait), then checks under it
// that the booking is still as read: PrenotazioneSuperata otherwise, the
// lock released. A save under way checks the stamp and writes under the
// lock, so the change comes wholly before or after it.
class BloccoPrenotazioni;
void PrendiBloccoDaLettura(BloccoPrenotazioni& blocco, const LetturaPrenotazione* letta);

// Runs a window's write; when it is refused as PrenotazioneSuperata, or as
// PostazionePersa, says so in a box titled `titolo` and gives false (nothing
// was written).
bool ScritturaFinestra(const std::string& titolo, const std::function<void()>& scrivi);

// Records what the screen has just loaded, with the stamp read before the
// booking's rows were read (so a change made meanwhile is seen as a change).
void RicordaCaricamento(int16_t hotel, int32_t n, const std::string& versione);
void DimenticaCaricamento();

// Whether the screen's copy of booking n of the hotel is still the stored
// one: the header is there and its stamp is the one loaded. A booking the
// screen did not load itself is not judged (true). Reads; call it under the
// booking lock.
bool CaricamentoAttuale(int16_t hotel, int32_t n);
// The same where the caller has read, under the booking lock, whether the
// booking's header is stored (`registrata`): only its stamp is read.
bool CaricamentoAttuale(int16_t hotel, int32_t n, bool registrata);
// The same where the caller has read the stamp stored (`versione`) too.
bool CaricamentoAttuale(int16_t hotel, int32_t n, bool registrata, const std::string& versione);

// Whether the copy the screen loaded last is of another hotel or number
// than booking n of the hotel (a card left with a number it did not load,
// as after a hotel move whose way back failed): what the card shows is not
// that booking, and writing it there would overwrite it.
bool CaricataAltra(int16_t hotel, int32_t n);

// What the screen says when it refuses to write from a copy that is no
// longer the stored one (a save, a hotel move).
std::string MessaggioCaricamentoSuperato(int32_t n);

// The booking was carried from one key to another (hotel move, or its undo):
// a loaded copy that was current follows it under the new key.
void SpostaCaricamento(int16_t hotelDa, int32_t nDa, int16_t hotelA, int32_t nA);
// The same for a change that carried it, from the readings of both keys the
// change followed (ModificaPrenotazione::Segui): their stamps are the ones
// it wrote, and nothing is read after its commit, which a connection lost
// right then could not tell from a change not made.
struct LetturaPrenotazione;
void SpostaCaricamento(const LetturaPrenotazione& da, const LetturaPrenotazione& a);

}  // namespace core
