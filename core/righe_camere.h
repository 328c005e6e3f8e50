#pragma once
// A booking's room lines as the steps of one save ask them after the lines
// are written: the rooms, stays, status and persons every step reads, in one
// reading instead of one per step.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/db.h"

namespace core {

struct RigaCamere {
    std::string numeroCamera, tipoCamera, righeCamera;  // as stored
    std::string arrivo, partenza;                       // YYYYMMDD, as stored
    std::string stato;                                  // TipoPrenotazione, trimmed
    double persone = 0;                                 // NumeroPersone, 0 when blank
    long quantita = 0;                                  // QuantitàCamere
};

// Booking n's room lines in `file` (a season's room lines), in stored order.
std::vector<RigaCamere> LeggiRigheCamere(int16_t hotel, int32_t n, const std::string& file);
// The same read for a caller that sends it with reads of its own
// (db::OpenTogether), and the lines taken from what it opened.
db::DaAprire LetturaRigheCamere(int16_t hotel, int32_t n, const std::string& file);
std::vector<RigaCamere> RigheCamereDa(db::Recordset& rs);

}  // namespace core
