#pragma once
// Room lines the room table cannot keep apart. Camere_Prenotazione stores one
// row per key; two lines of the booked-rooms list that give the same key
// would be stored on one row, the other line's room, nights and charge lines
// lost. The list never holds two such lines: where a line is put into it (the
// room confirmation, the period given to every line, a quote's rooms) and
// again at the save, two lines of one key become one line of the summed
// quantity when they are one stay at one price, and are refused otherwise.
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/riga_camera_preno.h"

namespace forms {
class Control;
}

namespace booking_screen::camere {

// Whether the two lines would be stored on one row of Camere_Prenotazione:
// every field of the table's declared key holds the same value for both, as
// the save writes it from the line and as the table compares it (text by
// the Jet collation, numbers by value). A key field the line does not give
// (hotel, booking number) is the booking's own, the same for every line.
bool StessaChiave(const RigaCameraPreno& a, const RigaCameraPreno& b);

// Whether two lines of one key are one stay at one price, so that one line
// of their summed quantity stands for both: the same nights, arrangement,
// persons and price. The line joined keeps the earlier line's other columns
// (offer, package days, note), and is priced by them.
bool Concordano(const RigaCameraPreno& a, const RigaCameraPreno& b);

// Two lines of one key that cannot be joined, as the list holds them.
struct Scontro {
    RigaCameraPreno prima, seconda;
};

// Joins every two lines of `righe` that share the key: the later one into
// the earlier (its quantity and persons added; the earlier's mark, and so
// its charge lines, stand for both), again until no two share it. Gives the
// first pair that cannot be joined, leaving `righe` as it was then; the
// caller keeps its list unchanged.
std::optional<Scontro> UnisciStessaChiave(std::vector<RigaCameraPreno>& righe);

// The box that refuses two lines of one key, naming both.
void AvvisoStessaChiave(const Scontro& s);

// The lines of a list control and back.
std::vector<RigaCameraPreno> RigheDellaLista(const forms::Control& lista);
void ScriviLista(forms::Control& lista, const std::vector<RigaCameraPreno>& righe);

// A line joined into another leaves its old stay (DD/MM/YYYY): on a booking
// not saved yet, the charge lines its key held there go, but for the nights
// a line of that key still in `lista` covers (the line it joined stands for
// it with its own). A stored booking's lines are left to its save, which
// finds that stay kept by no line.
void TogliRigheUnita(const forms::Control& lista, const std::string& camera, const std::string& tipo,
                     const std::string& righe, const std::string& arrivo, const std::string& partenza,
                     int32_t prenotazione);

}  // namespace booking_screen::camere
