#pragma once
// "C&ambia Htl": the booking's rows as the move photographs them, and the
// charge lines carried to the target hotel and priced there
// (RIVizivNDT_cambia_hotel_righe.cpp).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/db.h"

namespace booking_screen {

class RIVizivNDT;

namespace cambia_hotel {

using Riga = std::vector<std::pair<std::string, db::Value>>;

// The rows of the booking as they were before the move, table by table, in
// the order of core::TabelleRighePrenotazione (0 the header, 1 the rooms).
struct Istantanea {
    std::vector<std::vector<Riga>> righe;
};

// A field of a row of the snapshot ("" when absent).
std::string Campo(const Riga& riga, const char* nome);

// The charge lines of the booking moved to the target hotel under its new
// number, each priced as a line built there (see the definition).
void PortaRighe(db::Database& d, const Istantanea& foto, int16_t sorgente, int32_t vecchio, int16_t destinazione,
                int32_t nuovo);

// Each room line's night price as the target hotel (the current one now)
// prices its arrival, which the closing save stores with the room.
void PrezziNotteNellaDestinazione(RIVizivNDT& s);

}  // namespace cambia_hotel
}  // namespace booking_screen
