#pragma once
// The workstation's hotel for the reads and writes of another hotel, put
// back however they end: a workstation is never left in a hotel it did not
// choose.
#include <cstdint>

#include "core/globals.h"

namespace booking_screen {

class NelHotel {
public:
    explicit NelHotel(int16_t hotel) : corrente_(core::G().NumeroHotel) { core::G().NumeroHotel = hotel; }
    ~NelHotel() { core::G().NumeroHotel = corrente_; }
    NelHotel(const NelHotel&) = delete;
    NelHotel& operator=(const NelHotel&) = delete;

private:
    int16_t corrente_;
};

}  // namespace booking_screen
