#pragma once
// The rooms of a stored booking as the booking screen's load found them,
// for the channel's room-change file: the next save of that booking tells
// the channel of the rooms it no longer has (core/canali.h).
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct CameraSnapshot {
    std::string NumeroCamera, DataArrivo, DataPartenza, Preferenze;  // dates YYYYMMDD
    friend bool operator==(const CameraSnapshot&, const CameraSnapshot&) = default;
};

// The booking the rooms were taken from (hotel and number: numbers are
// drawn per hotel) and its rooms; NumeroPrenotazione 0: no snapshot.
struct SnapshotCanale {
    int16_t NumeroHotel = 0;
    int32_t NumeroPrenotazione = 0;
    std::vector<CameraSnapshot> Camere;
    friend bool operator==(const SnapshotCanale&, const SnapshotCanale&) = default;
};

}  // namespace core
