#pragma once
// What a clerk does at the front desk, driven on the booking screen as the
// clerk does it, on a folder of tools/dati_prova: the operations the
// front-desk benchmark times and the server's round-trip counts are held on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "platform/forms/headless.h"

namespace banco {

// One room line of the register's room `stanza` (index in
// dati_prova::Stanze()), "BB" at 110,00, from day `arrivo` for `notti`.
booking_screen::RigaCameraPreno RigaCamera(int stanza, int arrivo, int notti, int persone);

// A new walk-in booking typed on the empty screen: "Neri Paolo", room
// `stanza` from day `arrivo` for two nights (one person in a single).
void CompilaNuova(booking_screen::RIVizivNDT& s, int stanza, int arrivo);

// "&Registra" clicked, the number the save gives said: `numero` for a stored
// booking, any for a new one.
void Registra(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, std::int32_t numero = 0);

// Stored booking `numero` loaded on the screen, as the program does when
// another window hands a booking to it.
void Carica(booking_screen::RIVizivNDT& s, std::int32_t numero);

// "&Trova" by the name "Rossi", every kind of booking, into the screen's list.
void TrovaRossi(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s);

// "&Cancella" on the booking loaded: confirmed, with a reason, not deleted
// for good.
void Cancella(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s);

// "Assegnazione camere automatico?" answered Yes for one double room from
// `dal` to `al` ("DD/MM/YYYY"), as the screen calls it: 0 when a room was
// assigned.
int AssegnaCamera(booking_screen::RIVizivNDT& s, const std::string& dal, const std::string& al);

// The month board: for every room of the register, in its order, the 31
// days' use letter, booking number and name piece.
struct CellaTabellone {
    std::string uso, codice, cliente;
};
struct Tabellone {
    std::vector<std::string> camere;
    std::vector<std::array<CellaTabellone, 31>> giorni;
};
Tabellone LeggiTabellone(std::int16_t hotel, int anno, int mese);

}  // namespace banco
