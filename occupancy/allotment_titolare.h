#pragma once
// The allotment blocks a booking can draw from: a block is a booking header
// of status "R" held by a company (`CodiceDitta`) or an agency (`CodiceAgenzia`).
#include <cstdint>
#include <string_view>

namespace occupancy {

// The number of the first block of the holder in the hotel, in the season's
// headers; 0 when it holds none. tipoTitolare "A" is an agency, any other
// value a company.
int32_t PrimoBloccoAllotment(int16_t hotel, int32_t titolare, std::string_view tipoTitolare);

}  // namespace occupancy
