#pragma once
// The package price of a room line on the booking screen: the arrangement
// code of the line checked, and under option "M" the room priced for its
// arrival day by the daily rate engine.
#include <string>

namespace occupancy {

// The room line's boxes as the booking screen holds them.
struct RigaPacchetto {
    std::string calendario;     // Text1(27)
    std::string tariffario;     // Text1(6)
    std::string arrangiamento;  // Text1(21): cleared when the code has no components
    std::string arrivo;         // Text1(15), DD/MM/YYYY
    std::string partenza;       // Text1(16)
    std::string giorni;         // Text1(28): package days
    std::string camera;         // Text1(18)
    std::string tipoCamera;     // Text1(19)
    std::string prezzo;         // Text1(22): left in the amount format
    std::string righe{};        // a line by type's mark (charges::ChiaveCamera)
    // Whether the line is priced on charge lines of its own: a new line a
    // listed line of its key holds the arrival of has none yet, and is
    // priced on its arrangement alone.
    bool conRighe = true;
};

// Checks riga.arrangiamento in `Arrangiamenti` of the current hotel and
// prices the line into riga.prezzo. A blank code changes nothing and gives
// false; otherwise gives true with the price normalised. The engine's
// write-backs to the package days and the price stay in work copies; its
// choice of offer reaches core::G().OffertaArrangiamento.
bool PrezzoPacchetto(RigaPacchetto& riga);

}  // namespace occupancy
