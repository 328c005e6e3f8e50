#pragma once
// Pricing a quote night by night into the fixed-column lines of the quote
// window's line list. Hotel, quote number (NumeroPreventivo) and option
// letters (CodiceAssistenza, "M": the quote's own board composition) come
// from core::G(). Nothing here writes a table or shows a message.
//
// A line (RigaPreventivo), 1-based columns:
//   1-10 day DD/MM/YYYY, 12-30 description (or codes form), 31-33 quantity,
//   35-42 amount, 44-51 minimum price, 52-54 persons, 55-60 room type,
//   61-66 room number, 67-72 arrangement, 73-78 calendar, 79-84 price list,
//   85-90 special offer (blank for none).
// Lines made from selling prices end at column 51.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/currency.h"

namespace quotes {

// The quote window's header boxes, as typed (each is trimmed here).
struct TestataPreventivo {
    std::string dal;            // Text1(0): first night, DD/MM/YYYY
    std::string al;             // Text1(1): departure day, DD/MM/YYYY
    std::string notti;          // Text1(2)
    std::string persone;        // Text1(3)
    std::string tipoCamera;     // Text1(4)
    std::string camera;         // Text1(5)
    std::string calendario;     // Text1(6)
    std::string tariffario;     // Text1(7)
    std::string arrangiamento;  // Text1(8)
    std::string offerta;        // Combo1's text: its first six characters are the offer code
};

// The moment the "from this hour on" rule of the selling prices compares
// with; Adesso() reads the system clock.
struct Istante {
    std::string oggi;  // YYYYMMDD
    int ora = 0;       // 0-23
};
Istante Adesso();

// The special offer of one pricing run.
struct OffertaPreventivo {
    std::string codice;       // "" for none
    std::string dataInizio;   // YYYYMMDD, "" when no offer row was found
    long dopoTotGiorni = 0;   // first discounted day, counted from the reference day
    long perNumeroGiorni = 0; // discounted days
    text::Currency scontoApplicato{};  // percent
    std::string riferimento;  // YYYYMMDD: the later of the first night and dataInizio
};

// Reads the offer named by the first six characters of `combo` (trimmed) for
// a quote whose first night is `primaNotte` (YYYYMMDD).
OffertaPreventivo LeggiOfferta(std::string_view combo, const std::string& primaNotte);

// The amount of a line of night `notte` (YYYYMMDD) after the offer: the
// percentage off inside the offer's window of days, unchanged outside it.
text::Currency ScontoOfferta(const OffertaPreventivo& offerta, text::Currency importo, const std::string& notte);

// Whether a composition item with package rhythm `pacchetto` is charged on
// `notte` (YYYYMMDD) of a stay whose first night is `dal` (DD/MM/YYYY):
// 0 = on the nights with the first night's day of the month, n = every n
// nights from the first.
bool GiornoPacchetto(long pacchetto, std::string_view dal, const std::string& notte);

// Appends the selling-price lines of `notte` (YYYYMMDD) that fit the quote;
// true when at least one was appended.
bool PrezziVenditaGiorno(const TestataPreventivo& t, const OffertaPreventivo& offerta, const std::string& notte,
                         std::vector<std::string>& righe, const Istante& adesso);

// Prices the stay from t.dal up to the day before t.al and appends its lines
// to `righe` (never empties it). Invalid dates append nothing. A database
// error ends the run with a db::Error; the lines appended so far stay.
void CaricaTabellaPreventivo(const TestataPreventivo& t, std::vector<std::string>& righe);
void CaricaTabellaPreventivo(const TestataPreventivo& t, std::vector<std::string>& righe, const Istante& adesso);

// The amount column (35-42) of a line read back as an exact amount: the
// Italian form "1.234,50" and the plain form "85.5" both; "" or junk gives 0.
text::Currency ImportoRiga(std::string_view riga);

}  // namespace quotes
