#pragma once
// One room line of a quote, as the hand-over to a new booking passes it: the
// codes it was priced with and its own stay.
#include <string>

namespace core {

struct CameraPreventivo {
    std::string tipoCamera, numeroCamera, arrangiamento, calendario, tariffario, offerta;
    int persone = 0;   // persons the room was priced for
    int quantita = 1;  // rooms of the line: more than 1 only for a line by type
    std::string arrivo, partenza;  // DD/MM/YYYY
    friend bool operator==(const CameraPreventivo&, const CameraPreventivo&) = default;
};

}  // namespace core
