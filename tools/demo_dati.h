#pragma once
// The demo data folder: HOTEL MIRAMARE (hotel 1) as a small working hotel
// with rooms, board arrangements, price lists, calendars, offers, deposit
// terms, an allotment block and bookings over the coming months, a guest in
// house and a room out of order, and HOTEL BELVEDERE (hotel 2) with its
// rooms, arrangements and prices but no bookings. Both share the town
// archive, the printers, the listings and the letter lists. Dates are relative to the day it
// is made; everything else comes from a fixed seed, so two folders made on
// the same day are the same.
#include <string>
#include <vector>

namespace demo {

inline constexpr int Hotel = 1;

struct Camera {
    std::string numero, tipo;
    int posti = 0;
};
// The 40 rooms of hotel 1 over three floors, in number order.
const std::vector<Camera>& Camere();

// The calendar every booking of the demo uses: day by day, the price list of
// the season ("ALTA" or "BASSA").
inline constexpr const char* Calendario = "STD";
// The price list the calendar gives on a day (YYYYMMDD).
std::string ListinoDelGiorno(const std::string& aaaammgg);
// The price of one night of an arrangement (SiglaArrangiamento) under a
// price list, in whole euros; the price of the items themselves (the rack
// rate, used without a calendar or price list) under listino "".
int PrezzoNotte(const std::string& listino, const std::string& arrangiamento, int hotel = Hotel);
// The code of a board ("RO", "BB", "HB", "FB") for the persons of a room, 1
// to 4, whose meals it counts: "BB" for two, "BB1", "BB3", "BB4" for the
// others, "RO" for any. A junior suite has arrangements of its own, with its
// dearer night: "BBS", "BBS1" and so on.
std::string SiglaArrangiamento(const std::string& pensione, int persone, bool suite = false);

// The operators of hotel 1, whose code the program asks before a save.
inline constexpr const char* Operatori[] = {"ANNA", "MARCO"};

// The deposit terms "30A": 30 % at once, the rest 30 days before arrival.
inline constexpr const char* TerminiCaparra = "30A";

// The printer row that prints into a PDF file of the folder.
inline constexpr const char* StampantePdf = "PDF";
inline constexpr const char* FileStampantePdf = "Stampe.pdf";
// The listing of the confirmed bookings' rooms, with the persons and the
// amounts totalled, in the booking screen's print-utility list.
inline constexpr const char* ListatoPrenotazioni = "Prenotazioni_Confermate";

// The guest in house on the day the demo is made, and the room out of order.
inline constexpr const char* OspiteInCasa = "WEBER KLAUS";
inline constexpr const char* NotaInagibile = "RIFACIMENTO BAGNO";

// The company holding the allotment block.
inline constexpr const char* DittaAllotment = "VIAGGI ADRIATICO SRL";

// The bookings the demo saved.
struct Riepilogo {
    int prenotazioni = 0, annullate = 0;
    std::string primoArrivo, ultimaPartenza;  // YYYYMMDD
};

// Fills the current folder, which must be empty: the codes of both hotels
// (CreaCodici), then the allotment block and the bookings of hotel 1 typed
// on the booking screen and saved with its own "&Registra", some then
// cancelled with "&Cancella" (CreaPrenotazioni). Throws std::runtime_error
// (or forms::UnexpectedUi) when the screen does not behave as a clerk expects.
Riepilogo CreaDemo();
// A hotel of its own: its name, its operators (the code each types at a
// save, and the name the history records) and its privacy password, as its
// owner gives them; never the demo's.
struct AlbergoProprio {
    std::string nome;
    struct Operatore {
        std::string codice, nome;
    };
    std::vector<Operatore> operatori;
    std::string passwordPrivacy;
};
// The start of a hotel's own folder, where the suite's programs that keep
// rooms, arrangements and operators are not installed: hotel 1 under the
// hotel's name, with its operators and privacy password, over the demo's
// rooms, arrangements, calendar, price lists, deposit terms, payment forms
// and places; no other hotel, no customer, company or agency, no booking.
// The current folder must be empty.
void CreaAlbergoProprio(const AlbergoProprio& albergo);
// The code tables of the demo's two hotels, or of a hotel of its own.
void CreaCodici(const AlbergoProprio* proprio = nullptr);
Riepilogo CreaPrenotazioni();

}  // namespace demo
