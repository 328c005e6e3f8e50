#pragma once
// The room changes as records that put guests in a room: the stay a change
// falls in, and the stored changes of other bookings that hold a room on
// some nights.
#include <cstdint>
#include <string>
#include <vector>

namespace booking_records {

// A stored room line's stay, YYYYMMDD (departure excluded), with its status.
struct SoggiornoCambio {
    std::string arrivo, partenza, stato;
    bool persone = false;  // the line lodges somebody
};

// The stays a change of booking `n` from room `lasciata` can fall in: the
// booking's stored lines of that room; with none (a room taken by an
// earlier change, a line by type) every stored line of the booking. Empty
// for a booking with no stored line (one not yet saved).
std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata);

// The first of `soggiorni` that holds the night `data` (YYYYMMDD); nullptr none.
const SoggiornoCambio* SoggiornoDellaNotte(const std::vector<SoggiornoCambio>& soggiorni, const std::string& data);

// The stays as the clerk reads them: "dal 09/01/2027 al 13/01/2027", each
// distinct stay once, joined by ", ".
std::string DescriviSoggiorni(const std::vector<SoggiornoCambio>& soggiorni);

// The first stored booking other than `n` whose room change puts its guests
// in `camera` on a night from `dal` to `al` (YYYYMMDD, `al` excluded); 0
// none. A change holds the room from its date to the departure of the stay
// it falls in, or to an earlier change of the same booking out of that room,
// and only for a stay of a status that holds its rooms.
int32_t CambioInCamera(int16_t hotel, const std::string& camera, const std::string& dal, const std::string& al,
                       int32_t n);

}  // namespace booking_records
