#pragma once
// What the demo's files share.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/db/value.h"

namespace booking_screen {
class RIVizivNDT;
}
namespace forms {
class HeadlessDriver;
}

namespace demo {

using Campi = std::initializer_list<std::pair<const char*, db::Value>>;

// One row added to a table.
void Aggiungi(const char* file, const char* tabella, Campi campi);

std::chrono::sys_days Oggi();
std::string Aaaammgg(std::chrono::sys_days g);
std::string Ggmmaaaa(std::chrono::sys_days g);

// The line of the booking screen's result list where "&Trova", searching
// for `numero` in every status, lists that booking; -1 when it is not
// listed. No line is loaded.
int RigaTrovata(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int32_t numero);

// The code of DittaAllotment in the company register.
inline constexpr int CodiceDittaAllotment = 1;

// Lines per page of the listings, compressed and normal print.
inline constexpr int RighePaginaCompressa = 66, RighePaginaNormale = 54;

// The nations, regions, provinces and towns of the code archive (demo_luoghi.cpp).
void Luoghi();
// The printers, the listing definitions and their saved filters, the
// print-utility lists and the letter lists with their templates (demo_stampe.cpp).
// The demo's hotel 1.
inline constexpr const char* NomeHotelDemo = "HOTEL MIRAMARE";
// `albergo` is the hotel's name the sheets and letters carry.
void Stampe(const std::string& albergo = NomeHotelDemo);
// A guest in house and a room out of order, on rooms the bookings leave
// free (demo_prenotazioni.cpp).
void OspiteEInagibile();

}  // namespace demo
