#pragma once
// Exchange files for programs outside the booking program: the channel
// manager's availability and room-change files, the Altea import lines and
// the numbered web export files. The callers test the "Parametri.txt" line
// that switches each exchange on; these routines do not.
//
// None of them handles its own failures: a database or file that can't be
// read or written throws (db::Error, or ErroreFile for the exchange files),
// and inside a save the save's failure handling takes it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/snapshot_canale.h"
#include "platform/db/value.h"

namespace core {

// A failure on an exchange file, numbered as the Basic runtime numbers it:
// 53 file not found, 62 input past end of file, 13 type mismatch,
// 75 path/file access error, 76 path not found.
class ErroreFile : public db::Error {
public:
    using db::Error::Error;
};

// ---- Channel manager -------------------------------------------------------

// Writes "WBValuesRooms" + yyyymmddhhnnss + ".txt" in the data folder: one line
// per room type of the booking (current hotel) that the channel's mapping
// database knows, with the free rooms of that type on every day of the
// booking's period, read from the per-type counters as they stand now.
// Writes nothing when no type is known; no mapping database present: nothing
// is written either.
void AggiornaWuBook(int32_t numeroPrenotazione);

// What a channel's availability file tells of a booking: its room types that
// the mapping database knows, in the order first met, and the period they
// cover (YYYYMMDD), read from the booking's rooms inside its change, while
// they are still there.
struct DisponibilitaCanale {
    int16_t hotel = 0;
    std::vector<std::string> tipi;
    std::string primo, ultimo;
    // Those of `tipi` whose rooms stored room changes move (or moved): a
    // month the counters keep no record of is told as the chart shows it,
    // the type's rooms less what the changes hold, since an empty value
    // would leave a channel with the count an earlier file told.
    std::vector<std::string> mossi;
};
// The booking's; the types of the rooms its stored changes move its guests
// between are told with them, the period widened to the nights they move them.
// nullopt when there is nothing to tell (no mapping, no known type).
std::optional<DisponibilitaCanale> DisponibilitaDaDire(int32_t numeroPrenotazione);
// The same for the types `tipi` of the current hotel whose rooms stored
// changes move over `primo`-`ultimo` (YYYYMMDD): those the mapping database
// knows, in the order given.
std::optional<DisponibilitaCanale> DisponibilitaDeiTipiMossi(const std::vector<std::string>& tipi,
                                                             const std::string& primo, const std::string& ultimo);
// `a` widened to tell `b` too: its types added, its period joined.
void UnisciDisponibilita(std::optional<DisponibilitaCanale>& a, const std::optional<DisponibilitaCanale>& b);
// Writes the file of `d` with the free rooms the board holds as the file is
// written: the counters are read and the file written under the booking
// lock (taken here unless this process holds it), so that no other
// workstation's change comes between, and no file written later says less
// than the board. A lock that cannot be had is ErroreFile 75.
void ScriviDisponibilitaCanale(const DisponibilitaCanale& d);

// A stored room change moves a booking's guests from one room, and so from
// one type, to another without touching the counters, which keep what the
// booking's lines posted. What a channel is told is what the free-room check
// holds, changes included: the occupancy engine, which reads the changes as
// that check does, registers how (this layer cannot call it directly).
// Without it (this layer's own tests) the files tell the counters as stored
// and the types of the booking's lines only.
struct CambiCanale {
    // The types of the rooms that booking n's stored changes move its
    // guests between (current hotel) and the nights they move them
    // (`primo`-`ultimo`, YYYYMMDD, whatever a channel knows); nullopt none.
    std::optional<DisponibilitaCanale> (*tipi)(int16_t hotel, int32_t n) = nullptr;
    // For one file: the free rooms of `tipo` on `giorno` (YYYYMMDD) from what
    // the counters hold (nullopt: no record of that month), with what the
    // changes move; nullopt tells no value. `mosso`: a type whose rooms
    // changes move, told even without a record.
    using Libere = std::function<std::optional<long>(const std::string& tipo, const std::string& giorno,
                                                     std::optional<long> registrate, bool mosso)>;
    Libere (*libere)(int16_t hotel) = nullptr;
};
void ImpostaCambiCanale(const CambiCanale& c);

// The room snapshot the booking load takes for the room-change file: the
// booking it was taken from and, for each room, its number, arrival and
// departure (YYYYMMDD) and the channel's reference. It replaces the one this
// copy of the program held (core::Globals::SnapshotCamere): only this copy's
// own load does, never a load on another workstation or copy.
void ScriviSnapshotCanale(int16_t numeroHotel, int32_t numeroPrenotazione, const std::vector<CameraSnapshot>& camere);

// Writes the channel room-change file ("WBValuesRooms" + time stamp + ".txt"):
// one line per numbered room of the booking with `azione` ("Add", "Mod",
// "Canc"), then a "Canc" line for each room of `tolte` (rooms gone from the
// tables) and of this copy's room snapshot that the booking no longer has.
// The lines are kept in a file of the data folder first, and the snapshot is
// spent only then; they become the channel file under the channel files'
// lock. When that lock cannot be had (ErroreFile 75) or the process dies
// waiting, they stay kept, and the next channel file written on any
// workstation or copy (availability or room changes) tells them first. A
// snapshot taken from another booking is left for that booking's own save.
// A cancelled room without the channel's reference gets the warning box
// instead of a line.
void ScriviCamereCanale(int32_t numeroPrenotazione, std::string_view tipoRecord, std::string_view azione,
                        const std::vector<CameraSnapshot>& tolte = {});

// The same for a change of bookings, in two steps: called inside the change
// once the booking's room rows are written (or, for `tolte`, once it is
// known they go), it keeps in a file of the data folder the "Canc" lines of
// the rooms the booking no longer holds, and returns what ScriviCamereCanale
// does once the change is done, without telling those lines twice. So a
// kill between the change's end and the channel file loses no dropped room:
// a kept file whose writer is gone is told by the next channel file written
// when the booking holds none of its rooms (the change was done), and
// dropped when it still holds one (the change was undone).
std::function<void()> CamereCanaleDopo(int32_t numeroPrenotazione, std::string_view tipoRecord,
                                       std::string_view azione, std::vector<CameraSnapshot> tolte = {});

// The name both channel files take: "WBValuesRooms" + yyyymmddhhnnss + ".txt"
// from the replaceable clock; when a file of that name is already there (two
// files within one second) the next free second is taken, so the earlier
// file is kept and the names still sort in the order written.
std::string NomeFileCanale();

// ---- Outside system (Altea) --------------------------------------------------

// Whether the web export and the outside system's lines hear of a booking's
// rooms: switched on (parameter line 6), and the season open is the current
// one. An archived season's rooms are on no board the outside system sells
// from, and a road on an archived booking changes none of today's rooms.
bool EsportaWebAccesa();

// Appends "dd/mm/yyyy|dd/mm/yyyy|TYPE|n" to the Altea import file named by
// lines 1 (folder) and 2 (name) of "AlteaComm.txt"; dates come as YYYYMMDD.
// `numeroCamere` is negative for rooms given back.
// The Altea import file's path from "AlteaComm.txt", checked; ErroreFile when
// the settings are missing or name no plain file.
std::string PercorsoAltea();
void ScriviAlteaComm(std::string_view dataArrivo, std::string_view dataPartenza, std::string_view tipoCamera,
                     int16_t numeroCamere);

// ---- Web export --------------------------------------------------------------

// The counter of section [INFO<sezione>] of "webqx.ini" (the second line
// after the section line).
int32_t LeggiContatoreWeb(int16_t sezione);
// The export folder: line 3 of "webqx.ini".
std::string LeggiCartellaWeb();
// Stores `contatore` + 1 as the counter of section [INFO<sezione>].
void IncrementaContatoreWeb(int16_t sezione, int32_t contatore);

// Writes one web export file (folder + "1" + counter in three digits) for one
// room: type code padded to six, hotel, arrival as DD/MM/YYYY, weeks of the
// stay (Sundays after the arrival up to the departure), `operazione` (1 save,
// 3 deletion) and 1; then raises the counter. Dates come YYYYMMDD or
// DD/MM/YYYY. Reading and raising the counter hold a data folder lock.
void ScriviFileWeb(std::string_view tipoCamera, int16_t numeroHotel, std::string_view dataArrivo,
                   std::string_view dataPartenza, int16_t operazione);

// Sundays after `arrivo` up to and including `partenza` (YYYYMMDD or DD/MM/YYYY).
int32_t SettimaneSoggiorno(std::string_view arrivo, std::string_view partenza);

}  // namespace core
