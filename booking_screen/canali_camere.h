#pragma once
// What a hotel's channels hear when a booking's rooms leave its tables (a
// cancellation, a deletion for good, a move to another hotel) and when they
// come back (a move undone): the channel's availability file (parameter
// line 33), its room-change file (line 3) and the web export with the
// outside system's lines (line 6). Every road that takes a booking's rooms
// out of a hotel, or puts them back, tells them through here.
//
// Each reads what it must read now, inside the change and with the counters
// as the change leaves them, and adds the writing to `uscite`, to run once
// the change is done and the lock is free.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/db.h"

namespace booking_screen {

struct CameraCanale {
    std::string tipo, camera, arrivo, partenza, riferimento;  // dates YYYYMMDD
    int16_t hotel = 0;
    long quantita = 0;
};

// Files for other programs and other work that cannot be taken back: run
// once the change is done and the lock is free.
using Uscite = std::vector<std::function<void()>>;

// Runs every exit of a stored change in turn. One that fails is told with
// `detto`, and the next is written all the same: a file one exit could not
// write (the channel files' lock held elsewhere past the wait) keeps no
// other program from hearing of the change, nor a room-change line from
// being kept for the next channel file. A lost connection is told once:
// every exit after it meets the same.
void ScriviUscite(const Uscite& uscite, const std::function<void(const db::Error&)>& detto);

// The stored room lines of booking `n` of `hotel`.
std::vector<CameraCanale> CamereCanale(db::Database& d, int16_t hotel, int32_t n);

// The rooms `camere` of booking `n` leave `hotel`. `tolte`: the rows are
// gone from the hotel's tables (deleted, or moved away), so the room-change
// file takes them from `camere`; otherwise they stay there as cancelled
// rows. `web`: the web export hears of them (a deletion also
// tells the outside system the rooms given back); its settings are read
// now, so that a missing one fails the change while it can be undone.
void CanaliCamereUscite(Uscite& uscite, int16_t hotel, int32_t n, const std::vector<CameraCanale>& camere, bool tolte,
                        bool web);

// The outside system's lines of the room rows `camere` put into (`segno`
// +1) or taken from (-1) a hotel's tables by a road that is neither a save
// nor a deletion: a move carries the rows out of one hotel and into the
// other, and the import file, which names no hotel, hears both, so that the
// save that later takes the rows away as stored finds them counted.
void AlteaCamere(Uscite& uscite, const std::vector<CameraCanale>& camere, int segno);

// The rooms `camere` of booking `n` are back in `hotel`'s tables and
// counters: told as a save there tells new rooms ("Add", the web export's
// save, the outside system's rooms taken), and the room snapshot is taken
// again as the load takes it, for the next save of the booking on the
// screen. Nothing here can refuse the way back: the settings were read on
// the way out.
void CanaliCamereTornate(Uscite& uscite, int16_t hotel, int32_t n, const std::vector<CameraCanale>& camere);

}  // namespace booking_screen
